/*
 * Holds one selection over a set of child buttons. AddButton registers a button both in the array
 * and as a child and widens the value range; SetValue is where a change of selection ends up,
 * writing 1 to the chosen button and 0 to the others before the group's own value. A button turned
 * on by the user gets there through Notify, a key through OnKeyDown. The array holds bare pointers
 * to children, so CopyFrom has to prune it once the base class has replaced them.
 */
#include "gui/widgets/zq_radio_widget.h"

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_toggle_widget.h"

namespace {

constexpr int32_t kFirstButtonId = -65536;

}  // namespace

ZqRadioWidget::ZqRadioWidget(int32_t id, const ZqRect& rect, ZqColor fillColor)
    : ZqPanelWidget(id, rect, fillColor) {
  disabledColor = ZqColor(128, 128, 128, 64);
  SetFlags(kZqFlagIgnoresMouse | kZqFlagFocusable, true, false);
}

ZqRadioWidget::ZqRadioWidget(int32_t id) : ZqRadioWidget(id, ZqRect(0, 0, 1, 1), ZqColor()) {}

ZqWidget* ZqRadioWidget::Clone(bool deep) const {
  auto* copy = new ZqRadioWidget(0);
  copy->CopyFrom(this, deep);
  return copy;
}

// Shallow or deep, the buttons come as clones through AddButton, never as
// plain children.
void ZqRadioWidget::CopyFrom(const ZqWidget* source, bool) {
  ZqPanelWidget::CopyFrom(source, false);
  // The copy deleted the children, and with them any buttons of ours.
  for (int32_t i = buttons_.Count() - 1; i >= 0; --i) {
    // Walking down from the end keeps a removal from shifting an index still to be visited.
    if (IndexOfChild(buttons_[i]) < 0) buttons_.RemoveAt(i);
  }
  const auto* group = dynamic_cast<const ZqRadioWidget*>(source);
  if (!group) return;
  for (int32_t i = 0; i < group->buttons_.Count(); ++i) {
    if (auto* clone = dynamic_cast<ZqRadioButtonWidget*>(group->buttons_[i]->Clone(true))) AddButton(clone);
  }
}

ZqWidgetType ZqRadioWidget::GetType() const { return kZqTypeRadio; }

ZqRadioButtonWidget* ZqRadioWidget::AddButton(ZqRadioButtonWidget* button) {
  if (!button) return nullptr;
  // Counted before the add, so the first button gets -65536 and the third -65534.
  button->SetId(kFirstButtonId + buttons_.Count());
  buttons_.Add(button);
  AddChild(button, false);
  SetRange(0, buttons_.Count() - 1, false);
  return button;
}

ZqRadioButtonWidget* ZqRadioWidget::GetButton(int32_t index) const {
  return index >= 0 && index < buttons_.Count() ? buttons_[index] : nullptr;
}

int32_t ZqRadioWidget::IndexOf(const ZqWidget* widget) const {
  for (int32_t i = 0; i < buttons_.Count(); ++i) {
    if (buttons_[i] == widget) return i;
  }
  return -1;
}

void ZqRadioWidget::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  // This check also stops the keys at the ends: with three buttons, a step on from 2 asks for 3
  // and is dropped, so the selection does not wrap.
  if (value < GetMinimum() || value > GetMaximum() || value >= buttons_.Count()) return;
  for (int32_t i = 0; i < buttons_.Count(); ++i) {
    // Every button hears the program's setting, changed or not.
    buttons_[i]->InvalidateValue();
    // Sent as a program change, which Notify drops; a user change from the button set to 1 would
    // lead back into SetValue.
    buttons_[i]->SetValue(i == value ? 1 : 0, kZqNotifyProgramValueChange, false);
  }
  // Drawn last, over neighbours it overlaps.
  BringChildToFront(buttons_[value]);
  ZqPanelWidget::SetValue(value, code, false);
  if (redraw) Invalidate();
}

void ZqRadioWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) {
  switch (key) {
    case kZqKeyMinus:
    case kZqKeyPageUp:
    case kZqKeyUp:
    case kZqKeyLeft:
      SetValue(GetValue() - 1, kZqNotifyUserValueChange, true);
      return;
    case kZqKeyEquals:
    case kZqKeyPageDown:
    case kZqKeyDown:
    case kZqKeyRight:
      SetValue(GetValue() + 1, kZqNotifyUserValueChange, true);
      return;
    default:
      ZqPanelWidget::OnKeyDown(key, modifiers, repeat);
  }
}

void ZqRadioWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  const bool bracket = code == kZqNotifyValueChangeBegin || code == kZqNotifyValueChangeEnd;
  const int32_t index = IndexOf(sender);
  if (index < 0) {
    if (bracket) SendNotification(code, nullptr);
    ZqPanelWidget::Notify(code, sender, data);
    return;
  }
  if (code == kZqNotifyUserValueChange) {
    // The report of a button going off is swallowed, so the group changes once, when the new
    // button reports 1.
    if (sender->GetValue() == 1) SetValue(index, kZqNotifyUserValueChange, true);
    return;
  }
  if (bracket) {
    SendNotification(code, nullptr);
    return;
  }
  if (code == kZqNotifyProgramValueChange) return;
  ZqPanelWidget::Notify(code, sender, data);
}
