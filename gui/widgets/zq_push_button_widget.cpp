#include "gui/widgets/zq_push_button_widget.h"

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_state_frame.h"

namespace {

constexpr uint32_t kButtonFlags = kZqFlagFocusable | kZqFlagDoubleClickAsPress | kZqFlagPressGestures;

}  // namespace

ZqPushButtonWidget::ZqPushButtonWidget(int32_t id, const ZqRect& rect, ZqColor fillColor, const char* text,
                                       const ZqFont& font, int32_t textSize, ZqColor textColor)
    : ZqButtonBase(id, rect, fillColor, nullptr, kZqTextCenter | kZqTextMiddle, ZqPoint(0, 0)) {
  label_.SetFont(font, false);
  label_.SetTextSize(textSize, false);
  label_.SetColor(textColor, false);
  label_.SetText(text, false);
  SetFlags(kButtonFlags, true, false);
}

ZqPushButtonWidget::ZqPushButtonWidget(int32_t id, const ZqRect& rect)
    : ZqButtonBase(id, rect, ZqColor(), nullptr, 0, ZqPoint(1, 1)) {
  SetFlags(kButtonFlags, true, false);
}

ZqPushButtonWidget::ZqPushButtonWidget(int32_t id) : ZqPushButtonWidget(id, ZqRect(0, 0, 1, 1)) {}

ZqWidget* ZqPushButtonWidget::Clone(bool deep) const {
  auto* copy = new ZqPushButtonWidget(0);
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqPushButtonWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqWidget::CopyFrom(source, deep);
  const auto* button = dynamic_cast<const ZqPushButtonWidget*>(source);
  if (!button) return;
  CopyButtonFrom(*button);
  autoRepeat_ = button->autoRepeat_;
  repeatDelay_ = button->repeatDelay_;
  repeatInterval_ = button->repeatInterval_;
}

ZqWidgetType ZqPushButtonWidget::GetType() const { return kZqTypePushButton; }

void ZqPushButtonWidget::SetRepeatTiming(int32_t delay, int32_t interval) {
  repeatDelay_ = delay;
  repeatInterval_ = interval;
}

bool ZqPushButtonWidget::SetHover(bool hover) {
  if (hover_ == (hover ? 1 : 0)) return false;
  hover_ = hover ? 1 : 0;
  Invalidate();
  return true;
}

bool ZqPushButtonWidget::SetPressed(bool pressed) {
  if (pressed_ == (pressed ? 1 : 0)) return false;
  pressed_ = pressed ? 1 : 0;
  Invalidate();
  return true;
}

int32_t ZqPushButtonWidget::GetStateIndex() const {
  if (pressed_) return 1;
  if (hover_ && HoverAllowed()) return 3;
  if (HasFocus()) return 2;
  return 0;
}

int32_t ZqPushButtonWidget::GetImageFrame(int32_t frameCount) const {
  return ZqStateFrame(frameCount, pressed_ != 0, hover_ && HoverAllowed(), HasFocus());
}

void ZqPushButtonWidget::StopRepeat() { SetFlags(kZqFlagTimerTicks, false, false); }

void ZqPushButtonWidget::Click() {
  if (IsEffectivelyEnabled()) SendNotification(kZqNotifyButtonPressed, nullptr);
}

void ZqPushButtonWidget::OnTimer(uint32_t milliseconds) {
  if (firstTickPending_) {
    pressTime_ = milliseconds;
    lastRepeatTime_ = 0;
    firstTickPending_ = 0;
    Click();
    return;
  }
  if (milliseconds - pressTime_ > static_cast<uint32_t>(repeatDelay_) &&
      milliseconds - lastRepeatTime_ > static_cast<uint32_t>(repeatInterval_)) {
    lastRepeatTime_ = milliseconds;
    if (IsEffectivelyEnabled()) SendNotification(kZqNotifyButtonRepeated, nullptr);
  }
}

void ZqPushButtonWidget::OnMouseDown(ZqPoint, int32_t button, uint8_t modifiers) {
  if (modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks)) return;
  if (button != kZqButtonLeft) {
    StopRepeat();
    return;
  }
  if (autoRepeat_) {
    firstTickPending_ = 1;
    SetFlags(kZqFlagTimerTicks, true, false);
  }
  hover_ = 0;
  SetPressed(true);
}

void ZqPushButtonWidget::OnMouseDrag(bool inside, ZqPoint, ZqPoint, uint8_t) {
  if (autoRepeat_ && !inside) StopRepeat();
  SetPressed(inside);
}

void ZqPushButtonWidget::OnMouseUp(bool inside, ZqPoint, int32_t button, uint8_t) {
  StopRepeat();
  if (button != kZqButtonLeft || !pressed_) return;
  pressed_ = 0;
  hover_ = inside ? 1 : 0;
  Invalidate();
  const bool reported = autoRepeat_ && !firstTickPending_;
  firstTickPending_ = 0;
  if (inside && !reported) Click();
}

void ZqPushButtonWidget::OnMouseEnter(ZqPoint, uint8_t) {
  if (HoverAllowed()) SetHover(true);
}

void ZqPushButtonWidget::OnMouseLeave(ZqPoint, uint8_t) { SetHover(false); }

void ZqPushButtonWidget::OnKeyDown(ZqKeyCode key, uint8_t, bool) {
  if (key == kZqKeyEnter) SetPressed(true);
}

void ZqPushButtonWidget::OnKeyUp(ZqKeyCode key, uint8_t) {
  if (key != kZqKeyEnter || !pressed_) return;
  SetPressed(false);
  Click();
}

void ZqPushButtonWidget::OnPressBegin(const ZqGesture&) { SetPressed(true); }

void ZqPushButtonWidget::OnPressEnd(const ZqGesture& gesture) {
  SetPressed(false);
  if (gesture.inside) Click();
}

void ZqPushButtonWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  const int32_t state = GetStateIndex();
  const bool focused = HasFocus();
  if (image_) {
    const int32_t frame = GetImageFrame(StripFrames());
    DrawFace(context, clip, frame, nullptr, nullptr, focused && frame != 2);
  } else {
    DrawFace(context, clip, 0, state == 1 ? &activeState_ : nullptr, state == 3 ? &hiliteState_ : nullptr,
             focused);
  }
  const int32_t iconFrame = iconFrame_ >= 0 ? iconFrame_ : GetImageFrame(IconFrames());
  DrawLabelAndIcon(context, state == 1, state == 3, pressed_ != 0, iconFrame);
}
