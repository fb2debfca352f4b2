// The line-end rewrite every text item applies to the texts it is given,
// and the character-exact cut of a maximum length: both walk the text one
// UTF-8 sequence at a time and end it at a byte that starts no sequence or
// at a sequence the terminator cuts short, so no walk reads past the NUL.
#pragma once

#include <cstddef>
#include <cstdint>

// In place: a carriage return and each U+2028 LINE SEPARATOR (E2 80 A8)
// become one line feed; the text ends where a sequence is invalid or cut.
// -> the new length in bytes
size_t ZqTextNormalizeNewlines(char* text);

// Bytes taken by the first count whole characters of text (all of them
// when it has fewer), stopping where ZqTextNormalizeNewlines would end it.
size_t ZqTextPrefixBytes(const char* text, uint32_t count);
