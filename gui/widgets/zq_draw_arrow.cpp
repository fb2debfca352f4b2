#include "gui/widgets/zq_draw_arrow.h"

#include <algorithm>

#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

constexpr ZqPoint kCycle[6] = {{0, 1}, {1, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 0}};

}  // namespace

void ZqArrowCorners(ZqPoint centre, int32_t direction, int32_t size, ZqPoint corners[3]) {
  if (direction < 0 || direction > 3) direction = kZqArrowUp;
  const int32_t scale = std::max(std::max(size, 2) - 1, 1);
  // The cycle spans 0..2: its middle, (1, 1), lands on centre.
  for (int32_t k = 0; k < 3; ++k) {
    const ZqPoint p = kCycle[direction + k];
    corners[k] = ZqPoint(centre.x + (p.x - 1) * scale, centre.y + (p.y - 1) * scale);
  }
}

void ZqDrawArrow(ZqDrawContext& context, ZqPoint centre, int32_t direction, int32_t size, ZqColor color) {
  ZqPoint corners[3];
  ZqArrowCorners(ZqPoint(), direction, size, corners);
  const ZqPoint origin = context.GetOrigin();
  context.Translate(centre);
  context.FillPolygon(corners, 3, color);
  context.SetOrigin(origin);
}
