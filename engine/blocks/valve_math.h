// Small pieces the valve-stage blocks share: the guarded reciprocal, the
// one-pole coefficient of a frequency, the reciprocal knee and the DC blocker.
#pragma once

#include <cmath>

#include "engine/blocks/conventions.h"

namespace spb::valve {

// A zero divisor gives 0: every division by a computed value goes through here.
inline float inv(float z) { return z != 0.0f ? 1.0f / z : 0.0f; }

// inv with the division done whatever z is, then the result chosen: the same
// values, but a loop of it has no branch and vectorises.
inline float invEager(float z) {
  const float r = 1.0f / z;
  return z != 0.0f ? r : 0.0f;
}

// exp(-2 pi f / r); 0 for a rate at or near zero. A negative (or NaN)
// frequency is taken as 0, a pole of 1: beyond 1 the one-pole filters and
// followers built on it would grow without bound.
inline float pole(float f, float r) {
  if (r > -0.00001f && r < 0.00001f) return 0.0f;
  if (!(f >= 0.0f)) return 1.0f;
  return std::exp(-kTwoPi * f / r);
}

inline float pole2pi(float twoPiF, float r) {
  if (r > -0.00001f && r < 0.00001f) return 0.0f;
  return std::exp(-twoPiF / r);
}

// A reciprocal knee above threshold t towards limit l, stored as k^2 and
// k - t k^2 with k = 1/(l - t): above t the value becomes
// l - 1/(k^2 (v - t) + k), continuous in value and slope at t.
struct Knee {
  float k2;
  float c;
};

inline Knee knee(float t, float l) {
  const float k = inv(l - t);
  return Knee{k * k, k - t * k * k};
}

inline float kneeUp(float v, float t, float l, float k2, float c) {
  const float knee = l - invEager(k2 * v + c);
  return v > t ? knee : v;
}

// The mirror image below -t towards -l.
inline float kneeDown(float v, float t, float l, float k2, float c) {
  const float knee = -l - invEager(k2 * v - c);
  return v < -t ? knee : v;
}

// First-order DC blocker with pole p, unity gain at half the sample rate.
inline void dcBlock(float* x, int32_t n, float p, float* d) {
  const float g = (p + 1.0f) * 0.5f;
  float s = *d;
  for (int32_t i = 0; i < n; ++i) {
    const float y = x[i];
    const float out = g * y + s;
    s = -g * y + p * out;
    x[i] = out;
  }
  *d = s;
}

// One-pole low-pass y = (1 - p) x + p y.
inline void lowPass(float* x, int32_t n, float p, float* y) {
  float s = *y;
  for (int32_t i = 0; i < n; ++i) {
    s = (1.0f - p) * x[i] + p * s;
    x[i] = s;
  }
  *y = s;
}

}  // namespace spb::valve
