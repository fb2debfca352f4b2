/*
 * Converts a control's int position to an engine value and back along a chosen curve. Forward and
 * Inverse hold the formulas over a fraction of the range; K47CurveToEngine and K47CurveToInt scale
 * to and from that fraction, round and clamp. CurveMapper joins both directions in one callback.
 * The two formula functions must change together, or a position sent to the engine comes back as
 * another one.
 */
#include "ui/views/param/k47_response_curves.h"

#include <cmath>

namespace {

constexpr double kFootTolerance = 1e-5;

// At f = 0 the logarithms give minus infinity and below 0 NaN; K47CurveToEngine turns both into
// ymin.
double Forward(K47Curve curve, double f) {
  switch (curve) {
    case K47Curve::kDb50:
      return 50.0 * std::log10(f) + 6.0;
    case K47Curve::kDb30:
      return 30.0 * std::log10(f) + 6.0;
    case K47Curve::kDb20:
      return 20.0 * std::log10(f) + 3.0;
    case K47Curve::kOct30:
      return 30.0 * std::log2(f) + 18.0;
    case K47Curve::kPower:
      return 45.0 * std::pow(f, 3.2) + 0.1;
    case K47Curve::kLinear:
      break;
  }
  return f;
}

// The fraction of the range. The power curve is undone about the same 0.1
// it was lifted by: undone about 0.099 instead, the lower four fifths of a
// decay knob's positions would come back from the engine a step or more
// higher (int 0 as 3.5 % of the range); below 0.1 the fractional power
// would meet a negative base, so that is the foot.
double Inverse(K47Curve curve, double y) {
  switch (curve) {
    case K47Curve::kDb50:
      return std::pow(10.0, (y - 6.0) / 50.0);
    case K47Curve::kDb30:
      return std::pow(10.0, (y - 6.0) / 30.0);
    case K47Curve::kDb20:
      return std::pow(10.0, (y - 3.0) / 20.0);
    case K47Curve::kOct30:
      return std::exp2((y - 18.0) / 30.0);
    case K47Curve::kPower:
      // 0.3125 is 1 / 3.2, the inverse of the exponent in Forward.
      return y <= 0.1 ? 0.0 : std::pow((y - 0.1) / 45.0, 0.3125);
    case K47Curve::kLinear:
      break;
  }
  return y;
}

// The limits are compared as doubles before the cast, because casting a double outside int32 range
// is undefined.
int32_t Held(double v, int32_t lo, int32_t hi) {
  if (std::isnan(v)) return lo;
  if (lo > hi) return hi;
  if (v < lo) return lo;
  if (v > hi) return hi;
  return static_cast<int32_t>(v);
}

template <K47Curve C>
void CurveMapper(bool toFloat, int32_t* value, float* result, float low, float high, int32_t minimum,
                 int32_t maximum, ZqWidget*, void*) {
  if (!value || !result) return;
  if (toFloat) {
    *result = static_cast<float>(K47CurveToEngine(C, *value, minimum, maximum, low, high));
  } else {
    *value = K47CurveToInt(C, *result, minimum, maximum, low, high);
  }
}

}  // namespace

double K47RoundHalfAway(double x) { return x >= 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

double K47CurveToEngine(K47Curve curve, int32_t v, int32_t lo, int32_t hi, double ymin, double ymax) {
  const double span = static_cast<double>(hi) - static_cast<double>(lo);
  // An empty range gives 0 instead of a division by zero. The linear curve is not clamped
  // afterwards: v = 120 in 0..100 over 0..1 gives 1.2.
  const double f = span == 0.0 ? 0.0 : (static_cast<double>(v) - lo) / span;
  if (curve == K47Curve::kLinear) return f * (ymax - ymin) + ymin;
  const double y = Forward(curve, f);
  if (std::isnan(y) || y < ymin) return ymin;
  return y > ymax ? ymax : y;
}

int32_t K47CurveToInt(K47Curve curve, double y, int32_t lo, int32_t hi, double ymin, double ymax) {
  const double span = static_cast<double>(hi) - static_cast<double>(lo);
  if (curve == K47Curve::kLinear) {
    const double range = ymax - ymin;
    // With y = 0.25 in 0..1 and positions 0..10 this is 2.5, rounded to 3.
    const double steps = range == 0.0 ? 0.0 : K47RoundHalfAway((y - ymin) / range * span);
    return Held(lo + steps, lo, hi);
  }
  if (y < ymin) y = ymin;
  if (y > ymax) y = ymax;
  // Position 0 of kDb20 is held to ymin, say -60. Inverse(-60) is about 0.0007, which over 1000
  // steps would round to position 1; this line returns lo.
  if (y - ymin <= kFootTolerance) return Held(lo, lo, hi);
  return Held(lo + std::trunc(Inverse(curve, y) * span + 0.5), lo, hi);
}

ZqValueMapper K47CurveMapper(K47Curve curve) {
  switch (curve) {
    case K47Curve::kDb50:
      return CurveMapper<K47Curve::kDb50>;
    case K47Curve::kDb30:
      return CurveMapper<K47Curve::kDb30>;
    case K47Curve::kDb20:
      return CurveMapper<K47Curve::kDb20>;
    case K47Curve::kOct30:
      return CurveMapper<K47Curve::kOct30>;
    case K47Curve::kPower:
      return CurveMapper<K47Curve::kPower>;
    case K47Curve::kLinear:
      break;
  }
  return CurveMapper<K47Curve::kLinear>;
}
