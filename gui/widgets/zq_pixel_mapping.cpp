/*
 * Converts between a value range and a pixel path, computing in double so that a range as wide as
 * int32 does not overflow.
 */
#include "gui/widgets/zq_pixel_mapping.h"

int32_t ZqValueToPixel(int32_t value, int32_t minimum, int32_t maximum, int32_t pixels) {
  if (maximum <= minimum || pixels == 0) return 0;
  double f = (static_cast<double>(value) - minimum) / (static_cast<double>(maximum) - minimum);
  f = f < 0 ? 0 : (f > 1 ? 1 : f);
  return static_cast<int32_t>(static_cast<float>(f) * static_cast<float>(pixels) + 0.5f);
}

int32_t ZqPixelToValue(int32_t pixel, int32_t minimum, int32_t maximum, int32_t pixels) {
  if (maximum <= minimum || pixels == 0) return minimum;
  const int32_t low = pixels < 0 ? pixels : 0;
  const int32_t high = pixels < 0 ? 0 : pixels;
  const double p = pixel < low ? low : (pixel > high ? high : pixel);
  const double range = static_cast<double>(maximum) - minimum;
  const double P = pixels;
  // Divided the way that keeps the quotient away from tiny steps.
  const double steps = range >= P ? p / P * range : p / (P / range);
  const double v = static_cast<double>(minimum) + static_cast<int64_t>(steps + 0.5);
  return v > maximum ? maximum : (v < minimum ? minimum : static_cast<int32_t>(v));
}
