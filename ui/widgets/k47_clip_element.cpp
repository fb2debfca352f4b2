/*
 * Lights a lamp for as long as its hold timer runs; no separate flag is kept, so Trigger only
 * rearms the timer and Draw asks it for the colour.
 */
#include "ui/widgets/k47_clip_element.h"

#include <algorithm>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "ui/timers/yq_basic_timer.h"

// A negative hold time counts as 0, since the cast would otherwise make it huge.
K47ClipElement::K47ClipElement(const K47MeterConfig& config)
    : ZqPanelWidget(static_cast<int32_t>(ZqFourCC("clip")),
                    ZqRect(0, 0, config.wellThickness, config.wellThickness), config.clipOffColor),
      onColor_(config.clipOnColor),
      holdTimer_(new YqBasicTimer(this, static_cast<uint32_t>(std::max(config.clipHoldMs, 0)), false)) {}

bool K47ClipElement::IsLit() const {
  return !holdTimer_->IsStopped();
}

bool K47ClipElement::Trigger(bool clipped) {
  if (!clipped) return false;
  // Read before rearming, after which the lamp counts as lit.
  const bool wasLit = IsLit();
  holdTimer_->Rearm();
  return !wasLit;
}

void K47ClipElement::Notify(ZqNotifyCode code, ZqWidget* sender, void*) {
  if (code == YqBasicTimer::kDefaultMessage && sender == holdTimer_) Invalidate();
}

void K47ClipElement::Draw(ZqDrawContext& context, const ZqRect&) {
  context.FillRect(GetSizeRect(), IsLit() ? onColor_ : GetFillColor());
}
