#include "ui/timers/yq_basic_timer2.h"

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget.h"

namespace {

ZqRootWidget* RootOf(ZqWidget* owner) { return owner ? owner->GetRoot() : nullptr; }

}  // namespace

YqBasicTimer2::YqBasicTimer2(ZqWidget* owner, IReceiver* receiver, uint32_t id, uint32_t intervalMs, bool oneShot)
    : owner_(owner), receiver_(receiver), id_(id), interval_(intervalMs), oneShot_(oneShot) {}

// The tree's own bookkeeping does not know this object (it is no widget),
// so a running timer must take itself off the root before it goes.
YqBasicTimer2::~YqBasicTimer2() { Stop(); }

void YqBasicTimer2::Start() {
  counting_ = false;
  startTick_ = 0;
  if (ZqRootWidget* root = RootOf(owner_)) root->RegisterTimerReceiver(this, true);
  fireCount_ = 0;
  running_ = true;
}

void YqBasicTimer2::Stop() {
  if (running_) {
    if (ZqRootWidget* root = RootOf(owner_)) root->RegisterTimerReceiver(this, false);
  }
  running_ = false;
  counting_ = false;
  startTick_ = 0;
  fireCount_ = 0;
}

void YqBasicTimer2::Reset() {
  const bool wasRunning = running_;
  Stop();
  interval_ = 250;
  oneShot_ = true;
  if (wasRunning) Start();
}

void YqBasicTimer2::OnTimer(uint32_t now) {
  if (!counting_) {
    counting_ = true;
    startTick_ = now;
    return;
  }
  if (now - startTick_ < interval_) return;
  ++fireCount_;
  startTick_ = now;
  // Stopped before the receiver hears it, so that the receiver may start
  // the timer again, or delete it, from inside its handler.
  if (oneShot_) Stop();
  if (receiver_) receiver_->OnTimerFired(this);
}
