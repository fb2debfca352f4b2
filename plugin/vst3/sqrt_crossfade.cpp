/*
 * Blends two sets of channels sample by sample with square-root gains.
 */
#include "plugin/vst3/sqrt_crossfade.h"

#include <cmath>

void QvSqrtCrossfade(const float* const* from, uint32_t fromCount, const float* const* to, uint32_t toCount,
                     float* const* out, uint32_t outCount, uint32_t frames) {
  if (from == nullptr || to == nullptr || out == nullptr || fromCount == 0 || toCount == 0 || frames == 0)
    return;
  // Dividing by frames - 1 puts t = 1 on the last frame: five frames give 0, 0.25, 0.5, 0.75, 1. A
  // single frame would divide by zero, so it takes t = 1.
  const float step = frames > 1 ? 1.0f / static_cast<float>(frames - 1) : 1.0f;
  for (uint32_t c = 0; c < outCount; ++c) {
    const float* a = from[c % fromCount];
    const float* b = to[c % toCount];
    float* o = out[c];
    if (a == nullptr || b == nullptr || o == nullptr) continue;
    for (uint32_t i = 0; i < frames; ++i) {
      const float t = frames > 1 ? static_cast<float>(i) * step : 1.0f;
      o[i] = a[i] * std::sqrt(1.0f - t) + b[i] * std::sqrt(t);
    }
  }
}
