// Decimal text to numbers, behind the variant's integer conversions. Both
// give 0 for text with anything left after the number.
#pragma once

#include <cstdint>

// A '-' in the first position parses signed (saturating below the int64
// range); otherwise unsigned, and 0 above INT64_MAX.
int64_t QvStringToInt64(const char* text);
// 0 for a leading '-'; saturates at UINT64_MAX.
uint64_t QvStringToUInt64(const char* text);
