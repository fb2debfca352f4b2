/*
 * Computes low-pass sinc taps and rescales taps to a given sum, keeping no state between calls.
 */
#include "plugin/core/rate/fir_kernel.h"

#include <cmath>
#include <numbers>

void QvNSPB_FIR::DesignSinc(float* taps, uint32_t n, float cutoff) const {
  const double c = cutoff;
  const double centre = (static_cast<double>(n) - 1.0) / 2.0;
  for (uint32_t k = 0; k < n; ++k) {
    const double x = static_cast<double>(k) - centre;
    // At x = 0 the quotient would be 0 / 0. Only odd n gets there; n = 4 has x from -1.5 to 1.5.
    const double v = x == 0.0 ? c * c : c * std::sin(std::numbers::pi * c * x) / (std::numbers::pi * x);
    taps[k] = static_cast<float>(v);
  }
}

void QvNSPB_FIR::ScaleToSum(float* taps, uint32_t n, float sum) const {
  double total = 0.0;
  for (uint32_t k = 0; k < n; ++k) total += taps[k];
  if (total == 0.0 || !std::isfinite(total)) return;
  const double scale = static_cast<double>(sum) / total;
  for (uint32_t k = 0; k < n; ++k) taps[k] = static_cast<float>(taps[k] * scale);
}
