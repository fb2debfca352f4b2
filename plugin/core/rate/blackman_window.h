// The Blackman window, 0.42 - 0.5 cos(2 pi k / (n - 1)) + 0.08 cos(4 pi k / (n - 1)),
// which designs the rate converter's prototype filter.
#pragma once

#include <cstdint>

class QvNSPB_Blackman {
 public:
  // Multiplies data[k] by w(k) for k = 0..n-1; the cosines are taken in double
  // precision so the window of a long filter stays symmetric. n below 2
  // leaves the data as it is.
  void Apply(float* data, uint32_t n) const;
};
