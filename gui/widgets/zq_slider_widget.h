// ZqSliderWidget (type 'sldr'): the linear slider. Its image is the track;
// a thumb (an image whose frames are its states, or a plain colour) moves
// along a straight pixel path from trackOrigin, pixelRange pixels long
// (negative: leftwards, or downwards when vertical), while the value runs
// from the minimum to the maximum. A press on the thumb grabs it where it
// was hit, a press on the track jumps there; the wheel and the knob's keys
// step it. An optional detent holds the thumb at one value until the
// pointer has moved snapThreshold pixels along the path, and a double
// click restores that value. Smoothing and notifications are the knob's.
#pragma once

#include "gui/toolkit/core/zq_widget.h"
#include "gui/widgets/zq_value_smoothing.h"
#include "gui/widgets/zq_value_steps.h"

class ZqSliderWidget : public ZqWidget {
 public:
  ZqSliderWidget(int32_t id, const ZqRect& rect, ZqPoint thumbCenter, ZqPoint trackOrigin, int32_t pixelRange);
  // 1 x 1, zero points, a path of one pixel.
  explicit ZqSliderWidget(int32_t id);
  ~ZqSliderWidget() override;

  void OnTimer(uint32_t milliseconds) override;
  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  // The path follows the size when an end margin is set.
  void SetBounds(const ZqRect& rect, bool redraw) override;
  void ReloadImages() override;
  // The program's values ('!pvc', '!bvc') move the target too.
  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  // Both thumb places.
  ZqRect GetValueRect(int32_t oldValue, int32_t newValue) override;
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
  // Inside the thumb, or up to touchMargin right of and below it.
  bool AcceptsPress(ZqPoint point, int32_t kind) const override;

  // The image is retained.
  void SetThumbImage(ZqImage* image, ZqPoint thumbCenter);
  void SetThumbGeometry(ZqPoint thumbSize, ZqPoint thumbCenter);
  void SetThumbColor(ZqColor color) { thumbColor_ = color; }
  void SetTrack(ZqPoint trackOrigin, int32_t pixelRange, bool vertical);
  // 0 or more: the path ends this far before the widget's far edge.
  void SetEndMargin(int32_t margin);
  // Held to 0..1.
  void SetDisabledOpacity(float opacity);
  bool SetSmoothing(float weight);
  void SetWheelScale(int32_t scale) { wheelScale_ = scale; }
  // Both directions; 0 becomes 1.
  void SetWheelDivisor(int32_t divisor);
  void SetKeySteps(int32_t small, int32_t large);
  void SetSnapOptions(bool snapOn, bool resetOnDoubleClick);
  // The detent on at value.
  void SetSnap(int32_t value, int32_t threshold);
  // The detent on at the value of position x through the position mapper.
  void SetSnapNormalized(float x);
  // Whether the flag changed; a change redraws.
  bool SetHover(bool hover);
  bool SetPressed(bool pressed);
  int32_t GetPixelRange() const { return pixelRange_; }
  ZqPoint GetTrackOrigin() const { return trackOrigin_; }
  bool IsVertical() const { return vertical_ != 0; }
  int32_t GetWheelScale() const { return wheelScale_; }
  int32_t GetWheelDivisor() const { return wheelDivisorUp_; }

  int32_t ValueToPixel(int32_t value) const;
  int32_t PixelToValue(int32_t pixel) const;
  ZqRect GetThumbRect(int32_t value) const;
  int32_t GetThumbFrame() const;
  int32_t GetTargetValue() const { return smoothing_.target; }
  bool IsSnapped() const { return snapped_ != 0; }
  bool IsPressed() const { return pressed_ != 0; }
  bool IsHovered() const { return hover_ != 0; }

 private:
  // The path's length from the widget's size, when an end margin is set.
  void UpdatePixelRange();
  // The target for the pointer (plus grab offset) at q, catching or
  // leaving the detent.
  void PointToTarget(ZqPoint q);
  // Whether q is still held by a caught detent.
  bool HeldBySnap(ZqPoint q) const;
  // The thumb's size: one frame of its image, else thumbSize.
  ZqPoint ThumbSize() const;
  // Press, move and release shared by the mouse and press gestures.
  void BeginGesture(ZqPoint point, bool alwaysGrab, ZqPoint* grab);
  void MoveGesture(ZqPoint point, ZqPoint grab);
  void EndGesture();
  bool Refused(uint8_t modifiers) const;

  ZqImage* thumbImage_ = nullptr;
  ZqPoint thumbCenter_;
  ZqPoint thumbSize_{1, 1};
  int32_t touchMargin_ = 50;
  ZqColor thumbColor_;
  ZqPoint trackOrigin_;
  int32_t pixelRange_ = 1;
  int32_t endMargin_ = -1;
  float disabledOpacity_ = 0.5f;
  ZqValueSmoothing smoothing_;
  uint8_t vertical_ = 0;
  uint8_t pressed_ = 0;
  uint8_t hover_ = 0;
  ZqWheelSum wheel_;
  ZqKeySteps keySteps_;
  int32_t wheelDivisorUp_ = 1000;
  int32_t wheelDivisorDown_ = 1000;
  int32_t wheelScale_ = 1000;
  uint8_t snapped_ = 0;
  uint8_t snapOn_ = 0;
  int32_t snapValue_ = 0;
  ZqPoint snapPoint_;
  int32_t snapThreshold_ = 10;
  uint8_t resetOnDoubleClick_ = 1;
  ZqPoint grabOffset_;
  ZqPoint pressGrabOffset_;
};
