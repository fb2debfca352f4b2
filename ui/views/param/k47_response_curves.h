// The response curves of the parameter controls: how a control's int
// position v in [lo, hi] and the engine value y in [ymin, ymax] map onto
// each other. Pure functions, in double; the mappers installed on widgets
// narrow them to the toolkit's float.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_widget.h"

enum class K47Curve : int32_t {
  kLinear = 0,
  kDb50,   // 50 log10(f) + 6
  kDb30,   // 30 log10(f) + 6
  kDb20,   // 20 log10(f) + 3
  kOct30,  // 30 log2(f) + 18
  kPower,  // 45 f^3.2 + 0.1
};

// Half away from zero.
double K47RoundHalfAway(double x);

// f = (v - lo) / (hi - lo). The non-linear curves are held to [ymin, ymax].
double K47CurveToEngine(K47Curve curve, int32_t v, int32_t lo, int32_t hi, double ymin, double ymax);
// Back to [lo, hi]; a non-linear curve gives lo for y within 1e-5 of ymin
// (the curve's foot, where its inverse would be minus infinity).
int32_t K47CurveToInt(K47Curve curve, double y, int32_t lo, int32_t hi, double ymin, double ymax);

// The curve as a widget's position or display mapper over low..high.
ZqValueMapper K47CurveMapper(K47Curve curve);
