// The four-character constant a variant's component state begins with,
// written as a little-endian 32-bit integer ('RVRN' reads "NRVR" in the
// stream). 0 for a product name the module does not know.
#pragma once

#include <cstdint>

uint32_t QvVariantStateTag(const char* productName);
