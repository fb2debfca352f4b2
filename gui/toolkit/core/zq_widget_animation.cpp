/*
 * Moves and resizes a widget's bounds on its root's timer ticks. SetTarget and the rectangle
 * setters prepare an idle animation, Start registers it with the root, and OnTimer turns elapsed
 * time into eased progress that Step applies. Stop, Abandon and the destructor end a run through
 * Release, which undoes what Start did to the widget and the root. The running flag ties these
 * together: the setters and Start refuse while it is set, and OnTimer and Stop do nothing without
 * it.
 */
#include "gui/toolkit/core/zq_widget_animation.h"

#include <cstdlib>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

// Offsets below a tenth of a pixel are not worth a blended edge.
float Alignment(double remainder) { return std::abs(remainder) < 0.1 ? 0.0f : static_cast<float>(remainder); }

}  // namespace

ZqWidgetAnimation::~ZqWidgetAnimation() {
  if (!running_ || !widget_) return;
  Release();
  widget_->SendNotification(kZqNotifyAnimationEnd, this);
}

bool ZqWidgetAnimation::SetTarget(ZqWidget* widget) {
  if (running_) return false;
  widget_ = widget;
  startRect_ = widget ? widget->GetOuterWidget()->GetBounds() : ZqRect();
  endRect_ = startRect_;
  return true;
}

ZqWidgetAnimation* ZqWidgetAnimation::FindRunning(const ZqWidget* widget) {
  ZqRootWidget* root = widget ? widget->GetRoot() : nullptr;
  if (!root || !widget->IsAnimating()) return nullptr;
  const ZqArray<IZqTimerReceiver*>& receivers = root->TimerReceivers();
  for (int32_t i = 0; i < receivers.Count(); ++i) {
    // The root's list can hold other kinds of receivers, for which the cast gives null.
    auto* animation = dynamic_cast<ZqWidgetAnimation*>(receivers[i]);
    if (animation && animation->running_ && animation->widget_ == widget) return animation;
  }
  return nullptr;
}

bool ZqWidgetAnimation::SetStartRect(const ZqRect& rect) {
  if (running_) return false;
  startRect_ = rect;
  return true;
}

bool ZqWidgetAnimation::SetEndRect(const ZqRect& rect) {
  if (running_) return false;
  endRect_ = rect;
  return true;
}

bool ZqWidgetAnimation::Start(uint32_t durationMs, ZqEasing easing, AnimationDelegate* delegate) {
  // A second animation on the same widget would save the mouse flag the first one had set and
  // later restore that, so an animating widget is refused.
  if (!widget_ || running_ || widget_->IsAnimating() || durationMs == 0) return false;
  ZqRootWidget* root = widget_->GetRoot();
  if (!root) return false;
  delegate_ = delegate;
  easing_ = easing;
  duration_ = durationMs;
  startTime_ = 0;
  lastStepTime_ = 0;
  savedIgnoresMouse_ = widget_->HasFlags(kZqFlagIgnoresMouse) ? 1 : 0;
  widget_->SetFlags(kZqFlagIgnoresMouse, true, false);
  root->RegisterTimerReceiver(this, true);
  widget_->SetAnimating(true);
  running_ = 1;
  // Told only once all state is in place, so a delegate that calls Stop from here finds a running
  // animation to end.
  if (delegate_) delegate_->OnAnimationStart(this);
  widget_->SendNotification(kZqNotifyAnimationStart, this);
  return true;
}

bool ZqWidgetAnimation::StartWithCurve(uint32_t durationMs, int32_t curve, AnimationDelegate* delegate) {
  return Start(durationMs, ZqEasingFunction(curve), delegate);
}

void ZqWidgetAnimation::Release() {
  if (ZqRootWidget* root = widget_->GetRoot()) root->RegisterTimerReceiver(this, false);
  widget_->SetFlags(kZqFlagIgnoresMouse, savedIgnoresMouse_ != 0, false);
  widget_->SetAnimating(false);
  running_ = 0;
}

void ZqWidgetAnimation::Abandon() {
  if (running_ && widget_) Release();
  running_ = 0;
  widget_ = nullptr;
}

void ZqWidgetAnimation::Stop(bool applyEndRect) {
  if (!running_ || !widget_) return;
  // Released before anyone is told, so that a receiver of the end notification finds the widget no
  // longer animating.
  Release();
  if (applyEndRect && !endRect_.IsEmpty()) widget_->SetBoundsWithAlignment(endRect_, 0, 0);
  widget_->SendNotification(kZqNotifyAnimationEnd, this);
  if (delegate_) delegate_->OnAnimationStop(this);
}

void ZqWidgetAnimation::OnTimer(uint32_t milliseconds) {
  if (!running_) return;
  // Zero means no tick has come yet: the duration counts from the first tick, not from Start.
  if (startTime_ == 0) startTime_ = milliseconds;
  const uint32_t elapsed = milliseconds - startTime_;
  if (elapsed >= duration_) {
    if (delegate_) delegate_->OnAnimationStep(this, 1.0);
    if (!endRect_.IsEmpty()) widget_->SetBoundsWithAlignment(endRect_, 0, 0);
    Stop(false);
    return;
  }
  // Comes after the end test, so the final tick is never held back. After a step at 100, a tick at
  // 110 is skipped and one at 114 steps.
  if (lastStepTime_ != 0 && milliseconds - lastStepTime_ < kMinStepMs) return;
  double progress = static_cast<double>(elapsed) / static_cast<double>(duration_);
  if (easing_) progress = easing_(progress);
  Step(progress);
  lastStepTime_ = milliseconds;
}

void ZqWidgetAnimation::Step(double progress) {
  if (delegate_) delegate_->OnAnimationStep(this, progress);
  // The delegate may have stopped the animation.
  if (!running_ || endRect_.IsEmpty()) return;
  const ZqRect& s = startRect_;
  const ZqRect& e = endRect_;
  if (s.Width() == e.Width() && s.Height() == e.Height()) {
    const double x = (e.left - s.left) * progress + s.left;
    const double y = (e.top - s.top) * progress + s.top;
    // The nearest pixel goes into the bounds and the rest into the offset: from 10 to 20 at
    // progress 0.37, x is 13.7, left is 14 and the offset is -0.3.
    const auto left = static_cast<int32_t>(x + 0.5);
    const auto top = static_cast<int32_t>(y + 0.5);
    const ZqRect r(left, top, left + e.Width(), top + e.Height());
    if (r == e) {
      widget_->SetBoundsWithAlignment(r, 0, 0);
    } else {
      widget_->SetBoundsWithAlignment(r, Alignment(x - left), Alignment(y - top));
    }
    return;
  }
  auto edge = [progress](int32_t from, int32_t to) {
    return from + static_cast<int32_t>((to - from) * progress + 0.5);
  };
  ZqRect r;
  r.Set(edge(s.left, e.left), edge(s.top, e.top), edge(s.right, e.right), edge(s.bottom, e.bottom));
  widget_->SetBoundsWithAlignment(r, 0, 0);
}
