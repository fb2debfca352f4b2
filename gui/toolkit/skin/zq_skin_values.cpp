/*
 * Converts skin text into numbers, flags and keyword values, and raw record numbers into the forms
 * widgets take. The integer parsers share Scan, which yields a magnitude, a sign and the place
 * where reading stopped; each caller then applies its own limits. Keywords go through Lookup over
 * small tables with a fallback. The single-value parsers do not report failure: unreadable text
 * gives 0, false or the fallback. Nothing here depends on the locale.
 */
#include "gui/toolkit/skin/zq_skin_values.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Letters past f get values too, but 99 is above every base used here. The closing zero byte also
// gives 99, which is what ends the digit loop in Scan at the end of the text.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// What strtoul reads: blanks, a sign, with base 0 or 16 an optional "0x"
// (base 0 also takes a leading 0 as octal), then digits. The magnitude
// saturates at 2^32 - 1; *end is where reading stopped (text itself when
// no digit was read).
struct Scanned {
  uint64_t magnitude = 0;
  bool negative = false;
  bool overflow = false;
  const char* end = nullptr;
};

Scanned Scan(const char* text, int base) {
  Scanned s;
  // Stays at text unless a digit is read, even after blanks or a sign were passed, so callers can
  // tell "  -" from a real 0.
  s.end = text;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  if (*p == '+' || *p == '-') s.negative = *p++ == '-';
  // The prefix counts only with a hex digit behind it. "0x1F" gives 31, but "0xg" reads the single
  // digit 0 and stops at the x. The tests run left to right, so none looks past the closing zero
  // byte.
  if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    // The leading 0 is not skipped: it is read as the first octal digit, so a lone "0" still
    // counts as a number and "010" gives 8.
    base = p[0] == '0' ? 8 : 10;
  }
  const char* digits = p;
  constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
  for (; DigitValue(*p) < base; ++p) {
    s.magnitude = s.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(*p));
    // Testing after every digit keeps the 64-bit sum far from its own limit: at most 2^32 times 16
    // plus 15. The remaining digits are still consumed, so end lands behind the whole number.
    if (s.magnitude > kMax) {
      s.overflow = true;
      s.magnitude = kMax + 1;  // stays above the limit while the digits run on
    }
  }
  if (p != digits) s.end = p;
  return s;
}

// A minus wraps modulo 2^32, so "-1" gives 4294967295. Overflow is tested first and ignores the
// sign: "-5000000000" also gives 4294967295.
uint32_t ToUnsigned(const Scanned& s) {
  if (s.end == nullptr) return 0;
  if (s.overflow) return std::numeric_limits<uint32_t>::max();
  const auto m = static_cast<uint32_t>(s.magnitude);
  return s.negative ? 0u - m : m;
}

// One keyword in its three accepted spellings.
struct Keyword {
  const char* lower;
  const char* capitalised;
  const char* upper;
  int32_t value;
};

// Whole strings are compared in the three listed spellings only. "LeFt" or " left" matches none
// and gives other, as null does.
template <size_t N>
int32_t Lookup(const char* text, const Keyword (&set)[N], int32_t other) {
  if (!text) return other;
  for (const Keyword& k : set) {
    if (std::strcmp(text, k.lower) == 0 || std::strcmp(text, k.capitalised) == 0 ||
        std::strcmp(text, k.upper) == 0)
      return k.value;
  }
  return other;
}

const Keyword kHAlign[] = {
    {"left", "Left", "LEFT", 0}, {"center", "Center", "CENTER", 1}, {"right", "Right", "RIGHT", 2}};
const Keyword kVAlign[] = {
    {"top", "Top", "TOP", 0}, {"middle", "Middle", "MIDDLE", 1}, {"bottom", "Bottom", "BOTTOM", 2}};
const Keyword kScaleMode[] = {{"none", "None", "NONE", 0},
                              {"stretch", "Stretch", "STRETCH", 1},
                              {"keep_aspect", "Keep_Aspect", "KEEP_ASPECT", 2}};
const Keyword kThumbShape[] = {
    {"rect", "Rect", "RECT", 0}, {"rrect", "RRect", "RRECT", 1}, {"oval", "Oval", "OVAL", 2}};
const Keyword kSnapMode[] = {
    {"none", "None", "NONE", 0}, {"element", "Element", "ELEMENT", 1}, {"page", "Page", "PAGE", 2}};
const Keyword kScrollBarMode[] = {{"none", "None", "NONE", 0},
                                  {"always", "Always", "ALWAYS", 1},
                                  {"auto_hide", "Auto_Hide", "AUTO_HIDE", 2}};
// The comma forms are single keywords: "fixed, serifs" with a blank matches nothing. As the
// comparison takes whole strings, "fixed" cannot catch "fixed,serifs".
const Keyword kFontFamily[] = {{"none", "None", "NONE", 0},
                               {"fixed,serifs", "Fixed,Serifs", "FIXED,SERIFS", 1},
                               {"fixed", "Fixed", "FIXED", 2},
                               {"variable,serifs", "Variable,Serifs", "VARIABLE,SERIFS", 3},
                               {"variable", "Variable", "VARIABLE", 4}};
const Keyword kFontWidth[] = {{"ultracondensed", "UltraCondensed", "ULTRACONDENSED", 0},
                              {"condensed", "Condensed", "CONDENSED", 1},
                              {"normal", "Normal", "NORMAL", 2},
                              {"expanded", "Expanded", "EXPANDED", 3},
                              {"ultraexpanded", "UltraExpanded", "ULTRAEXPANDED", 4}};
// "normal" is 2 here and in the width table but 0 in the style table, so the fallbacks given to
// Lookup differ as well.
const Keyword kFontWeight[] = {{"extralight", "ExtraLight", "EXTRALIGHT", 0},
                               {"light", "Light", "LIGHT", 1},
                               {"normal", "Normal", "NORMAL", 2},
                               {"semibold", "SemiBold", "SEMIBOLD", 3},
                               {"bold", "Bold", "BOLD", 4},
                               {"extrabold", "ExtraBold", "EXTRABOLD", 5}};
const Keyword kFontStyle[] = {{"normal", "Normal", "NORMAL", 0},
                              {"bold", "Bold", "BOLD", 1},
                              {"italic", "Italic", "ITALIC", 2},
                              {"bold,italic", "Bold,Italic", "BOLD,ITALIC", 3}};

// The first character lands in the top byte: "abcd" gives 0x61626364. Unsigned bytes keep
// characters from 0x80 up from spreading their sign into the others.
int32_t FourCC(const unsigned char* c) {
  return static_cast<int32_t>(static_cast<uint32_t>(c[0]) << 24 | static_cast<uint32_t>(c[1]) << 16 |
                              static_cast<uint32_t>(c[2]) << 8 | c[3]);
}

// Rejects only control characters below 32; bytes of 127 and above pass.
bool AllPrintable(const unsigned char* c, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (c[i] < 32) return false;
  }
  return true;
}

}  // namespace

int32_t ZqS_ParseInt(const char* text) {
  if (!text) return 0;
  const Scanned s = Scan(text, 10);
  if (s.end == text) return 0;
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  // Worked out in 64 bits so that -2147483648 fits and larger input can be held at the limits:
  // "3000000000" gives 2147483647.
  const int64_t v = s.negative ? -static_cast<int64_t>(s.magnitude) : static_cast<int64_t>(s.magnitude);
  return static_cast<int32_t>(v < kLow ? kLow : v > kHigh ? kHigh : v);
}

uint32_t ZqS_ParseUInt(const char* text) {
  return text ? ToUnsigned(Scan(text, 10)) : 0;
}

// The "0x" is optional: "FF" and "0xFF" both give 255. A leading '#' is no digit, so such text
// gives 0.
uint32_t ZqS_ParseHex(const char* text) {
  return text ? ToUnsigned(Scan(text, 16)) : 0;
}

float ZqS_ParseFloat(const char* text) {
  if (!text) return 0.0f;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  // from_chars takes a minus but no plus.
  if (*p == '+' && p[1] != '-') ++p;
  float value = 0.0f;
  const auto result = std::from_chars(p, p + std::strlen(p), value);
  // Trailing text is ignored, so "1.5px" gives 1.5. The decimal sign is a point: "0,5" stops at
  // the comma and gives 0. A number out of range gives 0 as well.
  return result.ec == std::errc() ? value : 0.0f;
}

bool ZqS_ParseBool(const char* text) {
  return text &&
         (std::strcmp(text, "yes") == 0 || std::strcmp(text, "Yes") == 0 || std::strcmp(text, "YES") == 0);
}

int32_t ZqS_ParseId(const char* text) {
  if (!text) return 0;
  const auto* c = reinterpret_cast<const unsigned char*>(text);
  const size_t n = std::strlen(text);
  // Four characters are a code unless all are digits: "abcd" is packed, "1234" is the number 1234.
  if (n == 4 && AllPrintable(c, 4)) {
    bool digits = true;
    for (size_t i = 0; i < 4; ++i) digits = digits && c[i] >= '0' && c[i] <= '9';
    if (!digits) return FourCC(c);
  }
  // Quotes force a code even for digits: "'1234'" gives 0x31323334, not 1234.
  if (n == 6 && c[0] == '\'' && c[5] == '\'' && AllPrintable(c + 1, 4)) return FourCC(c + 1);
  return static_cast<int32_t>(ZqS_ParseUInt(text));
}

// Numbers are read with base 0, so "10, 0x20, 010" stores 10, 32 and 8. At most count values are
// written, and the answer says how many; the rest of the array is not touched.
int32_t ZqS_ParseList(const char* text, uint32_t* values, int32_t count) {
  if (!text || !values) return 0;
  int32_t stored = 0;
  const char* p = text;
  while (stored < count) {
    const Scanned s = Scan(p, 0);
    // An empty place ends the list: "1,,2" stores only 1. So does a blank before the comma, as in
    // "1 , 2", because the blank is taken as the separator.
    if (s.end == p) break;
    values[stored++] = ToUnsigned(s);
    p = s.end;
    if (*p == 0) break;
    ++p;  // exactly one separator, whatever it is
  }
  return stored;
}

int32_t ZqS_HAlignFromString(const char* text) {
  return Lookup(text, kHAlign, 0);
}
int32_t ZqS_VAlignFromString(const char* text) {
  return Lookup(text, kVAlign, 0);
}
int32_t ZqS_ScaleModeFromString(const char* text) {
  return Lookup(text, kScaleMode, 0);
}
int32_t ZqS_ThumbShapeFromString(const char* text) {
  return Lookup(text, kThumbShape, 0);
}
int32_t ZqS_SnapModeFromString(const char* text) {
  return Lookup(text, kSnapMode, 0);
}
int32_t ZqS_ScrollBarModeFromString(const char* text) {
  return Lookup(text, kScrollBarMode, 0);
}
int32_t ZqS_FontFamilyFromString(const char* text) {
  return Lookup(text, kFontFamily, 0);
}
int32_t ZqS_FontWidthFromString(const char* text) {
  return Lookup(text, kFontWidth, 2);
}
int32_t ZqS_FontWeightFromString(const char* text) {
  return Lookup(text, kFontWeight, 2);
}
int32_t ZqS_FontStyleFromString(const char* text) {
  return Lookup(text, kFontStyle, 0);
}

int32_t ZqS_HeldToInt32(uint32_t value) {
  return static_cast<int32_t>(std::min<uint32_t>(value, std::numeric_limits<int32_t>::max()));
}

// Left and top have no bits of their own, so unknown values count as those. Centred, middle and
// multiline together give 0x01 | 0x10 | 0x80 = 0x91.
uint8_t ZqS_TextAlignFlags(int32_t horizontal, int32_t vertical, bool multiline) {
  uint8_t flags = 0;
  if (horizontal == 1) flags |= 0x01;
  if (horizontal == 2) flags |= 0x02;
  if (vertical == 1) flags |= 0x10;
  if (vertical == 2) flags |= 0x20;
  if (multiline) flags |= 0x80;
  return flags;
}

ZqSkinSmoothing ZqS_Smoothing(uint32_t thousandths) {
  const float s = static_cast<float>(thousandths) / 1000.0f;
  ZqSkinSmoothing result;
  // Both ends are included, so 10 to 990 thousandths turn smoothing on. Outside that the result
  // keeps its initial state.
  if (s >= 0.01f && s <= 0.99f) {
    result.on = true;
    result.factor = s;
  }
  return result;
}

// 255 is fully opaque, and anything above is held at 1: 300 gives 1.0, not 1.18.
float ZqS_OpacityClamped(uint32_t value) {
  const float f = static_cast<float>(value) / 255.0f;
  return f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
}

void ZqS_CutToCharacter(char* text, size_t size) {
  if (!text || size < 2) return;
  const size_t n = std::strlen(text);
  // Shorter text was not cut by the buffer, so its last character is left alone.
  if (n != size - 1) return;
  // Back to the lead byte of the last character, then keep it only when
  // all its bytes are there.
  size_t lead = n;
  while (lead > 0 && n - lead < 6 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
  // Nothing but continuation bytes, with no lead byte to belong to: the text becomes empty.
  if (lead == 0) {
    text[0] = 0;
    return;
  }
  --lead;
  const auto b = static_cast<unsigned char>(text[lead]);
  size_t length = 1;
  // The lead byte tells the length of its character, up to the old six-byte forms; other bytes
  // count as one.
  if (b >= 0xFC)
    length = 6;
  else if (b >= 0xF8)
    length = 5;
  else if (b >= 0xF0)
    length = 4;
  else if (b >= 0xE0)
    length = 3;
  else if (b >= 0xC0)
    length = 2;
  // With size 8, five letters followed by E2 82 fill 7 bytes. The lead is at 5 and needs 3 bytes,
  // 5 + 3 > 7, so the text ends after the letters. A character that fits exactly stays.
  if (lead + length > n) text[lead] = 0;
}
