// How skin text becomes values: numbers, colours, flags, widget ids, lists
// and the keyword sets. No conversion fails: text that does not start with
// what it expects reads as 0 (or the set's fallback), and whatever follows
// a number is ignored ("12px" is 12). Empty text reads as 0 everywhere;
// readers skip empty text before converting, so that a property left empty
// keeps its default.
#pragma once

#include <cstddef>
#include <cstdint>

// Fixed text buffers, the terminator included: what a value of each kind
// may hold at most.
constexpr size_t kZqSkinValueSize = 32;    // numbers, colours, flags, keywords, ids
constexpr size_t kZqSkinNameSize = 128;    // a widget's "name", gradient lists
constexpr size_t kZqSkinFileSize = 256;    // font names, item labels, script files
constexpr size_t kZqSkinLabelSize = 1024;  // text labels, column labels

// Decimal after optional blanks and a sign; signed values saturate at the
// 32-bit limits. An unsigned value of more than 32 bits saturates to all
// bits set; a negative one is taken modulo 2^32 ("-1" is all bits set).
int32_t ZqS_ParseInt(const char* text);
uint32_t ZqS_ParseUInt(const char* text);
// Hexadecimal, "0x" optional, as unsigned: a colour's 0xAARRGGBB.
uint32_t ZqS_ParseHex(const char* text);
// A decimal floating-point number in the C locale, whatever the process's.
float ZqS_ParseFloat(const char* text);
// True only for "yes", "Yes" and "YES".
bool ZqS_ParseBool(const char* text);
// Four characters (codes of 32 or more, not all digits) are a four-
// character code, first character on top; the same in single quotes
// ("'1234'") too; anything else is a uint.
int32_t ZqS_ParseId(const char* text);

// Up to count numbers, each decimal, 0x hexadecimal or 0 octal, split by
// exactly one character of any kind. Reading stops at the end of the text
// or at the first place where no digit is read ("FF000000" reads nothing).
// Answers how many were stored.
int32_t ZqS_ParseList(const char* text, uint32_t* values, int32_t count);

// The keyword sets: lower case, capitalised or upper case, compared whole.
// Other text gives the set's fallback: 2 (normal) for font width and
// weight, 0 for the rest.
int32_t ZqS_HAlignFromString(const char* text);         // left 0, center 1, right 2
int32_t ZqS_VAlignFromString(const char* text);         // top 0, middle 1, bottom 2
int32_t ZqS_ScaleModeFromString(const char* text);      // none 0, stretch 1, keep_aspect 2
int32_t ZqS_ThumbShapeFromString(const char* text);     // rect 0, rrect 1, oval 2
int32_t ZqS_SnapModeFromString(const char* text);       // none 0, element 1, page 2
int32_t ZqS_ScrollBarModeFromString(const char* text);  // none 0, always 1, auto_hide 2
int32_t ZqS_FontFamilyFromString(const char* text);  // none, fixed,serifs, fixed, variable,serifs, variable
int32_t ZqS_FontWidthFromString(const char* text);   // ultracondensed 0 .. ultraexpanded 4
int32_t ZqS_FontWeightFromString(const char* text);  // extralight 0 .. extrabold 5
int32_t ZqS_FontStyleFromString(const char* text);   // normal 0, bold 1, italic 2, bold,italic 3

// An unsigned skin value where the widgets take an int32: held to its
// largest value rather than turned negative.
int32_t ZqS_HeldToInt32(uint32_t value);

// A text item's alignment byte: horizontal 1 and 2 give 0x01 and 0x02,
// vertical 1 and 2 give 0x10 and 0x20, multiline adds 0x80.
uint8_t ZqS_TextAlignFlags(int32_t horizontal, int32_t vertical, bool multiline);

// Smoothing in thousandths: factor and switch. 10 to 990 switch it on
// with value / 1000; anything else leaves it off with factor 0.
struct ZqSkinSmoothing {
  bool on = false;
  float factor = 0.0f;
};
ZqSkinSmoothing ZqS_Smoothing(uint32_t thousandths);
// An opacity of 0 to 255 as a fraction, held to 0..1.
float ZqS_OpacityClamped(uint32_t value);

// Cuts text that a buffer of size bytes took whole (size - 1 bytes) back to
// the last complete UTF-8 character, so that no value ends in half of one.
void ZqS_CutToCharacter(char* text, size_t size);
