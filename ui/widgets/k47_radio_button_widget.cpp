#include "ui/widgets/k47_radio_button_widget.h"

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

bool AltHeld(uint8_t modifiers) { return (modifiers & kZqModAlt) != 0; }

}  // namespace

K47RadioButtonWidget::K47RadioButtonWidget(int32_t id) : ZqRadioButtonWidget(id, ZqRect(), nullptr) {
  SetFlags(kZqFlagFocusable, false, false);
}

void K47RadioButtonWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (!AltHeld(modifiers)) ZqRadioButtonWidget::OnMouseDown(point, button, modifiers);
}

void K47RadioButtonWidget::OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) {
  if (!AltHeld(modifiers)) ZqRadioButtonWidget::OnMouseUp(inside, point, button, modifiers);
}

void K47RadioButtonWidget::OnMouseEnter(ZqPoint point, uint8_t modifiers) {
  if (!AltHeld(modifiers)) ZqRadioButtonWidget::OnMouseEnter(point, modifiers);
}

void K47RadioButtonWidget::OnMouseLeave(ZqPoint point, uint8_t modifiers) {
  if (!AltHeld(modifiers)) ZqRadioButtonWidget::OnMouseLeave(point, modifiers);
}

void K47RadioButtonWidget::OnMouseDrag(bool inside, ZqPoint, ZqPoint, uint8_t modifiers) {
  if (AltHeld(modifiers)) return;
  if (modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks)) return;
  if (inside && IsOn()) return;
  SetPressed(inside);
}
