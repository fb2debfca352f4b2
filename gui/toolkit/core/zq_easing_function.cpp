/*
 * Turns a curve number into a function that shapes animation progress. ZqEasingFunction checks the
 * number and looks it up in kCurves; the curves themselves are pure functions without shared
 * state, so a returned pointer can be kept and called at will. Most in-out curves double x to t,
 * run the in shape at half height while t is below 1, and then the out shape from 0.5 upwards.
 */
#include "gui/toolkit/core/zq_easing_function.h"

#include <cmath>

namespace {

// The constants are the toolkit's own rounded ones (pi as 3.14159): curves
// that stop a hair short of 1 at x = 1 are what animations have always
// shown, and the animation's last step puts the widget on its end anyway.
constexpr double kPi = 3.14159;
constexpr double kTwoPi = 6.28318;
// Sets how far the back curves overshoot: BackIn dips to about -0.1 near x = 0.42. The PlusOne
// partner must stay exactly one larger, or the curves would miss 1 at their end.
constexpr double kBack = 1.70158;
constexpr double kBackPlusOne = 2.70158;
// kBack times 1.525, for the in-out curve, whose halves are each scaled to half height.
constexpr double kBackInOut = 2.5949095;
constexpr double kBackInOutPlusOne = 3.5949095;

double Linear(double x) { return x; }

double QuadraticIn(double x) { return x * x; }
double QuadraticOut(double x) { return -x * (x - 2); }
// x = 0.25 gives t = 0.5 and 0.125; x = 0.75 gives t = 1.5 and 0.875, its mirror image.
double QuadraticInOut(double x) {
  const double t = 2 * x;
  if (t < 1) return 0.5 * t * t;
  return -0.5 * ((t - 1) * (t - 3) - 1);
}

double CubicIn(double x) { return x * x * x; }
double CubicOut(double x) {
  const double a = x - 1;
  return a * a * a + 1;
}
double CubicInOut(double x) {
  const double t = 2 * x;
  if (t < 1) return 0.5 * t * t * t;
  // u runs from -1 to 0 over the second half: x = 0.75 gives u = -0.5 and 0.5 * (-0.125 + 2) =
  // 0.9375.
  const double u = t - 2;
  return 0.5 * (u * u * u + 2);
}

double QuarticIn(double x) { return x * x * x * x; }
double QuarticOut(double x) {
  const double a = x - 1;
  return -(a * a * a * a - 1);
}
double QuarticInOut(double x) {
  const double t = 2 * x;
  if (t < 1) return 0.5 * t * t * t * t;
  const double u = t - 2;
  // An even power loses the sign of u, so the curve is negated here, unlike the cubic and quintic
  // ones.
  return -0.5 * (u * u * u * u - 2);
}

double QuinticIn(double x) { return x * x * x * x * x; }
double QuinticOut(double x) {
  const double a = x - 1;
  return a * a * a * a * a + 1;
}
double QuinticInOut(double x) {
  const double t = 2 * x;
  if (t < 1) return 0.5 * t * t * t * t * t;
  const double u = t - 2;
  return 0.5 * (u * u * u * u * u + 2);
}

double SineIn(double x) { return 1 - std::cos(x * kPi * 0.5); }
double SineOut(double x) { return std::sin(x * kPi * 0.5); }
double SineInOut(double x) { return -0.5 * (std::cos(x * kPi) - 1); }

// The power alone would give 2^-10, about 0.001, at x = 0, so the start is pinned to exactly 0.
// ExponentialOut pins its end for the same reason.
double ExponentialIn(double x) { return x <= 0.00001 ? 0.0 : std::pow(2.0, 10 * (x - 1)); }
double ExponentialOut(double x) { return x >= 0.99999 ? 1.0 : 1 - std::pow(2.0, -10 * x); }
double ExponentialInOut(double x) {
  if (x <= 0.00001) return 0.0;
  if (x >= 0.99999) return 1.0;
  const double t = 2 * x;
  if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
  return 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));
}

// Past 1 the root's argument would turn negative and give NaN; the cut-off answers before that.
double CircularIn(double x) { return x >= 0.99999 ? 1.0 : 1 - std::sqrt(1 - x * x); }
double CircularOut(double x) { return x >= 0.99999 ? 1.0 : std::sqrt(1 - (x - 1) * (x - 1)); }
double CircularInOut(double x) {
  const double t = 2 * x;
  if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
  return 0.5 * (std::sqrt(1 - (t - 2) * (t - 2)) + 1);
}

double ElasticIn(double x) {
  if (x <= 0.00001) return 0.0;
  if (x >= 0.99999) return 1.0;
  const double a = x - 1;
  // A sine of period 0.3 under a growing power of two. The shift of 0.075 is a quarter period, so
  // at a = 0 the sine is -1 and the result reaches 1.
  return -(std::sin((a - 0.075) * kTwoPi / 0.3) * std::pow(2.0, 10 * a));
}
double ElasticOut(double x) {
  if (x <= 0.00001) return 0.0;
  if (x >= 0.99999) return 1.0;
  return std::sin((x - 0.075) * kTwoPi / 0.3) * std::pow(2.0, -10 * x) + 1;
}
double ElasticInOut(double x) {
  if (x <= 0.00001) return 0.0;
  if (x >= 0.99999) return 1.0;
  // a runs from -1 to 1, with the period now 0.45 and its quarter 0.1125. At a = 0 s is -1, and
  // both branches give 0.5, so the halves join.
  const double a = 2 * x - 1;
  const double s = std::sin((a - 0.1125) * kTwoPi / 0.45);
  if (2 * x < 1) return -0.5 * s * std::pow(2.0, 10 * a);
  return 0.5 * s * std::pow(2.0, -10 * a) + 1;
}

double BackIn(double x) { return (kBackPlusOne * x - kBack) * x * x; }
double BackOut(double x) {
  const double a = x - 1;
  return (kBackPlusOne * a + kBack) * a * a + 1;
}
double BackInOut(double x) {
  const double t = 2 * x;
  if (t < 1) return 0.5 * (kBackInOutPlusOne * t - kBackInOut) * t * t;
  const double u = t - 2;
  return 0.5 * ((kBackInOutPlusOne * u + kBackInOut) * u * u + 2);
}

double Bounce(double x) {
  if (x < 4.0 / 11.0) return 7.5625 * x * x;
  if (x < 8.0 / 11.0) {
    const double a = x - 6.0 / 11.0;
    return 7.5625 * a * a + 0.75;
  }
  if (x < 10.0 / 11.0) {
    const double a = x - 9.0 / 11.0;
    return 7.5625 * a * a + 0.9375;
  }
  const double a = x - 21.0 / 22.0;
  return 7.5625 * a * a + 0.984375;
}
double BounceIn(double x) { return 1 - Bounce(1 - x); }
double BounceOut(double x) { return Bounce(x); }
// x = 0.25 uses Bounce(0.5) = 0.765625 and gives about 0.117; x = 0.75 gives about 0.883.
double BounceInOut(double x) {
  if (x < 0.5) return 0.5 * (1 - Bounce(1 - 2 * x));
  return 0.5 * Bounce(2 * x - 1) + 0.5;
}

// Indexed by ZqEasingCurve, so the order must follow that enum. An entry left out would shift the
// later ones and leave a null at the end without a compile error.
constexpr ZqEasing kCurves[kZqEasingCurveCount] = {
    Linear,        QuadraticIn,   QuadraticOut,     QuadraticInOut, CubicIn,       CubicOut,     CubicInOut,
    QuarticIn,     QuarticOut,    QuarticInOut,     QuinticIn,      QuinticOut,    QuinticInOut, SineIn,
    SineOut,       SineInOut,     ExponentialIn,    ExponentialOut, ExponentialInOut, CircularIn, CircularOut,
    CircularInOut, ElasticIn,     ElasticOut,       ElasticInOut,   BackIn,        BackOut,      BackInOut,
    BounceIn,      BounceOut,     BounceInOut,
};

}  // namespace

ZqEasing ZqEasingFunction(int32_t curve) {
  if (curve < 0 || curve >= kZqEasingCurveCount) return nullptr;
  return kCurves[curve];
}
