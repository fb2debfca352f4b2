// Character-level UTF-8 primitives, the UTF-8/UTF-16 conversions and case
// folding. Characters are handled as 16-bit units: a sequence for a code
// point above U+FFFF is reduced to the low 16 bits of that code point, and
// UTF-16 surrogate pairs are not combined.
//
// Sequences are recognised by their lead byte alone (continuation bytes are
// not validated), but no walk ever passes the terminating NUL: a sequence
// that the terminator cuts short ends at the terminator.
#pragma once

#include <cstdint>

// One row of the case-folding table: the common (status C) mappings of
// Unicode 5.1 below U+10000, ascending by upper.
struct QvCaseFoldPair {
  uint16_t upper;
  uint16_t lower;
};

constexpr uint32_t kQvCaseFoldPairCount = 967;
// kQvCaseFoldPairCount rows and then a row whose upper is 0.
extern const QvCaseFoldPair kQvCaseFoldPairs[kQvCaseFoldPairCount + 1];

// Length of the sequence a lead byte starts (1 to 6), clipped where a NUL
// comes first; 0 for a byte that is no lead byte (10xxxxxx, 0xFE, 0xFF) and
// for null.
int32_t QvUtf8SequenceLength(const char* p);
// The lead byte's length when the whole sequence lies before the NUL; 0
// for a sequence the terminator cuts short, for a byte that is no lead byte
// and for null. For walks that must end the text before a cut character.
int32_t QvUtf8WholeSequenceLength(const char* p);
// Decodes one sequence to a 16-bit unit and writes the bytes it took (0 for a
// byte that is no lead byte, which decodes to 0).
uint16_t QvUtf8Decode(const char* p, uint32_t* length);
// Pointer to the character at an index: text itself for null text or index
// 0, the terminator for index == count, null when the text is shorter. A byte
// that is no lead byte counts as a character of length 0.
const char* QvUtf8CharAt(const char* text, uint32_t index);
// Sequences before the NUL; counting stops at a byte that is no lead byte.
uint32_t QvUtf8CharCount(const char* text);
// Start of the character that ends just before end, not looking before
// start; null when there is none.
const char* QvUtf8Prev(const char* end, const char* start);
// Just past the character at p; null for null and for a byte that is no lead
// byte. Not for the terminator itself.
const char* QvUtf8Next(const char* p);

// At most units - 1 units and a 0 terminator; stops at a byte that is no
// lead byte. -> units written before the terminator
uint32_t QvUtf8ToUtf16(const char* text, char16_t* out, uint32_t units);
// Each unit as 1, 2 or 3 bytes, then a NUL; a unit that would not fit with
// the terminator ends the text there. -> bytes written before the NUL
uint32_t QvUtf16ToUtf8(const char16_t* text, char* out, uint32_t bytes);
// Writes one unit as 1 to 3 bytes. -> the position after them
char* QvUtf8EncodeUnit(uint16_t unit, char* out);
// UTF-8 bytes of a UTF-16 text, without terminator; 0 for null.
uint32_t QvUtf8LengthOfUtf16(const char16_t* text);
// 1 below 0x80, 2 below 0x800, else 3.
uint32_t QvUtf8LengthOfUnit(uint16_t unit);

// A unit folded to lower case: 'A'-'Z' directly, the rest by the table.
uint16_t QvFoldUnit(uint16_t unit);
// Decodes one character and folds it; 0 and length 0 for null.
uint16_t QvUtf8FoldCase(const char* p, uint32_t* length);
