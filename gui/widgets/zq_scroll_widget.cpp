// The scroll bar's parts: construction and copies, settings, the layout of
// the arrow buttons and the track, the thumb's geometry, drawing.
#include "gui/widgets/zq_scroll_widget.h"

#include <algorithm>
#include <cmath>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/widgets/zq_scroll_codes.h"

namespace {

// Timer ticks are left out because they come and go: the constructor, SetButtonRepeat and
// SetMetrics switch them.
constexpr uint32_t kBarFlags = kZqFlagDoubleClickAsPress | kZqFlagTakesWheel | kZqFlagPressGestures |
                               kZqFlagOtherGestures;

void SetMargins(ZqWidget* widget, int32_t top, int32_t right, int32_t bottom, int32_t left) {
  widget->SetLayoutValue(ZqLayout::kTopMargin, top, false);
  widget->SetLayoutValue(ZqLayout::kRightMargin, right, false);
  widget->SetLayoutValue(ZqLayout::kBottomMargin, bottom, false);
  widget->SetLayoutValue(ZqLayout::kLeftMargin, left, false);
}

}  // namespace

// Both buttons must exist before LayoutParts, which uses them unchecked. contentSize_ is still 0
// there, so a new bar starts disabled, and with auto-hide also hidden, until SetMetrics brings in
// something to scroll.
ZqScrollWidget::ZqScrollWidget(int32_t id, const ZqRect& rect, bool vertical, ZqColor color, ZqColor background,
                               bool autoHide, bool buttonRepeat, int32_t arrowButtonSize)
    : ZqPanelWidget(id, rect, background),
      vertical_(vertical ? 1 : 0),
      autoHide_(autoHide ? 1 : 0),
      arrowButtonSize_(arrowButtonSize),
      buttonRepeat_(buttonRepeat ? 1 : 0),
      thumbColor_(color),
      thumbHoverColor_(color) {
  borderColor_ = color;
  upButton_ = MakeButton(kZqIdUpButton, vertical ? kZqArrowUp : kZqArrowLeft, background, color);
  downButton_ = MakeButton(kZqIdDownButton, vertical ? kZqArrowDown : kZqArrowRight, background, color);
  LayoutParts(false);
  SetFlags(kBarFlags, true, false);
  if (buttonRepeat_) SetFlags(kZqFlagTimerTicks, true, false);
}

ZqScrollWidget::~ZqScrollWidget() = default;

// Reads buttonRepeat_ and the repeat timing, so those must be set before a button is made. The 1 x
// 1 rectangle is a placeholder for LayoutParts to replace. The bar keeps a plain pointer to the
// child, which goes stale when the children are replaced.
ZqScrollButton* ZqScrollWidget::MakeButton(int32_t id, int32_t direction, ZqColor fill, ZqColor arrow) {
  auto* button = new ZqScrollButton(id, ZqRect(0, 0, 1, 1), fill, arrow, direction);
  button->SetActiveState(ZqFill(arrow), ZqColor(), fill, false);
  button->SetAutoRepeat(buttonRepeat_ != 0);
  button->SetRepeatTiming(repeatDelay_, repeatInterval_);
  AddChild(button, false);
  return button;
}

// Auto-hide and repeat are passed as off and then overwritten by CopyFrom; with auto-hide on, the
// still empty copy would hide itself during construction.
ZqWidget* ZqScrollWidget::Clone(bool deep) const {
  auto* copy = new ZqScrollWidget(0, ZqRect(0, 0, 1, 1), vertical_ != 0, thumbColor_, GetFillColor(), false, false,
                                  arrowButtonSize_);
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqScrollWidget::CopyFrom(const ZqWidget* source, bool deep) {
  const auto* bar = dynamic_cast<const ZqScrollWidget*>(source);
  // The buttons are children: a shallow copy would lose them.
  ZqPanelWidget::CopyFrom(source, deep || bar);
  // The children have been replaced, so both button pointers must be looked up again before
  // LayoutParts dereferences them.
  FindButtons();
  if (!bar) {
    LayoutParts(false);
    return;
  }
  // Settings come over before the layout that depends on them. Hover, drag and repeat state are
  // not copied, as they belong to input the source is receiving.
  vertical_ = bar->vertical_;
  autoHide_ = bar->autoHide_;
  arrowButtonSize_ = bar->arrowButtonSize_;
  viewSize_ = bar->viewSize_;
  contentSize_ = bar->contentSize_;
  lineStep_ = bar->lineStep_;
  pageSize_ = bar->pageSize_;
  buttonRepeat_ = bar->buttonRepeat_;
  repeatDelay_ = bar->repeatDelay_;
  repeatInterval_ = bar->repeatInterval_;
  thumbColor_ = bar->thumbColor_;
  thumbHoverColor_ = bar->thumbHoverColor_;
  overscroll_ = bar->overscroll_;
  LayoutParts(false);
}

// Takes the first child button with each id and makes whichever is absent. On return neither
// pointer is null, which the rest of the class relies on.
void ZqScrollWidget::FindButtons() {
  upButton_ = nullptr;
  downButton_ = nullptr;
  for (int32_t i = 0; i < GetChildCount(); ++i) {
    auto* button = dynamic_cast<ZqScrollButton*>(GetChildAt(i));
    if (!button) continue;
    if (button->GetId() == kZqIdUpButton && !upButton_) upButton_ = button;
    if (button->GetId() == kZqIdDownButton && !downButton_) downButton_ = button;
  }
  const ZqColor fill = GetFillColor();
  if (!upButton_) upButton_ = MakeButton(kZqIdUpButton, vertical_ ? kZqArrowUp : kZqArrowLeft, fill, thumbColor_);
  if (!downButton_) {
    downButton_ = MakeButton(kZqIdDownButton, vertical_ ? kZqArrowDown : kZqArrowRight, fill, thumbColor_);
  }
}

ZqWidgetType ZqScrollWidget::GetType() const { return kZqTypeScrollBar; }

bool ZqScrollWidget::CanScroll(ZqPoint, uint32_t) const { return false; }

// Tests the direct parent's exact type, so a bar in a scrollable panel does not count and still
// moves itself.
bool ZqScrollWidget::InContainer() const {
  const ZqWidget* parent = GetParent();
  return parent && parent->GetType() == kZqTypeScrollContainer;
}

// ---- Settings ----

void ZqScrollWidget::SetFillColor(ZqColor color, bool redraw) {
  upButton_->SetFillColor(color, redraw);
  downButton_->SetFillColor(color, redraw);
  ZqPanelWidget::SetFillColor(color, redraw);
}

void ZqScrollWidget::SetBorderColor(ZqColor color, bool redraw) {
  ZqPanelWidget::SetBorderColor(color, false);
  LayoutParts(false);
  FitToParentBorder(true, redraw);
}

void ZqScrollWidget::SetBorderWidth(int32_t width, bool redraw) {
  ZqPanelWidget::SetBorderWidth(width, false);
  LayoutParts(false);
  FitToParentBorder(false, redraw);
}

void ZqScrollWidget::FitToParentBorder(bool withContainer, bool redraw) {
  ZqWidget* parent = GetParent();
  const ZqWidgetType type = parent ? parent->GetType() : 0;
  const bool fits = type == kZqTypeTree || type == kZqTypeListBox || type == kZqTypePopupMenu ||
                    type == kZqTypeScrollablePanel || (withContainer && type == kZqTypeScrollContainer);
  if (!fits) {
    if (redraw) Invalidate();
    return;
  }
  // A borderless bar in a parent with a 2 wide border gets margins of 2 and so lies inside that
  // border. A bar with its own border gets 0, so the two borders do not stand side by side. The
  // margin toward the content is read back and kept.
  const int32_t m = parent->HasBorder() && !HasBorder() ? parent->GetBorderWidth() : 0;
  if (vertical_) {
    SetMargins(this, m, m, m, GetLayoutValue(ZqLayout::kLeftMargin));
  } else {
    SetMargins(this, GetLayoutValue(ZqLayout::kTopMargin), m, m, m);
  }
  parent->LayoutChildren(false);
  if (redraw) parent->Invalidate();
}

void ZqScrollWidget::SetBounds(const ZqRect& rect, bool redraw) {
  ZqPanelWidget::SetBounds(rect, false);
  LayoutParts(redraw);
}

void ZqScrollWidget::SetMetrics(int32_t viewSize, int32_t contentSize, int32_t lineStep, int32_t pageSize,
                                int32_t value) {
  viewSize_ = viewSize;
  contentSize_ = contentSize;
  lineStep_ = lineStep;
  pageSize_ = pageSize;
  // UpdateThumb sets the new range, and SetValue measures the overscroll and the thumb offset
  // against it, so the value comes second.
  UpdateThumb();
  SetValue(value, kZqNotifyProgramValueChange, false);
  const bool scrolls = viewSize < contentSize;
  if (scrolls && buttonRepeat_) {
    SetFlags(kZqFlagTimerTicks, true, false);
  } else if (!scrolls) {
    SetFlags(kZqFlagTimerTicks, false, false);
  }
}

void ZqScrollWidget::SetThickness(int32_t thickness, bool redraw) {
  ZqRect r = GetBounds();
  const int32_t old = vertical_ ? r.Width() : r.Height();
  if (vertical_) {
    r.left = r.right - thickness;
  } else {
    r.top = r.bottom - thickness;
  }
  SetBounds(r, redraw);
  if (old != thickness) SendNotification(kZqNotifyBarLayoutChanged, nullptr);
}

void ZqScrollWidget::SetArrowButtonSize(int32_t size) {
  arrowButtonSize_ = size;
  LayoutParts(false);
}

void ZqScrollWidget::SetArrowGlyphSize(int32_t size) {
  upButton_->SetGlyphSize(size, true);
  downButton_->SetGlyphSize(size, true);
}

void ZqScrollWidget::SetArrowColors(ZqColor fill, ZqColor arrow) {
  for (ZqScrollButton* button : {upButton_, downButton_}) {
    button->Label().SetColor(arrow, false);
    button->SetFillColor(fill, true);
  }
}

void ZqScrollWidget::SetArrowActiveState(ZqColor fill, ZqColor text) {
  upButton_->SetActiveState(ZqFill(fill), text, ZqColor(), true);
  downButton_->SetActiveState(ZqFill(fill), text, ZqColor(), true);
}

void ZqScrollWidget::SetArrowHiliteState(ZqColor fill, ZqColor text) {
  upButton_->SetHiliteState(ZqFill(fill), text, ZqColor(), true);
  downButton_->SetHiliteState(ZqFill(fill), text, ZqColor(), true);
}

void ZqScrollWidget::SetArrowImages(ZqImage* upLeft, ZqImage* downRight) {
  upButton_->SetImage(upLeft, true);
  downButton_->SetImage(downRight, true);
  // Draw leaves out the frame round a button that has an image, so the bar itself must be redrawn
  // too.
  Invalidate();
}

void ZqScrollWidget::SetThumbColors(ZqColor thumb, ZqColor hover) {
  thumbColor_ = thumb;
  thumbHoverColor_ = hover;
  Invalidate();
}

void ZqScrollWidget::SetButtonRepeat(bool on) {
  if (buttonRepeat_ == (on ? 1 : 0)) return;
  buttonRepeat_ = on ? 1 : 0;
  SetFlags(kZqFlagTimerTicks, on, false);
  upButton_->SetAutoRepeat(on);
  downButton_->SetAutoRepeat(on);
}

void ZqScrollWidget::SetRepeatTiming(int32_t delay, int32_t interval) {
  repeatDelay_ = delay;
  repeatInterval_ = interval;
  upButton_->SetRepeatTiming(delay, interval);
  downButton_->SetRepeatTiming(delay, interval);
}

void ZqScrollWidget::SetAutoHide(bool on) {
  if (autoHide_ == (on ? 1 : 0)) return;
  autoHide_ = on ? 1 : 0;
  const bool wasVisible = IsVisibleInTree(false);
  // UpdateThumb leaves an empty range when the content fits. With auto-hide such a bar vanishes;
  // without it the bar stays in view but disabled.
  const bool scrolls = GetMaximum() != GetMinimum();
  if (on) {
    SetVisible(scrolls, true);
  } else {
    SetVisible(true, true);
    SetEnabled(scrolls, true);
  }
  if (on && wasVisible != IsVisibleInTree(false)) SendNotification(kZqNotifyBarLayoutChanged, nullptr);
}

// ---- Layout and thumb ----

void ZqScrollWidget::LayoutParts(bool redraw) {
  const ZqRect size = GetSizeRect();
  const bool border = HasBorder();
  const int32_t b = border ? GetBorderWidth() : 0;
  const int32_t t = vertical_ ? size.Width() : size.Height();
  const int32_t a = arrowButtonSize_ < 0 ? (border ? t - 2 : t) : arrowButtonSize_;
  const bool buttons = arrowButtonSize_ != 0;
  // SetBounds gives the length along the bar; across it the 1 is a placeholder, as margins are set
  // on both sides. The side facing the track gets -1 in place of a margin.
  if (vertical_) {
    upButton_->SetBounds(ZqRect(0, 0, 1, a), false);
    downButton_->SetBounds(ZqRect(0, 0, 1, a), false);
    SetMargins(upButton_, b, b, -1, b);
    SetMargins(downButton_, -1, b, b, b);
  } else {
    upButton_->SetBounds(ZqRect(0, 0, a, 1), false);
    downButton_->SetBounds(ZqRect(0, 0, a, 1), false);
    SetMargins(upButton_, b, -1, b, b);
    SetMargins(downButton_, b, b, b, -1);
  }
  upButton_->SetVisible(buttons, false);
  downButton_->SetVisible(buttons, false);
  // The button bounds read below are final only after this call.
  LayoutChildren(false);

  // A vertical bar of 16 x 200 without a border and with buttons 16 long gets a track from 16 to
  // 184. With a border, the inset also keeps the track off the frames that Draw paints round the
  // buttons.
  trackRect_ = size;
  if (buttons) {
    const ZqRect& up = upButton_->GetBounds();
    const ZqRect& down = downButton_->GetBounds();
    if (vertical_) {
      trackRect_.top = up.bottom;
      trackRect_.bottom = down.top;
    } else {
      trackRect_.left = up.right;
      trackRect_.right = down.left;
    }
  }
  if (border) trackRect_.Inset(b, b);
  UpdateThumb();
  if (redraw) Invalidate();
}

// Derives the thumb, the range and the bar's state from the track and the two sizes. For a track
// 200 long and 16 wide, a view of 100 and content of 400, the thumb is 200 * 100 / 400 = 50 long,
// its travel 150 and the range 0 to 300.
void ZqScrollWidget::UpdateThumb() {
  const int32_t len = std::max(0, vertical_ ? trackRect_.Height() : trackRect_.Width());
  const int32_t cross = std::max(0, vertical_ ? trackRect_.Width() : trackRect_.Height());
  const bool wasVisible = IsVisibleInTree(false);
  if (contentSize_ != 0 && viewSize_ < contentSize_) {
    // The product can pass 32 bits, hence int64. The thumb is at least as long as the track is
    // wide: content of 4000 would give 5 and gets 16. The track's length is the upper limit and
    // wins on a very short track.
    const int64_t length = static_cast<int64_t>(len) * viewSize_ / contentSize_;
    thumbLength_ = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(length, cross), len));
    thumbTravel_ = std::max(0, len - thumbLength_);
    SetRange(0, contentSize_ - viewSize_, false);
    SetValue(GetValue(), kZqNotifyProgramValueChange, false);
    SetEnabled(true, false);
    if (autoHide_) SetVisible(true, false);
  } else {
    thumbLength_ = len;
    thumbTravel_ = 0;
    SetRange(0, 0, false);
    SetValue(GetValue(), kZqNotifyProgramValueChange, false);
    // This second call, with 0 inside the range 0 to 0, clears an overscroll that the first may
    // have recorded for the old position.
    SetValue(0, kZqNotifyProgramValueChange, false);
    SetEnabled(false, false);
    if (HasFlags(kZqFlagFocusable) && HasFocus()) SetFocus(false, false);
    if (autoHide_) SetVisible(false, false);
  }
  // Sent last, when the thumb and the bar's state are settled, because a receiver may lay out
  // again on the spot.
  if (autoHide_ && wasVisible != IsVisibleInTree(false)) SendNotification(kZqNotifyBarLayoutChanged, nullptr);
}

int32_t ZqScrollWidget::ThumbOffsetFromValue(int32_t value) const {
  const int64_t range = static_cast<int64_t>(GetMaximum()) - GetMinimum();
  // Nothing to scroll: the thumb fills the track from its start.
  if (range <= 0) return 0;
  // With a range of 0 to 300 and a travel of 150, value 100 is a third of the way and gives offset
  // 50.
  const double fraction = std::clamp(static_cast<double>(static_cast<int64_t>(value) - GetMinimum()) / range, 0.0, 1.0);
  return static_cast<int32_t>(std::lround(fraction * thumbTravel_));
}

int32_t ZqScrollWidget::ValueFromThumbOffset(int32_t offset) const {
  const int64_t range = static_cast<int64_t>(GetMaximum()) - GetMinimum();
  // The inverse: offset 50 with a range of 300 and a travel of 150 gives 50 * 2 = 100. Without
  // travel the factor is 0, which avoids dividing by zero and yields the minimum.
  const double factor = thumbTravel_ != 0 ? static_cast<double>(range) / thumbTravel_ : 0.0;
  return static_cast<int32_t>(std::lround(offset * factor) + GetMinimum());
}

void ZqScrollWidget::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  const int32_t before = overscroll_;
  // The signed distance past an end, taken from the raw value: with a range of 0 to 300, a value
  // of 320 records 20 and a value of -10 records -10.
  if (value > GetMaximum()) {
    overscroll_ = value - GetMaximum();
  } else if (value < GetMinimum()) {
    overscroll_ = value - GetMinimum();
  } else {
    overscroll_ = 0;
  }
  ZqPanelWidget::SetValue(value, code, redraw);
  // Uses GetValue, not the argument, so the thumb's place matches the value the base class kept.
  thumbOffset_ = ThumbOffsetFromValue(GetValue());
  // Leaving an overscroll at an end changes no value but the thumb's
  // shape, which must be drawn whole again.
  if (overscroll_ != 0 || before != 0) Invalidate();
}

ZqRect ZqScrollWidget::GetThumbRect() const {
  int32_t start = TrackStart() + thumbOffset_;
  int32_t length = thumbLength_;
  const int32_t squeeze = overscroll_ < 0 ? -overscroll_ : overscroll_;
  // An overscroll of 20 shortens a thumb of 50 to 30. Past the maximum the start moves on by 20,
  // so the far end stays put; past the minimum the start stays. An overscroll as long as the thumb
  // or longer is ignored, since no thumb would be left.
  if (squeeze != 0 && squeeze < thumbLength_) {
    length -= squeeze;
    if (overscroll_ > 0) start += squeeze;
  }
  if (vertical_) return ZqRect(trackRect_.left, start, trackRect_.right, start + length);
  return ZqRect(start, trackRect_.top, start + length, trackRect_.bottom);
}

// ---- Drawing ----

void ZqScrollWidget::Draw(ZqDrawContext& context, const ZqRect&) {
  const ZqFill& fill = GetFill();
  if (fill.kind == kZqFillSolid && fill.colors[0].a != 0) context.FillRect(GetSizeRect(), fill.colors[0]);
  DrawBorder(context);
  const ZqWidget* parent = GetParent();
  const ZqRect thumb = GetThumbRect();
  if (IsEnabledInTree(false) && (!parent || parent->IsEnabledInTree(true)) && !thumb.IsEmpty()) {
    ZqRect pill = thumb;
    pill.Inset(1, 1);
    // Half the shorter side rounds the ends fully: a thumb of 16 x 50 gives a pill of 14 x 48 and
    // a radius of min(7, 24) = 7.
    const int32_t radius = std::min((thumb.Width() - 2) / 2, (thumb.Height() - 2) / 2);
    if (!pill.IsEmpty()) context.FillRoundRect(pill, thumbHover_ ? thumbHoverColor_ : thumbColor_, radius, 15);
  }
  const int32_t b = GetBorderWidth();
  if (borderColor_.a == 0 || b == 0) return;
  for (const ZqScrollButton* button : {upButton_, downButton_}) {
    if (button->GetImage() || !button->IsVisibleInTree(false)) continue;
    const ZqRect inner = button->GetBounds();
    const ZqRect outer(inner.left - b, inner.top - b, inner.right + b, inner.bottom + b);
    // The top and bottom strips take the corners and the side strips just the height between them,
    // so no pixel is painted twice and a translucent border stays even.
    context.FillRect(ZqRect(outer.left, outer.top, outer.right, inner.top), borderColor_);
    context.FillRect(ZqRect(outer.left, inner.bottom, outer.right, outer.bottom), borderColor_);
    context.FillRect(ZqRect(outer.left, inner.top, inner.left, inner.bottom), borderColor_);
    context.FillRect(ZqRect(inner.right, inner.top, outer.right, inner.bottom), borderColor_);
  }
}
