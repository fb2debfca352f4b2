// The easing curves animations and animated scrolls share: each maps the
// progress x in 0..1 to a shaped progress, which may overshoot 0..1 (the
// back and elastic curves). The in-out curves run the in curve over the
// first half and the out curve over the second.
#pragma once

#include <cstdint>

// Shaped progress of a linear progress.
typedef double (*ZqEasing)(double x);

enum ZqEasingCurve : int32_t {
  kZqEasingLinear = 0,
  kZqEasingQuadraticIn = 1,
  kZqEasingQuadraticOut = 2,
  kZqEasingQuadraticInOut = 3,
  kZqEasingCubicIn = 4,
  kZqEasingCubicOut = 5,
  kZqEasingCubicInOut = 6,
  kZqEasingQuarticIn = 7,
  kZqEasingQuarticOut = 8,
  kZqEasingQuarticInOut = 9,
  kZqEasingQuinticIn = 10,
  kZqEasingQuinticOut = 11,
  kZqEasingQuinticInOut = 12,
  kZqEasingSineIn = 13,
  kZqEasingSineOut = 14,
  kZqEasingSineInOut = 15,
  kZqEasingExponentialIn = 16,
  kZqEasingExponentialOut = 17,
  kZqEasingExponentialInOut = 18,
  kZqEasingCircularIn = 19,
  kZqEasingCircularOut = 20,
  kZqEasingCircularInOut = 21,
  kZqEasingElasticIn = 22,
  kZqEasingElasticOut = 23,
  kZqEasingElasticInOut = 24,
  kZqEasingBackIn = 25,
  kZqEasingBackOut = 26,
  kZqEasingBackInOut = 27,
  kZqEasingBounceIn = 28,
  kZqEasingBounceOut = 29,
  kZqEasingBounceInOut = 30,
  kZqEasingCurveCount = 31,
};

// The curve's function; null for a number outside 0..30.
ZqEasing ZqEasingFunction(int32_t curve);
