/*
 * Turns left presses, wheel steps and typed numbers into one tempo, shown on the label and sent
 * upward. A left press goes through Tap to the estimator and starts the hold timer; the timer's
 * expiry, or a right press, opens the number field, whose changes and end come back through
 * Notify. A new tempo is first stored by SetTempo, then sent by SendTempo. While external_ is set,
 * presses and the wheel leave the tempo alone. The field and the timer exist only after the
 * skin-built event, hence the null checks.
 */
#include "standalone/dialogs/yq_tap_tempo_button.h"

#include <cstdio>
#include <cstring>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "gui/widgets/zq_text_edit_codes.h"
#include "ui/timers/yq_basic_timer.h"

namespace {

// The field holds tenths of a BPM.
constexpr int32_t kFieldMinimum = 200;
// Both limits are ten times kMinTempo and kMaxTempo, so the linear mapper turns 960 into 96.0.
// Change them together.
constexpr int32_t kFieldMaximum = 2400;

float Clamp(float tempo) {
  if (tempo < YqTapTempoButton::kMinTempo) return YqTapTempoButton::kMinTempo;
  if (tempo > YqTapTempoButton::kMaxTempo) return YqTapTempoButton::kMaxTempo;
  return tempo;
}

int32_t FormatFieldValue(float displayValue, bool, char* text, ZqWidget*, void*) {
  YqTapTempoButton::FormatTempo(displayValue, text, kZqValueTextSize);
  return static_cast<int32_t>(std::strlen(text));
}

// Cut at a character boundary at most maxChars characters in.
void CutUtf8(char* text, int32_t maxChars) {
  // Zero or less means no limit.
  if (maxChars <= 0) return;
  int32_t chars = 0;
  for (char* p = text; *p; ++p) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls on a
    // character's first byte and splits none.
    if ((static_cast<unsigned char>(*p) & 0xC0) == 0x80) continue;
    if (chars == maxChars) {
      *p = 0;
      return;
    }
    ++chars;
  }
}

}  // namespace

YqTapTempoButton::YqTapTempoButton() : ZqPushButtonWidget(kId) {
  // Fast taps come as double clicks; they all count.
  SetFlags(kZqFlagDoubleClickAsPress | kZqFlagTakesWheel, true, false);
}

void YqTapTempoButton::FormatTempo(float tempo, char* text, int32_t size) {
  if (tempo > 0.1f) {
    std::snprintf(text, static_cast<size_t>(size), "%.1f", static_cast<double>(tempo));
  } else {
    std::snprintf(text, static_cast<size_t>(size), "--.--");
  }
}

uint32_t YqTapTempoButton::Now() const {
  const ZqRootWidget* root = GetRoot();
  const ZqWindowPort* port = root ? root->GetWindowPort() : nullptr;
  return port ? port->GetMilliseconds() : ZqGetMilliseconds();
}

void YqTapTempoButton::OnWindowEvent(uint32_t code) {
  // Should the event come again, the field_ test keeps a second field and timer from being made.
  if (code == kZqWindowEventSkinBuilt && !field_) CreateChildren();
  ZqPushButtonWidget::OnWindowEvent(code);
}

void YqTapTempoButton::CreateChildren() {
  holdTimer_ = new YqBasicTimer(this, kHoldMs, false);
  const ZqRect& bounds = GetBounds();
  const ZqTextItem& label = Label();
  field_ = new ZqNumberTextEditWidget(kFieldId, ZqRect(0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top),
                                      label.GetFont(), label.GetTextSize(), label.GetColor(), GetFillColor());
  field_->SetAlignment(kZqTextCenter | kZqTextMiddle);
  field_->SetRange(kFieldMinimum, kFieldMaximum, false);
  field_->SetDisplayMapper(&ZqLinearValueMapper, kMinTempo, kMaxTempo);
  field_->SetValueFormatter(&FormatFieldValue);
  // Hidden while not typing, so that presses reach the button.
  field_->SetEnabled(false, false);
  field_->SetVisible(false, false);
  AddChild(field_, false);
  SetTempo(false, 0, false);
}

// Stores and shows the tempo without notifying, so a caller can set one without getting it back as
// '!cu0'.
void YqTapTempoButton::SetTempo(bool external, float tempo, bool redraw) {
  tempo_ = tempo;
  estimator_.SetTempo(tempo);
  external_ = external;
  char text[kZqValueTextSize];
  FormatTempo(tempo, text, sizeof text);
  CutUtf8(text, Label().GetMaxLength());
  Label().SetText(text, redraw);
}

void YqTapTempoButton::SendTempo() {
  // The receiver gets a pointer to this local copy, which is valid only during the call.
  float tempo = tempo_;
  SendNotification(kTempoChanged, &tempo);
}

void YqTapTempoButton::Tap(uint32_t timeMs) {
  if (external_) return;
  const float tempo = estimator_.Tap(timeMs);
  // A result up to 0.1 means the tap measured nothing, as with the first of a sequence. The tempo
  // shown then stays.
  if (tempo > 0.1f) {
    SetTempo(external_, tempo, true);
    SendTempo();
  }
}

void YqTapTempoButton::OpenField() {
  if (!field_) return;
  // The press that began a hold has already been tapped. Restarting keeps it from pairing with a
  // tap made after the typing.
  estimator_.Restart();
  field_->SetValue(field_->DisplayToValue(tempo_), 0, false);
  field_->SetEnabled(true, false);
  field_->SetVisible(true, true);
  field_->BeginEdit();
}

void YqTapTempoButton::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (!external_) {
    if (button == kZqButtonLeft) {
      Tap(Now());
      if (holdTimer_) holdTimer_->Rearm();
    } else if (button == kZqButtonRight) {
      OpenField();
    }
  }
  ZqPushButtonWidget::OnMouseDown(point, button, modifiers);
}

void YqTapTempoButton::OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) {
  // Leaving the button while pressed ends the hold, as a release would.
  if (!external_ && holdTimer_) holdTimer_->Stop();
  ZqPushButtonWidget::OnMouseUp(inside, point, button, modifiers);
}

void YqTapTempoButton::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  if (external_) return;
  // From the unset tempo 0, a step of one gives 0.1, which is raised to 20.
  const float tempo = Clamp(tempo_ + static_cast<float>(delta) * 0.1f);
  SetTempo(false, tempo, true);
  SendTempo();
}

void YqTapTempoButton::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  if (holdTimer_ && sender == holdTimer_ && code == YqBasicTimer::kDefaultMessage) {
    // The hold's expiry carries no tempo: it stays here.
    OpenField();
    return;
  }
  if (field_ && sender == field_) {
    if (code == kZqNotifyUserValueChange) {
      // No redraw is asked for, since the open field covers the label.
      SetTempo(external_, Clamp(field_->GetDisplayValue()), false);
      SendTempo();
      return;
    }
    if (code == kZqNotifyEditEnded) {
      field_->SetEnabled(false, false);
      field_->SetFocus(false, false);
      field_->SetVisible(false, true);
      return;
    }
  }
  ZqPushButtonWidget::Notify(code, sender, data);
}
