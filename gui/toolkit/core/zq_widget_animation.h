// ZqWidgetAnimation: moves and resizes one widget from a start rectangle
// to an end rectangle over a duration, stepped by the root's ticks and
// shaped by an easing curve. A move of equal-sized rectangles keeps the
// fraction of a pixel each step falls short of as the widget's sub-pixel
// drawing offsets, so that a slow slide moves smoothly. While it runs the
// widget ignores the mouse and its outer widget is marked animating.
//
// The widget and the delegate are not owned. UI thread only.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_easing_function.h"
#include "gui/toolkit/core/zq_timer_receiver.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqWidget;

class ZqWidgetAnimation : public IZqTimerReceiver {
 public:
  // Told of an animation's start, of each step with its (eased) progress,
  // and of its stop.
  class AnimationDelegate {
   public:
    virtual void OnAnimationStart(ZqWidgetAnimation* animation) = 0;
    virtual void OnAnimationStep(ZqWidgetAnimation* animation, double progress) = 0;
    virtual void OnAnimationStop(ZqWidgetAnimation* animation) = 0;

   protected:
    ~AnimationDelegate() = default;
  };

  // Bound to no widget; idle.
  ZqWidgetAnimation() = default;
  ZqWidgetAnimation(const ZqWidgetAnimation&) = delete;
  ZqWidgetAnimation& operator=(const ZqWidgetAnimation&) = delete;
  // A running animation leaves the widget as it stands: its ticks end, the
  // mouse flag comes back and '!ae_' is sent, but the delegate is not told.
  ~ZqWidgetAnimation() override;

  // Refused while running. Both rectangles become the bounds of the
  // widget's outer widget (empty for null).
  bool SetTarget(ZqWidget* widget);
  ZqWidget* GetWidget() const { return widget_; }
  // In the widget's parent coordinates; refused while running. An empty end
  // rectangle leaves the widget where it is: only the delegate sees the
  // progress.
  bool SetStartRect(const ZqRect& rect);
  bool SetEndRect(const ZqRect& rect);
  const ZqRect& GetStartRect() const { return startRect_; }
  const ZqRect& GetEndRect() const { return endRect_; }

  // Refused (false, nothing changed) without a widget, while running, while
  // another animation moves the widget, for a zero duration or when the
  // widget has no root. easing null: linear. Sends '!as_' from the widget.
  bool Start(uint32_t durationMs, ZqEasing easing, AnimationDelegate* delegate);
  // An unknown curve number animates linearly.
  bool StartWithCurve(uint32_t durationMs, int32_t curve, AnimationDelegate* delegate);
  // Ends a running animation, on the end rectangle when asked; sends '!ae_'
  // and tells the delegate.
  void Stop(bool applyEndRect);
  bool IsRunning() const { return running_ != 0; }
  // The widget keeps ignoring the mouse after the animation ends, as when
  // it had the flag before.
  void KeepIgnoringMouse() { savedIgnoresMouse_ = 1; }
  // The running animation that moves widget, among the ticks of its root;
  // null when none does.
  static ZqWidgetAnimation* FindRunning(const ZqWidget* widget);
  // The widget is going away: the animation lets go of it at once, its
  // ticks ended and the mouse flag and animating mark given back, with no
  // notification and no delegate call; it is bound to no widget after.
  void Abandon();

  // One step at most every 14 ms; the tick at or after the duration ends on
  // the end rectangle. Unsigned differences keep both rules right when the
  // clock wraps.
  void OnTimer(uint32_t milliseconds) override;

  static constexpr uint32_t kMinStepMs = 14;

 private:
  // Leaves the root's ticks, gives the mouse flag back and clears the
  // animating mark.
  void Release();
  // Tells the delegate, then puts the widget where progress takes it.
  void Step(double progress);

  ZqWidget* widget_ = nullptr;
  AnimationDelegate* delegate_ = nullptr;
  uint8_t running_ = 0;
  ZqEasing easing_ = nullptr;
  uint32_t duration_ = 0;
  uint32_t startTime_ = 0;
  uint32_t lastStepTime_ = 0;
  ZqRect startRect_;
  ZqRect endRect_;
  uint8_t savedIgnoresMouse_ = 0;
};
