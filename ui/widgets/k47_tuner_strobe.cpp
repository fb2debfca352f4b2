/*
 * Moves the bands on from where they stand by a step taken from the value, so setting the same
 * value again keeps them drifting. The bands are looked up when the skin is built; until then a
 * value is stored and nothing moves.
 */
#include "ui/widgets/k47_tuner_strobe.h"

#include <cmath>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "ui/widgets/k47_product_colors.h"

K47TunerStrobe::K47TunerStrobe(int32_t id) : ZqPanelWidget(id, ZqRect(), ZqColor(0, 0, 0, 0)) {
  disabledColor = kK47DisabledVeil;
  SetRange(-kSpan, kSpan, false);
  // The bounds are still empty here, so UpdateBands returns at its width check.
  SetValue(GetValue(), kZqNotifyProgramValueChange, true);
}

int32_t K47TunerStrobe::StepFor(int32_t value) {
  // Rounded to the nearest pixel: 500 gives 33, 8 gives 1, and 7 or less either side of 0 gives no
  // movement.
  return static_cast<int32_t>(std::lround(value * 4.0 / 60.0));
}

void K47TunerStrobe::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  ZqPanelWidget::SetValue(value, code, redraw);
  UpdateBands();
}

void K47TunerStrobe::UpdateBands() {
  const int32_t width = GetBounds().Width();
  // A width of 0 would divide by zero in the wrap below.
  if (width <= 0) return;
  const int32_t step = StepFor(GetValue());
  for (ZqWidget* band : bands_) {
    if (!band) continue;
    const ZqRect& place = band->GetBounds();
    // Wrapped into 0..width-1 from either side; a sum that is a whole
    // number of widths below 0 lands on 0, not on width.
    const int32_t left = ((place.left + step) % width + width) % width;
    band->MoveTo(ZqPoint(left, place.top), true);
  }
}

void K47TunerStrobe::OnWindowEvent(uint32_t code) {
  if (code == kZqWindowEventSkinBuilt) {
    for (int32_t i = 0; i < kBandCount; ++i) {
      bands_[i] = FindWidgetById(static_cast<int32_t>(ZqFourCC("TND1") + static_cast<uint32_t>(i)));
    }
  }
  ZqPanelWidget::OnWindowEvent(code);
}
