/*
 * Turns the events of two stacked child buttons into steps of the panel's own value. Both
 * constructors and CopyFrom leave the two button pointers set, and the setters rely on that and
 * use them unchecked. SetBounds and the border setters run LayoutButtons to split the height
 * again; a border change also runs FitParentBorder, which adjusts this widget's margins inside its
 * parent. Button events arrive in Notify, which applies the step or brackets the gesture before it
 * passes the event to the panel.
 */
#include "gui/widgets/zq_up_down_widget.h"

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_scroll_button.h"

namespace {

// Ids the children are created with; Notify tells the buttons apart by pointer, not by these.
constexpr int32_t kUpId = static_cast<int32_t>(ZqFourCC("!upb"));
constexpr int32_t kDownId = static_cast<int32_t>(ZqFourCC("!dnb"));

}  // namespace

// MakeButtons has to come before the last two calls, which dereference both buttons.
ZqUpDownWidget::ZqUpDownWidget(int32_t id, const ZqRect& rect, ZqColor borderColor, ZqColor buttonFill,
                               ZqColor arrowColor, ZqColor pressedFill, ZqColor pressedArrowColor)
    : ZqPanelWidget(id, rect, ZqColor()) {
  disabledColor = ZqColor(128, 128, 128, 64);
  SetFlags(kZqFlagFocusable, true, false);
  MakeButtons(buttonFill, arrowColor);
  SetButtonActiveState(pressedFill, pressedArrowColor);
  SetBorderColor(borderColor, false);
}

ZqUpDownWidget::ZqUpDownWidget(const ZqRect& rect, ZqColor borderColor) : ZqPanelWidget(0, rect, ZqColor()) {
  disabledColor = ZqColor(128, 128, 128, 64);
  SetFlags(kZqFlagFocusable, true, false);
  MakeButtons(ZqColor(), ZqColor(0, 0, 0));
  SetBorderColor(borderColor, false);
}

// Each button starts with the panel's whole rectangle; the halves come when LayoutButtons runs, in
// the constructors by way of SetBorderColor.
void ZqUpDownWidget::MakeButtons(ZqColor fill, ZqColor arrowColor) {
  const ZqRect local = GetSizeRect();
  AdoptButton(new ZqScrollButton(kUpId, local, fill, arrowColor, kZqArrowUp), true);
  AdoptButton(new ZqScrollButton(kDownId, local, fill, arrowColor, kZqArrowDown), false);
  for (ZqScrollButton* button : {upButton_, downButton_}) {
    button->SetAutoRepeat(true);
    // Delay 500 and interval 100, the defaults that SetRepeatTiming replaces.
    button->SetRepeatTiming(500, 100);
  }
}

// Overwrites the stored pointer without deleting what it named, so a previous button must already
// be gone, as CopyFrom ensures through the base copy.
void ZqUpDownWidget::AdoptButton(ZqScrollButton* button, bool top) {
  (top ? upButton_ : downButton_) = button;
  button->SetLayoutValue(ZqLayout::kLeftMargin, 0, false);
  button->SetLayoutValue(ZqLayout::kRightMargin, 0, false);
  // Only the outer edge is pinned; the inner one stays free for the height LayoutButtons gives.
  button->SetLayoutValue(top ? ZqLayout::kTopMargin : ZqLayout::kBottomMargin, 0, false);
  AddChild(button, false);
}

// The buttons the constructor makes are temporary: CopyFrom replaces them with clones of this
// widget's own.
ZqWidget* ZqUpDownWidget::Clone(bool deep) const {
  auto* copy = new ZqUpDownWidget(ZqRect(0, 0, 1, 1), ZqColor());
  copy->CopyFrom(this, deep);
  return copy;
}

// The deep argument is ignored, because the buttons have to be cloned here by hand for the two
// pointers to name the new children.
void ZqUpDownWidget::CopyFrom(const ZqWidget* source, bool) {
  // The base copy deletes the children, our buttons with them; they come
  // back as clones of the source's own.
  ZqPanelWidget::CopyFrom(source, false);
  // The old buttons are gone by now. Null pointers also make LayoutButtons return early if it is
  // reached while only one button is back.
  upButton_ = nullptr;
  downButton_ = nullptr;
  const auto* other = dynamic_cast<const ZqUpDownWidget*>(source);
  if (!other) {
    // A source of another class has no buttons to clone, so fresh ones with black arrows keep the
    // pointers usable.
    MakeButtons(ZqColor(), ZqColor(0, 0, 0));
  } else {
    disabledColor = other->disabledColor;
    AdoptButton(static_cast<ZqScrollButton*>(other->upButton_->Clone(false)), true);
    AdoptButton(static_cast<ZqScrollButton*>(other->downButton_->Clone(false)), false);
  }
  LayoutButtons();
}

ZqWidgetType ZqUpDownWidget::GetType() const { return kZqTypeUpDown; }

// Lays out again because LayoutButtons asks whether the buttons have a border to decide on their
// heights.
void ZqUpDownWidget::SetBorderColor(ZqColor color, bool redraw) {
  upButton_->SetBorderColor(color, redraw);
  downButton_->SetBorderColor(color, redraw);
  LayoutButtons();
  FitParentBorder();
}

void ZqUpDownWidget::SetBorderWidth(int32_t width, bool redraw) {
  upButton_->SetBorderWidth(width, redraw);
  downButton_->SetBorderWidth(width, redraw);
  LayoutButtons();
  FitParentBorder();
}

// The upper button answers for both, since the border setters give the two the same colour and
// width.
bool ZqUpDownWidget::HasBorder() const { return upButton_->HasBorder(); }

// With a parent border of 2 and borderless buttons, the top, bottom and outer side margins become
// 2; buttons with a border of their own get 0 and may lie over the parent's frame. The outer side
// is the right one in a number field and the left one in a text menu. Other parents are left
// alone.
void ZqUpDownWidget::FitParentBorder() {
  ZqWidget* parent = GetParent();
  if (!parent) return;
  const ZqWidgetType type = parent->GetType();
  const bool field = type == kZqTypeNumberTextEdit;
  if (!field && type != kZqTypeTextMenu) return;
  const int32_t inset = parent->HasBorder() && !HasBorder() ? parent->GetBorderWidth() : 0;
  SetLayoutValue(ZqLayout::kTopMargin, inset, false);
  SetLayoutValue(ZqLayout::kBottomMargin, inset, false);
  SetLayoutValue(field ? ZqLayout::kRightMargin : ZqLayout::kLeftMargin, inset, false);
  parent->LayoutChildren(false);
}

// The base is told not to redraw, so that the one Invalidate comes after the buttons have moved
// too.
void ZqUpDownWidget::SetBounds(const ZqRect& rect, bool redraw) {
  ZqPanelWidget::SetBounds(rect, false);
  LayoutButtons();
  if (redraw) Invalidate();
}

// At an odd height of 21, bordered buttons get 11 each, at 0..11 and 10..21, and share row 10 so
// that their borders do not double up. Unbordered ones get 10 and 11.
void ZqUpDownWidget::LayoutButtons() {
  if (!upButton_ || !downButton_) return;
  const ZqRect local = GetSizeRect();
  const int32_t h = local.Height();
  const bool bordered = upButton_->HasBorder();
  const int32_t upHeight = bordered ? (h + 1) / 2 : h / 2;
  const int32_t downHeight = bordered ? (h + 1) / 2 : h - h / 2;
  upButton_->SetBounds(ZqRect(0, 0, local.right, upHeight), false);
  downButton_->SetBounds(ZqRect(0, h - downHeight, local.right, h), false);
  LayoutChildren(false);
}

void ZqUpDownWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  DrawBackground(context, false, clip);
  if (HasFocus()) context.DrawRect(GetSizeRect(), foregroundColor_, 0);
}

// The step is applied before the event goes on to the panel, so the new value is already in place
// by then.
void ZqUpDownWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  // A disabled up-down's buttons still report their clicks to the root;
  // they change nothing here.
  const bool fromButton = sender && (sender == upButton_ || sender == downButton_) && IsEffectivelyEnabled();
  if (fromButton) {
    if (code == kZqNotifyButtonPressed || code == kZqNotifyButtonRepeated) {
      SetValue(GetValue() + (sender == upButton_ ? 1 : -1), kZqNotifyUserValueChange, true);
    } else if (code == kZqNotifyLeftPress) {
      SendNotification(kZqNotifyValueChangeBegin, nullptr);
      // The press landed on a child, so the up-down asks for the focus itself; clearing the
      // focusable flag stops that.
      if (HasFlags(kZqFlagFocusable)) SetFocus(true, true);
    } else if (code == kZqNotifyLeftRelease) {
      SendNotification(kZqNotifyValueChangeEnd, nullptr);
    }
  }
  ZqPanelWidget::Notify(code, sender, data);
}

void ZqUpDownWidget::SetButtonHiliteState(ZqColor fill, ZqColor textColor) {
  for (ZqScrollButton* b : {upButton_, downButton_}) b->SetHiliteState(ZqFill(fill), textColor, ZqColor(), false);
}

void ZqUpDownWidget::SetButtonActiveState(ZqColor fill, ZqColor textColor) {
  for (ZqScrollButton* b : {upButton_, downButton_}) b->SetActiveState(ZqFill(fill), textColor, ZqColor(), false);
}

void ZqUpDownWidget::SetButtonColors(ZqColor fill, ZqColor arrowColor) {
  for (ZqScrollButton* b : {upButton_, downButton_}) {
    b->SetFillColor(fill, false);
    b->Label().SetColor(arrowColor, false);
  }
}

void ZqUpDownWidget::SetButtonImages(ZqImage* up, ZqImage* down) {
  upButton_->SetImage(up, false);
  downButton_->SetImage(down, false);
  LayoutButtons();
}

void ZqUpDownWidget::SetButtonCornerRadius(int32_t radius) {
  for (ZqScrollButton* b : {upButton_, downButton_}) b->SetCornerRadius(radius, false);
}

// Passes true where the colour, image and radius setters pass false.
void ZqUpDownWidget::SetArrowSize(int32_t size) {
  for (ZqScrollButton* b : {upButton_, downButton_}) b->SetGlyphSize(size, true);
}

void ZqUpDownWidget::SetAutoRepeat(bool on) {
  for (ZqScrollButton* b : {upButton_, downButton_}) b->SetAutoRepeat(on);
}

void ZqUpDownWidget::SetRepeatTiming(int32_t delay, int32_t interval) {
  for (ZqScrollButton* b : {upButton_, downButton_}) b->SetRepeatTiming(delay, interval);
}
