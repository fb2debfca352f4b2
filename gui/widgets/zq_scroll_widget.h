// ZqScrollWidget (type 'scrl'): the scroll bar, a panel holding a track
// with a pill-shaped thumb between two arrow buttons. Its value is the
// scroll position, 0 .. content - view. Alone it scrolls itself on arrow
// clicks and track presses; inside a scroll container it only reports them
// ('enup', 'endn', 'pgup', 'pgdn') and the container scrolls. Thumb drags,
// the wheel and held track presses move the value with '!avc'.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_scroll_button.h"

class ZqImage;

class ZqScrollWidget : public ZqPanelWidget {
 public:
  // colour: thumb, thumb hover and border; background: the bar's fill.
  // arrowButtonSize: the buttons' length along the bar, negative for the
  // bar's thickness (less 2 with a border), 0 for no buttons.
  ZqScrollWidget(int32_t id, const ZqRect& rect, bool vertical, ZqColor color, ZqColor background, bool autoHide,
                 bool buttonRepeat, int32_t arrowButtonSize);
  ~ZqScrollWidget() override;

  // Held track presses repeat here; then '!tim' as any widget.
  void OnTimer(uint32_t milliseconds) override;
  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void SetFillColor(ZqColor color, bool redraw) override;
  void SetBorderColor(ZqColor color, bool redraw) override;
  void SetBorderWidth(int32_t width, bool redraw) override;
  void SetBounds(const ZqRect& rect, bool redraw) override;
  // A bar is never wrapped.
  bool CanScroll(ZqPoint contentSize, uint32_t flags) const override;
  // Records how far the value lay outside the range before clamping it.
  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnPressBegin(const ZqGesture& gesture) override;
  void OnPressEnd(const ZqGesture& gesture) override;
  void OnPressMove(const ZqGesture& gesture) override;
  void OnFling(const ZqGesture& gesture) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void OnMouseMove(ZqPoint point, uint8_t modifiers) override;
  void OnMouseLeave(ZqPoint point, uint8_t modifiers) override;
  void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) override;
  // The arrows' clicks become line steps, then everything travels on.
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;

  void SetMetrics(int32_t viewSize, int32_t contentSize, int32_t lineStep, int32_t pageSize, int32_t value);
  // Keeps the right edge (vertical) or the bottom edge; '!slc' on a change.
  void SetThickness(int32_t thickness, bool redraw);
  void SetArrowButtonSize(int32_t size);
  void SetArrowGlyphSize(int32_t size);
  void SetArrowColors(ZqColor fill, ZqColor arrow);
  void SetArrowActiveState(ZqColor fill, ZqColor text);
  void SetArrowHiliteState(ZqColor fill, ZqColor text);
  // Retained; an image replaces the drawn arrow.
  void SetArrowImages(ZqImage* upLeft, ZqImage* downRight);
  void SetThumbColors(ZqColor thumb, ZqColor hover);
  void SetButtonRepeat(bool on);
  void SetRepeatTiming(int32_t delay, int32_t interval);
  void SetAutoHide(bool on);
  void LayoutParts(bool redraw);
  void UpdateThumb();
  // value - count x line step, as the program's change.
  void StepBy(int32_t count);

  int32_t ThumbOffsetFromValue(int32_t value) const;
  int32_t ValueFromThumbOffset(int32_t offset) const;
  // The thumb, squeezed against the end an overscroll passed.
  ZqRect GetThumbRect() const;

  bool IsVertical() const { return vertical_ != 0; }
  bool GetAutoHide() const { return autoHide_ != 0; }
  int32_t GetViewSize() const { return viewSize_; }
  int32_t GetContentSize() const { return contentSize_; }
  int32_t GetLineStep() const { return lineStep_; }
  int32_t GetPageSize() const { return pageSize_; }
  const ZqRect& GetTrackRect() const { return trackRect_; }
  int32_t GetThumbLength() const { return thumbLength_; }
  int32_t GetThumbOffset() const { return thumbOffset_; }
  int32_t GetThumbTravel() const { return thumbTravel_; }
  int32_t GetOverscroll() const { return overscroll_; }
  bool IsThumbHovered() const { return thumbHover_ != 0; }
  bool IsDragging() const { return dragging_ != 0; }
  bool IsRepeating() const { return repeating_ != 0; }
  ZqScrollButton* GetUpButton() const { return upButton_; }
  ZqScrollButton* GetDownButton() const { return downButton_; }

 private:
  bool InContainer() const;
  // The coordinate along the bar.
  int32_t Along(ZqPoint point) const { return vertical_ ? point.y : point.x; }
  int32_t TrackStart() const { return vertical_ ? trackRect_.top : trackRect_.left; }
  ZqScrollButton* MakeButton(int32_t id, int32_t direction, ZqColor fill, ZqColor arrow);
  // The buttons after a copy replaced the children.
  void FindButtons();
  void SetHover(bool hover);
  void Press(ZqPoint point, ZqPoint* last);
  void Drag(ZqPoint point, ZqPoint* last);
  void Release();
  // One repeat of a held track press; whether repeating goes on.
  bool RepeatPageStep();
  // The margins a bordered parent gives its bar on the three outer sides.
  void FitToParentBorder(bool withContainer, bool redraw);

  uint8_t vertical_ = 1;
  uint8_t autoHide_ = 0;
  int32_t arrowButtonSize_ = -1;
  ZqScrollButton* upButton_ = nullptr;
  ZqScrollButton* downButton_ = nullptr;
  int32_t viewSize_ = 0;
  int32_t contentSize_ = 0;
  int32_t lineStep_ = 1;
  int32_t pageSize_ = 1;
  uint8_t buttonRepeat_ = 0;
  int32_t repeatDelay_ = 500;
  int32_t repeatInterval_ = 100;
  ZqRect trackRect_;
  int32_t thumbLength_ = 1;
  int32_t thumbOffset_ = 0;
  int32_t thumbTravel_ = 0;
  int32_t overscroll_ = 0;
  uint8_t thumbHover_ = 0;
  ZqColor thumbColor_;
  ZqColor thumbHoverColor_;
  uint8_t dragging_ = 0;
  uint8_t repeating_ = 0;
  ZqPoint lastDragPoint_;
  ZqPoint pressPoint_;
  uint32_t repeatTime_ = 0;
  int32_t repeatCount_ = 0;
  ZqPoint lastGesturePoint_;
  ZqPoint gesturePressPoint_;
};
