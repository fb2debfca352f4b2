#include "ui/widgets/k47_status_bar.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_animation.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_text_widget.h"
#include "ui/widgets/k47_product_colors.h"

namespace {

// The bar takes the clicks meant for its parts, also once an animation
// running on one of them gives the flags back.
void IgnoreMouse(ZqWidget* widget) {
  if (!widget) return;
  widget->SetFlags(kZqFlagIgnoresMouse, true, false);
  if (ZqWidgetAnimation* animation = ZqWidgetAnimation::FindRunning(widget)) animation->KeepIgnoringMouse();
}

}  // namespace

K47StatusBar::K47StatusBar(int32_t id) : ZqPanelWidget(id, ZqRect(0, 0, 1, 1), ZqColor(0, 0, 0, 0)) {
  disabledColor = kK47DisabledVeil;
}

void K47StatusBar::ShowText(const char* text, ZqColor color, bool redraw) {
  if (!text_) return;
  text_->SetTextColor(color, false);
  text_->SetText(text, redraw);
}

void K47StatusBar::ApplyStateLook() {
  const bool learn = state_ == kLearn;
  SetFillColor(learn ? kLearnBackground : kNormalBackground, false);
  ShowText(learn ? prompt_.c_str() : "", learn ? kLearnPromptText : kNormalText, false);
}

void K47StatusBar::SetMessageState(bool on) {
  if (on == messageShown_) return;
  messageShown_ = on;
  if (on) {
    SetFillColor(kMessageBackground, false);
    ShowText("", kMessageText, false);
  } else {
    ApplyStateLook();
  }
  if (close_) close_->SetVisible(on, false);
}

void K47StatusBar::ShowMessage(const char* text) {
  SetMessageState(true);
  if (text_) text_->SetText(text, false);
  Invalidate();
}

void K47StatusBar::ClearMessage() {
  SetMessageState(false);
  Invalidate();
}

void K47StatusBar::SetLearnState(uint32_t state) {
  if (state == state_) return;
  state_ = state;
  if (!messageShown_) ApplyStateLook();
  Invalidate();
}

void K47StatusBar::SetPromptText(const char* text) {
  prompt_ = text ? text : "";
  // A message keeps the line until it is dismissed.
  if (state_ == kLearn && !messageShown_ && text_) text_->SetText(prompt_.c_str(), true);
}

void K47StatusBar::LeaveMessageForLearnLine(const char* text, ZqColor color) {
  const bool hadMessage = messageShown_;
  SetMessageState(false);
  ShowText(text, color, true);
  // The text alone would leave the message's background and close button
  // showing around it.
  if (hadMessage) Invalidate();
}

void K47StatusBar::RestoreLearnPrompt() {
  if (state_ == kLearn) LeaveMessageForLearnLine(prompt_.c_str(), kLearnPromptText);
}

void K47StatusBar::ShowLearnText(const char* text) {
  if (state_ == kLearn) LeaveMessageForLearnLine(text, kLearnArmedText);
}

void K47StatusBar::ShowHint(const char* text) {
  if (messageShown_ || state_ != kNormal || !text_) return;
  text_->SetText(text, true);
}

void K47StatusBar::OnWindowEvent(uint32_t code) {
  ZqPanelWidget::OnWindowEvent(code);
  if (code != kZqWindowEventSkinBuilt) return;
  text_ = dynamic_cast<ZqTextWidget*>(FindWidgetById(static_cast<int32_t>(ZqFourCC("sbtx"))));
  close_ = FindWidgetById(static_cast<int32_t>(ZqFourCC("sbic")));
  IgnoreMouse(text_);
  IgnoreMouse(close_);
  // Forced on, so that the switch off below always applies the look.
  messageShown_ = true;
  SetMessageState(false);
}

void K47StatusBar::OnMouseDown(ZqPoint, int32_t, uint8_t) {
  if (!messageShown_) return;
  SetMessageState(false);
  Invalidate();
}
