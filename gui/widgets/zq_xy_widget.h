// ZqXYWidget (type 'xy__'): a two-axis pad. One thumb moves over the travel
// area (the pad inset by its margins) and sets two values at once, x
// growing to the right and y upwards. The values live in two value holders,
// plain panels ('X___', 'Y___') owned by the pad, whose ranges and mappers
// are the axes'; callers read and set the values there. Press, drag, wheel
// (x, or y with Alt), arrow keys, the detent and smoothing follow the knob
// and the slider; the pad itself reports '!vcb', '!avc' and '!vce'.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_value_steps.h"

class ZqXYWidget : public ZqPanelWidget {
 public:
  explicit ZqXYWidget(int32_t id);
  ~ZqXYWidget() override;

  void OnTimer(uint32_t milliseconds) override;
  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void ReloadImages() override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnPressBegin(const ZqGesture& gesture) override;
  void OnPressEnd(const ZqGesture& gesture) override;
  void OnPressMove(const ZqGesture& gesture) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void OnMouseEnter(ZqPoint point, uint8_t modifiers) override;
  void OnMouseLeave(ZqPoint point, uint8_t modifiers) override;
  void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void OnFocusChanged(bool gained, bool redraw) override;
  // Inside the thumb grown by touchMargin on every side.
  bool AcceptsPress(ZqPoint point, int32_t kind) const override;

  ZqPanelWidget* GetXValueWidget() const { return xHolder_; }
  ZqPanelWidget* GetYValueWidget() const { return yHolder_; }

  // The image is retained; frame -1 follows the state.
  void SetThumbImage(ZqImage* image, int32_t frame, ZqPoint hotSpot);
  void SetThumbGeometry(ZqPoint size, ZqPoint hotSpot);
  void SetThumbColor(ZqColor color) { thumbColor_ = color; }
  // Without an image: 0 rectangle, 1 rounded rectangle of radius, 2 ellipse.
  void SetThumbShape(int32_t shape, int32_t radius);
  // -1 derives a margin from the thumb. Both redraw.
  void SetPadMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void SetPadRect(const ZqRect& rect);
  // Held to 0..1.
  void SetDisabledOpacity(float opacity);
  // The detent on at (x, y), not caught.
  void SetSnap(int32_t x, int32_t y, int32_t threshold);
  void SetSnapEnabled(bool on) { snapOn_ = on ? 1 : 0; }
  void SetXKeySteps(int32_t step, int32_t altStep);
  void SetYKeySteps(int32_t step, int32_t altStep);
  // 0 becomes 1.
  void SetWheelDivisors(int32_t divisor, int32_t altDivisor);
  void SetWheelScale(int32_t scale) { wheelScale_ = scale; }
  bool SetSmoothing(float weight);
  // Whether the flag changed; a change redraws.
  bool SetHover(bool hover);
  bool SetPressed(bool pressed);
  void Refresh() { Invalidate(); }

  // The travel area in local coordinates.
  ZqRect GetPadRect() const;
  int32_t XValueToPixel(int32_t x) const;
  int32_t YValueToPixel(int32_t y) const;
  int32_t PixelToXValue(int32_t pixel) const;
  int32_t PixelToYValue(int32_t pixel) const;
  ZqRect GetThumbRectFor(int32_t x, int32_t y) const;
  ZqRect GetThumbRect() const;
  ZqRect GetThumbTouchRect() const;
  // The pixel offsets of both values along their axes.
  ZqPoint GetThumbPosition() const;
  int32_t GetThumbFrame() const;
  ZqImage* GetThumbImage() const { return thumbImage_; }
  ZqPoint GetThumbHotSpot() const { return thumbCenter_; }
  int32_t GetTargetX() const { return targetX_; }
  int32_t GetTargetY() const { return targetY_; }
  int32_t GetWheelDivisor() const { return wheelDivisor_; }
  int32_t GetAltWheelDivisor() const { return wheelDivisorAlt_; }
  bool IsSnapped() const { return snapped_ != 0; }
  bool IsPressed() const { return pressed_ != 0; }
  bool IsEndPending() const { return endPending_ != 0; }

 private:
  struct Margins {
    int32_t left, top, right, bottom;
  };
  Margins EffectiveMargins() const;
  // The travel on each axis; none (0) when the margins leave no room.
  ZqPoint Travel() const;
  // The targets for the pointer (plus grab offset) at q, catching or
  // leaving the detent; without smoothing the holders take them.
  void PointToValues(ZqPoint q);
  bool HeldBySnap(ZqPoint q) const;
  // Both holders set to the targets with '!pvc', the targets then taking
  // what the holders kept. Whether either value changed.
  bool ApplyTargets();
  // Values the program put on the holders become the targets.
  void FollowProgramValues();
  void BeginGesture(ZqPoint point, bool alwaysGrab, ZqPoint* grab);
  void MoveGesture(ZqPoint point, ZqPoint grab);
  void EndGesture();
  bool Refused(uint8_t modifiers) const;
  void UserChanged();

  ZqPanelWidget* xHolder_;
  ZqPanelWidget* yHolder_;
  ZqImage* thumbImage_ = nullptr;
  int32_t thumbFrame_ = -1;
  ZqPoint thumbSize_{1, 1};
  ZqPoint thumbCenter_;
  int32_t thumbShape_ = 0;
  int32_t thumbRadius_ = 0;
  ZqColor thumbColor_;
  int32_t touchMargin_ = 50;
  int32_t padMargins_[4] = {-1, -1, -1, -1};
  float disabledOpacity_ = 0.5f;
  int32_t targetX_ = 0;
  int32_t targetY_ = 0;
  // What the pad itself last put on each holder.
  int32_t placedX_ = 0;
  int32_t placedY_ = 0;
  float smoothing_ = 0;
  uint8_t smoothingOn_ = 0;
  uint8_t endPending_ = 0;
  uint8_t pressed_ = 0;
  uint8_t hover_ = 0;
  ZqWheelSum wheel_;
  int32_t keyStepX_ = 1;
  int32_t keyStepY_ = 1;
  int32_t keyStepXAlt_ = 1;
  int32_t keyStepYAlt_ = 1;
  int32_t wheelDivisor_ = 1000;
  int32_t wheelDivisorAlt_ = 1000;
  int32_t wheelScale_ = 1000;
  uint8_t snapped_ = 0;
  uint8_t snapOn_ = 0;
  int32_t snapX_ = 0;
  int32_t snapY_ = 0;
  ZqPoint snapPoint_;
  int32_t snapThreshold_ = 10;
  ZqPoint grabOffset_;
  ZqPoint pressGrabOffset_;
};
