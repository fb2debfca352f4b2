/*
 * Builds one channel from a bar element and an optional clip lamp and feeds both from a single
 * SetLevel call. The well invalidates itself once when either of them reports a change.
 */
#include "ui/widgets/k47_meter_well.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "ui/widgets/k47_clip_element.h"
#include "ui/widgets/k47_meter_element.h"

namespace {

void SetMargins(ZqWidget* widget, int32_t top, int32_t right, int32_t bottom, int32_t left) {
  widget->SetLayoutValue(ZqLayout::kTopMargin, top, false);
  widget->SetLayoutValue(ZqLayout::kRightMargin, right, false);
  widget->SetLayoutValue(ZqLayout::kBottomMargin, bottom, false);
  widget->SetLayoutValue(ZqLayout::kLeftMargin, left, false);
}

}  // namespace

K47MeterWell::K47MeterWell(int32_t index, const K47MeterConfig& config)
    : ZqPanelWidget(static_cast<int32_t>(ZqFourCC("mtr0")) + index, ZqRect(), kBackground),
      element_(new K47MeterElement(config)) {
  const bool vertical = (config.flags & kK47MeterVertical) != 0;
  const int32_t t = config.wellThickness;
  SetBounds(vertical ? ZqRect(0, 0, t, 100) : ZqRect(0, 0, 100, t), false);
  const bool lamps = (config.flags & kK47MeterClipLamps) != 0;
  // A lamp takes as much length as the well is thick: a 100 pixel well of thickness 5 leaves 95
  // for the bar.
  const int32_t allowance = lamps ? t : 0;
  // The element fills the well but for the lamp's end; the lamp sits at
  // that end, across the whole well.
  if (vertical) {
    SetMargins(element_, allowance, 0, 0, 0);
  } else {
    SetMargins(element_, 0, allowance, 0, 0);
  }
  AddChild(element_, false);
  if (lamps) {
    clip_ = new K47ClipElement(config);
    if (vertical) {
      // The -1 goes on the side away from the lamp's end, here the bottom.
      SetMargins(clip_, 0, 0, -1, 0);
    } else {
      SetMargins(clip_, 0, 0, 0, -1);
    }
    AddChild(clip_, false);
  }
}

void K47MeterWell::SetLevel(float dB, bool clip) {
  bool changed = element_->SetLevel(dB);
  // Trigger stands first so that it runs on every update; placed after the ||, it would be skipped
  // whenever the level changed.
  if (clip_) changed = clip_->Trigger(clip) || changed;
  if (changed) Invalidate();
}

void K47MeterWell::SetBarImage(ZqImage* image, ZqColor color) {
  element_->SetBarImage(image, color);
}
