// Values along a pixel path, for the slider and the XY pad: minimum..maximum
// onto 0..pixels (pixels may be negative, the path then running the other
// way). An empty value range or a path of no pixels maps everything to
// pixel 0 and to the minimum, instead of dividing by zero.
#pragma once

#include <cstdint>

// The value's fraction of the range, clamped to 0..1, times pixels, rounded
// half up and truncated.
int32_t ZqValueToPixel(int32_t value, int32_t minimum, int32_t maximum, int32_t pixels);
// The pixel clamped to the path, rounded to the nearest value, held to the
// range.
int32_t ZqPixelToValue(int32_t pixel, int32_t minimum, int32_t maximum, int32_t pixels);
