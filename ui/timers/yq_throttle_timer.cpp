/*
 * Counts from the first tick after Start and, on expiry, raises a flag and clears its own tick
 * flag.
 */
#include "ui/timers/yq_throttle_timer.h"

#include "gui/toolkit/core/zq_widget_flags.h"

YqThrottleTimer::YqThrottleTimer(ZqWidget* parent, uint32_t intervalMs)
    : ZqWidget(0, ZqRect(), ZqColor(0, 0, 0, 0), nullptr), interval_(intervalMs) {
  SetVisible(false, false);
  if (parent) parent->AddChild(this, false);
}

void YqThrottleTimer::Start() {
  expired_ = false;
  counting_ = false;
  SetFlags(kZqFlagTimerTicks, true, false);
}

void YqThrottleTimer::Stop() { SetFlags(kZqFlagTimerTicks, false, false); }

void YqThrottleTimer::OnTimer(uint32_t now) {
  if (!counting_) {
    counting_ = true;
    startTick_ = now;
  }
  // Unsigned subtraction stays right when the tick counter wraps: from 4294967290 to 10 is 16.
  if (now - startTick_ <= interval_) return;
  expired_ = true;
  counting_ = false;
  Stop();
}
