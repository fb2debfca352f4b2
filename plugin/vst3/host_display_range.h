// The display range of a host parameter, from its row of the processor's
// parameter table: the one rule that the component, its request handling
// and the controller share for what the host shows of a parameter.
#pragma once

#include <cstdint>

#include "plugin/vst3/shell/request_processor.h"

namespace QvHostDisplayStyle {
constexpr int32_t kContinuous = 0;
constexpr int32_t kToggle = 1;
constexpr int32_t kList = 2;
}  // namespace QvHostDisplayStyle

struct QvHostDisplayRange {
  int32_t style;
  float lo;
  float hi;
};

// bool: a list 0..1 when the row has option labels, else a toggle 0..1;
// int: a list 0..(max - min); float: continuous, scale x min + offset to
// scale x max + offset; any other kind: continuous 0..1.
QvHostDisplayRange QvGetHostDisplayRange(const QvHostParamRow& row);

// A normalised value 0..1 as the display value of range: a list counts its
// steps (trunc(hi - lo + 0.5)) from 0 and keeps the product's fraction; the
// other styles run from lo to hi.
float QvNormalizedToDisplay(const QvHostDisplayRange& range, double normalized);
// The reverse. A list of 0 steps, and a range with hi = lo, give 0.
double QvDisplayToNormalized(const QvHostDisplayRange& range, float display);
