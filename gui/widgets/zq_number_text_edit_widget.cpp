/*
 * Keeps an integer value and its printed text in step. Keys, up-down buttons, the wheel and drags
 * become a signed step and meet in StepBy, while typed text arrives through CommitText; both
 * routes end in SetValue, which stores the value, rebuilds the text through ShowValue and then
 * notifies. BeginEdit switches the text to its editing form, and EndEdit restores the display form
 * from the stored value. The up-down is a child that takes room from the text, so it is placed
 * before the text is laid out. Widgets of this class share one flag that marks pointer motion
 * caused by a drag itself.
 */
#include "gui/widgets/zq_number_text_edit_widget.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_side_up_down.h"
#include "gui/widgets/zq_up_down_widget.h"
#include "gui/widgets/zq_value_steps.h"

namespace {

constexpr int32_t kUpId = static_cast<int32_t>(ZqFourCC("!upb"));
constexpr int32_t kDownId = static_cast<int32_t>(ZqFourCC("!dnb"));
constexpr size_t kValueTextSize = 32;

// Set when a drag moved the pointer back, so that the motion the warp
// itself causes is not taken for the user's.
bool gSkipWarpMotion = false;

locale_t CLocale() {
  // Made on first use and kept for the life of the process. It is null if newlocale fails, and
  // ZqParseNumber then refuses all text.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Replaces zero alone, to keep divisions defined. A negative divisor passes through and reverses
// the direction of the step.
int32_t AtLeastOne(int32_t divisor) { return divisor == 0 ? 1 : divisor; }

}  // namespace

bool ZqParseNumber(const char* text, double* number) {
  if (!text || !*text || !CLocale()) return false;
  char* end = nullptr;
  const double parsed = strtod_l(text, &end, CLocale());
  // The number has to reach the end of the text, so "12px" and "12 " are refused. strtod also
  // reads "inf" and "nan" and turns "1e999" into infinity, which the finite test rejects. On
  // refusal *number stays unwritten.
  if (end == text || *end != '\0' || !std::isfinite(parsed)) return false;
  *number = parsed;
  return true;
}

void ZqFormatNumber(float number, char* text) {
  // Roomy enough for the largest float: a sign, 39 digits, the point and six decimals make 47
  // characters. The caller's buffer needs kValueTextSize bytes.
  char wide[64];
  const std::to_chars_result result =
      std::to_chars(wide, wide + sizeof(wide) - 1, static_cast<double>(number), std::chars_format::fixed, 6);
  const size_t length = result.ec == std::errc() ? static_cast<size_t>(result.ptr - wide) : 0;
  const size_t kept = std::min(length, kValueTextSize - 1);
  std::memcpy(text, wide, kept);
  text[kept] = '\0';
}

ZqNumberTextEditWidget::ZqNumberTextEditWidget(int32_t id, const ZqRect& rect, const ZqFont& font, int32_t textSize,
                                               ZqColor textColor, ZqColor fillColor)
    : ZqTextEditWidget(id, rect, font, textSize, textColor, fillColor) {
  SetFlags(kZqFlagTakesWheel, true, false);
  AdoptUpDown(new ZqUpDownWidget(kUpDownId, ZqRect(), ZqColor(), ZqColor(), textColor, ZqColor(), textColor));
  upDown_->SetVisible(false, false);
  ShowValue(true, false);
}

void ZqNumberTextEditWidget::AdoptUpDown(ZqUpDownWidget* upDown) {
  upDown_ = ZqAddSideUpDown(this, upDown);
  UpdateLayout();
}

ZqWidget* ZqNumberTextEditWidget::Clone(bool deep) const {
  auto* copy = new ZqNumberTextEditWidget(0, ZqRect(), ZqFont(), 0, ZqColor(), ZqColor());
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqNumberTextEditWidget::CopyFrom(const ZqWidget* source, bool deep) {
  // The base copy deletes the children, the up-down with them; it comes
  // back as a clone of the source's own.
  const auto* number = dynamic_cast<const ZqNumberTextEditWidget*>(source);
  // A shallow base copy is enough, because the up-down is cloned separately below with the
  // caller's deep.
  ZqTextEditWidget::CopyFrom(source, false);
  // The old up-down is gone by now, so the pointer must not be used until AdoptUpDown sets it
  // again.
  upDown_ = nullptr;
  // A source of another class has no up-down to clone, so a fresh hidden one is made and this
  // widget keeps its own steps and divisors.
  if (!number) {
    AdoptUpDown(new ZqUpDownWidget(ZqRect(), ZqColor()));
    upDown_->SetVisible(false, false);
    ShowValue(true, false);
    return;
  }
  dragPoint_ = number->dragPoint_;
  dragDivisorDown_ = number->dragDivisorDown_;
  dragDivisorUp_ = number->dragDivisorUp_;
  wheelDivisorUp_ = number->wheelDivisorUp_;
  wheelDivisorDown_ = number->wheelDivisorDown_;
  keySteps_ = number->keySteps_;
  dragMultiplier_ = number->dragMultiplier_;
  wheelMultiplier_ = number->wheelMultiplier_;
  buttonsOnLeft_ = number->buttonsOnLeft_;
  // Comes after buttonsOnLeft_ is copied, since AdoptUpDown lays out at once and reads the side
  // from it.
  AdoptUpDown(static_cast<ZqUpDownWidget*>(number->upDown_->Clone(deep)));
  dragEnabled_ = number->dragEnabled_;
  parse_ = number->parse_;
  // Source and copy now share the same user data pointer, so it has to outlive both widgets.
  parseUserData_ = number->parseUserData_;
  ShowValue(true, false);
}

ZqWidgetType ZqNumberTextEditWidget::GetType() const { return kZqTypeNumberTextEdit; }

void ZqNumberTextEditWidget::SetBorderColor(ZqColor color, bool redraw) {
  const bool had = HasBorder();
  ZqTextEditWidget::SetBorderColor(color, false);
  // A border that appears or vanishes changes the content rectangle; a mere change of colour does
  // not need a new layout.
  if (HasBorder() != had) UpdateLayout();
  if (redraw) Invalidate();
}

ZqRect ZqNumberTextEditWidget::GetContentRect() const {
  ZqRect content = GetSizeRect();
  if (HasBorder()) content.Inset(GetBorderWidth(), GetBorderWidth());
  return ZqBesideSideUpDown(content, upDown_, buttonsOnLeft_ != 0);
}

bool ZqNumberTextEditWidget::CanScroll(ZqPoint contentSize, uint32_t flags) const {
  return ZqWidget::CanScroll(contentSize, flags);
}

void ZqNumberTextEditWidget::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  // Compared before the first store, after which GetValue() would already return the new value.
  const bool changed = value != GetValue() || IsValueDirty();
  // Stored (and held to the range) first, so that the text shows the
  // value the notification then reports.
  ZqWidget::SetValue(value, 0, false);
  ShowValue(true, redraw);
  // The value is already stored when the second call comes, so the dirty mark is what still tells
  // it of a change.
  if (changed) InvalidateValue();
  ZqWidget::SetValue(value, code, redraw);
}

bool ZqNumberTextEditWidget::GetCursorForEvent(int32_t kind, int32_t button, ZqPoint, uint8_t,
                                               ZqCursorId* cursor) {
  // When the answer is false, *cursor is left unwritten.
  if (!IsEnabledInTree(true)) return false;
  if (kind == 1 && button == 0) {
    *cursor = kZqCursorResizeNS;
  } else if (kind == 2 || kind == 3) {
    *cursor = kZqCursorHand;
  } else if (kind == 5 && !HasFlags(kZqFlagNoHover)) {
    *cursor = button == 1 ? kZqCursorResizeNS : kZqCursorHand;
  } else {
    return false;
  }
  return true;
}

bool ZqNumberTextEditWidget::IgnoresClick(uint8_t modifiers) const {
  return modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks);
}

void ZqNumberTextEditWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (IgnoresClick(modifiers) || button != 0) return;
  // With dragging on, a press starts a drag and does not open the editor; a click on the focused
  // field does that only when dragging is off.
  if (dragEnabled_) {
    // A warp's motion that never came before the last release belongs to
    // that drag, not to this one.
    gSkipWarpMotion = false;
    // Sent on the press, before any motion, so that the changes of a drag fall between this and
    // the end notification in OnMouseUp.
    SendNotification(kZqNotifyValueChangeBegin, nullptr);
    dragPoint_ = point;
    dragging_ = 1;
  } else if (GetActivateOnFocus() && HasFocus()) {
    BeginEdit();
  }
}

void ZqNumberTextEditWidget::OnMouseUp(bool, ZqPoint, int32_t button, uint8_t modifiers) {
  if (button != 0 || !dragEnabled_) return;
  // A modifier pressed in the middle of a drag must not swallow the release, or the begin
  // notification would have no matching end.
  if (IgnoresClick(modifiers) && !dragging_) return;
  dragging_ = 0;
  SendNotification(kZqNotifyValueChangeEnd, nullptr);
}

void ZqNumberTextEditWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  // A step would rewrite the text through ShowValue and wipe out what is being typed.
  if (IsEditing()) return;
  const int32_t step = wheel_.Add(delta, wheelMultiplier_, wheelDivisorUp_, wheelDivisorDown_);
  if (step != 0) StepBy(step);
}

void ZqNumberTextEditWidget::OnMouseDrag(bool, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) {
  if (!dragEnabled_ || !dragging_ || IgnoresClick(modifiers)) return;
  if (gSkipWarpMotion) {
    gSkipWarpMotion = false;
    return;
  }
  // Screen y grows downwards, so moving up gives a positive distance. The 64-bit type keeps both
  // the difference and the product below from overflowing.
  const int64_t dy = static_cast<int64_t>(dragPoint_.y) - point.y;
  // Integer division cuts towards zero: with multiplier 1000 and divisor 500, three pixels up give
  // 3 * 1000 / 500 = 6. A distance of zero or less uses the downward divisor.
  const int64_t delta = dy * dragMultiplier_ / AtLeastOne(dy < 1 ? dragDivisorDown_ : dragDivisorUp_);
  if (delta != 0) {
    StepBy(delta);
    dragPoint_ = point;
  }
  dragPoint_ = pressPoint;
  // The pointer goes back to where the drag began, so that a drag never
  // runs into the screen's edge.
  if (point.x == pressPoint.x && point.y == pressPoint.y) return;
  const ZqPoint screen = ZqGetCursorPos();
  // The points are relative to the widget and the cursor position to the screen, so the cursor is
  // moved by the difference of the two points.
  ZqSetCursorPos(ZqPoint(screen.x - (point.x - pressPoint.x), screen.y - (point.y - pressPoint.y)));
  gSkipWarpMotion = true;
}

void ZqNumberTextEditWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool) {
  StepBy(ZqValueKeyStep(key, modifiers, keySteps_));
}

void ZqNumberTextEditWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  if (sender == upDown_) {
    // The owner hears of the change from this widget's own SetValue, so passing these on would
    // report it twice.
    if (code == kZqNotifyUserValueChange || code == kZqNotifyProgramValueChange) return;
    if (code == kZqNotifyValueChangeBegin || code == kZqNotifyValueChangeEnd) {
      SendNotification(code, data);
      return;
    }
  }
  if (code == kZqNotifyButtonPressed || code == kZqNotifyButtonRepeated) {
    const int32_t id = sender ? sender->GetId() : 0;
    // Widened before the sign changes, since negating the lowest int32 would overflow. A button
    // with another id gives a step of 0.
    StepBy(id == kUpId ? keySteps_.up : id == kDownId ? -static_cast<int64_t>(keySteps_.down) : 0);
    return;
  }
  ZqWidget::Notify(code, sender, data);
}

void ZqNumberTextEditWidget::BeginEdit() {
  // The formatter may print a different text for editing, so the text is replaced before the
  // editor opens on it.
  ShowValue(false, true);
  ZqTextEditWidget::BeginEdit();
}

void ZqNumberTextEditWidget::CommitText(const char* text) {
  float number = 0.0f;
  if (parse_) {
    // The callback gets an empty string in place of null. If it refuses the text, the value stays
    // as it was.
    if (!parse_(text ? text : "", &number, this, parseUserData_)) return;
  } else {
    double parsed = 0.0;
    if (!ZqParseNumber(text, &parsed)) return;
    // Finite beyond a float's reach is still a number past the range.
    const double held = std::clamp(parsed, -static_cast<double>(std::numeric_limits<float>::max()),
                                   static_cast<double>(std::numeric_limits<float>::max()));
    number = static_cast<float>(held);
  }
  SetValue(DisplayToValue(number), kZqNotifyUserValueChange, true);
}

void ZqNumberTextEditWidget::EndEdit(int32_t reason) {
  // Built from the stored value, so typing that CommitText refused disappears here.
  ShowValue(true, true);
  ZqTextEditWidget::EndEdit(reason);
}

void ZqNumberTextEditWidget::SetSteps(int32_t step, int32_t pageStep) {
  keySteps_.up = keySteps_.down = step;
  keySteps_.pageUp = keySteps_.pageDown = pageStep;
}

void ZqNumberTextEditWidget::SetDivisors(int32_t dragDivisor, int32_t wheelDivisor) {
  dragDivisorDown_ = dragDivisorUp_ = AtLeastOne(dragDivisor);
  wheelDivisorUp_ = wheelDivisorDown_ = AtLeastOne(wheelDivisor);
}

void ZqNumberTextEditWidget::SetMultipliers(int32_t dragMultiplier, int32_t wheelMultiplier) {
  dragMultiplier_ = dragMultiplier;
  wheelMultiplier_ = wheelMultiplier;
}

void ZqNumberTextEditWidget::SetButtonWidth(int32_t width) {
  const ZqRect size = GetSizeRect();
  upDown_->SetBounds(ZqRect(size.right - width, 0, size.right, size.bottom), false);
  upDown_->SetVisible(width != 0, false);
  LayoutChildren(false);
  UpdateTextLayout(true);
}

void ZqNumberTextEditWidget::SetButtonPosition(int32_t position) {
  buttonsOnLeft_ = position == 2 ? 0 : 1;
  UpdateLayout();
}

void ZqNumberTextEditWidget::SetParseCallback(ZqNumberParseCallback callback, void* userData) {
  parse_ = callback;
  parseUserData_ = userData;
}

void ZqNumberTextEditWidget::ShowValue(bool display, bool redraw) {
  // FormatValue is not told the size, so its text has to fit in 31 characters and the terminator.
  char text[kValueTextSize];
  if (data_->formatter) {
    FormatValue(text, display);
  } else {
    // Without a formatter the display and editing texts are the same: a display value of 0.5
    // prints as "0.500000".
    ZqFormatNumber(ValueToDisplay(GetValue()), text);
  }
  text_.SetText(text, false);
  UpdateTextLayout(redraw);
}

void ZqNumberTextEditWidget::StepBy(int64_t delta) {
  // First the sum is held to int32, then SetValue holds it to the widget's range.
  SetValue(ZqClampStep(GetValue(), delta, INT32_MIN, INT32_MAX), kZqNotifyUserValueChange, true);
}

void ZqNumberTextEditWidget::UpdateLayout() {
  // The up-down goes first, because GetContentRect measures the text's room beside it.
  ZqPlaceSideUpDown(this, upDown_, buttonsOnLeft_ != 0);
  UpdateTextLayout(true);
}
