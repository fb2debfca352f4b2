// ZqScrollContainerWidget (type 'scrc', id '!scc'): the one scrolling model.
// It takes a scrollable widget's place in its parent, holds it as its
// content beside a horizontal and a vertical bar, and moves it under the
// viewport (its content rectangle). The content always has a backing layer
// of its own, so that a scroll moves that layer, with the sub-pixel
// remainder of animation steps, instead of redrawing it.
//
// Positions are clamped to the bars' ranges and snapped to pages or to the
// content's elements; animated scrolls follow an easing curve on the
// root's ticks; flings glide with a stretch past the ends and bounce back.
// '!sxc', '!sec' and '!spc' are delivered as the content's own.
#pragma once

#include <climits>

#include "gui/toolkit/core/zq_easing_function.h"
#include "gui/toolkit/core/zq_scroll_container_base.h"
#include "gui/widgets/zq_scroll_widget.h"

// Bit of MakeScrollable's flags: the content's width follows the viewport.
constexpr uint32_t kZqScrollFitWidth = 0x1;

// Pixels per millisecond at the start of an eased scroll over distance in
// duration ms, 10 % over so that the animation lands before its time is up;
// 0 for a duration of 0 or less or without a curve.
double ZqScrollAnimationSpeed(int32_t distance, int32_t duration, ZqEasing ease);
// How far a fling starting at speed (px/ms) glides in duration ms on 10 ms
// ticks; 0 outside 0.001 < |speed| < 1000 or below 1 ms.
int32_t ZqScrollFlingDistance(double speed, int32_t duration, ZqEasing ease);

class ZqScrollContainerWidget : public ZqScrollContainerBase {
 public:
  enum SnapMode : int32_t { kSnapNone = 0, kSnapElement = 1, kSnapPage = 2 };
  enum BarMode : int32_t { kBarNone = 0, kBarAlways = 1, kBarAutoHide = 2 };

  // Makes it the creator MakeScrollable and widget copies use.
  static void Register();
  // The creator: flags may hold kZqScrollFitWidth.
  static ZqScrollContainerBase* Create(ZqWidget* content, ZqPoint contentSize, uint32_t flags);

  // size: zero components become 1, written back.
  ZqScrollContainerWidget(ZqWidget* content, ZqPoint& contentSize, bool fitWidth);
  ~ZqScrollContainerWidget() override;

  void OnTimer(uint32_t milliseconds) override;
  ZqWidgetType GetType() const override;
  void SetBorderColor(ZqColor color, bool redraw) override;
  void SetBorderWidth(int32_t width, bool redraw) override;
  void SetBounds(const ZqRect& rect, bool redraw) override;
  // The viewport.
  ZqRect GetContentRect() const override;

  void SetContentSize(ZqPoint& size, bool redraw) override;
  void SetSnapOrigin(int32_t x, int32_t y) override;
  void SetScrollStretch(int32_t x, int32_t y) override;
  void SetFlingTime(int32_t milliseconds) override;
  void SetScrollEasing(int32_t curve) override;
  ZqScrollWidget* GetHScrollBar() const override;
  ZqScrollWidget* GetVScrollBar() const override;
  void SetHScrollBarMode(int32_t mode, bool redraw) override;
  int32_t GetHScrollBarMode() const override;
  void SetVScrollBarMode(int32_t mode, bool redraw) override;
  int32_t GetVScrollBarMode() const override;
  void SetHScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw) override;
  void SetHLineStep(int32_t step, bool redraw) override;
  int32_t GetHLineStep() const override;
  int32_t GetHPageSize() const override;
  void SetVScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw) override;
  void SetVLineStep(int32_t step, bool redraw) override;
  int32_t GetVLineStep() const override;
  int32_t GetVPageSize() const override;
  void SetScrollPosition(ZqPoint position, int32_t time) override;
  ZqPoint GetScrollPosition() const override;
  void ScrollRectIntoView(const ZqRect& rect, int32_t time) override;
  void SetHScrollPosition(int32_t x, int32_t time) override;
  void ScrollHBy(int32_t dx, int32_t time) override;
  void SetVScrollPosition(int32_t y, int32_t time) override;
  void ScrollVBy(int32_t dy, int32_t time) override;
  void SetHPageIndex(int32_t index, int32_t time) override;
  void ScrollHByPages(int32_t count, int32_t time) override;
  int32_t GetHPageIndex() const override;
  void SetVPageIndex(int32_t index, int32_t time) override;
  void ScrollVByPages(int32_t count, int32_t time) override;
  int32_t GetVPageIndex() const override;
  void ScrollHBySteps(int32_t count, int32_t time) override;
  int32_t GetHStepIndex() const override;
  void ScrollVBySteps(int32_t count, int32_t time) override;
  int32_t GetVStepIndex() const override;

  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnPressBegin(const ZqGesture& gesture) override;
  void OnPressEnd(const ZqGesture& gesture) override;
  void OnPressMove(const ZqGesture& gesture) override;
  void OnFling(const ZqGesture& gesture) override;
  // One line step down per notch towards the user, at once.
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;
  bool AcceptsPress(ZqPoint point, int32_t kind) const override;
  bool AcceptsGesture(ZqPoint point, int32_t kind) const override;

  int32_t GetDefaultHLineStep() const override { return defaultHLineStep_; }
  int32_t GetDefaultVLineStep() const override { return defaultVLineStep_; }
  void SetDefaultLineSteps(int32_t h, int32_t v);
  void RemoveScrollContainer() override;
  void CopyScrollSettings(const ZqScrollContainerBase& source) override;

  // The one place the content moves.
  void ScrollContentTo(ZqPoint position, float subPixelX, float subPixelY, bool updateBars);
  void UpdateScrollBars(bool redraw);
  void UpdateContentViewport(float subPixelX, float subPixelY);

  ZqWidget* GetContent() const { return Content(); }
  bool IsHScrollable() const { return hScrollable_ != 0; }
  bool IsVScrollable() const { return vScrollable_ != 0; }
  bool IsAnimatingScroll() const { return duration_ != 0; }
  bool IsStretchAllowed() const { return stretchAllowed_ != 0; }
  bool IsBounceBack() const { return bounceBack_ != 0; }
  bool IsFitWidth() const { return fitWidth_ != 0; }
  ZqPoint GetAnimationTarget() const { return ZqPoint(targetX_, targetY_); }

 private:
  static constexpr int32_t kNoTarget = INT32_MIN;

  // The content while it is still a child; null once it left or died.
  ZqWidget* Content() const;

  // The snapped coordinate of one axis.
  int32_t Snap(int32_t value, bool horizontal);
  // The correction that re-aligns value to a grid of size from origin.
  static int32_t GridCorrection(int32_t value, int32_t origin, int32_t size);
  void ClearAnimation();
  // 0 horizontal, 1 vertical.
  void Begin(int32_t axis);
  void End(int32_t axis);
  bool Changed(ZqPoint from, ZqPoint to, int32_t axis) const;
  int32_t Border() const;
  int32_t ViewWidth() const;
  int32_t ViewHeight() const;
  // The content as wide as the viewport, its height kept.
  void FitContentWidth();
  void StepArrow(bool horizontal, int32_t direction);
  void FollowBar(ZqScrollWidget* bar, int32_t value);

  ZqWidget* content_ = nullptr;
  ZqScrollWidget* hBar_ = nullptr;
  ZqScrollWidget* vBar_ = nullptr;
  uint8_t hScrollable_ = 0;
  uint8_t vScrollable_ = 0;
  uint8_t fitWidth_ = 0;
  int32_t hLineStep_ = 0;
  int32_t hPageSize_ = 0;
  int32_t vLineStep_ = 0;
  int32_t vPageSize_ = 0;
  int32_t defaultHLineStep_ = 1;
  int32_t defaultVLineStep_ = 1;
  ZqPoint snapOrigin_;
  int32_t hSnapMode_ = kSnapNone;
  int32_t vSnapMode_ = kSnapNone;
  int32_t hBarMode_ = kBarAlways;
  int32_t vBarMode_ = kBarAlways;
  int32_t stretchX_ = -1;
  int32_t stretchY_ = -1;
  ZqPoint lastPressPoint_;
  uint8_t dragging_ = 0;
  int32_t targetX_ = kNoTarget;
  int32_t targetY_ = kNoTarget;
  double speedX_ = 0;
  double speedY_ = 0;
  uint32_t duration_ = 0;
  uint32_t startTime_ = 0;
  uint32_t lastStepTime_ = 0;
  uint8_t stretchAllowed_ = 0;
  ZqEasing easing_ = ZqEasingFunction(kZqEasingCubicOut);
  uint32_t flingTime_ = 2000;
  uint8_t bounceBack_ = 0;
  uint8_t updatingBars_ = 0;
  uint32_t tickTime_ = 0;
};
