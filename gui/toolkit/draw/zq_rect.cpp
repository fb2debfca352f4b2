/*
 * Builds, moves and combines pixel rectangles by plain arithmetic on their edges.
 */
#include "gui/toolkit/draw/zq_rect.h"

#include <algorithm>
#include <utility>

ZqRect ZqRect::FromSize(int32_t x, int32_t y, int32_t width, int32_t height) {
  ZqRect r;
  // Set swaps reversed edges, so a negative size reaches backwards: x 10 with width -4 gives 6 to
  // 10.
  r.Set(x, y, x + width, y + height);
  return r;
}

void ZqRect::Set(int32_t l, int32_t t, int32_t r, int32_t b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  left = l;
  top = t;
  right = r;
  bottom = b;
}

void ZqRect::Offset(int32_t dx, int32_t dy) {
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
}

// The edges may cross: 0 to 4 inset by 3 becomes 3 to 1, which counts as empty.
void ZqRect::Inset(int32_t dx, int32_t dy) {
  left += dx;
  right -= dx;
  top += dy;
  bottom -= dy;
}

ZqRect ZqRect::Intersect(const ZqRect& other) const {
  ZqRect r(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
           std::min(bottom, other.bottom));
  return r.IsEmpty() ? ZqRect() : r;
}

ZqRect ZqRect::Union(const ZqRect& other) const {
  // An empty side's zeros would otherwise stretch the result to the origin.
  if (other.IsEmpty()) return *this;
  if (IsEmpty()) return other;
  return ZqRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom));
}
