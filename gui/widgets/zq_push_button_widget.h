// ZqPushButtonWidget (type 'pbtn'): the command button. It reports a click
// ('!bp_') on a release inside, or, with auto-repeat, its first timer tick
// while held and then a '!br_' per repeat. It draws a frame of its strip
// (0 normal, 1 pressed, 2 focused, 3 hovered, as many as the strip has) or
// its fill with the pressed and hover styles, then its label and icon.
#pragma once

#include "gui/widgets/zq_button_base.h"

class ZqPushButtonWidget : public ZqButtonBase {
 public:
  // The labelled form: centred label, no pressed offset.
  ZqPushButtonWidget(int32_t id, const ZqRect& rect, ZqColor fillColor, const char* text, const ZqFont& font,
                     int32_t textSize, ZqColor textColor);
  // No label, transparent, pressed offset (1, 1).
  ZqPushButtonWidget(int32_t id, const ZqRect& rect);
  explicit ZqPushButtonWidget(int32_t id);

  // The auto-repeat clock: milliseconds of the root's clock.
  void OnTimer(uint32_t milliseconds) override;
  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnPressBegin(const ZqGesture& gesture) override;
  void OnPressEnd(const ZqGesture& gesture) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseEnter(ZqPoint point, uint8_t modifiers) override;
  void OnMouseLeave(ZqPoint point, uint8_t modifiers) override;
  void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void OnKeyUp(ZqKeyCode key, uint8_t modifiers) override;

  void SetAutoRepeat(bool on) { autoRepeat_ = on ? 1 : 0; }
  bool GetAutoRepeat() const { return autoRepeat_ != 0; }
  void SetRepeatTiming(int32_t delay, int32_t interval);
  // Whether the flag changed; a change redraws.
  bool SetHover(bool hover);
  bool SetPressed(bool pressed);

  // 1 pressed, 3 hovered (enabled with an enabled parent), 2 focused, 0.
  int32_t GetStateIndex() const;
  // The strip frame for the state among frameCount frames.
  int32_t GetImageFrame(int32_t frameCount) const;

 private:
  void StopRepeat();
  // A click reaches the listeners only from an enabled button.
  void Click();

  uint8_t autoRepeat_ = 0;
  int32_t repeatDelay_ = 500;
  int32_t repeatInterval_ = 100;
  uint8_t firstTickPending_ = 0;
  uint32_t pressTime_ = 0;
  uint32_t lastRepeatTime_ = 0;
};
