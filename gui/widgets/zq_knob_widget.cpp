/*
 * Turns mouse, wheel and key input into a value and shows the strip frame that belongs to it. Each
 * handler works out a step, adds it to a starting value within the range and stores the result in
 * smoothing_.target. The value then follows at once, except for a drag with smoothing on, where
 * the timer moves it. A left press opens a gesture, drags work only while pressed_ is set, and the
 * release hands the end of the gesture to smoothing_.
 */
#include "gui/widgets/zq_knob_widget.h"

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_fit_rect.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/widgets/zq_button_codes.h"

namespace {

// Keeps the step calculations from dividing by zero. A negative divisor passes unchanged and so
// reverses the direction.
int32_t AtLeastOne(int32_t divisor) { return divisor == 0 ? 1 : divisor; }

}  // namespace

ZqKnobWidget::ZqKnobWidget(int32_t id, const ZqRect& rect) : ZqWidget(id, rect, ZqColor(), nullptr) {
  SetFlags(kZqFlagFocusable | kZqFlagTakesWheel, true, false);
}

ZqWidget* ZqKnobWidget::Clone(bool deep) const {
  auto* copy = new ZqKnobWidget(0, ZqRect(0, 0, 1, 1));
  copy->CopyFrom(this, deep);
  return copy;
}

// Takes over settings only. The press, the last point, the wheel sum and a pending end belong to a
// gesture on the source and are left out.
void ZqKnobWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqWidget::CopyFrom(source, deep);
  const auto* knob = dynamic_cast<const ZqKnobWidget*>(source);
  if (!knob) return;
  smoothing_.weight = knob->smoothing_.weight;
  smoothing_.on = knob->smoothing_.on;
  dragDivisorDown_ = knob->dragDivisorDown_;
  dragDivisorUp_ = knob->dragDivisorUp_;
  wheelDivisorUp_ = knob->wheelDivisorUp_;
  wheelDivisorDown_ = knob->wheelDivisorDown_;
  keySteps_ = knob->keySteps_;
  dragScale_ = knob->dragScale_;
  wheelScale_ = knob->wheelScale_;
  defaultValue_ = knob->defaultValue_;
  resetOnDoubleClick_ = knob->resetOnDoubleClick_;
  disabledOpacity_ = knob->disabledOpacity_;
  directFrames_ = knob->directFrames_;
}

ZqWidgetType ZqKnobWidget::GetType() const { return kZqTypeKnob; }

void ZqKnobWidget::SetDisabledOpacity(float opacity) {
  // Written as a negated test so that NaN, which fails every comparison, ends up as 0 too.
  disabledOpacity_ = !(opacity > 0) ? 0.0f : (opacity > 1 ? 1.0f : opacity);
}

void ZqKnobWidget::SetDoubleClickReset(bool enabled, int32_t value) {
  resetOnDoubleClick_ = enabled ? 1 : 0;
  defaultValue_ = value;
}

void ZqKnobWidget::SetKeySteps(int32_t small, int32_t large) { keySteps_ = {small, small, large, large}; }

void ZqKnobWidget::SetScales(int32_t drag, int32_t wheel) {
  dragScale_ = drag;
  wheelScale_ = wheel;
}

void ZqKnobWidget::SetDivisors(int32_t drag, int32_t wheel) {
  dragDivisorDown_ = dragDivisorUp_ = AtLeastOne(drag);
  wheelDivisorUp_ = wheelDivisorDown_ = AtLeastOne(wheel);
}

bool ZqKnobWidget::SetSmoothing(float weight) { return smoothing_.Set(weight); }

int32_t ZqKnobWidget::FrameForValue(int32_t value) const {
  const int32_t frames = image_ ? static_cast<int32_t>(image_->FrameCount()) : 0;
  if (frames == 0) return 0;
  // Direct frames ignore the value range and hold the value to the strip: with 10 frames, 12 gives
  // frame 9.
  if (directFrames_) return value < 0 ? 0 : (value > frames - 1 ? frames - 1 : value);
  const float f = ValueToFraction(value);
  // Adding 0.5 before the cut rounds to the nearest frame: with 64 frames, a fraction of 0.5 gives
  // 31.5 + 0.5, frame 32.
  return static_cast<int32_t>(f * static_cast<float>(frames - 1) + 0.5f);
}

bool ZqKnobWidget::IsOpaque() const {
  // A disabled knob is drawn with disabledOpacity_, so below 1 what lies behind it shows through.
  const bool shown = IsEffectivelyEnabled() || disabledOpacity_ >= 1.0f;
  if (image_) return !image_->HasAlpha() && shown;
  return ZqWidget::IsOpaque() && shown;
}

void ZqKnobWidget::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  // While dragged, only a new frame is worth a repaint.
  if (pressed_ && redraw) {
    // The comparison uses the value held to the range, so dragging on past the end asks for no
    // repaint while the end frame is already shown.
    const int32_t clamped = value < GetMinimum() ? GetMinimum() : (value > GetMaximum() ? GetMaximum() : value);
    redraw = FrameForValue(clamped) != shownFrame_;
  }
  ZqWidget::SetValue(value, code, redraw);
  // Read back after the base call, so the target is the value actually held. For other codes the
  // target is left to the handlers, which set it themselves before they call SetValue.
  if (code == kZqNotifyProgramValueChange || code == kZqNotifyLinkedValueChange) smoothing_.target = GetValue();
}

bool ZqKnobWidget::GetCursorForEvent(int32_t kind, int32_t button, ZqPoint, uint8_t, ZqCursorId* cursor) {
  if (!IsEnabledInTree(true)) return false;
  switch (kind) {
    case kZqMousePress:
      if (button != kZqButtonLeft) return false;
      *cursor = kZqCursorResizeNS;
      return true;
    case kZqMouseRelease:
    case kZqMouseDoubleClick:
      *cursor = kZqCursorHand;
      return true;
    case kZqMouseMove:
      if (HasFlags(kZqFlagNoHover)) return false;
      // The root asks with the right button while a drag holds the mouse.
      *cursor = button == kZqButtonRight ? kZqCursorResizeNS : kZqCursorHand;
      return true;
    default:
      return false;
  }
}

void ZqKnobWidget::Draw(ZqDrawContext& context, const ZqRect&) {
  if (!image_) return;
  // Remembers the frame on screen; SetValue compares against it during a drag.
  shownFrame_ = FrameForValue(GetValue());
  const float opacity = IsEffectivelyEnabled() ? 1.0f : disabledOpacity_;
  switch (imageScaleMode_) {
    case kZqImageNatural:
      context.DrawImageAt(image_, ZqPoint(), shownFrame_, opacity);
      break;
    case kZqImageStretched:
      context.DrawImage(image_, GetSizeRect(), shownFrame_, opacity);
      break;
    case kZqImageFitted:
      context.DrawImage(image_, ZqFitRectToSize(GetSizeRect(), image_->FrameSize()), shownFrame_, opacity);
      break;
    default:
      break;
  }
  // A fully transparent foreground colour turns the focus frame off.
  if (HasFocus() && foregroundColor_.a != 0) context.DrawRect(GetSizeRect(), foregroundColor_, 0);
}

bool ZqKnobWidget::Refused(uint8_t modifiers) const {
  return modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks);
}

void ZqKnobWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (button != kZqButtonLeft || Refused(modifiers)) return;
  // A press while the last gesture's end still waits carries that gesture
  // on: its one end comes with this release.
  if (smoothing_.endPending) {
    smoothing_.endPending = 0;
  } else {
    SendNotification(kZqNotifyValueChangeBegin, nullptr);
  }
  // Starts from the value reached so far, which drops the rest of a glide still under way.
  smoothing_.target = GetValue();
  lastPoint_ = point;
  pressed_ = 1;
  // No frame has index -1, so the first change after the press is sure to repaint.
  shownFrame_ = -1;
}

void ZqKnobWidget::OnMouseDrag(bool, ZqPoint, ZqPoint point, uint8_t modifiers) {
  if (!pressed_ || Refused(modifiers)) return;
  // Positive when the mouse moves up, since y grows downwards. The 64-bit type keeps the
  // difference and the product with the scale from overflowing an int32_t.
  const int64_t d = static_cast<int64_t>(lastPoint_.y) - point.y;
  // With scale 1000 and divisor 4000, 3 pixels up give 3000 / 4000 = 0 and 4 pixels give 1.
  const int64_t step = d * dragScale_ / (d > 0 ? dragDivisorUp_ : dragDivisorDown_);
  // Slow movements add up until they make a step.
  if (step == 0) return;
  smoothing_.target = ZqClampStep(smoothing_.target, step, GetMinimum(), GetMaximum());
  // Moves only once a step is made; moving it before the zero test would lose the pixels of a slow
  // drag.
  lastPoint_ = point;
  // With smoothing on only the target moves here, and OnTimer brings the value after it.
  if (!smoothing_.on) SetValue(smoothing_.target, kZqNotifyUserValueChange, true);
}

void ZqKnobWidget::OnMouseUp(bool, ZqPoint, int32_t button, uint8_t) {
  // Without a press that this knob accepted there is no gesture to end.
  if (button != kZqButtonLeft || !pressed_) return;
  pressed_ = 0;
  smoothing_.Release(*this);
}

void ZqKnobWidget::OnDoubleClick(ZqPoint, int32_t button, uint8_t modifiers) {
  if (button != kZqButtonLeft || !resetOnDoubleClick_ || Refused(modifiers)) return;
  smoothing_.target = defaultValue_;
  SetValue(defaultValue_, kZqNotifyUserValueChange, true);
  // Takes back the value actually held, in case the default was not accepted as it stands.
  smoothing_.target = GetValue();
}

void ZqKnobWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  // Small deltas can give 0 here; wheel_ keeps the sum between calls.
  const int32_t step = wheel_.Add(delta, wheelScale_, wheelDivisorUp_, wheelDivisorDown_);
  if (step == 0) return;
  // Steps from the target, not the shown value, so wheel turns during a glide add to where it is
  // heading.
  smoothing_.target = ZqClampStep(smoothing_.target, step, GetMinimum(), GetMaximum());
  SetValue(smoothing_.target, kZqNotifyUserValueChange, true);
}

void ZqKnobWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool) {
  const int32_t step = ZqValueKeyStep(key, modifiers, keySteps_);
  if (step == 0) return;
  // Steps from the current value, unlike the wheel, so a key pressed during a glide counts from
  // what is reached and gives up the old target.
  smoothing_.target = ZqClampStep(GetValue(), step, GetMinimum(), GetMaximum());
  SetValue(smoothing_.target, kZqNotifyUserValueChange, true);
}

void ZqKnobWidget::OnTimer(uint32_t) { smoothing_.Tick(*this); }

void ZqKnobWidget::OnFocusChanged(bool gained, bool redraw) {
  // Told of both gain and loss, since smoothing_ holds the state of an unfinished gesture.
  smoothing_.FocusChanged(*this, gained, redraw);
  // The focus frame comes and goes.
  if (redraw && foregroundColor_.a != 0) Invalidate();
}
