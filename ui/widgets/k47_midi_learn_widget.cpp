/*
 * Shows a parameter's controller in a slot and offers a small button to clear it. ShowAssignment
 * sets the text and hasAssignment_; the mouse handlers then show and hide the button, and Notify
 * turns its press into a clear notification from the slot. The slot only passes the request on and
 * does not change the assignment itself.
 */
#include "ui/widgets/k47_midi_learn_widget.h"

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/draw/zq_font.h"
#include "gui/widgets/zq_button_codes.h"
#include "ui/widgets/k47_midi_assignment_text.h"
#include "ui/widgets/k47_product_colors.h"

namespace {

constexpr ZqColor kWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr ZqColor kBlack{0x00, 0x00, 0x00, 0xFF};

ZqPushButtonWidget* MakeClearButton() {
  const int32_t side = K47MidiLearnWidget::kClearButtonSide;
  auto* button =
      new ZqPushButtonWidget(static_cast<int32_t>(kK47NotifyClearAssignment), ZqRect(0, 0, side, side),
                             kBlack, "X", ZqFont("Helvetica"), 12, kWhite);
  button->SetDisabledOpacity(0.5f);
  button->SetRepeatTiming(500, 100);
  // No hover of its own: the slot under it stays hovered, so the button
  // does not vanish as the mouse reaches it.
  button->SetFlags(kZqFlagFocusable | kZqFlagDoubleClickAsPress | kZqFlagPressGestures | kZqFlagNoHover, true,
                   false);
  // Hidden until OnMouseEnter finds an assignment to clear.
  button->SetVisible(false, false);
  return button;
}

}  // namespace

K47MidiLearnWidget::K47MidiLearnWidget(int32_t id)
    : ZqToggleWidget(id, ZqRect(), nullptr), clearButton_(MakeClearButton()) {
  label_.SetText("", false);
  AddChild(clearButton_, false);
}

void K47MidiLearnWidget::OnWindowEvent(uint32_t code) {
  if (code == kZqWindowEventSkinBuilt) {
    // Emptied again once the skin is built, so that no text from the skin stays in the slot.
    label_.SetText("", false);
    SetFlags(kZqFlagDoubleClickAsPress, true, true);
  }
  ZqToggleWidget::OnWindowEvent(code);
}

void K47MidiLearnWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  // The sender check leaves out presses of other widgets; the base class still receives every
  // notification.
  if (code == kZqNotifyButtonPressed && sender == clearButton_)
    SendNotification(kK47NotifyClearAssignment, nullptr);
  ZqToggleWidget::Notify(code, sender, data);
}

void K47MidiLearnWidget::OnMouseEnter(ZqPoint point, uint8_t modifiers) {
  ZqToggleWidget::OnMouseEnter(point, modifiers);
  if (hasAssignment_) clearButton_->SetVisible(true, true);
}

void K47MidiLearnWidget::OnMouseLeave(ZqPoint point, uint8_t modifiers) {
  // A press still held as the mouse leaves is dropped, so the slot does not stay pressed.
  SetPressed(false);
  ZqToggleWidget::OnMouseLeave(point, modifiers);
  clearButton_->SetVisible(false, true);
}

void K47MidiLearnWidget::ApplyLearnStyle() {
  SetBorderColor(ZqColor(0x68, 0x56, 0x4E, 0xFF), false);
  // Alpha 0x80 is about half opaque, so what lies under the slot shows through.
  SetFillColor(ZqColor(0x2E, 0x26, 0x24, 0x80), false);
  label_.SetColor(kWhite, false);
  // Armed keeps the slot's own fill and frames it white; hovering tints
  // the slot red, the learn target under the mouse.
  SetActiveState(ZqFill(ZqColor(0, 0, 0, 0)), kWhite, kWhite, false);
  SetHiliteState(ZqFill(ZqColor(0xFF, 0x26, 0x00, 0x80)), kWhite, ZqColor(0xAC, 0xF8, 0xEE, 0xFF), true);
}

void K47MidiLearnWidget::ShowAssignment(int32_t controller, bool redraw) {
  // Press and hover state are cleared so that the slot returns to its resting look; hasAssignment_
  // is next read when the mouse enters.
  pressed_ = 0;
  hover_ = 0;
  hasAssignment_ = K47HasMidiController(controller);
  label_.SetText(K47MidiAssignmentText(controller).c_str(), true);
  if (redraw) Invalidate();
}
