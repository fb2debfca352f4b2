// Text between UTF-16 and byte strings, for what other programs and the
// window system hand over in either form. Every code page is taken as
// UTF-8: the toolkit's byte strings are UTF-8 throughout.
#pragma once

#include <cstdint>

constexpr uint32_t kZqCodePageUtf8 = 65001;

// length: units, 0 for up to the NUL. A new NUL-terminated byte string from
// the C allocator (free it with free); empty for a negative length, an
// empty or null text. Null only when memory ran out.
char* ZqWideToMultiByte(uint32_t codePage, const char16_t* text, int32_t length);
// length: bytes, 0 for up to the NUL. A new NUL-terminated UTF-16 string
// from the C allocator, as above.
char16_t* ZqMultiByteToWide(uint32_t codePage, const char* text, int32_t length);
