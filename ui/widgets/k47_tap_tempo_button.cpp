#include "ui/widgets/k47_tap_tempo_button.h"

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "plugin/core/base/core_clock.h"

K47TapTempoButton::K47TapTempoButton(int32_t id) : ZqPushButtonWidget(id, ZqRect()) {
  // Quick taps arrive as double clicks; each one is a tap.
  SetFlags(kZqFlagDoubleClickAsPress, true, false);
  SetDisplayMapper(&ZqLinearValueMapper, K47TapTempoEstimator::kDefaultMinimum,
                   K47TapTempoEstimator::kDefaultMaximum);
  SetRange(kValueMinimum, kValueMaximum, false);
  // Setting the range passed a value through SetValue; nothing is tapped yet.
  estimator_.Init();
}

void K47TapTempoButton::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  estimator_.SetTempo(ValueToDisplay(value));
  ZqPushButtonWidget::SetValue(value, code, redraw);
}

void K47TapTempoButton::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (button == kZqButtonLeft) {
    estimator_.SetRange(ValueToDisplay(GetMinimum()), ValueToDisplay(GetMaximum()));
    const float tempo = estimator_.Tap(QvCoreNowMs());
    if (tempo > 0.1f) SetValue(DisplayToValue(tempo), kZqNotifyUserValueChange, true);
  }
  ZqPushButtonWidget::OnMouseDown(point, button, modifiers);
}
