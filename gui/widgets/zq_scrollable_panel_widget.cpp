/*
 * Shows a content panel through a viewport with two auto-hiding scroll bars, whose values are the
 * scroll position. UpdateScrollBars turns the sizes of panel and content into bar metrics, and it
 * has to run after a change of bounds, border, steps or content. Press, fling and wheel handlers
 * do not move the content themselves: they set a bar's value, and the bar's change notification
 * arrives in Notify, which moves the content. The viewport and the redraw follow at once or, with
 * a redraw interval, from OnTimer.
 */
#include "gui/widgets/zq_scrollable_panel_widget.h"

#include <algorithm>
#include <cmath>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_scroll_bar_pair.h"
#include "gui/widgets/zq_scroll_codes.h"
#include "gui/widgets/zq_widget_clock.h"

namespace {

constexpr int32_t kBarThickness = 16;
constexpr uint32_t kFlingTime = 2000;

}  // namespace

ZqScrollablePanelWidget::ZqScrollablePanelWidget(int32_t id, const ZqRect& rect, ZqPoint contentSize)
    : ZqPanelWidget(id, rect, ZqColor(0, 0, 0, 0)) {
  SetFlags(kZqFlagTakesWheel | kZqFlagTimerTicks, true, false);
  SetFlags(kZqFlagPressGestures | kZqFlagOtherGestures, true, false);
  content_ = new ZqPanelWidget(kZqIdPanelContent, ZqRect(0, 0, contentSize.x, contentSize.y), ZqColor(0, 0, 0));
  content_->disabledColor = disabledColor;
  AddChild(content_, false);
  vBar_ = MakeBar(kZqIdVScrollBar, true);
  hBar_ = MakeBar(kZqIdHScrollBar, false);
  // Comes last because it uses the content and both bars unchecked.
  UpdateScrollBars(false);
}

ZqScrollablePanelWidget::~ZqScrollablePanelWidget() = default;

ZqScrollWidget* ZqScrollablePanelWidget::MakeBar(int32_t id, bool vertical) {
  const ZqRect rect = vertical ? ZqRect(0, 0, kBarThickness, 1) : ZqRect(0, 0, 1, kBarThickness);
  // Both bars hide themselves when the content fits, and -1 makes their arrow buttons as long as
  // the bar is thick. The horizontal bar's right margin below leaves the corner to the vertical
  // one.
  auto* bar = new ZqScrollWidget(id, rect, vertical, ZqColor(128, 128, 128), ZqColor(0, 0, 0), true, true, -1);
  if (vertical) {
    bar->SetLayoutValue(ZqLayout::kTopMargin, 0, false);
    bar->SetLayoutValue(ZqLayout::kBottomMargin, 0, false);
    bar->SetLayoutValue(ZqLayout::kRightMargin, 0, false);
  } else {
    bar->SetLayoutValue(ZqLayout::kLeftMargin, 0, false);
    bar->SetLayoutValue(ZqLayout::kBottomMargin, 0, false);
    bar->SetLayoutValue(ZqLayout::kRightMargin, kBarThickness, false);
  }
  AddChild(bar, false);
  return bar;
}

ZqWidget* ZqScrollablePanelWidget::Clone(bool deep) const {
  auto* copy = new ZqScrollablePanelWidget(0, ZqRect(0, 0, 1, 1), ZqPoint(1, 1));
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqScrollablePanelWidget::CopyFrom(const ZqWidget* source, bool deep) {
  const auto* panel = dynamic_cast<const ZqScrollablePanelWidget*>(source);
  if (!panel) {
    ZqPanelWidget::CopyFrom(source, deep);
    return;
  }
  // The widget part drops the children: content and bars come back as
  // copies of the source's.
  ZqWidget::CopyFrom(source, false);
  disabledColor = panel->disabledColor;
  content_ = new ZqPanelWidget(kZqIdPanelContent);
  content_->CopyFrom(panel->content_, true);
  AddChild(content_, false);
  vBar_ = static_cast<ZqScrollWidget*>(panel->vBar_->Clone(true));
  AddChild(vBar_, false);
  hBar_ = static_cast<ZqScrollWidget*>(panel->hBar_->Clone(true));
  AddChild(hBar_, false);
  redrawInterval_ = panel->redrawInterval_;
  redrawPending_ = panel->redrawPending_;
  hLineStep_ = panel->hLineStep_;
  hPageSize_ = panel->hPageSize_;
  vLineStep_ = panel->vLineStep_;
  vPageSize_ = panel->vPageSize_;
  // The steps and page sizes must be in place by now, as they are handed to the copied bars here.
  UpdateScrollBars(false);
}

ZqWidgetType ZqScrollablePanelWidget::GetType() const { return kZqTypeScrollablePanel; }

int32_t ZqScrollablePanelWidget::Border() const { return HasBorder() ? GetBorderWidth() : 0; }

// UpdateThumb disables a bar that has nothing to scroll, so this also tells whether that direction
// can scroll at all.
bool ZqScrollablePanelWidget::Usable(const ZqScrollWidget* bar) const {
  return bar && IndexOfDirectChild(bar) >= 0 && bar->IsEnabledInTree(false) && IsEnabledInTree(true);
}

ZqPoint ZqScrollablePanelWidget::GetScrollPosition() const { return ZqPoint(hBar_->GetValue(), vBar_->GetValue()); }

// ---- Settings ----

void ZqScrollablePanelWidget::SetBorderColor(ZqColor color, bool redraw) {
  ZqPanelWidget::SetBorderColor(color, false);
  hBar_->SetBorderColor(color, false);
  vBar_->SetBorderColor(color, false);
  PlaceContent();
  UpdateScrollBars(false);
  if (redraw) Invalidate();
}

void ZqScrollablePanelWidget::SetBorderWidth(int32_t width, bool redraw) {
  // The panel's own border is set first because each bar reads it in FitToParentBorder when its
  // border changes.
  ZqPanelWidget::SetBorderWidth(width, false);
  hBar_->SetBorderWidth(width, false);
  vBar_->SetBorderWidth(width, false);
  PlaceContent();
  UpdateScrollBars(false);
  if (redraw) Invalidate();
}

void ZqScrollablePanelWidget::SetBounds(const ZqRect& rect, bool redraw) {
  ZqPanelWidget::SetBounds(rect, false);
  // The bounds may be set before the bars exist; the constructor then updates them itself.
  if (hBar_ && vBar_) UpdateScrollBars(redraw);
}

void ZqScrollablePanelWidget::SetHScrollStep(int32_t lineStep, int32_t pageSize) {
  hLineStep_ = std::max(1, lineStep);
  hPageSize_ = pageSize;
  UpdateScrollBars(false);
}

void ZqScrollablePanelWidget::SetVScrollStep(int32_t lineStep, int32_t pageSize) {
  vLineStep_ = std::max(1, lineStep);
  vPageSize_ = pageSize;
  UpdateScrollBars(false);
}

void ZqScrollablePanelWidget::SetContent(ZqPanelWidget* panel) {
  ZqPanelWidget* old = content_;
  // A null panel, the present content or a panel that already has a parent is refused and stays
  // the caller's. An accepted one replaces the old content, which is deleted.
  if (!panel || panel == old || IndexOfChild(panel) >= 0 || panel->GetParent()) return;
  if (IndexOfChild(old) < 0) return;
  // Deleted only once the new one holds its place.
  if (!SwapChild(old, panel)) return;
  delete old;
  content_ = panel;
  PlaceContent();
  UpdateScrollBars(false);
}

// ---- Bars and viewport ----

void ZqScrollablePanelWidget::UpdateScrollBars(bool redraw) {
  const int32_t W = GetBounds().Width();
  const int32_t H = GetBounds().Height();
  const int32_t cw = content_->GetBounds().Width();
  const int32_t ch = content_->GetBounds().Height();
  const bool border = HasBorder();
  const int32_t b = Border();
  // Where both panel and bar have a border, the two overlap, so a bar 16 wide with a border of 1
  // takes just 15 from the view.
  const int32_t vTake = vBar_->GetBounds().Width() - (border && vBar_->HasBorder() ? b : 0);
  const int32_t hTake = hBar_->GetBounds().Height() - (border && hBar_->HasBorder() ? b : 0);

  int32_t vw = W - 2 * b;
  int32_t vh = H - 2 * b;
  bool vCounted = !vBar_->GetAutoHide();
  bool hCounted = !hBar_->GetAutoHide();
  if (vCounted) vw -= vTake;
  if (hCounted) vh -= hTake;
  bool hNeeded = vw < cw;
  bool vNeeded = vh < ch;
  // A bar that appears narrows the other direction and can bring in the second bar. In a panel of
  // 100 x 100 with bars of 16, content of 95 x 300 needs the vertical bar; that leaves a width of
  // 84, less than 95, so the horizontal bar is needed too and the height also drops to 84.
  if (!hNeeded && vNeeded && !vCounted) {
    vw -= vTake;
    vCounted = true;
    hNeeded = vw < cw;
  } else if (hNeeded && !vNeeded && !hCounted) {
    vh -= hTake;
    hCounted = true;
    vNeeded = vh < ch;
  }
  // One bar brought the other in: each view must leave room for both, or
  // the content's last pixels would lie under a bar out of reach.
  if (hNeeded && vNeeded) {
    if (!vCounted) vw -= vTake;
    if (!hCounted) vh -= hTake;
  }

  // SetMetrics can show or hide a bar, which notifies this panel at once; the flag keeps Notify
  // from starting this method again halfway through.
  updatingBars_ = 1;
  if (hNeeded) {
    // A negative page size means one full view per page.
    hBar_->SetMetrics(vw, cw, hLineStep_, hPageSize_ < 0 ? vw : hPageSize_, hBar_->GetValue());
  } else {
    // With zero sizes the bar disables itself and returns to 0, so content that now fits goes back
    // to its start.
    hBar_->SetMetrics(0, 0, 0, 0, 0);
  }
  if (vNeeded) {
    vBar_->SetMetrics(vh, ch, vLineStep_, vPageSize_ < 0 ? vh : vPageSize_, vBar_->GetValue());
  } else {
    vBar_->SetMetrics(0, 0, 0, 0, 0);
  }
  updatingBars_ = 0;

  ZqPlaceBarPair(hBar_, vBar_, border, b, W);
  PlaceContent();
  UpdateContentViewport();
  if (redraw) Invalidate();
}

void ZqScrollablePanelWidget::PlaceContent() {
  const int32_t b = Border();
  // The content moves against the value: a border of 1 and a value of 30 put it at -29.
  const ZqPoint at(b - hBar_->GetValue(), b - vBar_->GetValue());
  if (content_->GetBounds().TopLeft() != at) content_->MoveTo(at, content_->GetBackingLayer() == nullptr);
}

void ZqScrollablePanelWidget::UpdateContentViewport() {
  const int32_t b = Border();
  ZqRect view(b, b, GetBounds().Width() - b, GetBounds().Height() - b);
  if (vBar_->IsVisibleInTree(false)) view.right = vBar_->GetBounds().left;
  if (hBar_->IsVisibleInTree(false)) view.bottom = hBar_->GetBounds().top;
  // Turns the visible area into the content's own coordinates, so the content must be placed
  // first. With a view of (0, 0, 84, 100) and the content at (0, -30), the viewport becomes (0,
  // 30, 84, 130).
  view.Offset(-content_->GetBounds().left, -content_->GetBounds().top);
  content_->SetViewportRect(view);
}

// ---- Scrolling ----

void ZqScrollablePanelWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  const bool fromBar = sender && (sender == hBar_ || sender == vBar_);
  if (fromBar && code == kZqNotifyBarLayoutChanged) {
    // A bar hiding itself inside UpdateScrollBars is already accounted for.
    if (!updatingBars_) UpdateScrollBars(true);
    return;
  }
  if (fromBar && (code == kZqNotifyUserValueChange || code == kZqNotifyProgramValueChange)) {
    // The content moves at once in either case; a redraw interval puts off just the viewport and
    // the repaint, so several quick changes share one redraw in OnTimer.
    PlaceContent();
    if (redrawInterval_ != 0) {
      redrawPending_ = 1;
    } else {
      UpdateContentViewport();
      if (ZqToolkitOptionSet(kZqOptionImmediateDrawing)) content_->Invalidate();
    }
  }
  ZqPanelWidget::Notify(code, sender, data);
}

void ZqScrollablePanelWidget::MoveBar(ZqScrollWidget* bar, int32_t value) {
  // With a backing layer the bar redraws itself; without one it changes silently and the whole
  // panel is repainted once.
  if (content_->GetBackingLayer()) {
    bar->SetValue(value, kZqNotifyProgramValueChange, true);
  } else {
    bar->SetValue(value, kZqNotifyProgramValueChange, false);
    Invalidate();
  }
}

void ZqScrollablePanelWidget::OnTimer(uint32_t milliseconds) {
  if (redrawPending_ && milliseconds - lastRedrawTime_ > static_cast<uint32_t>(redrawInterval_)) {
    UpdateContentViewport();
    content_->Invalidate();
    redrawPending_ = 0;
    lastRedrawTime_ = milliseconds;
  }
  const uint32_t elapsed = ZqWidgetClock(this) - flingStartTime_;
  if (elapsed < kFlingTime && std::fabs(flingVelocity_) > 0.1f) {
    // The velocity decays with a cubic ease-out over the fling time.
    const double u = static_cast<double>(elapsed) / kFlingTime - 1.0;
    // The formula equals minus velocity times u cubed. A velocity of 40 moves the bar by 40 at the
    // start, by 5 at 1000 and by nothing near the end, where the cast drops the fraction.
    const auto f = static_cast<int32_t>(flingVelocity_ - flingVelocity_ * (u * u * u + 1.0));
    // One bar takes the fling, the horizontal one first. OnFling picks the velocity's axis in the
    // same order, so the two must change together.
    if (Usable(hBar_)) {
      MoveBar(hBar_, hBar_->GetValue() - f);
    } else if (Usable(vBar_)) {
      MoveBar(vBar_, vBar_->GetValue() - f);
    }
  } else {
    flingVelocity_ = 0;
  }
}

void ZqScrollablePanelWidget::OnPressBegin(const ZqGesture& gesture) {
  SendNotification(kZqNotifyValueChangeBegin, nullptr);
  lastPressPoint_ = gesture.point;
  // A new press stops a fling that is still running.
  flingVelocity_ = 0;
  flingStartTime_ = ZqWidgetClock(this);
  if (!pressed_) {
    pressed_ = 1;
    Invalidate();
  }
}

void ZqScrollablePanelWidget::OnPressMove(const ZqGesture& gesture) {
  if (!pressed_) return;
  // Previous minus current point, so the content follows the pointer: a move from y 100 to 90
  // raises the vertical value by 10. A single bar moves per event, and the other axis's share is
  // dropped because lastPressPoint_ advances in both.
  const ZqPoint d = lastPressPoint_ - gesture.point;
  if (std::abs(d.x) > std::abs(d.y) && Usable(hBar_)) {
    MoveBar(hBar_, hBar_->GetValue() + d.x);
  } else if (Usable(vBar_)) {
    MoveBar(vBar_, vBar_->GetValue() + d.y);
  }
  lastPressPoint_ = gesture.point;
}

void ZqScrollablePanelWidget::OnPressEnd(const ZqGesture&) {
  if (!pressed_) return;
  pressed_ = 0;
  Invalidate();
  SendNotification(kZqNotifyValueChangeEnd, nullptr);
}

void ZqScrollablePanelWidget::OnFling(const ZqGesture& gesture) {
  if (Usable(hBar_)) {
    flingVelocity_ = gesture.velocityX;
  } else if (Usable(vBar_)) {
    flingVelocity_ = gesture.velocityY;
  }
  flingStartTime_ = ZqWidgetClock(this);
}

void ZqScrollablePanelWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  if (delta == 0 || !Usable(vBar_)) return;
  // Only the vertical bar answers the wheel here. The sum is not clamped, so a step past an end is
  // recorded by the bar as overscroll.
  vBar_->SetValue(vBar_->GetValue() + delta * vBar_->GetLineStep(), kZqNotifyProgramValueChange, true);
}
