/*
 * Both copies go through one template, so 8-bit and 16-bit fields are cut and filled alike;
 * boundedLength16 reads text that may have no terminator within its limit.
 */
#include "platform/vst3/text_fields.h"

namespace Steinberg {

namespace {

template <class Unit>
void copyText(Unit* field, int32 fieldSize, const Unit* text) {
  if (field == nullptr || fieldSize <= 0) return;
  int32 n = 0;
  if (text != nullptr) {
    while (n < fieldSize - 1 && text[n] != 0) {
      field[n] = text[n];
      ++n;
    }
  }
  // Also writes the terminator, since n is at most fieldSize - 1 here: "abcdef" into 4 units
  // leaves "abc" and a zero.
  for (; n < fieldSize; ++n) field[n] = 0;
}

}  // namespace

void copyText8(char8* field, int32 fieldSize, const char8* text) {
  copyText(field, fieldSize, text);
}

void copyText16(char16* field, int32 fieldSize, const char16* text) {
  copyText(field, fieldSize, text);
}

int32 boundedLength16(const char16* text, int32 maxUnits) {
  if (text == nullptr) return 0;
  int32 n = 0;
  while (n < maxUnits && text[n] != 0) ++n;
  return n;
}

}  // namespace Steinberg
