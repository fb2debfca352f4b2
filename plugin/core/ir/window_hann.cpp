/*
 * Fills a symmetric window: the span is 239, so k = 0 and k = 239 both give 0.
 */
#include "plugin/core/ir/window_hann.h"

#include <cmath>
#include <numbers>

void WindowHann::Generate(float* values) const {
  const double span = static_cast<double>(kLength - 1);
  for (uint32_t k = 0; k < kLength; ++k) {
    values[k] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(k) / span));
  }
}
