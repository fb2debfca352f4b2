#include "foundation/qv_utf8.h"

#include <algorithm>

namespace {

inline uint8_t ByteAt(const char* p) {
  return static_cast<uint8_t>(*p);
}

// Length by the lead byte alone; 0 for a byte that starts no sequence.
inline int32_t LeadLength(uint8_t b) {
  if (b < 0x80) return 1;
  if (b < 0xC0) return 0;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  if (b < 0xF8) return 4;
  if (b < 0xFC) return 5;
  if (b < 0xFE) return 6;
  return 0;
}

constexpr uint8_t kLeadPayload[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

}  // namespace

int32_t QvUtf8SequenceLength(const char* p) {
  if (p == nullptr) return 0;
  const int32_t full = LeadLength(ByteAt(p));
  for (int32_t i = 1; i < full; ++i) {
    if (p[i] == 0) return i;
  }
  return full;
}

int32_t QvUtf8WholeSequenceLength(const char* p) {
  const int32_t n = QvUtf8SequenceLength(p);
  return n != 0 && n == LeadLength(ByteAt(p)) ? n : 0;
}

uint16_t QvUtf8Decode(const char* p, uint32_t* length) {
  const int32_t full = p != nullptr ? LeadLength(ByteAt(p)) : 0;
  if (full == 0) {
    if (length != nullptr) *length = 0;
    return 0;
  }
  uint32_t value = ByteAt(p) & kLeadPayload[full];
  int32_t n = 1;
  // Low 7 bits, not 6: the same for well-formed continuation bytes, and the
  // unit is cut to 16 bits anyway.
  for (; n < full && p[n] != 0; ++n) value = value * 64 + (ByteAt(p + n) & 0x7F);
  if (length != nullptr) *length = static_cast<uint32_t>(n);
  return static_cast<uint16_t>(value);
}

const char* QvUtf8CharAt(const char* text, uint32_t index) {
  if (text == nullptr || index == 0) return text;
  const char* p = text;
  for (uint32_t i = 0; i < index; ++i) {
    if (*p == 0) return nullptr;
    p += QvUtf8SequenceLength(p);
  }
  return p;
}

uint32_t QvUtf8CharCount(const char* text) {
  if (text == nullptr) return 0;
  uint32_t count = 0;
  for (const char* p = text; *p != 0; ++count) {
    const int32_t n = QvUtf8SequenceLength(p);
    if (n == 0) break;
    p += n;
  }
  return count;
}

const char* QvUtf8Prev(const char* end, const char* start) {
  if (end == nullptr || start == nullptr || !(start < end)) return nullptr;
  for (const char* p = end - 1;; --p) {
    const uint8_t b = ByteAt(p);
    if (b < 0x80) return p;
    if (b >= 0xFE) return nullptr;
    if (b >= 0xC0) return LeadLength(b) == end - p ? p : nullptr;
    if (p == start) return nullptr;
  }
}

const char* QvUtf8Next(const char* p) {
  const int32_t n = QvUtf8SequenceLength(p);
  return n == 0 ? nullptr : p + n;
}

uint32_t QvUtf8ToUtf16(const char* text, char16_t* out, uint32_t units) {
  if (out == nullptr || units == 0) return 0;
  uint32_t written = 0;
  if (text != nullptr) {
    for (const char* p = text; written + 1 < units && *p != 0;) {
      uint32_t length;
      const uint16_t unit = QvUtf8Decode(p, &length);
      if (length == 0) break;  // the stray byte ends the text as a 0 unit
      out[written++] = static_cast<char16_t>(unit);
      p += length;
    }
  }
  out[written] = 0;
  return written;
}

uint32_t QvUtf8LengthOfUnit(uint16_t unit) {
  return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}

char* QvUtf8EncodeUnit(uint16_t unit, char* out) {
  if (unit < 0x80) {
    *out++ = static_cast<char>(unit);
  } else if (unit < 0x800) {
    *out++ = static_cast<char>(0xC0 | unit >> 6);
    *out++ = static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | unit >> 12);
    *out++ = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (unit & 0x3F));
  }
  return out;
}

uint32_t QvUtf16ToUtf8(const char16_t* text, char* out, uint32_t bytes) {
  if (out == nullptr || bytes == 0) return 0;
  uint32_t written = 0;
  if (text != nullptr) {
    for (const char16_t* p = text; *p != 0; ++p) {
      const uint16_t unit = static_cast<uint16_t>(*p);
      // Room for the whole unit and the terminator, so a short buffer cuts
      // the text instead of overrunning.
      if (written + QvUtf8LengthOfUnit(unit) + 1 > bytes) break;
      written = static_cast<uint32_t>(QvUtf8EncodeUnit(unit, out + written) - out);
    }
  }
  out[written] = 0;
  return written;
}

uint32_t QvUtf8LengthOfUtf16(const char16_t* text) {
  if (text == nullptr) return 0;
  uint32_t length = 0;
  for (const char16_t* p = text; *p != 0; ++p) length += QvUtf8LengthOfUnit(static_cast<uint16_t>(*p));
  return length;
}

uint16_t QvFoldUnit(uint16_t unit) {
  if (unit >= 'A' && unit <= 'Z') return static_cast<uint16_t>(unit + 0x20);
  if (unit < 0x80) return unit;  // the table's other rows all lie above ASCII
  // The table is sorted by upper, so a binary search finds what a walk from
  // the start would.
  const QvCaseFoldPair* begin = kQvCaseFoldPairs;
  const QvCaseFoldPair* end = kQvCaseFoldPairs + kQvCaseFoldPairCount;
  const QvCaseFoldPair* hit = std::lower_bound(
      begin, end, unit, [](const QvCaseFoldPair& pair, uint16_t u) { return pair.upper < u; });
  return hit != end && hit->upper == unit ? hit->lower : unit;
}

uint16_t QvUtf8FoldCase(const char* p, uint32_t* length) {
  if (p == nullptr) {
    if (length != nullptr) *length = 0;
    return 0;
  }
  return QvFoldUnit(QvUtf8Decode(p, length));
}
