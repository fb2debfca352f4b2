/*
 * Moves a widget's value to a stored target through repeated SetValue calls and holds back the end
 * of a gesture until it arrives. Tick, FocusChanged and Release share endPending and clear it
 * before they send the end, so a listener that calls back cannot cause a second one.
 */
#include "gui/widgets/zq_value_smoothing.h"

#include <cstdlib>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_value_steps.h"

bool ZqValueSmoothing::Set(float x) {
  const bool valid = ZqSmoothingWeightValid(x);
  on = valid ? 1 : 0;
  weight = valid ? x : 0.0f;
  return valid;
}

void ZqValueSmoothing::Tick(ZqWidget& widget) {
  const int32_t v = widget.GetValue();
  // Widened to 64 bits because the difference of two int32 values can overflow. From 0 to 10 with
  // weight 0.5 the value goes 5, 8, 9, and then takes 10.
  if (std::llabs(static_cast<int64_t>(v) - target) > 1) {
    widget.SetValue(ZqSmoothStep(v, target, weight), kZqNotifyUserValueChange, true);
    return;
  }
  if (v != target) widget.SetValue(target, kZqNotifyUserValueChange, true);
  if (endPending) {
    endPending = 0;
    widget.SendNotification(kZqNotifyValueChangeEnd, nullptr);
  }
}

void ZqValueSmoothing::FocusChanged(ZqWidget& widget, bool gained, bool redraw) {
  if (on) widget.SetFlags(kZqFlagTimerTicks, gained, false);
  if (gained) return;
  const bool moved = widget.GetValue() != target;
  if (!moved && !endPending) return;
  const uint8_t owed = endPending;
  endPending = 0;
  if (moved) {
    // The jump itself carries the end, as its value notification.
    const int32_t before = widget.GetValue();
    widget.SetValue(target, kZqNotifyValueChangeEnd, redraw);
    if (widget.GetValue() != before) return;
    // The widget kept its value, so the target gives way and no later tick tries again.
    target = before;
  }
  // Nothing moved, so nothing carried the end: it goes by itself, so that
  // no gesture stays open.
  if (owed) widget.SendNotification(kZqNotifyValueChangeEnd, nullptr);
}

void ZqValueSmoothing::Release(ZqWidget& widget) {
  if (on && widget.GetValue() != target) {
    endPending = 1;
    return;
  }
  endPending = 0;
  widget.SendNotification(kZqNotifyValueChangeEnd, nullptr);
}
