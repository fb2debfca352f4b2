// A parameter as the host sees it: its display range and kind, and the
// conversions between a row's typed value and the host's display value.
// All pure functions over one QvParamDef row.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "plugin/core/params/param_def.h"

// Display kinds of QvGetParamDisplayRange.
enum : int32_t {
  kQvDisplayContinuous = 0,
  kQvDisplayToggle = 1,
  kQvDisplayList = 2,
};

// bool rows 0..1, a list when the row has option labels, else a toggle;
// integer rows 0..(max - min), a list; float rows scale x min + offset ..
// scale x max + offset, continuous. -> false (0..1, continuous) for a row of
// any other kind.
bool QvGetParamDisplayRange(const QvParamDef& row, float* min, float* max, int32_t* displayKind);

// A typed value in display units: bool 0 or 1, int value - min, float
// placed on the display range as it lies on min..max; other kinds 0.
float QvParamValueToHostValue(const QvParamDef& row, const TorsaCore_Param_Value& value);

// A display value as the row's typed value: bool x >= 0.5, int
// trunc(x + 0.01) + min, float back from the display range onto min..max.
// -> false, out untouched, for a row of any other kind.
bool QvHostValueToParamValue(const QvParamDef& row, float hostValue, TorsaCore_Param_Value* out);

// Same kind and the same bool byte or integer, or floats less than 0.0001
// apart.
bool QvParamValuesClose(const TorsaCore_Param_Value& a, const TorsaCore_Param_Value& b);
// Compared by a's kind alone: the bool byte, floats exactly (a value that
// is no number equals nothing), the integer for every other kind.
bool QvParamValuesEqual(const TorsaCore_Param_Value& a, const TorsaCore_Param_Value& b);
