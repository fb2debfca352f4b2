/*
 * Tapers an array in place, computing each weight directly from its index.
 */
#include "plugin/core/rate/blackman_window.h"

#include <cmath>
#include <numbers>

void QvNSPB_Blackman::Apply(float* data, uint32_t n) const {
  // A single sample would make span 0 and divide by it.
  if (n < 2) return;
  const double span = static_cast<double>(n - 1);
  for (uint32_t k = 0; k < n; ++k) {
    const double a = 2.0 * std::numbers::pi * static_cast<double>(k) / span;
    const double w = 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2.0 * a);
    data[k] = static_cast<float>(static_cast<double>(data[k]) * w);
  }
}
