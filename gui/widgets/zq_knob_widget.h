// ZqKnobWidget (type 'knob'): the rotary control, a frame of its image's
// strip for its value. Vertical drags, the wheel and the arrow, page, minus
// and equals keys turn it; a double click may reset it to a default; with
// smoothing the shown value glides to the value the user set. A drag is
// bracketed by '!vcb' and '!vce', and each change is reported as '!avc'.
// The foreground colour is the focus frame's.
#pragma once

#include "gui/toolkit/core/zq_widget.h"
#include "gui/widgets/zq_value_smoothing.h"
#include "gui/widgets/zq_value_steps.h"

class ZqKnobWidget : public ZqWidget {
 public:
  // No image (SetImage gives the strip), a transparent fill.
  ZqKnobWidget(int32_t id, const ZqRect& rect);

  void OnTimer(uint32_t milliseconds) override;
  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  bool IsOpaque() const override;
  // The program's values ('!pvc', and a link's '!bvc') move the target too,
  // so that no glide pulls them back.
  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  bool GetCursorForEvent(int32_t kind, int32_t button, ZqPoint point, uint8_t modifiers,
                         ZqCursorId* cursor) override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void OnFocusChanged(bool gained, bool redraw) override;

  // The value is the frame index itself.
  void SetDirectFrames(bool on = true) { directFrames_ = on ? 1 : 0; }
  // Held to 0..1.
  void SetDisabledOpacity(float opacity);
  void SetDoubleClickReset(bool enabled, int32_t value);
  // Each for both directions.
  void SetKeySteps(int32_t small, int32_t large);
  void SetScales(int32_t drag, int32_t wheel);
  // Each for both directions; 0 becomes 1.
  void SetDivisors(int32_t drag, int32_t wheel);
  // 0.01..0.99 turns smoothing on with that weight (true); anything else
  // turns it off.
  bool SetSmoothing(float weight);

  // The strip frame for value: 0 without an image.
  int32_t FrameForValue(int32_t value) const;
  int32_t GetTargetValue() const { return smoothing_.target; }
  int32_t GetShownFrame() const { return shownFrame_; }
  bool IsPressed() const { return pressed_ != 0; }
  bool IsEndPending() const { return smoothing_.endPending != 0; }
  bool IsSmoothing() const { return smoothing_.on != 0; }
  float GetDisabledOpacity() const { return disabledOpacity_; }
  int32_t GetDefaultValue() const { return defaultValue_; }
  bool GetDoubleClickReset() const { return resetOnDoubleClick_ != 0; }
  int32_t GetDragDivisor() const { return dragDivisorUp_; }
  int32_t GetWheelDivisor() const { return wheelDivisorUp_; }
  int32_t GetDragScale() const { return dragScale_; }
  int32_t GetWheelScale() const { return wheelScale_; }

 private:
  // The mouse and keys are refused under kZqFlagIgnoresModifiedClicks with
  // a modifier held.
  bool Refused(uint8_t modifiers) const;

  ZqValueSmoothing smoothing_;
  ZqPoint lastPoint_;
  ZqWheelSum wheel_;
  int32_t dragDivisorDown_ = 1000;
  int32_t dragDivisorUp_ = 1000;
  int32_t wheelDivisorUp_ = 1000;
  int32_t wheelDivisorDown_ = 1000;
  ZqKeySteps keySteps_;
  int32_t dragScale_ = 1000;
  int32_t wheelScale_ = 1000;
  int32_t defaultValue_ = 0;
  int32_t shownFrame_ = -1;
  uint8_t resetOnDoubleClick_ = 0;
  uint8_t pressed_ = 0;
  float disabledOpacity_ = 0.5f;
  uint8_t directFrames_ = 0;
};
