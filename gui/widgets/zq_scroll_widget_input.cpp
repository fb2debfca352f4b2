// The scroll bar's input: thumb drags, track presses and their repeat, the
// wheel, hover, press gestures, and the arrow buttons' clicks.
#include <algorithm>
#include <cmath>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_scroll_codes.h"
#include "gui/widgets/zq_scroll_widget.h"
#include "gui/widgets/zq_widget_clock.h"

// Serves both mouse and gesture presses. The caller passes the point its own moves are measured
// from, while dragging_, repeating_ and pressPoint_ are shared. A press on the thumb starts a
// drag, one elsewhere on the track pages once and arms the repeat for OnTimer.
void ZqScrollWidget::Press(ZqPoint point, ZqPoint* last) {
  pressPoint_ = point;
  const ZqRect thumb = GetThumbRect();
  if (thumb.Contains(point)) {
    *last = point;
    dragging_ = 1;
    SendNotification(kZqNotifyValueChangeBegin, nullptr);
    return;
  }
  if (!trackRect_.Contains(point)) return;
  if (!repeating_) {
    repeating_ = 1;
    repeatTime_ = ZqWidgetClock(this);
    repeatCount_ = 0;
  }
  SendNotification(kZqNotifyValueChangeBegin, nullptr);
  const int32_t at = Along(point);
  const int32_t thumbStart = vertical_ ? thumb.top : thumb.left;
  const int32_t thumbEnd = vertical_ ? thumb.bottom : thumb.right;
  int32_t direction = 0;
  if (at < thumbStart) {
    direction = -1;
    SendNotification(kZqNotifyPageUp, nullptr);
  } else if (at > thumbEnd) {
    direction = 1;
    SendNotification(kZqNotifyPageDown, nullptr);
  }
  if (direction != 0 && !InContainer()) {
    // Not clamped here, so a page past the end squeezes the thumb: value 280 plus a page of 50
    // with a maximum of 300 records an overscroll of 30.
    SetValue(GetValue() + direction * pageSize_, kZqNotifyUserValueChange, true);
  }
}

void ZqScrollWidget::Drag(ZqPoint point, ZqPoint* last) {
  const int32_t delta = Along(point) - Along(*last);
  if (delta == 0) return;
  const int32_t offset = std::clamp(thumbOffset_ + delta, 0, thumbTravel_);
  const bool moved = offset != thumbOffset_;
  // SetValue resets thumbOffset_ from the rounded value, so the pixel offset is put back after it.
  // With a range of 3 over 10 pixels, offset 4 gives value 1, which maps back to offset 3; without
  // the restore, slow one-pixel moves would leave the thumb stuck there.
  SetValue(ValueFromThumbOffset(offset), kZqNotifyUserValueChange, true);
  // The thumb follows the pointer's pixels, not the rounded value.
  thumbOffset_ = offset;
  if (moved) Invalidate();
  *last = point;
}

void ZqScrollWidget::Release() {
  // Sent before the flag is cleared, so a receiver still sees IsDragging as true.
  if (dragging_) SendNotification(kZqNotifyValueChangeEnd, nullptr);
  dragging_ = 0;
  repeating_ = 0;
}

void ZqScrollWidget::OnMouseDown(ZqPoint point, int32_t, uint8_t modifiers) {
  if (modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks)) return;
  Press(point, &lastDragPoint_);
}

void ZqScrollWidget::OnMouseDrag(bool, ZqPoint, ZqPoint point, uint8_t modifiers) {
  if ((modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks)) || !dragging_) return;
  Drag(point, &lastDragPoint_);
}

// Modifiers are ignored here, so a key pressed in mid-drag cannot leave the drag running.
void ZqScrollWidget::OnMouseUp(bool, ZqPoint, int32_t, uint8_t) { Release(); }

void ZqScrollWidget::SetHover(bool hover) {
  if (thumbHover_ == (hover ? 1 : 0)) return;
  thumbHover_ = hover ? 1 : 0;
  Invalidate();
}

void ZqScrollWidget::OnMouseMove(ZqPoint point, uint8_t) { SetHover(GetThumbRect().Contains(point)); }

void ZqScrollWidget::OnMouseLeave(ZqPoint, uint8_t) { SetHover(false); }

void ZqScrollWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  if (delta == 0) return;
  // A positive delta lowers the value: 100 with delta 3 and a line step of 10 becomes 70. The
  // target is clamped first, so the wheel causes no overscroll.
  const int64_t target = static_cast<int64_t>(GetValue()) - static_cast<int64_t>(delta) * lineStep_;
  SetValue(static_cast<int32_t>(std::clamp<int64_t>(target, GetMinimum(), GetMaximum())), kZqNotifyUserValueChange,
           true);
}

void ZqScrollWidget::OnPressBegin(const ZqGesture& gesture) {
  gesturePressPoint_ = gesture.point;
  Press(gesture.point, &lastGesturePoint_);
}

void ZqScrollWidget::OnPressMove(const ZqGesture& gesture) {
  if (dragging_) Drag(gesture.point, &lastGesturePoint_);
}

void ZqScrollWidget::OnPressEnd(const ZqGesture&) { Release(); }

void ZqScrollWidget::OnFling(const ZqGesture& gesture) {
  if (!InContainer()) return;
  float velocity[2] = {gesture.velocityX, gesture.velocityY};
  // The array lives on this stack frame, so a receiver must copy the velocities if it needs them
  // after the call.
  SendNotification(kZqNotifyBarFling, velocity);
}

void ZqScrollWidget::OnTimer(uint32_t milliseconds) {
  if (buttonRepeat_ && repeating_ && !dragging_) {
    const uint32_t now = ZqWidgetClock(this);
    const uint32_t wait = static_cast<uint32_t>(repeatCount_ == 0 ? repeatDelay_ : repeatInterval_);
    // The unsigned difference stays right when the clock wraps round. By default the first repeat
    // waits 500 and later ones 100.
    if (now - repeatTime_ > wait) {
      ++repeatCount_;
      repeatTime_ = now;
      repeating_ = RepeatPageStep() ? 1 : 0;
    }
  }
  ZqPanelWidget::OnTimer(milliseconds);
}

bool ZqScrollWidget::RepeatPageStep() {
  const ZqRect thumb = GetThumbRect();
  // Paging has brought the thumb under the pointer: the repeat ends and the held press becomes a
  // drag from that point.
  if (thumb.Contains(pressPoint_)) {
    lastDragPoint_ = pressPoint_;
    dragging_ = 1;
    return false;
  }
  const int32_t at = Along(pressPoint_);
  const int32_t thumbStart = vertical_ ? thumb.top : thumb.left;
  const int32_t thumbEnd = vertical_ ? thumb.bottom : thumb.right;
  // Beside the thumb across the bar only: the pointer waits there.
  if (at >= thumbStart && at < thumbEnd) return true;
  const int32_t direction = at >= thumbEnd ? 1 : -1;
  const double m =
      thumbTravel_ != 0 ? static_cast<double>(static_cast<int64_t>(GetMaximum()) - GetMinimum()) / thumbTravel_ : 0.0;
  // Both measured from the track's start, where the thumb offset counts.
  const auto v = static_cast<int32_t>(std::lround((at - TrackStart()) * m));
  const auto t = static_cast<int32_t>(std::lround(thumbOffset_ * m));
  // Paging goes on while pointer and thumb stand for different values. With few values over many
  // pixels both can round to the same one: range 1, travel 100, thumb at 0 and pointer at 40 give
  // 0 and 0. More pages would overshoot, so the value is set directly and a drag begins.
  if (t != v) {
    SetValue(GetValue() + direction * pageSize_, kZqNotifyUserValueChange, true);
    return true;
  }
  SetValue(GetMinimum() + v, kZqNotifyUserValueChange, true);
  lastDragPoint_ = pressPoint_;
  dragging_ = 1;
  return false;
}

void ZqScrollWidget::StepBy(int32_t count) {
  SetValue(GetValue() - count * lineStep_, kZqNotifyProgramValueChange, true);
}

void ZqScrollWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  const bool click = code == kZqNotifyButtonPressed || code == kZqNotifyButtonRepeated;
  if (click && (sender == upButton_ || sender == downButton_)) {
    const bool up = sender == upButton_;
    SendNotification(up ? kZqNotifyLineUp : kZqNotifyLineDown, nullptr);
    if (!InContainer()) SetValue(GetValue() + (up ? -lineStep_ : lineStep_), kZqNotifyUserValueChange, true);
  }
  ZqPanelWidget::Notify(code, sender, data);
}
