// The normalised sinc low-pass from which the impulse-response converter's
// prototype is cut.
#pragma once

#include <cstdint>

class FirWindowedSinc {
 public:
  virtual ~FirWindowedSinc() = default;

  // taps[i] = x sin(pi x t) / (pi t) with t = i - (count - 1) / 2, then
  // divided by their sum so they add up to 1. x is the cutoff relative to
  // the Nyquist frequency of the tap rate. -> 0
  int32_t Design(float* taps, uint32_t count, float x) const;
};
