// K47RadioButtonWidget: a page button of the view selector. A click with
// Alt toggles the page's bypass in its view, so the button itself takes no
// part in it: with Alt held it neither presses, releases, hovers nor drags.
// Not a tab stop.
#pragma once

#include "gui/widgets/zq_toggle_widget.h"

class K47RadioButtonWidget : public ZqRadioButtonWidget {
 public:
  explicit K47RadioButtonWidget(int32_t id);

  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseEnter(ZqPoint point, uint8_t modifiers) override;
  void OnMouseLeave(ZqPoint point, uint8_t modifiers) override;
  void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) override;
};
