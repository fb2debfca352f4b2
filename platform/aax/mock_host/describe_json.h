// The --describe dump: everything a describe call recorded, as JSON. Ids
// and property values are numbers; property maps are keyed by the
// property number's decimal text.
#pragma once

#include <string>

#include "platform/aax/mock_host/recorded_description.h"

namespace aaxhost {

std::string DescribeJson(AAX_Result result, const RecordedCollection& collection,
                         const RecordedDescriptor& descriptor);

}  // namespace aaxhost
