// The windowed-sinc FIR arithmetic of the rate converter: the prototype's
// design steps and the dot products of one polyphase branch. It holds no
// data; the converter owns the taps and the samples.
#pragma once

#include <cstdint>

class QvNSPB_FIR {
 public:
  // taps[k] = cutoff * sin(pi * cutoff * x) / (pi * x) with x = k - (n - 1) / 2,
  // a low-pass at `cutoff` (1 = the Nyquist frequency of the tap rate) whose
  // taps sum to about 1. The centre tap of an odd n takes the limit.
  void DesignSinc(float* taps, uint32_t n, float cutoff) const;

  // Scales the taps so that they sum to `sum`; taps that sum to zero (or to
  // something not finite) cannot be scaled and stay as they are.
  void ScaleToSum(float* taps, uint32_t n, float sum) const;

  // start + sum of taps[m * stride] * x[m] over m < n.
  static float DotFrom(const float* taps, uint32_t stride, const float* x, uint32_t n, float start) {
    float acc[4] = {start, 0.0f, 0.0f, 0.0f};
    uint32_t m = 0;
    for (; m + 4 <= n; m += 4) {
      for (uint32_t j = 0; j < 4; ++j) acc[j] += taps[(m + j) * stride] * x[m + j];
    }
    for (; m < n; ++m) acc[0] += taps[m * stride] * x[m];
    return (acc[0] + acc[1]) + (acc[2] + acc[3]);
  }

  // Sum of (taps[m * stride] * x[m] + bias) over m < n: every product is
  // kept off the denormal range on its own.
  static float DotEach(const float* taps, uint32_t stride, const float* x, uint32_t n, float bias) {
    float acc[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m = 0;
    for (; m + 4 <= n; m += 4) {
      for (uint32_t j = 0; j < 4; ++j) acc[j] += taps[(m + j) * stride] * x[m + j] + bias;
    }
    for (; m < n; ++m) acc[0] += taps[m * stride] * x[m] + bias;
    return (acc[0] + acc[1]) + (acc[2] + acc[3]);
  }
};
