// ZqToggleWidget (type 'togl'): a two-state button, value 0 off and 1 on,
// flipped by a click or Space; '!vcb' and '!vce' bracket each press and
// '!avc' reports the flip. ZqRadioButtonWidget (type 'rdbt') is the same
// with the radio flag: a click only turns it on (its group, ZqRadioWidget,
// turns the others off), and it leaves the keyboard to the group.
//
// The state index folds on/off into eight looks: bit 0 on; 2 pressed, 4
// focused, 6 hovered. Strips of 2 (off, on), 3 (+ pressed), 4 (+ pressed
// off and on), 6 (+ focused off and on) and 8 (+ hovered off and on)
// frames are meant.
#pragma once

#include "gui/widgets/zq_button_base.h"

class ZqToggleWidget : public ZqButtonBase {
 public:
  // The skin engine's form; image is the frame strip (may be null).
  ZqToggleWidget(int32_t id, const ZqRect& rect, ZqImage* image);
  explicit ZqToggleWidget(int32_t id);

  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  // A radio button turned on loses its hover.
  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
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

  // Whether the flag changed; a radio button that is on refuses both.
  bool SetHover(bool hover);
  bool SetPressed(bool pressed);
  bool IsRadio() const { return isRadio_ != 0; }
  bool IsOn() const { return GetValue() != GetMinimum(); }

  int32_t GetStateIndex() const;
  int32_t GetImageFrame(int32_t frameCount) const;

 protected:
  // Hover counts only on an enabled button under an enabled parent.
  bool ShowsHover() const;
  // The root's focus is on the toggle or, for a radio button, on its group
  // while it is the checked one.
  bool ShowsFocus() const;

  uint8_t endOwed_ = 0;
  uint8_t isRadio_ = 0;

 private:
  // A radio button that is on takes no press and no hover.
  bool Locked() const { return isRadio_ && IsOn(); }
  // The value a release inside gives: on from off; off from on for a
  // toggle, on for a radio button.
  int32_t ReleasedValue() const;
};

class ZqRadioButtonWidget : public ZqToggleWidget {
 public:
  ZqRadioButtonWidget(int32_t id, const ZqRect& rect, ZqImage* image);
  explicit ZqRadioButtonWidget(int32_t id);

  ZqWidget* Clone(bool deep) const override;
  ZqWidgetType GetType() const override;
};
