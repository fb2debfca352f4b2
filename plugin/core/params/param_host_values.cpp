/*
 * Converts between a row's typed value and the plain float a host works with. DisplaySpan supplies
 * the two ends of the display range, and both directions use it for float rows, so a value sent
 * out and brought back uses the same line. The two comparisons at the end work on typed values and
 * need no row.
 */
#include "plugin/core/params/param_host_values.h"

#include <cmath>

#include "plugin/core/params/param_values.h"

namespace {

struct Span {
  float lo;
  float hi;
};

// The display range alone, shared by both directions.
Span DisplaySpan(const QvParamDef& row) {
  switch (row.defaultValue.type) {
    case kQvValueBool:
      return {0.0f, 1.0f};
    case kQvValueInt:
      // Widened to 64 bits before subtracting, since max - min of two int32 values can overflow:
      // INT32_MAX - INT32_MIN does not fit in 32 bits.
      return {0.0f, static_cast<float>(static_cast<int64_t>(row.max.value.i) - row.min.value.i)};
    case kQvValueFloat:
      return {row.displayScale * row.min.value.f + row.displayOffset,
              row.displayScale * row.max.value.f + row.displayOffset};
    default:
      return {0.0f, 1.0f};
  }
}

}  // namespace

bool QvGetParamDisplayRange(const QvParamDef& row, float* min, float* max, int32_t* displayKind) {
  const Span span = DisplaySpan(row);
  int32_t kind = kQvDisplayContinuous;
  bool known = true;
  switch (row.defaultValue.type) {
    case kQvValueBool:
      kind = row.options != nullptr && row.options[0] != 0 ? kQvDisplayList : kQvDisplayToggle;
      break;
    case kQvValueInt:
      kind = kQvDisplayList;
      break;
    case kQvValueFloat:
      break;
    default:
      known = false;
      break;
  }
  if (min != nullptr) *min = span.lo;
  if (max != nullptr) *max = span.hi;
  if (displayKind != nullptr) *displayKind = kind;
  return known;
}

// The value's own kind picks the case, not the row's, and row.min is then read as that same kind,
// so the two have to agree.
float QvParamValueToHostValue(const QvParamDef& row, const TorsaCore_Param_Value& value) {
  switch (value.type) {
    case kQvValueBool:
      return value.value.b != 0 ? 1.0f : 0.0f;
    case kQvValueInt:
      return static_cast<float>(static_cast<int64_t>(value.value.i) - row.min.value.i);
    case kQvValueFloat: {
      const Span span = DisplaySpan(row);
      const float range = row.max.value.f - row.min.value.f;
      // A row whose range is one point shows that point.
      if (range == 0.0f) return span.lo;
      // With min 0, max 1, scale 100 and offset 0 the span is 0..100, and 0.25 becomes 25. Nothing
      // is clamped: 1.5 becomes 150.
      return (value.value.f - row.min.value.f) / range * (span.hi - span.lo) + span.lo;
    }
    default:
      return 0.0f;
  }
}

bool QvHostValueToParamValue(const QvParamDef& row, float hostValue, TorsaCore_Param_Value* out) {
  switch (row.defaultValue.type) {
    case kQvValueBool:
      *out = QvBoolValue(hostValue >= 0.5f);
      return true;
    case kQvValueInt: {
      // The host's float may land just under a step (2.995 for 3).
      const double whole = std::trunc(static_cast<double>(hostValue) + 0.01);
      // The sum is made in double, which holds it exactly for any int32 result. A host value that
      // is no number fails the first test below and ends at INT32_MIN.
      const double value = whole + row.min.value.i;
      // A value beyond what an int holds is held at its end rather than cast.
      if (!(value >= INT32_MIN)) {
        *out = QvIntValue(INT32_MIN);
      } else if (value > INT32_MAX) {
        *out = QvIntValue(INT32_MAX);
      } else {
        *out = QvIntValue(static_cast<int32_t>(value));
      }
      return true;
    }
    case kQvValueFloat: {
      const Span span = DisplaySpan(row);
      const float width = span.hi - span.lo;
      // A display scale of zero or a one-point range leaves no width to divide by, so min is the
      // answer whatever the host sent.
      if (width == 0.0f) {
        *out = QvFloatValue(row.min.value.f);
        return true;
      }
      *out =
          QvFloatValue((hostValue - span.lo) / width * (row.max.value.f - row.min.value.f) + row.min.value.f);
      return true;
    }
    default:
      return false;
  }
}

bool QvParamValuesClose(const TorsaCore_Param_Value& a, const TorsaCore_Param_Value& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case kQvValueBool:
      return a.value.b == b.value.b;
    case kQvValueFloat:
      return std::fabs(a.value.f - b.value.f) < 0.0001f;
    default:
      // Integers and values of no kind both end here, compared through the integer member.
      return a.value.i == b.value.i;
  }
}

bool QvParamValuesEqual(const TorsaCore_Param_Value& a, const TorsaCore_Param_Value& b) {
  switch (a.type) {
    case kQvValueBool:
      return a.value.b == b.value.b;
    case kQvValueFloat:
      return a.value.f == b.value.f;
    default:
      return a.value.i == b.value.i;
  }
}
