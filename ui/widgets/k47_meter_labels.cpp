/*
 * Draws the dB scale and, on an input meter, the target zone beneath it. Pixels is the measure for
 * both: it maps a level as K47MeterElement does, but on a length shortened by the lamp's end, so
 * that marks and bars line up. LayOutLabels works out texts and boxes, which Draw paints through
 * one reused text item.
 */
#include "ui/widgets/k47_meter_labels.h"

#include <cstdio>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "ui/widgets/k47_meter_element.h"

namespace {

// Eleven positions from 0 to -60 dB: more can never be drawn than the mask
// has bits.
constexpr int32_t kMaxLabels = 32;

}  // namespace

K47MeterLabels::K47MeterLabels(const K47MeterConfig& config)
    : ZqPanelWidget(static_cast<int32_t>(ZqFourCC("labl")), ZqRect(), ZqColor(0, 0, 0, 0)),
      text_(this, "", config.labelFont, config.labelTextSize, config.labelColor,
            (config.flags & kK47MeterVertical) ? kZqTextRight : kZqTextCenter),
      vertical_((config.flags & kK47MeterVertical) != 0),
      clipAllowance_((config.flags & kK47MeterClipLamps) ? config.wellThickness : 0),
      input_((config.flags & kK47MeterInput) != 0),
      zoneColor_(config.zoneColor),
      zoneLow_(config.zoneLow),
      zoneHigh_(config.zoneHigh),
      scaleMinimum_(config.scaleMinimum),
      scaleMaximum_(config.scaleMaximum),
      labelBox_(config.labelBox),
      labelStep_(config.labelStep),
      labelMask_(config.labelMask) {
  SetRange(0, K47MeterElement::kValueRange, false);
  SetNormalizedMapper(&ZqLinearValueMapper, scaleMinimum_, scaleMaximum_);
}

int32_t K47MeterLabels::Pixels(float dB) {
  const ZqRect size = GetSizeRect();
  // The allowance equals the margin K47MeterWell gives its bar element, and the two must stay
  // equal. On a 100 pixel strip with 5 pixel lamps the scale covers 95.
  const int64_t length = (vertical_ ? size.Height() : size.Width()) - clipAllowance_;
  return static_cast<int32_t>(int64_t{NormalizedToValue(dB)} * length / K47MeterElement::kValueRange);
}

ZqRect K47MeterLabels::ZoneRect() {
  if (!input_) return ZqRect();
  const ZqRect s = GetSizeRect();
  if (vertical_)
    return ZqRect(s.right - 12, s.bottom - Pixels(zoneHigh_), s.right - 3, s.bottom - Pixels(zoneLow_));
  // On such a strip the default zone, -36 to -12 dB, spans pixels 38 to 76.
  return ZqRect(Pixels(zoneLow_), 0, Pixels(zoneHigh_), s.bottom);
}

std::vector<K47MeterLabels::Label> K47MeterLabels::LayOutLabels(int32_t lineHeight) {
  std::vector<Label> labels;
  if (labelStep_ <= 0) return labels;
  const ZqRect s = GetSizeRect();
  int32_t n = 0;
  // Each level is worked out from the maximum, so rounding errors do not add up, and the limit on
  // n keeps the shift below within 32 bits. The default mask 0x855F keeps positions 0 to 4, 6, 8
  // and 10: 0 to -24, -36, -48 and -60 dB. Its bit 15 would be -90, below the scale.
  for (float d = scaleMaximum_; d >= scaleMinimum_ && n < kMaxLabels; d = scaleMaximum_ - labelStep_ * ++n) {
    if (!(labelMask_ & (1u << n))) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", d);
    const int32_t p = Pixels(d);
    Label label{text, ZqRect(), kZqTextCenter};
    if (vertical_) {
      int32_t top = s.bottom - p - lineHeight / 2;
      if (p < lineHeight / 2) top = s.bottom - lineHeight;
      if (top < 0) top = 0;
      label.box = ZqRect(0, top, s.right, top + lineHeight);
      label.alignment = kZqTextRight;
    } else {
      int32_t left = p - labelBox_ / 2;
      if (left < 0) {
        left = 0;
        label.alignment = kZqTextLeft;
      } else if (left + labelBox_ > s.right) {
        // On the 100 pixel strip the 0 dB label is centred at 95 and would span 86 to 104, so its
        // box moves to 82..100.
        left = s.right - labelBox_;
        label.alignment = kZqTextRight;
      }
      label.box = ZqRect(left, 0, left + labelBox_, lineHeight);
    }
    labels.push_back(label);
  }
  return labels;
}

void K47MeterLabels::Draw(ZqDrawContext& context, const ZqRect& clip) {
  ZqPanelWidget::Draw(context, clip);
  const ZqRect zone = ZoneRect();
  if (!zone.IsEmpty()) context.FillRect(zone, zoneColor_);
  // Measured at the first draw, because the font metrics come from the context, then kept.
  if (lineHeight_ == 0) {
    context.SetFont(text_.GetFont(), text_.GetTextSize());
    lineHeight_ = static_cast<int32_t>(context.GetFontAscent() + context.GetFontDescent() + 0.5f);
  }
  const bool enabled = IsEffectivelyEnabled();
  for (const Label& label : LayOutLabels(lineHeight_)) {
    text_.SetText(label.text.c_str(), false);
    text_.SetAlignment(label.alignment, false);
    text_.Draw(context, label.box, enabled);
  }
}
