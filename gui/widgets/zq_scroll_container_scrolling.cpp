// The scroll container's scrolling: snapping, immediate and animated moves,
// the one place the content moves, pages and steps, press-drags, flings,
// the wheel and the bars' notifications.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_scroll_codes.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_widget_clock.h"

namespace {

// The shortest time in milliseconds between two animation steps. ZqScrollAnimationSpeed sums in
// steps of the same 10, so a change here without one there makes the computed speeds miss their
// targets.
constexpr uint32_t kStepInterval = 10;

// The bounds are exclusive, and NaN fails the first comparison, so it counts as unusable too.
bool UsableSpeed(double speed) { return std::fabs(speed) > 0.001 && std::fabs(speed) < 1000.0; }

// Keeps a step of 0 or less out of the divisions and remainders below.
int32_t AtLeastOne(int32_t step) { return step > 0 ? step : 1; }

// Rounded to the nearest index, in unsigned arithmetic as positions past
// the start wrap.
int32_t IndexOf(int32_t position, int32_t size) {
  // With a size of 100, position 149 gives 1 and 150 gives 2; -1 plus the half size wraps round to
  // 49 and gives 0.
  const auto s = static_cast<uint32_t>(AtLeastOne(size));
  return static_cast<int32_t>((static_cast<uint32_t>(position) + s / 2) / s);
}

}  // namespace

int32_t ZqScrollContainerWidget::Snap(int32_t value, bool horizontal) {
  const int32_t mode = horizontal ? hSnapMode_ : vSnapMode_;
  if (mode == kSnapPage) {
    const int32_t page = horizontal ? GetHPageSize() : GetVPageSize();
    // Division truncates towards zero, so the half page is added or subtracted by sign to round to
    // the nearest page: with pages of 100, 149 goes to 100, 150 to 200 and -150 to -200.
    return value < 0 ? (value - page / 2) / page * page : (value + page / 2) / page * page;
  }
  if (mode != kSnapElement) return value;
  const int32_t origin = horizontal ? snapOrigin_.x : snapOrigin_.y;
  // The stretch between 0 and the origin has no grid and goes back to the start: with an origin of
  // 30, 20 becomes 0, while an overscrolled -5 stays.
  if (value < origin) return value > 0 ? 0 : value;
  ZqWidget* content = Content();
  const int32_t boundary =
      !content ? -1 : horizontal ? content->GetHSnapPosition(value) : content->GetVSnapPosition(value);
  // The content's own boundary wins; -1 means it has none to offer and the line step grid decides.
  if (boundary != -1) return boundary;
  const int64_t step = AtLeastOne(horizontal ? GetHLineStep() : GetVLineStep());
  // With an origin of 30 and a step of 20, 55 gives an offset of 35, one whole step, and lands on
  // 50. The sum is 64-bit so that the added half step cannot overflow.
  const int64_t offset = static_cast<int64_t>(value) - origin + step / 2;
  // floor: offset is never negative here.
  return static_cast<int32_t>(origin + step * (offset / step));
}

// The signed move that brings a value onto a grid line. With origin 0 and size 100, 130 gives -30
// and 170 gives 30; exactly halfway goes forward.
int32_t ZqScrollContainerWidget::GridCorrection(int32_t value, int32_t origin, int32_t size) {
  const int32_t r = (value - origin) % size;
  if (r == 0) return 0;
  return r < size / 2 ? -r : size - r;
}

// A duration of 0 makes OnTimer return early. The stretch and bounce flags are left alone, so
// callers set them as they need.
void ZqScrollContainerWidget::ClearAnimation() {
  targetX_ = kNoTarget;
  targetY_ = kNoTarget;
  speedX_ = 0;
  speedY_ = 0;
  duration_ = 0;
}

// The axis does not reach the content: a move on both axes calls OnScrollBegin twice, and
// OnScrollEnd likewise.
void ZqScrollContainerWidget::Begin(int32_t) {
  if (ZqWidget* content = Content()) content->OnScrollBegin();
}

void ZqScrollContainerWidget::End(int32_t) {
  if (ZqWidget* content = Content()) content->OnScrollEnd();
}

bool ZqScrollContainerWidget::Changed(ZqPoint from, ZqPoint to, int32_t axis) const {
  return axis == 0 ? from.x != to.x : from.y != to.y;
}

ZqPoint ZqScrollContainerWidget::GetScrollPosition() const {
  ZqWidget* content = Content();
  if (!content) return ZqPoint();
  const int32_t b = Border();
  // The position is not stored but read back from where the content lies: with a border of 2 and a
  // left edge at -98 it is 100.
  return ZqPoint(b - content->GetBounds().left, b - content->GetBounds().top);
}

// Snaps the target, then either starts an animation that OnTimer carries on or jumps there at
// once. The choice is made per axis, but one changed axis that cannot be animated makes the whole
// move a jump.
void ZqScrollContainerWidget::SetScrollPosition(ZqPoint position, int32_t time) {
  const ZqPoint target(Snap(position.x, true), Snap(position.y, false));
  const ZqPoint current = GetScrollPosition();
  targetX_ = kNoTarget;
  targetY_ = kNoTarget;
  // These are cleared on entry, so a caller that wants overscroll or a bounce must set them after
  // this call, not before.
  bounceBack_ = 0;
  stretchAllowed_ = 0;

  // One clock with the ticks, read now: the last tick may lie long ago.
  const uint32_t now = ZqWidgetClock(this);
  // Pixels per millisecond at the start. With a linear easing, 100 pixels in 100 ms sum to 55, and
  // 100 * 1.1 / 55 gives 2. A time of 0 gives speed 0, which UsableSpeed refuses, so the axis
  // jumps.
  speedX_ = ZqScrollAnimationSpeed(target.x - current.x, time, easing_);
  speedY_ = ZqScrollAnimationSpeed(target.y - current.y, time, easing_);
  const bool animateX = UsableSpeed(speedX_) && target.x != current.x && hScrollable_;
  const bool animateY = UsableSpeed(speedY_) && target.y != current.y && vScrollable_;
  if (animateX || animateY) {
    tickTime_ = now;
    startTime_ = now;
    lastStepTime_ = now;
    duration_ = static_cast<uint32_t>(time);
  }
  if (animateX) targetX_ = target.x;
  if (animateY) targetY_ = target.y;
  if (animateX) Begin(0);
  if (animateY) Begin(1);

  const bool changesX = target.x != current.x;
  const bool changesY = target.y != current.y;
  if ((changesX && !animateX) || (changesY && !animateY)) {
    if (changesX && !animateX) Begin(0);
    if (changesY && !animateY) Begin(1);
    // The other axis may just have been given a target; it is dropped because ScrollContentTo
    // takes both coordinates to the target now. Its Begin is still paired with an End below.
    ClearAnimation();
    ScrollContentTo(target, 0, 0, true);
    if (changesX) End(0);
    if (changesY) End(1);
  }
}

void ZqScrollContainerWidget::OnTimer(uint32_t milliseconds) {
  tickTime_ = milliseconds;
  // With no target left the duration is zeroed, so idle ticks stop at the next line.
  if (targetX_ == kNoTarget && targetY_ == kNoTarget) duration_ = 0;
  // Unsigned subtraction keeps the interval right when the millisecond clock wraps.
  if (milliseconds - lastStepTime_ < kStepInterval || duration_ == 0) return;
  const uint32_t elapsed = milliseconds - lastStepTime_;
  lastStepTime_ = milliseconds;
  const double p = easing_ ? easing_(static_cast<double>(milliseconds - startTime_) / duration_) : 1.0;

  const ZqPoint before = GetScrollPosition();
  ZqPoint position = before;
  double remainder[2] = {0, 0};
  bool arrived[2] = {false, false};
  int32_t* targets[2] = {&targetX_, &targetY_};
  double* speeds[2] = {&speedX_, &speedY_};
  int32_t* coordinates[2] = {&position.x, &position.y};
  for (int32_t axis = 0; axis < 2; ++axis) {
    if (*targets[axis] == kNoTarget) continue;
    // The speed falls as the eased progress nears 1. At 2 pixels per millisecond with linear
    // easing, the tick at 10 of 100 ms moves (1 - 0.1) * 2 * 10 = 18 pixels.
    const double d = (1.0 - p) * *speeds[axis] * elapsed;
    const auto n = static_cast<int32_t>(std::lround(d));
    int32_t& at = *coordinates[axis];
    at += n;
    // What rounding left over, used for drawing this step and not carried into the next: 17.6
    // moves 18 and leaves -0.4.
    remainder[axis] = d - n;
    // Passing the target ends the move, and so does a step that rounds to 0. The latter also
    // covers a finished or missing easing, where progress is 1, and puts the content exactly on
    // the target.
    if ((n < 0 && at <= *targets[axis]) || (n > 0 && at >= *targets[axis]) || n == 0) {
      at = *targets[axis];
      *targets[axis] = kNoTarget;
      *speeds[axis] = 0;
      remainder[axis] = 0;
      arrived[axis] = true;
    }
  }
  // The content lies opposite to the scroll: a position a fraction further
  // on shows the content that fraction further back.
  if (position != before) ScrollContentTo(position, -static_cast<float>(remainder[0]),
                                          -static_cast<float>(remainder[1]), true);
  for (int32_t axis = 0; axis < 2; ++axis) {
    // Called after the content has moved, so that it hears the end at its final position, and
    // before a return move below begins anew.
    if (arrived[axis]) End(axis);
  }
  const ZqPoint at = GetScrollPosition();
  // A fling may stop in the overscroll area, from where the content glides back to the nearest
  // end. The flag is set again after the call, which cleared it; without it the first step back
  // would be clamped straight to the end.
  if (arrived[0] && (at.x < hBar_->GetMinimum() || at.x > hBar_->GetMaximum())) {
    SetHScrollPosition(std::clamp(at.x, hBar_->GetMinimum(), hBar_->GetMaximum()), scrollAnimationTime);
    stretchAllowed_ = 1;
  }
  if (arrived[1] && (at.y < vBar_->GetMinimum() || at.y > vBar_->GetMaximum())) {
    SetVScrollPosition(std::clamp(at.y, vBar_->GetMinimum(), vBar_->GetMaximum()), scrollAnimationTime);
    stretchAllowed_ = 1;
  }
}

// Clamps the wanted position, moves bars and content, repaints what an overscroll bares and then
// reports. Immediate moves, animation steps, drags and bar moves all come through here, so the
// limits and notifications are the same for each.
void ZqScrollContainerWidget::ScrollContentTo(ZqPoint position, float subPixelX, float subPixelY, bool updateBars) {
  ZqWidget* content = Content();
  if (!content || !hBar_ || !vBar_) return;
  const ZqPoint old = GetScrollPosition();
  // Indices are computed from the current position, so they must be read before the content moves
  // to be compared afterwards.
  const int32_t oldStep[2] = {GetHStepIndex(), GetVStepIndex()};
  const int32_t oldPage[2] = {GetHPageIndex(), GetVPageIndex()};

  const ZqScrollWidget* bars[2] = {hBar_, vBar_};
  const int32_t wanted[2] = {hScrollable_ ? position.x : 0, vScrollable_ ? position.y : 0};
  // A negative stretch setting falls back to the line step as the overscroll limit.
  const int32_t stretch[2] = {stretchX_ >= 0 ? stretchX_ : hLineStep_, stretchY_ >= 0 ? stretchY_ : vLineStep_};
  int32_t at[2];
  bool bounce[2] = {false, false};
  int32_t bounceTo[2] = {0, 0};
  for (int32_t axis = 0; axis < 2; ++axis) {
    const int64_t s = stretchAllowed_ ? stretch[axis] : 0;
    // In 64 bits, so that a stretch added to an extreme bar limit cannot overflow. With a maximum
    // of 500 and a stretch of 20, a wanted 540 is held at 520.
    const int64_t low = static_cast<int64_t>(bars[axis]->GetMinimum()) - s;
    const int64_t high = static_cast<int64_t>(bars[axis]->GetMaximum()) + s;
    at[axis] = static_cast<int32_t>(std::clamp<int64_t>(wanted[axis], low, high));
    // A bounce needs the clamp to have cut the position short, as when a fling runs into the
    // stretch limit. A drag clears bounceBack_, so it simply stays there until the release.
    if (stretchAllowed_ && at[axis] != wanted[axis] && bounceBack_) {
      bounce[axis] = true;
      bounceTo[axis] = wanted[axis] < low ? bars[axis]->GetMinimum() : bars[axis]->GetMaximum();
    }
  }
  if (updateBars) {
    // Program changes move nothing in Notify, so setting the bars does not scroll the content a
    // second time.
    hBar_->SetValue(at[0], kZqNotifyProgramValueChange, true);
    vBar_->SetValue(at[1], kZqNotifyProgramValueChange, true);
  }
  const int32_t b = Border();
  content->MoveTo(ZqPoint(b - at[0], b - at[1]), content->GetBackingLayer() == nullptr);
  UpdateContentViewport(subPixelX, subPixelY);
  const bool immediate = ZqToolkitOptionSet(kZqOptionImmediateDrawing);
  if (immediate) content->Invalidate();

  // What an overscroll uncovers inside the viewport.
  const ZqRect r = GetContentRect();
  ZqRect strips[4];
  int32_t count = 0;
  // The bar's maximum is the last position with content up to the edge: at 520 with a maximum of
  // 500, the right 20 pixels are bare.
  if (at[0] > hBar_->GetMaximum()) strips[count++] = ZqRect(r.right - (at[0] - hBar_->GetMaximum()), r.top, r.right, r.bottom);
  if (at[0] < hBar_->GetMinimum()) strips[count++] = ZqRect(r.left, r.top, r.left + (hBar_->GetMinimum() - at[0]), r.bottom);
  if (at[1] > vBar_->GetMaximum()) strips[count++] = ZqRect(r.left, r.bottom - (at[1] - vBar_->GetMaximum()), r.right, r.bottom);
  if (at[1] < vBar_->GetMinimum()) strips[count++] = ZqRect(r.left, r.top, r.right, r.top + (vBar_->GetMinimum() - at[1]));
  bool uncovered = false;
  for (int32_t i = 0; i < count; ++i) {
    if (strips[i].IsEmpty()) continue;
    uncovered = true;
    if (!immediate) InvalidateRect(&strips[i]);
  }
  // With immediate drawing one full repaint replaces the separate strips.
  if (immediate && uncovered) Invalidate();

  ZqPoint now = GetScrollPosition();
  // A diagonal move calls OnScrolled twice with the same point, while the notification after it
  // goes out once, even if clamping left the position unchanged.
  if (now.x != old.x) content->OnScrolled(now);
  if (now.y != old.y) content->OnScrolled(now);
  content->SendNotification(kZqNotifyScrolled, &now);
  if (GetHStepIndex() != oldStep[0] || GetVStepIndex() != oldStep[1]) {
    content->SendNotification(kZqNotifyStepIndexChanged, nullptr);
  }
  if (GetHPageIndex() != oldPage[0] || GetVPageIndex() != oldPage[1]) {
    content->SendNotification(kZqNotifyPageIndexChanged, nullptr);
  }
  // Left to the end because it starts a new move through SetScrollPosition, which also clears
  // bounceBack_ and so rules out a second bounce.
  if (bounce[0]) {
    SetHScrollPosition(bounceTo[0], scrollAnimationTime);
    stretchAllowed_ = 1;
  }
  if (bounce[1]) {
    SetVScrollPosition(bounceTo[1], scrollAnimationTime);
    stretchAllowed_ = 1;
  }
}

void ZqScrollContainerWidget::ScrollRectIntoView(const ZqRect& rect, int32_t time) {
  ZqWidget* content = Content();
  if (!content) return;
  const ZqRect visible = content->GetViewportRect();
  int32_t dx = 0;
  if (rect.left < visible.left) {
    // The smallest move that brings the edge in: with 0 to 200 visible, a rectangle from 180 to
    // 260 gives 60.
    dx = rect.left - visible.left;
  } else if (rect.right > visible.right) {
    dx = rect.right - visible.right;
  }
  int32_t dy = 0;
  if (rect.top < visible.top) {
    dy = rect.top - visible.top;
  } else if (rect.bottom > visible.bottom) {
    dy = rect.bottom - visible.bottom;
  }
  // Called even when both offsets are 0, which then still snaps the position and drops a running
  // animation.
  SetScrollPosition(GetScrollPosition() + ZqPoint(dx, dy), time);
}

// ---- Positions, pages and steps ----

void ZqScrollContainerWidget::SetHScrollPosition(int32_t x, int32_t time) {
  // The other axis is passed its present position, so it stays put unless snapping moves it.
  SetScrollPosition(ZqPoint(x, GetScrollPosition().y), time);
}

void ZqScrollContainerWidget::ScrollHBy(int32_t dx, int32_t time) {
  SetScrollPosition(ZqPoint(hBar_->GetValue() + dx, GetScrollPosition().y), time);
}

void ZqScrollContainerWidget::SetVScrollPosition(int32_t y, int32_t time) {
  SetScrollPosition(ZqPoint(GetScrollPosition().x, y), time);
}

void ZqScrollContainerWidget::ScrollVBy(int32_t dy, int32_t time) {
  SetScrollPosition(ZqPoint(GetScrollPosition().x, vBar_->GetValue() + dy), time);
}

void ZqScrollContainerWidget::SetHPageIndex(int32_t index, int32_t time) {
  SetHScrollPosition(index * GetHPageSize(), time);
}

void ZqScrollContainerWidget::SetVPageIndex(int32_t index, int32_t time) {
  SetVScrollPosition(index * GetVPageSize(), time);
}

void ZqScrollContainerWidget::ScrollHByPages(int32_t count, int32_t time) {
  const int32_t page = GetHPageSize();
  // Without the correction a position between pages would stay between them: with pages of 100,
  // one page on from 130 is 100 - 30 = 70 further, at 200.
  const int32_t correction = hSnapMode_ == kSnapPage ? GridCorrection(GetScrollPosition().x, 0, page) : 0;
  ScrollHBy(count * page + correction, time);
}

void ZqScrollContainerWidget::ScrollVByPages(int32_t count, int32_t time) {
  const int32_t page = GetVPageSize();
  const int32_t correction = vSnapMode_ == kSnapPage ? GridCorrection(GetScrollPosition().y, 0, page) : 0;
  ScrollVBy(count * page + correction, time);
}

void ZqScrollContainerWidget::ScrollHBySteps(int32_t count, int32_t time) {
  const int32_t step = AtLeastOne(GetHLineStep());
  const int32_t x = GetScrollPosition().x;
  // Before the origin there is no grid to align to.
  const bool align = hSnapMode_ == kSnapElement && x >= snapOrigin_.x;
  // With an origin of 30 and a step of 20, one step on from 55 moves 20 - 5 = 15, to 70.
  ScrollHBy(count * step + (align ? GridCorrection(x, snapOrigin_.x, step) : 0), time);
}

void ZqScrollContainerWidget::ScrollVBySteps(int32_t count, int32_t time) {
  const int32_t step = AtLeastOne(GetVLineStep());
  const int32_t y = GetScrollPosition().y;
  const bool align = vSnapMode_ == kSnapElement && y >= snapOrigin_.y;
  ScrollVBy(count * step + (align ? GridCorrection(y, snapOrigin_.y, step) : 0), time);
}

int32_t ZqScrollContainerWidget::GetHPageIndex() const { return IndexOf(GetScrollPosition().x, GetHPageSize()); }

int32_t ZqScrollContainerWidget::GetVPageIndex() const { return IndexOf(GetScrollPosition().y, GetVPageSize()); }

int32_t ZqScrollContainerWidget::GetHStepIndex() const { return IndexOf(GetScrollPosition().x, GetHLineStep()); }

int32_t ZqScrollContainerWidget::GetVStepIndex() const { return IndexOf(GetScrollPosition().y, GetVLineStep()); }

// ---- Input ----

bool ZqScrollContainerWidget::AcceptsPress(ZqPoint, int32_t kind) const {
  return IsVisibleInTree(true) && kind >= 1 && kind <= 3;
}

bool ZqScrollContainerWidget::AcceptsGesture(ZqPoint, int32_t kind) const {
  return IsVisibleInTree(true) && kind == 2;
}

void ZqScrollContainerWidget::OnPressBegin(const ZqGesture& gesture) {
  SendNotification(kZqNotifyValueChangeBegin, nullptr);
  lastPressPoint_ = gesture.point;
  // A press stops a glide where it is; the viewport is then updated with zero offsets to drop the
  // fraction the last step left.
  ClearAnimation();
  UpdateContentViewport(0, 0);
  dragging_ = 1;
}

void ZqScrollContainerWidget::OnPressMove(const ZqGesture& gesture) {
  if (!dragging_) return;
  // The content follows the pointer, so a move of 10 to the left scrolls 10 forward. The base is
  // the position after clamping, not the one asked for.
  const ZqPoint position = GetScrollPosition() + (lastPressPoint_ - gesture.point);
  ClearAnimation();
  bounceBack_ = 0;
  stretchAllowed_ = 1;
  ScrollContentTo(position, 0, 0, true);
  lastPressPoint_ = gesture.point;
}

void ZqScrollContainerWidget::OnPressEnd(const ZqGesture&) {
  if (!dragging_) return;
  const ZqPoint at = GetScrollPosition();
  // A drag may end in the overscroll area; the clamped target brings the content back inside, and
  // SetScrollPosition snaps it.
  const ZqPoint held(std::clamp(at.x, hBar_->GetMinimum(), hBar_->GetMaximum()),
                     std::clamp(at.y, vBar_->GetMinimum(), vBar_->GetMaximum()));
  SetScrollPosition(held, scrollAnimationTime);
  stretchAllowed_ = 1;
  dragging_ = 0;
}

void ZqScrollContainerWidget::OnFling(const ZqGesture& gesture) {
  const ZqPoint current = GetScrollPosition();
  ZqPoint target = current;
  // The sign is turned because the position grows as the content moves left or up.
  const double speedX = -gesture.velocityX * 60.0 / 1000.0;
  const double speedY = -gesture.velocityY * 60.0 / 1000.0;
  const auto time = static_cast<int32_t>(flingTime_);
  // The same time and easing serve for the distance here and the speed in SetScrollPosition, so
  // the glide fits the fling.
  if (hScrollable_ && UsableSpeed(speedX)) target.x = current.x + ZqScrollFlingDistance(speedX, time, easing_);
  if (vScrollable_ && UsableSpeed(speedY)) target.y = current.y + ZqScrollFlingDistance(speedY, time, easing_);
  // Returning here leaves a running animation alone, such as the one OnPressEnd started;
  // SetScrollPosition would drop it.
  if (target == current) return;
  SetScrollPosition(target, time);
  stretchAllowed_ = 1;
  bounceBack_ = 1;
}

void ZqScrollContainerWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  if (delta == 0 || IndexOfDirectChild(vBar_) < 0 || !vBar_->IsEnabledInTree(false) || !IsEnabledInTree(true)) return;
  // One line step per unit of delta, positive meaning back; a time of 0 makes it a jump rather
  // than an animation.
  ScrollVBySteps(-delta, 0);
}

void ZqScrollContainerWidget::StepArrow(bool horizontal, int32_t direction) {
  const int32_t time = scrollAnimationTime;
  if ((horizontal ? hSnapMode_ : vSnapMode_) == kSnapPage) {
    if (horizontal) {
      ScrollHByPages(direction, time);
    } else {
      ScrollVByPages(direction, time);
    }
    return;
  }
  ZqWidget* content = Content();
  const ZqPoint at = GetScrollPosition();
  int32_t previous = 0;
  int32_t next = 0;
  // The content may give its own distances to the neighbouring steps. They are added as they come,
  // so the one for going back has to be negative.
  const bool own = content && (horizontal ? content->GetHStepDeltas(at.x, &previous, &next)
                                          : content->GetVStepDeltas(at.y, &previous, &next));
  if (own) {
    if (horizontal) {
      ScrollHBy(direction < 0 ? previous : next, time);
    } else {
      ScrollVBy(direction < 0 ? previous : next, time);
    }
  } else if (horizontal) {
    ScrollHBySteps(direction, time);
  } else {
    ScrollVBySteps(direction, time);
  }
}

void ZqScrollContainerWidget::FollowBar(ZqScrollWidget* bar, int32_t value) {
  ZqPoint at = GetScrollPosition();
  if (bar == hBar_) {
    at.x = value;
  } else {
    at.y = value;
  }
  // The bar already has this value and is not set again. Nothing snaps here either; that waits for
  // the end of the bar's change.
  ScrollContentTo(at, 0, 0, false);
}

void ZqScrollContainerWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  const bool fromBar = sender && (sender == hBar_ || sender == vBar_);
  if (fromBar) {
    auto* bar = static_cast<ZqScrollWidget*>(sender);
    const bool horizontal = bar == hBar_;
    const int32_t axis = horizontal ? 0 : 1;
    switch (code) {
      case kZqNotifyBarLayoutChanged:
        // A bar hiding itself inside UpdateScrollBars is already accounted for.
        if (!updatingBars_) UpdateScrollBars(true);
        return;
      case kZqNotifyPageUp:
      case kZqNotifyPageDown: {
        const int32_t direction = code == kZqNotifyPageUp ? -1 : 1;
        if (horizontal) {
          ScrollHByPages(direction, scrollAnimationTime);
        } else {
          ScrollVByPages(direction, scrollAnimationTime);
        }
        break;
      }
      case kZqNotifyLineUp:
      case kZqNotifyLineDown:
        StepArrow(horizontal, code == kZqNotifyLineUp ? -1 : 1);
        break;
      case kZqNotifyValueChangeBegin:
        Begin(axis);
        break;
      case kZqNotifyUserValueChange:
        // A drag of one bar cancels the animation of its own axis and leaves the other running.
        if (horizontal) {
          targetX_ = kNoTarget;
          speedX_ = 0;
        } else {
          targetY_ = kNoTarget;
          speedY_ = 0;
        }
        FollowBar(bar, bar->GetValue());
        break;
      case kZqNotifyValueChangeEnd: {
        End(axis);
        ZqPoint at = GetScrollPosition();
        (horizontal ? at.x : at.y) = bar->GetValue();
        // The bar can be let go anywhere, so this snaps: with page snapping and pages of 100, a
        // bar left at 130 glides to 100.
        SetScrollPosition(at, scrollAnimationTime);
        break;
      }
      case kZqNotifyBarFling: {
        const auto* velocity = static_cast<const float*>(data);
        if (velocity) {
          // Just the velocities are filled in, as OnFling reads nothing else from the gesture.
          ZqGesture fling;
          fling.velocityX = velocity[0];
          fling.velocityY = velocity[1];
          OnFling(fling);
        }
        break;
      }
      default:
        break;
    }
  }
  // Bar notifications go on to the base class after being handled, except the layout change, which
  // returned above.
  ZqScrollContainerBase::Notify(code, sender, data);
}
