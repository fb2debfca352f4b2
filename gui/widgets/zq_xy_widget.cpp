/*
 * Maps pointer, wheel, key and timer input onto two values, each kept in a panel widget that
 * supplies its range. Input sets a target per axis; ApplyTargets moves both into the holders at
 * once, while with smoothing on a pointer's targets are left for OnTimer to approach in steps.
 * placedX_ and placedY_ record what the pad itself stored, so that FollowProgramValues, called
 * before new targets are worked out, can recognise a value set from elsewhere. A gesture opens
 * with a begin notification and closes with an end, which endPending_ delays while the values
 * still glide.
 */
#include "gui/widgets/zq_xy_widget.h"

#include <cmath>
#include <cstdlib>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_pixel_mapping.h"
#include "gui/widgets/zq_state_frame.h"

namespace {

constexpr int32_t kXHolderId = static_cast<int32_t>(ZqFourCC("X___"));
constexpr int32_t kYHolderId = static_cast<int32_t>(ZqFourCC("Y___"));

// ZqWheelSum::Add never completes a step with a divisor of 0; 1 keeps the wheel working.
int32_t AtLeastOne(int32_t divisor) { return divisor == 0 ? 1 : divisor; }

// The holder takes value; *placed remembers what the pad put there.
void PlaceValue(ZqPanelWidget* holder, int32_t value, int32_t* placed) {
  // Marked as a program change, because the pad reports the user's change itself, once for both
  // axes.
  holder->SetValue(value, kZqNotifyProgramValueChange, false);
  *placed = holder->GetValue();
}

// The target is read back from the holder, so a value the holder alters or refuses does not remain
// as a goal that a glide would chase for ever. True when the holder's value changed.
bool SetHolder(ZqPanelWidget* holder, int32_t* target, int32_t* placed) {
  const int32_t before = holder->GetValue();
  PlaceValue(holder, *target, placed);
  *target = holder->GetValue();
  return holder->GetValue() != before;
}

// A value the pad did not place there is the program's: the target takes
// it, so that no glide or step pulls it back.
void FollowProgram(const ZqPanelWidget* holder, int32_t* target, int32_t* placed) {
  // Equality means the holder still shows the pad's own last value, perhaps halfway through a
  // glide, so the target must stay. If 40 was placed and 70 is found, both the record and the
  // target become 70.
  if (holder->GetValue() == *placed) return;
  *placed = holder->GetValue();
  *target = *placed;
}

}  // namespace

ZqXYWidget::ZqXYWidget(int32_t id)
    : ZqPanelWidget(id, ZqRect(0, 0, 1, 1), ZqColor()),
      xHolder_(new ZqPanelWidget(kXHolderId, ZqRect(0, 0, 1, 1), ZqColor())),
      yHolder_(new ZqPanelWidget(kYHolderId, ZqRect(0, 0, 1, 1), ZqColor())) {
  disabledColor = ZqColor(128, 128, 128, 64);
  SetFlags(kZqFlagFocusable | kZqFlagTakesWheel | kZqFlagPressGestures, true, false);
}

// The pad owns both holders outright, but only one reference to the thumb image.
ZqXYWidget::~ZqXYWidget() {
  delete xHolder_;
  delete yHolder_;
  if (thumbImage_) thumbImage_->Release();
}

ZqWidget* ZqXYWidget::Clone(bool deep) const {
  auto* copy = new ZqXYWidget(0);
  copy->CopyFrom(this, deep);
  return copy;
}

// Settings are copied, but the pressed and hover states, a caught snap, a pending end and the
// wheel's sum are not. A source of another class gives only what the base copies.
void ZqXYWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqPanelWidget::CopyFrom(source, deep);
  const auto* p = dynamic_cast<const ZqXYWidget*>(source);
  if (!p) return;
  disabledColor = p->disabledColor;
  // The axes' ranges come along, their values do not.
  xHolder_->SetRange(p->xHolder_->GetMinimum(), p->xHolder_->GetMaximum(), false);
  yHolder_->SetRange(p->yHolder_->GetMinimum(), p->yHolder_->GetMaximum(), false);
  // Goes through the setter so that this pad takes its own reference to the shared image and gives
  // up the one it held.
  SetThumbImage(p->thumbImage_, p->thumbFrame_, p->thumbCenter_);
  thumbSize_ = p->thumbSize_;
  thumbShape_ = p->thumbShape_;
  thumbRadius_ = p->thumbRadius_;
  thumbColor_ = p->thumbColor_;
  touchMargin_ = p->touchMargin_;
  for (int32_t i = 0; i < 4; ++i) padMargins_[i] = p->padMargins_[i];
  disabledOpacity_ = p->disabledOpacity_;
  targetX_ = p->targetX_;
  targetY_ = p->targetY_;
  smoothing_ = p->smoothing_;
  smoothingOn_ = p->smoothingOn_;
  keyStepX_ = p->keyStepX_;
  keyStepY_ = p->keyStepY_;
  keyStepXAlt_ = p->keyStepXAlt_;
  keyStepYAlt_ = p->keyStepYAlt_;
  wheelDivisor_ = p->wheelDivisor_;
  wheelDivisorAlt_ = p->wheelDivisorAlt_;
  wheelScale_ = p->wheelScale_;
  snapOn_ = p->snapOn_;
  snapX_ = p->snapX_;
  snapY_ = p->snapY_;
  snapThreshold_ = p->snapThreshold_;
}

ZqWidgetType ZqXYWidget::GetType() const { return kZqTypeXY; }

void ZqXYWidget::ReloadImages() {
  if (thumbImage_) ZqImageDB::Instance()->RefreshImage(thumbImage_);
  ZqPanelWidget::ReloadImages();
}

// The new image is referenced before the old one is released: if both are the same object and this
// pad holds its last reference, the other order would destroy it.
void ZqXYWidget::SetThumbImage(ZqImage* image, int32_t frame, ZqPoint hotSpot) {
  if (image) image->AddRef();
  if (thumbImage_) thumbImage_->Release();
  thumbImage_ = image;
  thumbFrame_ = frame;
  thumbCenter_ = hotSpot;
}

// An image brings its own frame size for drawing, but the default right and bottom margins come
// from this size even then.
void ZqXYWidget::SetThumbGeometry(ZqPoint size, ZqPoint hotSpot) {
  thumbSize_ = size;
  thumbCenter_ = hotSpot;
}

void ZqXYWidget::SetThumbShape(int32_t shape, int32_t radius) {
  thumbShape_ = shape;
  thumbRadius_ = radius;
}

void ZqXYWidget::SetPadMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  padMargins_[0] = left;
  padMargins_[1] = top;
  padMargins_[2] = right;
  padMargins_[3] = bottom;
  Invalidate();
}

// Kept as distances from the edges, so the pad follows the widget's size: in a width of 200 a
// right edge at 190 becomes a margin of 10, and at width 300 the pad ends at 290.
void ZqXYWidget::SetPadRect(const ZqRect& rect) {
  const ZqRect local = GetSizeRect();
  SetPadMargins(rect.left, rect.top, local.right - rect.right, local.bottom - rect.bottom);
}

void ZqXYWidget::SetDisabledOpacity(float opacity) {
  // Written as a negated comparison so that NaN also ends up as 0.
  disabledOpacity_ = !(opacity > 0) ? 0.0f : (opacity > 1 ? 1.0f : opacity);
}

void ZqXYWidget::SetSnap(int32_t x, int32_t y, int32_t threshold) {
  snapOn_ = 1;
  // A catch at the previous snap point must not hold the thumb at the new one.
  snapped_ = 0;
  snapX_ = x;
  snapY_ = y;
  snapThreshold_ = threshold;
}

void ZqXYWidget::SetXKeySteps(int32_t step, int32_t altStep) {
  keyStepX_ = step;
  keyStepXAlt_ = altStep;
}

void ZqXYWidget::SetYKeySteps(int32_t step, int32_t altStep) {
  keyStepY_ = step;
  keyStepYAlt_ = altStep;
}

void ZqXYWidget::SetWheelDivisors(int32_t divisor, int32_t altDivisor) {
  wheelDivisor_ = AtLeastOne(divisor);
  wheelDivisorAlt_ = AtLeastOne(altDivisor);
}

bool ZqXYWidget::SetSmoothing(float weight) {
  const bool valid = ZqSmoothingWeightValid(weight);
  smoothingOn_ = valid ? 1 : 0;
  smoothing_ = valid ? weight : 0.0f;
  return valid;
}

bool ZqXYWidget::SetHover(bool hover) {
  if (hover_ == (hover ? 1 : 0)) return false;
  hover_ = hover ? 1 : 0;
  Invalidate();
  return true;
}

bool ZqXYWidget::SetPressed(bool pressed) {
  if (pressed_ == (pressed ? 1 : 0)) return false;
  pressed_ = pressed ? 1 : 0;
  Invalidate();
  return true;
}

// ---- Geometry ----

ZqXYWidget::Margins ZqXYWidget::EffectiveMargins() const {
  // A margin of -1 is unset and follows the thumb, so that the thumb just reaches the edges. With
  // a thumb 16 wide, its hot spot at 6 and a width of 100, the margins are 6 and 10 and the travel
  // is 84, which puts the thumb at 0..16 or 84..100 at its ends.
  return {padMargins_[0] != -1 ? padMargins_[0] : thumbCenter_.x,
          padMargins_[1] != -1 ? padMargins_[1] : thumbCenter_.y,
          padMargins_[2] != -1 ? padMargins_[2] : thumbSize_.x - thumbCenter_.x,
          padMargins_[3] != -1 ? padMargins_[3] : thumbSize_.y - thumbCenter_.y};
}

// The hot spot's range in pixels, 0 instead of negative when the margins leave no room.
ZqPoint ZqXYWidget::Travel() const {
  const Margins m = EffectiveMargins();
  const ZqRect local = GetSizeRect();
  const int32_t tx = local.right - m.left - m.right;
  const int32_t ty = local.bottom - m.top - m.bottom;
  return ZqPoint(tx > 0 ? tx : 0, ty > 0 ? ty : 0);
}

ZqRect ZqXYWidget::GetPadRect() const {
  const Margins m = EffectiveMargins();
  const ZqRect local = GetSizeRect();
  return ZqRect(m.left, m.top, local.right - m.right, local.bottom - m.bottom);
}

int32_t ZqXYWidget::XValueToPixel(int32_t x) const {
  return ZqValueToPixel(x, xHolder_->GetMinimum(), xHolder_->GetMaximum(), Travel().x);
}

int32_t ZqXYWidget::YValueToPixel(int32_t y) const {
  return ZqValueToPixel(y, yHolder_->GetMinimum(), yHolder_->GetMaximum(), Travel().y);
}

int32_t ZqXYWidget::PixelToXValue(int32_t pixel) const {
  return ZqPixelToValue(pixel, xHolder_->GetMinimum(), xHolder_->GetMaximum(), Travel().x);
}

int32_t ZqXYWidget::PixelToYValue(int32_t pixel) const {
  return ZqPixelToValue(pixel, yHolder_->GetMinimum(), yHolder_->GetMaximum(), Travel().y);
}

// Y values grow upwards while pixels grow downwards, so the top is measured from the bottom edge.
// With height 100 and both the bottom margin and hot spot at 8, the minimum puts the top at 84,
// and 30 pixels of travel put it at 54.
ZqRect ZqXYWidget::GetThumbRectFor(int32_t x, int32_t y) const {
  const Margins m = EffectiveMargins();
  const int32_t height = GetSizeRect().bottom;
  const ZqPoint size = thumbImage_ ? thumbImage_->FrameSize() : thumbSize_;
  const int32_t left = m.left + XValueToPixel(x) - thumbCenter_.x;
  const int32_t top = height - m.bottom - thumbCenter_.y - YValueToPixel(y);
  ZqRect r;
  r.Set(left, top, left + size.x, top + size.y);
  return r;
}

ZqRect ZqXYWidget::GetThumbRect() const { return GetThumbRectFor(xHolder_->GetValue(), yHolder_->GetValue()); }

// The negative inset widens the thumb by the touch margin on each side.
ZqRect ZqXYWidget::GetThumbTouchRect() const {
  ZqRect r = GetThumbRect();
  r.Inset(-touchMargin_, -touchMargin_);
  return r;
}

ZqPoint ZqXYWidget::GetThumbPosition() const {
  return ZqPoint(XValueToPixel(xHolder_->GetValue()), YValueToPixel(yHolder_->GetValue()));
}

int32_t ZqXYWidget::GetThumbFrame() const {
  // Zero or more is a fixed frame; a negative one leaves the choice to the pressed, hover and
  // focus states.
  if (thumbFrame_ >= 0) return thumbFrame_;
  if (!thumbImage_) return 0;
  return ZqStateFrame(static_cast<int32_t>(thumbImage_->FrameCount()), pressed_ != 0, hover_ != 0, HasFocus());
}

bool ZqXYWidget::AcceptsPress(ZqPoint point, int32_t) const { return GetThumbTouchRect().Contains(point); }

// ---- Drawing ----

void ZqXYWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  DrawBackground(context, HasBorder(), clip);
  const ZqRect thumb = GetThumbRect();
  if (!thumb.Intersects(clip)) return;
  if (thumbImage_) {
    const float opacity = IsEffectivelyEnabled() ? 1.0f : disabledOpacity_;
    context.DrawImageAt(thumbImage_, thumb.TopLeft(), GetThumbFrame(), opacity);
    return;
  }
  switch (thumbShape_) {
    case 1:
      context.FillRoundRect(thumb, thumbColor_, thumbRadius_, 15);
      break;
    case 2:
      context.FillEllipse(thumb, thumbColor_);
      break;
    default:
      context.FillRect(thumb, thumbColor_);
      break;
  }
}

// ---- Values ----

bool ZqXYWidget::ApplyTargets() {
  // Two statements instead of one condition, because || would skip the y axis whenever x had
  // changed.
  const bool x = SetHolder(xHolder_, &targetX_, &placedX_);
  const bool y = SetHolder(yHolder_, &targetY_, &placedY_);
  return x || y;
}

void ZqXYWidget::FollowProgramValues() {
  FollowProgram(xHolder_, &targetX_, &placedX_);
  FollowProgram(yHolder_, &targetY_, &placedY_);
}

void ZqXYWidget::UserChanged() {
  Invalidate();
  SendNotification(kZqNotifyUserValueChange, nullptr);
}

// Takes the point where the hot spot should be, not the pointer itself; callers add the grab
// offset first.
void ZqXYWidget::PointToValues(ZqPoint q) {
  FollowProgramValues();
  const Margins m = EffectiveMargins();
  targetX_ = PixelToXValue(q.x - m.left);
  targetY_ = PixelToYValue(GetSizeRect().bottom - m.bottom - q.y);
  if (snapOn_) {
    // Both axes have to hit the snap values exactly. The pixel is remembered because HeldBySnap
    // measures the way out from there.
    const bool caught = targetX_ == snapX_ && targetY_ == snapY_;
    snapped_ = caught ? 1 : 0;
    if (caught) snapPoint_ = q;
  }
  // With smoothing on the holders keep their values here, and OnTimer brings them to the targets.
  if (!smoothingOn_) {
    ApplyTargets();
    Invalidate();
  }
}

// With a catch at (50, 50) and a threshold of 10, the point (55, 55) is 7 away after rounding and
// stays held, while (56, 58) is 10 away and is free.
bool ZqXYWidget::HeldBySnap(ZqPoint q) const {
  if (!snapped_) return false;
  const double dx = static_cast<double>(q.x) - snapPoint_.x;
  const double dy = static_cast<double>(q.y) - snapPoint_.y;
  return std::lround(std::sqrt(dx * dx + dy * dy)) < snapThreshold_;
}

bool ZqXYWidget::Refused(uint8_t modifiers) const {
  return modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks);
}

// Mouse and press gestures share this and each pass their own grab offset to fill. A press on the
// thumb changes no value; one beside it moves the thumb there, unless the snap holds it.
void ZqXYWidget::BeginGesture(ZqPoint point, bool alwaysGrab, ZqPoint* grab) {
  // A press while the last gesture's end still waits carries it on.
  if (endPending_) {
    endPending_ = 0;
  } else {
    SendNotification(kZqNotifyValueChangeBegin, nullptr);
  }
  *grab = ZqPoint();
  const ZqRect thumb = GetThumbRect();
  const bool onThumb = alwaysGrab || thumb.Contains(point);
  // Keeps the thumb from jumping under the pointer. With the hot spot at (50, 50) and a press at
  // (53, 48) the offset is (-3, 2), so a drag to (63, 48) puts the hot spot at (60, 50).
  if (onThumb) *grab = thumb.TopLeft() + thumbCenter_ - point;
  const ZqPoint q = point + *grab;
  if (!onThumb && !HeldBySnap(q)) {
    PointToValues(q);
    SendNotification(kZqNotifyUserValueChange, nullptr);
  }
  SetPressed(true);
}

void ZqXYWidget::MoveGesture(ZqPoint point, ZqPoint grab) {
  // A press that was refused never set pressed_, so the drag that follows it has no effect.
  if (!pressed_) return;
  const ZqPoint q = point + grab;
  if (HeldBySnap(q)) return;
  PointToValues(q);
  UserChanged();
}

// Clears pressed_ first, so a second release of the same gesture does nothing. While a glide is
// unfinished the end is left to OnTimer or to the loss of focus.
void ZqXYWidget::EndGesture() {
  if (!pressed_) return;
  SetPressed(false);
  if (smoothingOn_ && (xHolder_->GetValue() != targetX_ || yHolder_->GetValue() != targetY_)) {
    endPending_ = 1;
    return;
  }
  SendNotification(kZqNotifyValueChangeEnd, nullptr);
}

void ZqXYWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (button != kZqButtonLeft || Refused(modifiers)) return;
  BeginGesture(point, false, &grabOffset_);
}

void ZqXYWidget::OnMouseDrag(bool, ZqPoint, ZqPoint point, uint8_t) { MoveGesture(point, grabOffset_); }

void ZqXYWidget::OnMouseUp(bool, ZqPoint, int32_t button, uint8_t) {
  if (button == kZqButtonLeft) EndGesture();
}

void ZqXYWidget::OnPressBegin(const ZqGesture& gesture) { BeginGesture(gesture.point, true, &pressGrabOffset_); }

void ZqXYWidget::OnPressMove(const ZqGesture& gesture) { MoveGesture(gesture.point, pressGrabOffset_); }

void ZqXYWidget::OnPressEnd(const ZqGesture&) { EndGesture(); }

void ZqXYWidget::OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (button != kZqButtonLeft || !snapOn_ || Refused(modifiers)) return;
  FollowProgramValues();
  targetX_ = snapX_;
  targetY_ = snapY_;
  // The snap values are placed at once even with smoothing on.
  ApplyTargets();
  UserChanged();
  // Held where the double click was, until the pointer leaves the zone.
  snapped_ = 1;
  snapPoint_ = point;
}

void ZqXYWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t modifiers) {
  const bool alt = (modifiers & kZqModAlt) != 0;
  FollowProgramValues();
  const ZqWheelSum before = wheel_;
  const int32_t divisor = alt ? wheelDivisorAlt_ : wheelDivisor_;
  const int32_t step = wheel_.Add(delta, wheelScale_, divisor, divisor);
  if (step == 0) return;
  ZqPanelWidget* holder = alt ? yHolder_ : xHolder_;
  int32_t& target = alt ? targetY_ : targetX_;
  // Steps from the target, not from the value shown: with 10 shown on the way to 20, a step of 1
  // lands on 21.
  target = ZqClampStep(target, step, holder->GetMinimum(), holder->GetMaximum());
  const int32_t wanted = target;
  ApplyTargets();
  // Refused by the holder: nothing of this event counts.
  if (target != wanted) wheel_ = before;
  UserChanged();
}

void ZqXYWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool) {
  const bool alt = (modifiers & kZqModAlt) != 0;
  const int32_t xStep = alt ? keyStepXAlt_ : keyStepX_;
  const int32_t yStep = alt ? keyStepYAlt_ : keyStepY_;
  int32_t dx = 0;
  int32_t dy = 0;
  switch (key) {
    case kZqKeyUp:
      dy = yStep;
      break;
    case kZqKeyDown:
      dy = -yStep;
      break;
    case kZqKeyRight:
      dx = xStep;
      break;
    case kZqKeyLeft:
      dx = -xStep;
      break;
    default:
      return;
  }
  FollowProgramValues();
  // The axis of the key steps from the value shown and gives up the rest of its glide: 10 shown,
  // target 20 and step 1 give 11. The other axis keeps its target, which ApplyTargets then places
  // at once.
  targetX_ = ZqClampStep(dx != 0 ? xHolder_->GetValue() : targetX_, dx, xHolder_->GetMinimum(), xHolder_->GetMaximum());
  targetY_ = ZqClampStep(dy != 0 ? yHolder_->GetValue() : targetY_, dy, yHolder_->GetMinimum(), yHolder_->GetMaximum());
  ApplyTargets();
  UserChanged();
}

void ZqXYWidget::OnMouseEnter(ZqPoint, uint8_t) {
  if (ZqHoverAllowed(*this)) SetHover(true);
}

void ZqXYWidget::OnMouseLeave(ZqPoint, uint8_t) { SetHover(false); }

void ZqXYWidget::OnTimer(uint32_t) {
  FollowProgramValues();
  const int32_t x = xHolder_->GetValue();
  const int32_t y = yHolder_->GetValue();
  // Widened to 64 bits, as the difference of two int32 values can overflow.
  const bool farX = std::llabs(static_cast<int64_t>(x) - targetX_) > 1;
  const bool farY = std::llabs(static_cast<int64_t>(y) - targetY_) > 1;
  if (farX || farY) {
    // PlaceValue leaves the target alone, which an intermediate step must not replace. An axis
    // already within 1 waits until the other is near too, and then both take their targets below.
    if (farX) PlaceValue(xHolder_, ZqSmoothStep(x, targetX_, smoothing_), &placedX_);
    if (farY) PlaceValue(yHolder_, ZqSmoothStep(y, targetY_, smoothing_), &placedY_);
    UserChanged();
    return;
  }
  // The last change is reported before the end, so the end closes a gesture whose values are
  // final.
  if (ApplyTargets()) UserChanged();
  if (endPending_) {
    endPending_ = 0;
    SendNotification(kZqNotifyValueChangeEnd, nullptr);
  }
}

void ZqXYWidget::OnFocusChanged(bool gained, bool redraw) {
  // Without the focus the ticks stop, so a glide still under way has to be finished below.
  if (smoothingOn_) SetFlags(kZqFlagTimerTicks, gained, false);
  if (gained || !(endPending_ || xHolder_->GetValue() != targetX_ || yHolder_->GetValue() != targetY_)) {
    if (redraw && thumbImage_ && thumbImage_->FrameCount() > 2) Invalidate();
    return;
  }
  // Noted and cleared before anything is sent, so a listener that calls back finds no end pending.
  const uint8_t owed = endPending_;
  endPending_ = 0;
  ApplyTargets();
  if (redraw) Invalidate();
  // The values arrive quietly, but a gesture still waiting for them is
  // closed, so that no gesture stays open.
  if (owed) SendNotification(kZqNotifyValueChangeEnd, nullptr);
}
