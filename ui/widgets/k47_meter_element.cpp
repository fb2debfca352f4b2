/*
 * Turns a stream of dB levels into a bar and a peak line. SetLevel applies the ballistics to
 * level_ and peak_, stores the level as the widget's value and returns whether the picture
 * changed, leaving the redraw to its caller. Draw works from that state through BarRect and
 * PeakRect. An inverted meter runs the same steps mirrored, with the bar resting at 0 dB and the
 * peak following the lowest level.
 */
#include "ui/widgets/k47_meter_element.h"

#include <algorithm>
#include <cmath>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"
#include "ui/timers/yq_basic_timer.h"

// flags_ is declared ahead of floor_, so Inverted() already reads the configured flags when floor_
// is set.
K47MeterElement::K47MeterElement(const K47MeterConfig& config)
    : ZqPanelWidget(static_cast<int32_t>(ZqFourCC("elem")), ZqRect(0, 0, 100, config.wellThickness),
                    config.wellColor),
      flags_(config.flags),
      barColor_(config.barColor),
      fallStep_(config.fallStep),
      peakFallStep_(config.peakFallStep),
      scaleMinimum_(config.scaleMinimum),
      scaleMaximum_(config.scaleMaximum),
      floor_(Inverted() ? 0.0f : config.floor) {
  if (Vertical()) SetBounds(ZqRect(0, 0, config.wellThickness, 100), false);
  level_ = floor_;
  peak_ = floor_;
  // Range and mapper come before ShowLevel, which needs them to turn level_ into a value.
  SetRange(0, kValueRange, false);
  SetNormalizedMapper(&ZqLinearValueMapper, scaleMinimum_, scaleMaximum_);
  ShowLevel(false);
  if (flags_ & kK47MeterPeakHold) {
    holdTimer_ = new YqBasicTimer(this, static_cast<uint32_t>(std::max(config.peakHoldMs, 0)), false);
  }
}

float K47MeterElement::Bounded(float dB) const {
  return std::clamp(dB, Inverted() ? scaleMinimum_ : floor_, scaleMaximum_);
}

void K47MeterElement::ShowLevel(bool redraw) {
  SetValue(NormalizedToValue(level_), kZqNotifyProgramValueChange, redraw);
}

bool K47MeterElement::SetLevel(float dB) {
  const int32_t oldValue = GetValue();
  const ZqRect oldPeak = PeakRect();
  // Read before the timer is rearmed below: once the hold has run out, the peak falls one step per
  // update until a new peak restarts it.
  const bool holdEnded = holdTimer_ && holdTimer_->IsStopped();
  bool hold = false;
  float x = dB;
  if (!Inverted()) {
    if (std::isnan(x) || x < scaleMinimum_) x = floor_;
    x = std::min(x, scaleMaximum_);
    if (holdEnded) peak_ = Bounded(peak_ - peakFallStep_);
    // With the default step, silence after 0 dB gives -1.25, -2.5 and so on, reaching the floor of
    // -120 after 96 updates.
    if ((flags_ & kK47MeterSteppedFall) && x < level_) {
      level_ = Bounded(level_ - fallStep_);
    } else {
      level_ = x;
      hold = holdTimer_ && level_ > peak_;
    }
  } else {
    x = std::isnan(x) ? floor_ : std::max(x, scaleMinimum_);
    x = std::min(x, scaleMaximum_);
    if (holdEnded) peak_ = Bounded(peak_ + peakFallStep_);
    if ((flags_ & kK47MeterSteppedFall) && x > level_) {
      level_ = Bounded(level_ + fallStep_);
    } else {
      level_ = x;
      hold = holdTimer_ && level_ < peak_;
    }
  }
  ShowLevel(false);
  if (hold) {
    peak_ = level_;
    holdTimer_->Rearm();
  }
  // Compares the stored value, not level_, so a change too small to move the 0..1000 value asks
  // for no redraw.
  return GetValue() != oldValue || PeakRect() != oldPeak;
}

void K47MeterElement::Decay() {
  level_ = Bounded(Inverted() ? level_ + fallStep_ : level_ - fallStep_);
  ShowLevel(true);
}

void K47MeterElement::SetBarImage(ZqImage* image, ZqColor color) {
  SetImage(image, false);
  // The element's fill colour is passed over because the bar would vanish against it. With a
  // picture given, barColor_ stays as it was.
  if (!image && !(color == GetFillColor())) barColor_ = color;
  Invalidate();
}

int32_t K47MeterElement::Pixels(float dB) {
  const ZqRect size = GetSizeRect();
  const int64_t length = Vertical() ? size.Height() : size.Width();
  // The product is taken in 64 bits and the division truncates: -30 dB on the default scale is
  // value 500, and 500 * 95 / 1000 gives 47.
  return static_cast<int32_t>(int64_t{NormalizedToValue(dB)} * length / kValueRange);
}

ZqRect K47MeterElement::BarRect() {
  const ZqRect s = GetSizeRect();
  const int32_t g = Pixels(ValueToNormalized(GetValue()));
  if (Vertical())
    return Inverted() ? ZqRect(0, 0, s.right, s.bottom - g) : ZqRect(0, s.bottom - g, s.right, s.bottom);
  return Inverted() ? ZqRect(g, 0, s.right, s.bottom) : ZqRect(0, 0, g, s.bottom);
}

ZqRect K47MeterElement::PeakRect() {
  const bool beyond = Inverted() ? peak_ < level_ : peak_ > level_;
  if (!beyond) return ZqRect();
  const ZqRect s = GetSizeRect();
  // Kept on the last row or column at either end of the scale, where the
  // edge would otherwise hide it.
  if (Vertical()) {
    const int32_t y = std::clamp(s.bottom - Pixels(peak_), 0, std::max(s.bottom - 1, 0));
    return ZqRect(0, y, s.right, y + 1);
  }
  const int32_t x = std::clamp(Pixels(peak_), 0, std::max(s.right - 1, 0));
  return ZqRect(x, 0, x + 1, s.bottom);
}

void K47MeterElement::Draw(ZqDrawContext& context, const ZqRect&) {
  const ZqRect size = GetSizeRect();
  context.FillRect(size, GetFillColor());
  ZqRect parts[2];
  int32_t count = 0;
  for (const ZqRect& r : {BarRect(), PeakRect()}) {
    const ZqRect part = r.Intersect(size);
    if (!part.IsEmpty()) parts[count++] = part;
  }
  // Nothing to clip to: an empty push would leave the whole element open.
  if (count == 0) return;
  // The picture is laid over the whole element and shows only through the clip, so it keeps its
  // place and scale as the level moves.
  context.PushClipRects(parts, count);
  if (ZqImage* image = GetImage()) {
    context.DrawImageAt(image, ZqPoint{0, 0}, 0, 1.0f);
  } else {
    context.FillRect(size, barColor_);
  }
  context.PopState();
}
