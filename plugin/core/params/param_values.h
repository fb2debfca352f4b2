// Small helpers over TorsaCore_Param_Value, the typed value every parameter
// call carries: making values of each kind and reading one as a number the
// way the mapping rules do.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

enum : int32_t {
  kQvValueNone = 0,
  kQvValueBool = 1,
  kQvValueInt = 2,
  kQvValueFloat = 3,
};

inline TorsaCore_Param_Value QvNoValue() {
  TorsaCore_Param_Value v{};
  return v;
}

inline TorsaCore_Param_Value QvBoolValue(bool b) {
  TorsaCore_Param_Value v{};
  v.type = kQvValueBool;
  v.value.b = b ? 1 : 0;
  return v;
}

inline TorsaCore_Param_Value QvIntValue(int32_t i) {
  TorsaCore_Param_Value v{};
  v.type = kQvValueInt;
  v.value.i = i;
  return v;
}

inline TorsaCore_Param_Value QvFloatValue(float f) {
  TorsaCore_Param_Value v{};
  v.type = kQvValueFloat;
  v.value.f = f;
  return v;
}

// The value as a whole number: an int as it is, a bool as 0 or 1, a float
// truncated toward zero (0 when it is not a number or out of range), no
// value as 0.
int32_t QvParamValueAsInt(const TorsaCore_Param_Value& v);

// Whether the value is non-zero; no value is false.
bool QvParamValueAsBool(const TorsaCore_Param_Value& v);

// Same kind and the same value (the bool's first byte, the int, or the
// float's bits).
bool QvParamValueSame(const TorsaCore_Param_Value& a, const TorsaCore_Param_Value& b);
