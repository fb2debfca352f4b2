// The C++ source of a checked variant: one QvVariantData record and the
// QvVariantRecord() that hands it out.
#pragma once

#include <string>

#include "tools/variant/variant_source.h"

namespace iw::variant {

std::string variantSource(const VariantSource& source, const std::string& name);

}  // namespace iw::variant
