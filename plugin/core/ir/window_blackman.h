// The Blackman window that shapes the impulse-response converter's
// prototype. It is the window the host-rate converter designs with, so both
// converters' filters are shaped alike.
#pragma once

#include <cstdint>

class WindowBlackman {
 public:
  virtual ~WindowBlackman() = default;

  // taps[i] *= 0.42 - 0.5 cos(2 pi i / (count - 1)) + 0.08 cos(4 pi i / (count - 1)).
  // The cosines are taken in double: over a million taps, float arguments
  // would leave the window visibly lopsided.
  void Apply(float* taps, uint32_t count) const;
};
