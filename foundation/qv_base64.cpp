/*
 * Encodes bytes as padded Base64, decodes such text and strips foreign characters from it in
 * place. Decoding and cleaning share one lookup table, built at compile time from the alphabet
 * that encoding uses. The decoder does not skip foreign characters but reads them as zero bits, so
 * text with line breaks has to go through QvBase64Clean first.
 */
#include "foundation/qv_base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Holds -1 for characters outside the alphabet. Indexing goes through uint8_t because a plain char
// may be negative.
struct DecodeTable {
  int8_t value[256];
  constexpr DecodeTable() : value() {
    for (int i = 0; i < 256; ++i) value[i] = -1;
    for (int i = 0; i < 64; ++i) value[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  }
};

constexpr DecodeTable kDecode;

// Value of a character; '=' and everything outside the alphabet count as 0.
inline uint32_t ValueOf(char c) {
  const int8_t v = kDecode.value[static_cast<uint8_t>(c)];
  return v < 0 ? 0 : static_cast<uint32_t>(v);
}

}  // namespace

// Needs room for 4 characters per started group of 3 bytes plus the terminator: 5 bytes take 8 +
// 1. Null data counts as empty and writes only the terminator.
void QvBase64Encode(const uint8_t* data, uint64_t length, char* out) {
  if (out == nullptr) return;
  if (data == nullptr) length = 0;
  uint64_t i = 0;
  for (; i + 2 < length; i += 3) {
    const uint32_t b0 = data[i];
    const uint32_t b1 = data[i + 1];
    const uint32_t b2 = data[i + 2];
    *out++ = kAlphabet[b0 >> 2];
    *out++ = kAlphabet[(b0 & 3) << 4 | b1 >> 4];
    *out++ = kAlphabet[(b1 & 15) << 2 | b2 >> 6];
    *out++ = kAlphabet[b2 & 63];
  }
  const uint64_t rest = length - i;
  if (rest == 2) {
    const uint32_t b0 = data[i];
    const uint32_t b1 = data[i + 1];
    *out++ = kAlphabet[b0 >> 2];
    *out++ = kAlphabet[(b0 & 3) << 4 | b1 >> 4];
    *out++ = kAlphabet[(b1 & 15) << 2];
    *out++ = '=';
  } else if (rest == 1) {
    const uint32_t b0 = data[i];
    *out++ = kAlphabet[b0 >> 2];
    *out++ = kAlphabet[(b0 & 3) << 4];
    *out++ = '=';
    *out++ = '=';
  }
  *out = 0;
}

// Returns 0 and writes nothing when the result exceeds capacity, so 0 can mean empty input or too
// little room.
uint64_t QvBase64Decode(const char* text, uint64_t length, uint8_t* out, uint64_t capacity,
                        uint64_t* outLength) {
  uint64_t count = 0;
  if (text != nullptr && length > 0 && out != nullptr) {
    const uint64_t limit = QvBase64DecodedSize(length);
    uint64_t padding = 0;
    if (length >= 2 && text[length - 2] == '=') {
      padding = 2;
    } else if (text[length - 1] == '=') {
      padding = 1;
    }
    const uint64_t wanted = limit > padding ? limit - padding : 0;
    if (wanted <= capacity) {
      // Bytes beyond wanted (what the padding characters decode to) are
      // written as 0, and only where out has room.
      const uint64_t room = limit < capacity ? limit : capacity;
      uint64_t at = 0;
      auto put = [&](uint32_t byte) {
        if (at < room) out[at] = at < wanted ? static_cast<uint8_t>(byte) : 0;
        ++at;
      };
      uint64_t i = 0;
      for (; i + 4 <= length; i += 4) {
        const uint32_t v = ValueOf(text[i]) << 18 | ValueOf(text[i + 1]) << 12 | ValueOf(text[i + 2]) << 6 |
                           ValueOf(text[i + 3]);
        put(v >> 16 & 0xFF);
        put(v >> 8 & 0xFF);
        put(v & 0xFF);
      }
      const uint64_t rest = length - i;
      // Unpadded endings are accepted: 2 characters carry 12 bits and give one byte, 3 give two. A
      // single one has only 6 bits and gives none.
      if (rest >= 2) {
        const uint32_t v =
            ValueOf(text[i]) << 18 | ValueOf(text[i + 1]) << 12 | (rest == 3 ? ValueOf(text[i + 2]) << 6 : 0);
        put(v >> 16 & 0xFF);
        if (rest == 3) put(v >> 8 & 0xFF);
      }
      count = wanted;
    }
  }
  if (outLength != nullptr) *outLength = count;
  return count;
}

void QvBase64Clean(char* text, uint64_t length, uint64_t* newLength) {
  uint64_t kept = 0;
  if (text != nullptr) {
    for (uint64_t i = 0; i < length; ++i) {
      const char c = text[i];
      if (c == '=' || kDecode.value[static_cast<uint8_t>(c)] >= 0) text[kept++] = c;
    }
    // Terminates only when something was removed; otherwise text[length] may lie outside the
    // caller's buffer.
    if (kept < length) text[kept] = 0;
  }
  if (newLength != nullptr) *newLength = kept;
}
