/*
 * Builds a container widget that paints its background through the base class and lays one fill of
 * disabledColor over its whole rectangle while it is not effectively enabled. Clone starts from a
 * blank panel and lets CopyFrom fill it, the base part first and the panel's own colour after.
 */
#include "gui/toolkit/core/zq_panel_widget.h"

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"

ZqPanelWidget::ZqPanelWidget(int32_t id) : ZqWidget(id, ZqRect(0, 0, 1, 1), ZqColor(0, 0, 0, 0), nullptr) {}

ZqPanelWidget::ZqPanelWidget(int32_t id, const ZqRect& rect, ZqColor fillColor)
    : ZqWidget(id, rect, fillColor, nullptr) {}

ZqWidget* ZqPanelWidget::Clone(bool deep) const {
  auto* copy = new ZqPanelWidget(0, ZqRect(), ZqColor(0, 0, 0, 0));
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqPanelWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqWidget::CopyFrom(source, deep);
  // The cast gives null for a source of another widget type, and disabledColor then keeps the
  // value it had.
  if (const auto* panel = dynamic_cast<const ZqPanelWidget*>(source)) disabledColor = panel->disabledColor;
}

ZqWidgetType ZqPanelWidget::GetType() const { return kZqTypePanel; }

bool ZqPanelWidget::HasBorder() const { return !image_ && ZqWidget::HasBorder(); }

bool ZqPanelWidget::CanScroll(ZqPoint, uint32_t) const { return true; }

void ZqPanelWidget::Draw(ZqDrawContext& context, const ZqRect& clip) { DrawBackground(context, true, clip); }

void ZqPanelWidget::DrawOverlay(ZqDrawContext& context) {
  if (!IsEffectivelyEnabled()) context.FillRect(GetSizeRect(), disabledColor);
}
