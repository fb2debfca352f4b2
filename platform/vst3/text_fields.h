// Filling the fixed-size text fields of the interface records.
#pragma once

#include "platform/vst3/vst3_types.h"

namespace Steinberg {

// Copies as much of `text` as fits with its terminator into the field of
// `fieldSize` units and zeroes the rest. A null text gives an empty field.
void copyText8(char8* field, int32 fieldSize, const char8* text);
void copyText16(char16* field, int32 fieldSize, const char16* text);

// Units before the terminator, counting no further than maxUnits.
int32 boundedLength16(const char16* text, int32 maxUnits);

}  // namespace Steinberg
