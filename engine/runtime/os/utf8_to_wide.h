// UTF-8 text to the UTF-16 the engine hands to wide-character interfaces.
#pragma once

#include <cstdint>

enum {
  TORSACORE_WIDE_TEXT_MAX = 2047,  // UTF-16 units, without the terminator
};

// dest holds at least TORSACORE_WIDE_TEXT_MAX + 1 units. Converts up to the
// cap (a surrogate pair that would not fit whole is left out), writes the
// terminator after the units and returns how many it wrote. Each maximal
// ill-formed byte sequence becomes one U+FFFD. Null or empty text writes just
// the terminator.
int32_t util_utf8ToWide(const char* utf8, char16_t* dest);
