/*
 * Places a rectangle by applying one rule to each axis, with half of the alignment byte for each.
 */
#include "gui/widgets/zq_align_rect.h"

namespace {

int32_t Place(int32_t start, int32_t end, int32_t size, int32_t mode) {
  switch (mode) {
    case 1:
      // Too large a size sticks out evenly: 30 in 0..20 starts at -5.
      return start + (end - start - size) / 2;
    case 2:
      return end - size;
    default:
      return start;
  }
}

}  // namespace

ZqRect ZqAlignRect(const ZqRect& outer, uint8_t alignment, const ZqRect& rect) {
  const int32_t w = rect.Width();
  const int32_t h = rect.Height();
  const int32_t x = Place(outer.left, outer.right, w, alignment & 0x0F);
  const int32_t y = Place(outer.top, outer.bottom, h, alignment >> 4);
  return ZqRect(x, y, x + w, y + h);
}
