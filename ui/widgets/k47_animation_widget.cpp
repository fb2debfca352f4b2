/*
 * Plays an image's frames by raising its value on timer ticks, which SetAnimating switches through
 * a widget flag.
 */
#include "ui/widgets/k47_animation_widget.h"

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"

K47AnimationWidget::K47AnimationWidget(int32_t id) : ZqImageWidget(id, ZqRect(), 1.0f, kZqImageNatural) {
  SetValue(GetValue(), kZqNotifyProgramValueChange, false);
  SetFlags(kZqFlagPressGestures, true, false);
}

void K47AnimationWidget::OnTimer(uint32_t milliseconds) {
  // Unsigned, so it holds across a clock wrap: 10 - 4294967290 gives 16, still too early.
  if (milliseconds - lastStepTime_ < kFrameMilliseconds) return;
  // In 64 bits the largest maximum plus one cannot overflow.
  const int64_t frames = int64_t{GetMaximum()} + 1;
  const int32_t next = frames > 0 ? static_cast<int32_t>((int64_t{GetValue()} + 1) % frames) : 0;
  SetValue(next, kZqNotifyProgramValueChange, true);
  lastStepTime_ = milliseconds;
}

void K47AnimationWidget::SetAnimating(bool on) {
  if (animating_ == on) return;
  // The flag registers the widget with its root now, or when it joins a
  // window later.
  SetFlags(kZqFlagTimerTicks, on, false);
  animating_ = on;
}
