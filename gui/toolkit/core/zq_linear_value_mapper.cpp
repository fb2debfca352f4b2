#include "gui/toolkit/core/zq_linear_value_mapper.h"

#include <cmath>

#include "gui/toolkit/core/zq_int32_clamp.h"

void ZqLinearValueMapper(bool toFloat, int32_t* value, float* result, float low, float high, int32_t minimum,
                         int32_t maximum, ZqWidget*, void*) {
  if (!value || !result) return;
  // In float from the start, so that no int32 difference can overflow.
  const float span = static_cast<float>(maximum) - static_cast<float>(minimum);
  const float range = high - low;
  if (toFloat) {
    const float fraction = span == 0.0f ? 0.0f : (static_cast<float>(*value) - static_cast<float>(minimum)) / span;
    *result = fraction * range + low;
    return;
  }
  float x = range == 0.0f ? 0.0f : (*result - low) / range * span;
  x = x >= 0.0f ? std::trunc(x + 0.5f) : std::trunc(x - 0.5f);
  if (std::isnan(x)) x = 0.0f;
  *value = ZqClampToInt32(static_cast<double>(minimum) + static_cast<double>(x));
}
