// K47MeterLabels ('labl'): a meter's dB scale beside its wells, lined up
// with the bars (the clip lamps' end left out), and on the input meter the
// band of the target zone. The labels at the two ends of a horizontal scale
// are pushed inside the strip and aligned to its edges.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_text_item.h"
#include "ui/widgets/k47_meter_config.h"

class K47MeterLabels : public ZqPanelWidget {
 public:
  struct Label {
    std::string text;
    ZqRect box;
    uint8_t alignment;
  };

  explicit K47MeterLabels(const K47MeterConfig& config);

  void Draw(ZqDrawContext& context, const ZqRect& clip) override;

  // Pixels along the scale from its start for a level in dB.
  int32_t Pixels(float dB);
  // The labels the mask lets through, for a line height.
  std::vector<Label> LayOutLabels(int32_t lineHeight);
  // The input meter's zone band; empty on other meters.
  ZqRect ZoneRect();
  // 0 until first drawn.
  int32_t GetLineHeight() const { return lineHeight_; }

 private:
  ZqTextItem text_;
  bool vertical_;
  int32_t clipAllowance_;
  bool input_;
  ZqColor zoneColor_;
  float zoneLow_;
  float zoneHigh_;
  float scaleMinimum_;
  float scaleMaximum_;
  int32_t labelBox_;
  float labelStep_;
  uint32_t labelMask_;
  int32_t lineHeight_ = 0;
};
