// ZqScrollablePanelWidget (type 'scpn'): a panel showing a larger content
// panel ('!cnt') through two bars of its own that hide while there is
// nothing to scroll. The content moves as soon as a bar's value changes (no
// animation, no snapping); the content's viewport and redraw can be held to
// one every redraw interval of the root's ticks. Press-drags and flings
// scroll it directly.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_scroll_widget.h"

class ZqScrollablePanelWidget : public ZqPanelWidget {
 public:
  ZqScrollablePanelWidget(int32_t id, const ZqRect& rect, ZqPoint contentSize);
  ~ZqScrollablePanelWidget() override;

  // Throttled redraws and flings; no '!tim'.
  void OnTimer(uint32_t milliseconds) override;
  ZqWidget* Clone(bool deep) const override;
  // The content and both bars are copied from the source's, always.
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void SetBorderColor(ZqColor color, bool redraw) override;
  void SetBorderWidth(int32_t width, bool redraw) override;
  void SetBounds(const ZqRect& rect, bool redraw) override;
  // The bars' values.
  ZqPoint GetScrollPosition() const override;
  void OnPressBegin(const ZqGesture& gesture) override;
  void OnPressEnd(const ZqGesture& gesture) override;
  void OnPressMove(const ZqGesture& gesture) override;
  void OnFling(const ZqGesture& gesture) override;
  // A notch away from the user moves towards the content's end.
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;

  // Takes panel (which must have no parent) in the old content's place and
  // deletes the old one; the current content or null does nothing.
  void SetContent(ZqPanelWidget* panel);
  ZqPanelWidget* GetContent() const { return content_; }
  using ZqPanelWidget::SetHScrollStep;
  using ZqPanelWidget::SetVScrollStep;
  // lineStep at least 1; a negative pageSize is the view's length.
  void SetHScrollStep(int32_t lineStep, int32_t pageSize);
  void SetVScrollStep(int32_t lineStep, int32_t pageSize);
  int32_t GetHStep() const { return hLineStep_; }
  int32_t GetHPage() const { return hPageSize_; }
  int32_t GetVStep() const { return vLineStep_; }
  int32_t GetVPage() const { return vPageSize_; }
  // 0: the viewport follows every move at once.
  void SetRedrawInterval(int32_t milliseconds) { redrawInterval_ = milliseconds; }
  void UpdateScrollBars(bool redraw);
  ZqScrollWidget* GetHBar() const { return hBar_; }
  ZqScrollWidget* GetVBar() const { return vBar_; }
  bool IsRedrawPending() const { return redrawPending_ != 0; }
  float GetFlingVelocity() const { return flingVelocity_; }

 private:
  int32_t Border() const;
  // A bar that is this panel's child, enabled, in an enabled panel.
  bool Usable(const ZqScrollWidget* bar) const;
  // The content where the bars' values put it.
  void PlaceContent();
  // What shows of the content: the inner area less the visible bars.
  void UpdateContentViewport();
  // A value from a drag or a fling; the bar's notice moves the content.
  void MoveBar(ZqScrollWidget* bar, int32_t value);
  ZqScrollWidget* MakeBar(int32_t id, bool vertical);

  uint8_t updatingBars_ = 0;
  ZqScrollWidget* hBar_ = nullptr;
  ZqScrollWidget* vBar_ = nullptr;
  int32_t redrawInterval_ = 0;
  uint8_t redrawPending_ = 0;
  uint32_t lastRedrawTime_ = 0;
  ZqPanelWidget* content_ = nullptr;
  int32_t hLineStep_ = 1;
  int32_t hPageSize_ = -1;
  int32_t vLineStep_ = 1;
  int32_t vPageSize_ = -1;
  ZqPoint lastPressPoint_;
  uint8_t pressed_ = 0;
  float flingVelocity_ = 0;
  uint32_t flingStartTime_ = 0;
};
