#include "ui/timers/yq_basic_timer.h"

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"

YqBasicTimer::YqBasicTimer(ZqWidget* parent, uint32_t intervalMs, bool repeating)
    : ZqWidget(0, ZqRect(), ZqColor(0, 0, 0, 0), nullptr), interval_(intervalMs), repeating_(repeating) {
  SetVisible(false, false);
  if (parent) parent->AddChild(this, true);
}

void YqBasicTimer::Start() {
  counting_ = false;
  startTick_ = 0;
  // Setting the flag registers with the root when there is one.
  SetFlags(kZqFlagTimerTicks, true, false);
  running_ = true;
}

void YqBasicTimer::Rearm() {
  message_ = -1;
  counting_ = false;
  startTick_ = 0;
  if (!running_) Start();
}

void YqBasicTimer::Stop() {
  SetFlags(kZqFlagTimerTicks, false, false);
  running_ = false;
}

void YqBasicTimer::SetInterval(uint32_t intervalMs) {
  interval_ = intervalMs;
  if (running_) counting_ = false;
}

void YqBasicTimer::OnTimer(uint32_t now) {
  if (!counting_) {
    counting_ = true;
    startTick_ = now;
  }
  elapsed_ = now - startTick_;
  if (elapsed_ <= interval_ || !running_) return;
  // The next tick starts a new count, so a repeating timer fires about
  // every interval plus one tick.
  counting_ = false;
  if (!repeating_) Stop();
  SendNotification(message_ >= 0 ? static_cast<ZqNotifyCode>(message_) : kDefaultMessage, nullptr);
}
