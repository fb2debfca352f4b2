// K47MidiLearnWidget: the learn slot laid over one learnable control while
// learn mode is on. Its value 1 means armed: the next MIDI controller the
// processor reports goes to its parameter. Its label shows the current
// assignment ("CC n"); while hovered with an assignment a small 'cler'
// button in its corner offers to clear it, reported as 'cler' from the
// slot itself.
#pragma once

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

constexpr ZqNotifyCode kK47NotifyClearAssignment = ZqFourCC("cler");

class K47MidiLearnWidget : public ZqToggleWidget {
 public:
  static constexpr int32_t kClearButtonSide = 20;

  explicit K47MidiLearnWidget(int32_t id);

  // Once the skin is built: the skin's label makes way for the assignment,
  // and double clicks count as presses over the whole slot.
  void OnWindowEvent(uint32_t code) override;
  // The clear button's press goes on as 'cler' from this slot.
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;
  void OnMouseEnter(ZqPoint point, uint8_t modifiers) override;
  void OnMouseLeave(ZqPoint point, uint8_t modifiers) override;

  // The learn look, whatever the skin gave the slot.
  void ApplyLearnStyle();
  // Shows a controller (0..127) or none (255 or any other value); the
  // label is redrawn, the whole slot only when asked.
  void ShowAssignment(int32_t controller, bool redraw);
  bool HasAssignment() const { return hasAssignment_; }
  ZqPushButtonWidget* GetClearButton() const { return clearButton_; }

 private:
  bool hasAssignment_ = false;
  // A child: deleted with the slot.
  ZqPushButtonWidget* clearButton_;
};
