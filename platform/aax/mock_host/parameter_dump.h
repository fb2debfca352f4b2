// The parameters an instance published, as JSON, the way a host lists them:
// id, name, value type, presentation type, steps, taper range, default
// and the text at five positions (0, 0.25, 0.5, 0.75, 1).
#pragma once

#include <string>

#include "platform/aax/aax_monolithic_parameters.h"

namespace aaxhost {

std::string ParameterDumpJson(AAX_CMonolithicParameters& effect);

}  // namespace aaxhost
