#include "engine/runtime/os/utf8_to_wide.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// Decodes one character at *text and moves past it. An ill-formed sequence
// gives U+FFFD and moves past its maximal valid beginning only, so the byte
// that broke it starts the next character. Stops at the terminator like any
// other unexpected byte.
char32_t decodeOne(const unsigned char** text) {
  const unsigned char* p = *text;
  unsigned char lead = p[0];
  int trail;
  unsigned char firstLow = 0x80, firstHigh = 0xBF;  // the first trail byte's range
  char32_t cp;
  if (lead < 0x80) {
    *text = p + 1;
    return lead;
  } else if (inRange(lead, 0xC2, 0xDF)) {
    trail = 1;
    cp = lead & 0x1F;
  } else if (inRange(lead, 0xE0, 0xEF)) {
    trail = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) firstLow = 0xA0;   // no overlongs
    if (lead == 0xED) firstHigh = 0x9F;  // no encoded surrogates
  } else if (inRange(lead, 0xF0, 0xF4)) {
    trail = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) firstLow = 0x90;   // no overlongs
    if (lead == 0xF4) firstHigh = 0x8F;  // nothing above U+10FFFF
  } else {
    *text = p + 1;  // a stray trail byte, C0, C1 or F5..FF
    return kReplacement;
  }
  ++p;
  for (int i = 0; i < trail; ++i, ++p) {
    unsigned char low = i == 0 ? firstLow : 0x80;
    unsigned char high = i == 0 ? firstHigh : 0xBF;
    if (!inRange(*p, low, high)) {
      *text = p;
      return kReplacement;
    }
    cp = (cp << 6) | (*p & 0x3F);
  }
  *text = p;
  return cp;
}

}  // namespace

int32_t util_utf8ToWide(const char* utf8, char16_t* dest) {
  int32_t written = 0;
  if (utf8 != nullptr) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
      char32_t cp = decodeOne(&p);
      if (cp < 0x10000) {
        if (written + 1 > TORSACORE_WIDE_TEXT_MAX) break;
        dest[written++] = static_cast<char16_t>(cp);
      } else {
        if (written + 2 > TORSACORE_WIDE_TEXT_MAX) break;
        cp -= 0x10000;
        dest[written++] = static_cast<char16_t>(0xD800 + (cp >> 10));
        dest[written++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      }
    }
  }
  dest[written] = 0;
  return written;
}
