/*
 * Keeps the skin's 'note' image in step with the tooltip's own value. The image is looked up when
 * the skin-built event arrives; until then note_ is null and only the panel takes the value.
 */
#include "ui/widgets/k47_delay_note_tooltip.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "ui/widgets/k47_product_colors.h"

K47DelayNoteTooltip::K47DelayNoteTooltip(int32_t id) : ZqPanelWidget(id, ZqRect(), ZqColor(0, 0, 0, 0)) {
  disabledColor = kK47DisabledVeil;
}

void K47DelayNoteTooltip::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  if (note_) note_->SetValue(value, ZqFourCC("!pvc"), true);
  ZqPanelWidget::SetValue(value, code, redraw);
}

void K47DelayNoteTooltip::OnWindowEvent(uint32_t code) {
  if (code == kZqWindowEventSkinBuilt) note_ = FindWidgetById(static_cast<int32_t>(ZqFourCC("note")));
  ZqPanelWidget::OnWindowEvent(code);
}
