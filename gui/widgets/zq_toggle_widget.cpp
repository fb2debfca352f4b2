/*
 * Turns clicks, press gestures and Space into a value that switches between the two ends of the
 * range. A mouse press sets pressed_ and sends the begin notification, dragging out or back in
 * clears or sets pressed_, and a release inside commits the value before the end notification goes
 * out. GetStateIndex folds value, pressed_, hover_ and focus into one number, from which Draw
 * picks the style colours, while GetImageFrame picks the frame of a strip. The radio button runs
 * the same code with isRadio_ set, which makes Locked refuse hover and press once it is on.
 */
#include "gui/widgets/zq_toggle_widget.h"

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/zq_button_codes.h"

namespace {

constexpr uint32_t kToggleFlags = kZqFlagFocusable | kZqFlagDoubleClickAsPress | kZqFlagPressGestures;

// The looks that show the active style: on and not pressed, and pressed
// while off.
bool IsActiveState(int32_t state) { return state == 1 || state == 2 || state == 5 || state == 7; }
bool IsHoveredState(int32_t state) { return state == 6 || state == 7; }

}  // namespace

ZqToggleWidget::ZqToggleWidget(int32_t id, const ZqRect& rect, ZqImage* image)
    : ZqButtonBase(id, rect, ZqColor(), image, kZqTextCenter | kZqTextMiddle, ZqPoint(0, 0)) {
  hiliteState_.borderColor = ZqColor(0, 0, 0, 255);
  SetFlags(kToggleFlags, true, false);
  SetRange(0, 1, false);
}

ZqToggleWidget::ZqToggleWidget(int32_t id) : ZqToggleWidget(id, ZqRect(0, 0, 1, 1), nullptr) {}

ZqWidget* ZqToggleWidget::Clone(bool deep) const {
  auto* copy = new ZqToggleWidget(0);
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqToggleWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqWidget::CopyFrom(source, deep);
  const auto* toggle = dynamic_cast<const ZqToggleWidget*>(source);
  if (!toggle) return;
  CopyButtonFrom(*toggle);
  // The flag follows the source, so a plain toggle copied from a radio button acts as one while
  // GetType still says toggle.
  isRadio_ = toggle->isRadio_;
}

ZqWidgetType ZqToggleWidget::GetType() const { return kZqTypeToggle; }

void ZqToggleWidget::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  if (isRadio_ && value != GetMinimum()) hover_ = 0;
  ZqWidget::SetValue(value, code, redraw);
}

bool ZqToggleWidget::SetHover(bool hover) {
  // Only turning the flag on is refused: a button that has become locked can still lose its hover.
  // SetPressed does the same.
  if (hover && Locked()) return false;
  if (hover_ == (hover ? 1 : 0)) return false;
  hover_ = hover ? 1 : 0;
  Invalidate();
  return true;
}

bool ZqToggleWidget::SetPressed(bool pressed) {
  if (pressed && Locked()) return false;
  if (pressed_ == (pressed ? 1 : 0)) return false;
  pressed_ = pressed ? 1 : 0;
  Invalidate();
  return true;
}

bool ZqToggleWidget::ShowsHover() const { return hover_ && HoverAllowed(); }

bool ZqToggleWidget::ShowsFocus() const {
  const ZqRootWidget* root = GetRoot();
  if (!root) return false;
  if (!isRadio_) return root->GetFocusedWidget() == this;
  const ZqWidget* parent = GetParent();
  return parent && root->GetFocusedWidget() == parent && GetValue() == GetMaximum();
}

// Pressed outranks hover and hover outranks focus: pressed and on gives 3 even under the pointer,
// hovered and off 6, focused and on 5.
int32_t ZqToggleWidget::GetStateIndex() const {
  const int32_t on = IsOn() ? 1 : 0;
  if (pressed_) return 2 + on;
  if (ShowsHover()) return 6 + on;
  if (ShowsFocus()) return 4 + on;
  return on;
}

// A strip without frames for a look falls back to a poorer one. With 6 frames a hovered, focused
// toggle that is on shows frame 5; with 2 a pressed one shows its plain on or off frame.
int32_t ZqToggleWidget::GetImageFrame(int32_t frameCount) const {
  const int32_t on = IsOn() ? 1 : 0;
  if (pressed_ && frameCount > 2) return frameCount == 3 ? 2 : 2 + on;
  if (!pressed_ && ShowsHover() && frameCount == 8) return 6 + on;
  if (!pressed_ && ShowsFocus() && frameCount > 5) return 4 + on;
  return frameCount > 1 ? on : 0;
}

int32_t ZqToggleWidget::ReleasedValue() const {
  if (GetValue() == GetMinimum()) return GetMaximum();
  return isRadio_ ? GetValue() : GetMinimum();
}

void ZqToggleWidget::OnMouseDown(ZqPoint, int32_t button, uint8_t modifiers) {
  endOwed_ = 0;
  if (modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks)) return;
  if (button != kZqButtonLeft || Locked() || pressed_) return;
  pressed_ = 1;
  hover_ = 0;
  Invalidate();
  SendNotification(kZqNotifyValueChangeBegin, nullptr);
  endOwed_ = 1;
}

void ZqToggleWidget::OnMouseDrag(bool inside, ZqPoint, ZqPoint, uint8_t) {
  if (Locked()) return;
  SetPressed(inside);
}

void ZqToggleWidget::OnMouseUp(bool inside, ZqPoint, int32_t button, uint8_t) {
  if (button == kZqButtonLeft && pressed_) {
    // Cleared before SetValue, so that whatever the value change calls sees the button released.
    pressed_ = 0;
    if (isRadio_) hover_ = 0;
    if (inside && HoverAllowed()) {
      SetValue(ReleasedValue(), kZqNotifyUserValueChange, false);
    }
    Invalidate();
  }
  // Dragging out clears pressed_, so the owed end is tracked apart from it: a release outside
  // still closes the begin.
  if (endOwed_) {
    endOwed_ = 0;
    SendNotification(kZqNotifyValueChangeEnd, nullptr);
  }
}

void ZqToggleWidget::OnMouseEnter(ZqPoint, uint8_t) {
  if (HoverAllowed()) SetHover(true);
}

void ZqToggleWidget::OnMouseLeave(ZqPoint, uint8_t) { SetHover(false); }

void ZqToggleWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) {
  if (isRadio_ || key != kZqKeySpace) {
    ZqButtonBase::OnKeyDown(key, modifiers, repeat);
    return;
  }
  // A repeated key down changes nothing, since SetPressed returns early; the value waits for
  // OnKeyUp.
  SetPressed(true);
}

void ZqToggleWidget::OnKeyUp(ZqKeyCode key, uint8_t modifiers) {
  if (isRadio_ || key != kZqKeySpace) {
    ZqButtonBase::OnKeyUp(key, modifiers);
    return;
  }
  if (!pressed_) return;
  pressed_ = 0;
  // As with the mouse, a disabled toggle keeps its value.
  if (HoverAllowed()) {
    SetValue(GetValue() == GetMinimum() ? GetMaximum() : GetMinimum(), kZqNotifyUserValueChange, true);
  }
  Invalidate();
}

void ZqToggleWidget::OnPressBegin(const ZqGesture&) { SetPressed(true); }

void ZqToggleWidget::OnPressEnd(const ZqGesture& gesture) {
  pressed_ = 0;
  hover_ = 0;
  if (gesture.inside && HoverAllowed()) SetValue(ReleasedValue(), kZqNotifyUserValueChange, false);
  // Asked after SetValue: a radio button that has just turned on is locked now and stays without
  // hover, while a toggle lights up again.
  if (gesture.inside && !Locked()) hover_ = 1;
  Invalidate();
}

void ZqToggleWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  const int32_t state = GetStateIndex();
  const bool focused = HasFocus();
  if (image_) {
    const int32_t frame = GetImageFrame(StripFrames());
    // Frames 4 and 5 already picture the focus, so no focus mark is asked for with them.
    DrawFace(context, clip, frame, nullptr, nullptr, focused && frame != 4 && frame != 5);
  } else {
    // A press previews its outcome: state 2, pressed while off, takes the active style, and state
    // 3, pressed while on, drops it.
    DrawFace(context, clip, 0, IsActiveState(state) ? &activeState_ : nullptr,
             IsHoveredState(state) ? &hiliteState_ : nullptr, focused);
  }
  // An iconFrame_ of 0 or more wins over the state; otherwise the icon strip follows the same
  // rules with its own frame count.
  const int32_t iconFrame = iconFrame_ >= 0 ? iconFrame_ : GetImageFrame(IconFrames());
  DrawLabelAndIcon(context, IsActiveState(state), IsHoveredState(state), IsActiveState(state), iconFrame);
}

ZqRadioButtonWidget::ZqRadioButtonWidget(int32_t id, const ZqRect& rect, ZqImage* image)
    : ZqToggleWidget(id, rect, image) {
  isRadio_ = 1;
  SetFlags(kZqFlagFocusable, false, false);
}

ZqRadioButtonWidget::ZqRadioButtonWidget(int32_t id) : ZqRadioButtonWidget(id, ZqRect(0, 0, 1, 1), nullptr) {}

ZqWidget* ZqRadioButtonWidget::Clone(bool deep) const {
  auto* copy = new ZqRadioButtonWidget(0);
  copy->CopyFrom(this, deep);
  return copy;
}

ZqWidgetType ZqRadioButtonWidget::GetType() const { return kZqTypeRadioButton; }
