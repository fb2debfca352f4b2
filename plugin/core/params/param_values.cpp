/*
 * Reads typed values as integers or bools and compares them, with the kind tag deciding which
 * member is looked at.
 */
#include "plugin/core/params/param_values.h"

#include <cmath>
#include <cstring>

int32_t QvParamValueAsInt(const TorsaCore_Param_Value& v) {
  switch (v.type) {
    case kQvValueBool:
      return v.value.b != 0 ? 1 : 0;
    case kQvValueInt:
      return v.value.i;
    case kQvValueFloat: {
      const float f = v.value.f;
      // Tested before the cast, which is undefined for a float outside the int range. The upper
      // bound is 2^31, so it is excluded, while -2^31 fits and passes.
      if (!std::isfinite(f) || f >= 2147483648.0f || f < -2147483648.0f) return 0;
      return static_cast<int32_t>(f);
    }
    default:
      return 0;
  }
}

bool QvParamValueAsBool(const TorsaCore_Param_Value& v) {
  switch (v.type) {
    case kQvValueBool:
      return v.value.b != 0;
    case kQvValueInt:
      return v.value.i != 0;
    case kQvValueFloat:
      return v.value.f != 0.0f;
    default:
      return false;
  }
}

bool QvParamValueSame(const TorsaCore_Param_Value& a, const TorsaCore_Param_Value& b) {
  if (a.type != b.type) return false;
  if (a.type == kQvValueBool) return a.value.b == b.value.b;
  // By bits, 0.0 and -0.0 differ, while a NaN matches an identical NaN.
  return std::memcmp(a.value.bytes, b.value.bytes, 4) == 0;
}
