// Base64 with the standard alphabet of RFC 4648 and '=' padding, on caller
// buffers. Decoding treats every character outside the alphabet as 0, so
// text from outside is cleaned first (QvBase64Clean).
#pragma once

#include <cstdint>

// Bytes that QvBase64Encode writes for length input bytes, the NUL included:
// 4 * ceil(length / 3) + 1.
constexpr uint64_t QvBase64EncodedSize(uint64_t length) {
  return (length + 2) / 3 * 4 + 1;
}
// Bytes QvBase64Decode may write for length characters: floor(length * 6 / 8).
constexpr uint64_t QvBase64DecodedSize(uint64_t length) {
  return length / 4 * 3 + (length % 4) * 6 / 8;
}

// Writes the text and a NUL; out holds QvBase64EncodedSize(length) bytes.
void QvBase64Encode(const uint8_t* data, uint64_t length, char* out);
// Decodes length characters into out, which has room for capacity bytes,
// and never writes past QvBase64DecodedSize(length) bytes. -> the byte count
// (also through outLength when given): the decoded size less one per final
// '=' (two when the second-to-last character is '='); 0 when out cannot
// hold that many, in which case nothing is written.
uint64_t QvBase64Decode(const char* text, uint64_t length, uint8_t* out, uint64_t capacity,
                        uint64_t* outLength);
// Removes in place every character that is neither in the alphabet nor
// '=', and stores the new length; a NUL follows the kept text when it
// became shorter.
void QvBase64Clean(char* text, uint64_t length, uint64_t* newLength);
