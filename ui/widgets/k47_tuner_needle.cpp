#include "ui/widgets/k47_tuner_needle.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "ui/widgets/k47_product_colors.h"

K47TunerNeedle::K47TunerNeedle(int32_t id) : ZqPanelWidget(id, ZqRect(), ZqColor(0, 0, 0, 0)) {
  disabledColor = kK47DisabledVeil;
  SetRange(-kSpan, kSpan, false);
  SetValue(GetValue(), kZqNotifyProgramValueChange, true);
}

void K47TunerNeedle::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  if (pointer_) {
    const int32_t minimum = GetMinimum();
    const int32_t maximum = GetMaximum();
    double f = maximum > minimum ? static_cast<double>(value - minimum) / (maximum - minimum) : 0.0;
    if (f < 0.0) f = 0.0;
    if (f > 1.0) f = 1.0;
    const ZqRect& place = pointer_->GetBounds();
    const int32_t centre = static_cast<int32_t>(GetBounds().Width() * f + 0.5);
    pointer_->MoveTo(ZqPoint(centre - place.Width() / 2, place.top), true);
  }
  ZqPanelWidget::SetValue(value, code, redraw);
}

void K47TunerNeedle::DrawOverlay(ZqDrawContext& context) {
  if (middle_) {
    const ZqRect& m = middle_->GetBounds();
    const ZqPoint points[3] = {{m.left, m.top}, {(m.left + m.right) / 2, m.bottom - 1}, {m.right - 1, m.top}};
    context.FillPolygon(points, 3, kK47TunerColor);
  }
  ZqPanelWidget::DrawOverlay(context);
}

void K47TunerNeedle::OnWindowEvent(uint32_t code) {
  if (code == kZqWindowEventSkinBuilt) {
    pointer_ = FindWidgetById(static_cast<int32_t>(ZqFourCC("TNDL")));
    middle_ = FindWidgetById(static_cast<int32_t>(ZqFourCC("TMID")));
    if (middle_) middle_->SetVisible(false, false);
  }
  ZqPanelWidget::OnWindowEvent(code);
}
