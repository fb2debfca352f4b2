/*
 * Scales by the tighter side and centres along the other. A 50x50 size in a 200x100 box has ratios
 * 2 and 4, so width becomes 100 and left moves by 50.
 */
#include "gui/toolkit/draw/zq_fit_rect.h"

ZqRect ZqFitRectToSize(const ZqRect& rect, ZqPoint size) {
  if (size.x == 0 || size.y == 0) return rect;
  const int32_t W = rect.Width();
  const int32_t H = rect.Height();
  const double w = size.x;
  const double h = size.y;
  ZqRect r = rect;
  if (H / h >= W / w) {
    const auto height = static_cast<int32_t>(h * (W / w) + 0.5);
    r.top += (H - height) / 2;
    r.bottom = r.top + height;
  } else {
    const auto width = static_cast<int32_t>(w * (H / h) + 0.5);
    r.left += (W - width) / 2;
    r.right = r.left + width;
  }
  return r;
}
