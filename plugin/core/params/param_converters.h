// The value converters: a host row that links to an engine-only row hands
// its value through one of these, which rewrite it in place into what the
// engine row takes. override carries a second value a converter may need
// (the sync mode of a delay note); it may be null.
#pragma once

#include "engine/interface/torsacore.h"

typedef void (*QvValueConverter)(TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override);

// int step index 0-21 -> float 1.0, 1.5 ... 6.5, 7, 8, 9, 10, 15 ... 40
// (any other index: 1.0).
void QvConvertStepToFloat(TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override);
// note label n (0 1/64 ... 6 1/1) with the sync mode in override (0 time,
// 1 note, 2 triplet, 3 dotted) -> int engine note: triplet 19 - 3n, dotted
// 17 - 3n, else 18 - 3n; the whole note gives 4, 2 and 1. A label outside
// 0-6 is held to that range.
void QvConvertNoteValue(TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override);
// any non-zero value -> bool true, else false.
void QvConvertToBool(TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override);
// 0 -> int 1, anything else -> int 3.
void QvConvertTrackingMode(TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override);
// on -> float 80.0 Hz, off -> 19.9 Hz (the high-pass filter open).
void QvConvertFilterSwitch(TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override);
// int 1 -> float 45.0 degrees, anything else 0.0.
void QvConvertAngle(TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override);
