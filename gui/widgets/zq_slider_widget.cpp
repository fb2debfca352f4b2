/*
 * Turns pointer, wheel and key input into a value on a straight track and draws the thumb there.
 * Mouse and press gestures share one begin, move and end path, which turns the point plus a grab
 * offset into smoothing_.target. Without smoothing the target becomes the value at once; with it
 * the value is left to the timer's tick. Drawing and hit tests go the other way, from value to
 * pixel to thumb rectangle, so both depend on the same track geometry.
 */
#include "gui/widgets/zq_slider_widget.h"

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

ZqSliderWidget::ZqSliderWidget(int32_t id, const ZqRect& rect, ZqPoint thumbCenter, ZqPoint trackOrigin,
                               int32_t pixelRange)
    : ZqWidget(id, rect, ZqColor(), nullptr),
      thumbCenter_(thumbCenter),
      trackOrigin_(trackOrigin),
      pixelRange_(pixelRange) {
  SetFlags(kZqFlagFocusable | kZqFlagTakesWheel | kZqFlagPressGestures, true, false);
}

ZqSliderWidget::ZqSliderWidget(int32_t id) : ZqSliderWidget(id, ZqRect(0, 0, 1, 1), ZqPoint(), ZqPoint(), 1) {}

ZqSliderWidget::~ZqSliderWidget() {
  if (thumbImage_) thumbImage_->Release();
}

ZqWidget* ZqSliderWidget::Clone(bool deep) const {
  auto* copy = new ZqSliderWidget(0);
  copy->CopyFrom(this, deep);
  return copy;
}

// Settings and the detent's state are copied, while press, hover, grab offsets and the wheel's sum
// stay this widget's own. A source of another type gives only the base part.
void ZqSliderWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqWidget::CopyFrom(source, deep);
  const auto* s = dynamic_cast<const ZqSliderWidget*>(source);
  if (!s) return;
  SetThumbImage(s->thumbImage_, s->thumbCenter_);
  thumbSize_ = s->thumbSize_;
  touchMargin_ = s->touchMargin_;
  thumbColor_ = s->thumbColor_;
  trackOrigin_ = s->trackOrigin_;
  pixelRange_ = s->pixelRange_;
  endMargin_ = s->endMargin_;
  disabledOpacity_ = s->disabledOpacity_;
  smoothing_ = s->smoothing_;
  // An end notice still pending belongs to the source's gesture, so the copy must not take it
  // over.
  smoothing_.endPending = 0;
  vertical_ = s->vertical_;
  keySteps_ = s->keySteps_;
  wheelDivisorUp_ = s->wheelDivisorUp_;
  wheelDivisorDown_ = s->wheelDivisorDown_;
  wheelScale_ = s->wheelScale_;
  snapped_ = s->snapped_;
  snapOn_ = s->snapOn_;
  snapValue_ = s->snapValue_;
  snapPoint_ = s->snapPoint_;
  snapThreshold_ = s->snapThreshold_;
  resetOnDoubleClick_ = s->resetOnDoubleClick_;
}

ZqWidgetType ZqSliderWidget::GetType() const { return kZqTypeSlider; }

void ZqSliderWidget::SetBounds(const ZqRect& rect, bool redraw) {
  ZqWidget::SetBounds(rect, false);
  UpdatePixelRange();
  if (redraw) Invalidate();
}

void ZqSliderWidget::ReloadImages() {
  if (thumbImage_) ZqImageDB::Instance()->RefreshImage(thumbImage_);
  ZqWidget::ReloadImages();
}

void ZqSliderWidget::SetThumbImage(ZqImage* image, ZqPoint thumbCenter) {
  // Retained before the old one is released: setting the same image again could otherwise drop its
  // last reference.
  if (image) image->AddRef();
  if (thumbImage_) thumbImage_->Release();
  thumbImage_ = image;
  thumbCenter_ = thumbCenter;
}

void ZqSliderWidget::SetThumbGeometry(ZqPoint thumbSize, ZqPoint thumbCenter) {
  thumbSize_ = thumbSize;
  thumbCenter_ = thumbCenter;
}

void ZqSliderWidget::SetTrack(ZqPoint trackOrigin, int32_t pixelRange, bool vertical) {
  trackOrigin_ = trackOrigin;
  pixelRange_ = pixelRange;
  vertical_ = vertical ? 1 : 0;
  UpdatePixelRange();
}

void ZqSliderWidget::SetEndMargin(int32_t margin) {
  endMargin_ = margin;
  UpdatePixelRange();
}

void ZqSliderWidget::UpdatePixelRange() {
  // The sign of the current range is the direction, so a range of 0 has none and stays 0. With
  // width 200 and end margin 10, an origin at x 10 gives 200 - 10 - 10 = 180 rightwards, and one
  // at x 189 gives 10 - 189 - 1 = -180 leftwards.
  if (pixelRange_ == 0 || endMargin_ < 0) return;
  const ZqRect local = GetLocalBounds();
  const int32_t w = local.Width();
  const int32_t h = local.Height();
  if (!vertical_) {
    pixelRange_ = pixelRange_ > 0 ? w - trackOrigin_.x - endMargin_ : endMargin_ - trackOrigin_.x - 1;
  } else {
    pixelRange_ = pixelRange_ > 0 ? trackOrigin_.y - endMargin_ : trackOrigin_.y + endMargin_ - h - 1;
  }
}

void ZqSliderWidget::SetDisabledOpacity(float opacity) {
  // The negated test sends NaN to 0 as well.
  disabledOpacity_ = !(opacity > 0) ? 0.0f : (opacity > 1 ? 1.0f : opacity);
}

bool ZqSliderWidget::SetSmoothing(float weight) { return smoothing_.Set(weight); }

void ZqSliderWidget::SetWheelDivisor(int32_t divisor) {
  wheelDivisorUp_ = wheelDivisorDown_ = divisor == 0 ? 1 : divisor;
}

void ZqSliderWidget::SetKeySteps(int32_t small, int32_t large) { keySteps_ = {small, small, large, large}; }

void ZqSliderWidget::SetSnapOptions(bool snapOn, bool resetOnDoubleClick) {
  snapOn_ = snapOn ? 1 : 0;
  resetOnDoubleClick_ = resetOnDoubleClick ? 1 : 0;
}

void ZqSliderWidget::SetSnap(int32_t value, int32_t threshold) {
  snapOn_ = 1;
  snapValue_ = value;
  snapThreshold_ = threshold;
}

// This also replaces a threshold set earlier with 10 pixels.
void ZqSliderWidget::SetSnapNormalized(float x) { SetSnap(NormalizedToValue(x), 10); }

bool ZqSliderWidget::SetHover(bool hover) {
  if (hover_ == (hover ? 1 : 0)) return false;
  hover_ = hover ? 1 : 0;
  Invalidate();
  return true;
}

bool ZqSliderWidget::SetPressed(bool pressed) {
  if (pressed_ == (pressed ? 1 : 0)) return false;
  pressed_ = pressed ? 1 : 0;
  Invalidate();
  return true;
}

int32_t ZqSliderWidget::ValueToPixel(int32_t value) const {
  return ZqValueToPixel(value, GetMinimum(), GetMaximum(), pixelRange_);
}

int32_t ZqSliderWidget::PixelToValue(int32_t pixel) const {
  return ZqPixelToValue(pixel, GetMinimum(), GetMaximum(), pixelRange_);
}

ZqPoint ZqSliderWidget::ThumbSize() const { return thumbImage_ ? thumbImage_->FrameSize() : thumbSize_; }

ZqRect ZqSliderWidget::GetThumbRect(int32_t value) const {
  const int32_t x = ValueToPixel(value);
  const ZqPoint size = ThumbSize();
  // thumbCenter_ is the point of the thumb that rides on the path. Vertical pixels count upwards:
  // with the origin at y 100, a centre y of 5 and the value at pixel 30, the thumb's top is 65.
  const ZqPoint at = vertical_ ? ZqPoint(trackOrigin_.x - thumbCenter_.x, trackOrigin_.y - x - thumbCenter_.y)
                               : ZqPoint(trackOrigin_.x + x - thumbCenter_.x, trackOrigin_.y - thumbCenter_.y);
  ZqRect r;
  r.Set(at.x, at.y, at.x + size.x, at.y + size.y);
  return r;
}

int32_t ZqSliderWidget::GetThumbFrame() const {
  if (!thumbImage_) return 0;
  return ZqStateFrame(static_cast<int32_t>(thumbImage_->FrameCount()), pressed_ != 0, hover_ != 0, HasFocus());
}

ZqRect ZqSliderWidget::GetValueRect(int32_t oldValue, int32_t newValue) {
  return GetThumbRect(oldValue).Union(GetThumbRect(newValue));
}

void ZqSliderWidget::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  ZqWidget::SetValue(value, code, redraw);
  // A value from the program or a link moves the target too, so smoothing does not head back to an
  // old one. Under other codes the target is the caller's to set, as the wheel and key handlers do
  // before they call.
  if (code == kZqNotifyProgramValueChange || code == kZqNotifyLinkedValueChange) smoothing_.target = GetValue();
}

void ZqSliderWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  if (fill_.kind == kZqFillSolid && fill_.colors[0].a != 0) context.FillRect(clip, fill_.colors[0]);
  // The track: the background's picture by the scale mode.
  if (image_) DrawBackground(context, false, clip);
  const ZqRect thumb = GetThumbRect(GetValue());
  if (!thumb.Intersects(clip)) return;
  if (thumbImage_) {
    // Only an image thumb takes the disabled opacity; a plain colour thumb is drawn the same
    // either way.
    const float opacity = IsEffectivelyEnabled() ? 1.0f : disabledOpacity_;
    context.DrawImageAt(thumbImage_, thumb.TopLeft(), GetThumbFrame(), opacity);
  } else {
    context.FillRect(thumb, thumbColor_);
  }
}

void ZqSliderWidget::PointToTarget(ZqPoint q) {
  const int32_t pixel = vertical_ ? trackOrigin_.y - q.y : q.x - trackOrigin_.x;
  smoothing_.target = PixelToValue(pixel);
  if (!snapOn_) return;
  // Widened to 64 bits so that values far apart cannot overflow the difference. With the detent at
  // 50, pointer values 49, 50 and 51 catch, and the first catch makes the target 50.
  if (std::llabs(static_cast<int64_t>(smoothing_.target) - snapValue_) <= 1) {
    // Caught coming in, the thumb sits on the detent's own value.
    if (!snapped_) smoothing_.target = snapValue_;
    snapped_ = 1;
    // The hold is measured from this point. Where a value spans many pixels, the pointer can
    // travel the whole threshold and still be within one of the detent; the hold then starts again
    // from here, with the target left at the pointer's own value.
    snapPoint_ = q;
  } else {
    snapped_ = 0;
  }
}

bool ZqSliderWidget::HeldBySnap(ZqPoint q) const {
  if (!snapped_) return false;
  // Only movement along the track counts. Caught at x 120 with a threshold of 10, the thumb is
  // held from 111 to 129 and let go at 130.
  const int64_t along = vertical_ ? static_cast<int64_t>(q.y) - snapPoint_.y : static_cast<int64_t>(q.x) - snapPoint_.x;
  return std::llabs(along) < snapThreshold_;
}

bool ZqSliderWidget::Refused(uint8_t modifiers) const {
  return modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks);
}

void ZqSliderWidget::BeginGesture(ZqPoint point, bool alwaysGrab, ZqPoint* grab) {
  // A press that comes while the last gesture's end is still pending carries that gesture on, so
  // no second begin is sent.
  if (smoothing_.endPending) {
    smoothing_.endPending = 0;
  } else {
    SendNotification(kZqNotifyValueChangeBegin, nullptr);
  }
  *grab = ZqPoint();
  const ZqRect thumb = GetThumbRect(GetValue());
  // Press gestures always grab, since AcceptsPress also takes points beside the thumb and those
  // must not make it jump.
  const bool onThumb = alwaysGrab || thumb.Contains(point);
  // Grabbed where it was hit, the thumb does not jump.
  if (onThumb) *grab = thumb.TopLeft() + thumbCenter_ - point;
  // q is where the thumb's centre belongs. With the thumb's left at 40, a centre x of 5 and a
  // press at 47, the grab is -2 and q is 45.
  const ZqPoint q = point + *grab;
  // A track press inside a held detent leaves the value alone but still counts as pressed, so
  // dragging on past the threshold moves the thumb.
  if (!onThumb && !HeldBySnap(q)) {
    PointToTarget(q);
    if (!smoothing_.on) {
      SetValue(smoothing_.target, kZqNotifyUserValueChange, true);
      smoothing_.target = GetValue();
    }
  }
  SetPressed(true);
}

void ZqSliderWidget::MoveGesture(ZqPoint point, ZqPoint grab) {
  // A refused press or one with another button never set pressed_, so its drag stops here.
  if (!pressed_) return;
  const ZqPoint q = point + grab;
  if (HeldBySnap(q)) return;
  PointToTarget(q);
  if (!smoothing_.on) {
    SetValue(smoothing_.target, kZqNotifyUserValueChange, true);
    smoothing_.target = GetValue();
  }
}

void ZqSliderWidget::EndGesture() {
  // If a mouse release and a press end both arrive, only the first reaches the smoothing.
  if (!pressed_) return;
  SetPressed(false);
  smoothing_.Release(*this);
}

void ZqSliderWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (button != kZqButtonLeft || Refused(modifiers)) return;
  BeginGesture(point, false, &grabOffset_);
}

void ZqSliderWidget::OnMouseDrag(bool, ZqPoint, ZqPoint point, uint8_t) { MoveGesture(point, grabOffset_); }

void ZqSliderWidget::OnMouseUp(bool, ZqPoint, int32_t button, uint8_t) {
  if (button == kZqButtonLeft) EndGesture();
}

void ZqSliderWidget::OnPressBegin(const ZqGesture& gesture) { BeginGesture(gesture.point, true, &pressGrabOffset_); }

void ZqSliderWidget::OnPressMove(const ZqGesture& gesture) { MoveGesture(gesture.point, pressGrabOffset_); }

void ZqSliderWidget::OnPressEnd(const ZqGesture&) { EndGesture(); }

bool ZqSliderWidget::AcceptsPress(ZqPoint point, int32_t) const {
  ZqRect r = GetThumbRect(GetValue());
  r.right += touchMargin_;
  r.bottom += touchMargin_;
  return r.Contains(point);
}

void ZqSliderWidget::OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (button != kZqButtonLeft || !snapOn_ || !resetOnDoubleClick_ || Refused(modifiers)) return;
  SetValue(snapValue_, kZqNotifyUserValueChange, true);
  smoothing_.target = GetValue();
  // Held where the double click was, until the pointer leaves the zone.
  snapped_ = 1;
  snapPoint_ = point;
}

void ZqSliderWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  const ZqWheelSum before = wheel_;
  // The sum in wheel_ is kept even when no step comes of it; only a refused step puts it back.
  const int32_t step = wheel_.Add(delta, wheelScale_, wheelDivisorUp_, wheelDivisorDown_);
  if (step == 0) return;
  // Steps from the target rather than the value, so a notch during smoothing adds to where the
  // thumb is heading.
  smoothing_.target = ZqClampStep(smoothing_.target, step, GetMinimum(), GetMaximum());
  SetValue(smoothing_.target, kZqNotifyUserValueChange, true);
  if (GetValue() != smoothing_.target) {
    // Refused (by a subclass): nothing of this event counts.
    smoothing_.target = GetValue();
    wheel_ = before;
  }
}

void ZqSliderWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool) {
  const int32_t step = ZqValueKeyStep(key, modifiers, keySteps_);
  if (step == 0) return;
  // Keys step from the value shown, unlike the wheel, and drop any distance smoothing had left to
  // go.
  smoothing_.target = ZqClampStep(GetValue(), step, GetMinimum(), GetMaximum());
  SetValue(smoothing_.target, kZqNotifyUserValueChange, true);
}

void ZqSliderWidget::OnMouseEnter(ZqPoint, uint8_t) {
  if (ZqHoverAllowed(*this)) SetHover(true);
}

// Cleared without asking whether hover is allowed, so a slider disabled under the pointer still
// loses its hover look.
void ZqSliderWidget::OnMouseLeave(ZqPoint, uint8_t) { SetHover(false); }

void ZqSliderWidget::OnTimer(uint32_t) { smoothing_.Tick(*this); }

void ZqSliderWidget::OnFocusChanged(bool gained, bool redraw) {
  smoothing_.FocusChanged(*this, gained, redraw);
  // The thumb's focused frame comes and goes.
  if (redraw && thumbImage_ && thumbImage_->FrameCount() > 2) Invalidate();
}
