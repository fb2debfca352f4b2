/*
 * Limits a knob's mouse area to the picture's rectangle; a point inside must still pass the base
 * knob's own test.
 */
#include "ui/variants/kesh/k47_gralm_wah_treadle.h"

K47GralmWahTreadle::K47GralmWahTreadle(int32_t id) : ZqKnobWidget(id, ZqRect(0, 0, 1, 1)) {}

bool K47GralmWahTreadle::AcceptsMouse(ZqPoint point, int32_t kind, bool forDrop) const {
  const bool onPicture = point.x >= kLeft && point.x <= kRight && point.y >= kTop && point.y <= kBottom;
  return onPicture && ZqKnobWidget::AcceptsMouse(point, kind, forDrop);
}
