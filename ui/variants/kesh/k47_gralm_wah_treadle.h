// K47GralmWahTreadle: the Kesh wah pedal's treadle. It is a knob in all
// but where it takes the mouse: the skin gives the control a rectangle much
// larger than the treadle's picture, and clicks, wheel turns and drops
// beside the picture belong to whatever lies behind it.
#pragma once

#include "gui/widgets/zq_knob_widget.h"

class K47GralmWahTreadle : public ZqKnobWidget {
 public:
  // The picture's area, in the widget's own pixels, both edges inclusive.
  static constexpr int32_t kLeft = 9;
  static constexpr int32_t kTop = 11;
  static constexpr int32_t kRight = 224;
  static constexpr int32_t kBottom = 397;

  // A knob of one pixel; the skin places and sizes it.
  explicit K47GralmWahTreadle(int32_t id);

  bool AcceptsMouse(ZqPoint point, int32_t kind, bool forDrop) const override;
};
