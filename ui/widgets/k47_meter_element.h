// K47MeterElement ('elem'): the bar of one meter channel with its peak-hold
// line. Levels rise at once and fall one step per update; the peak holds
// for the configured time after its last rise, then falls by steps too. Its
// value (0..1000) is the level mapped linearly onto the scale, and the bar
// picture is the widget's own image.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"
#include "ui/widgets/k47_meter_config.h"

class YqBasicTimer;

class K47MeterElement : public ZqPanelWidget {
 public:
  static constexpr int32_t kValueRange = 1000;

  explicit K47MeterElement(const K47MeterConfig& config);

  void Draw(ZqDrawContext& context, const ZqRect& clip) override;

  // True when what the element shows changed.
  bool SetLevel(float dB);
  // One fall step of the bar, redrawn.
  void Decay();
  // Retained; a null image makes the bar colour color (unless it is the
  // element's own fill).
  void SetBarImage(ZqImage* image, ZqColor color);

  float GetLevel() const { return level_; }
  float GetPeak() const { return peak_; }
  ZqColor GetBarColor() const { return barColor_; }
  YqBasicTimer* GetHoldTimer() const { return holdTimer_; }

  // Pixels along the bar from its start for a level in dB (may lie outside
  // the element).
  int32_t Pixels(float dB);
  // What the bar covers, and the peak line (empty when the peak is not
  // beyond the level).
  ZqRect BarRect();
  ZqRect PeakRect();

 private:
  bool Inverted() const { return (flags_ & kK47MeterInverted) != 0; }
  bool Vertical() const { return (flags_ & kK47MeterVertical) != 0; }
  float Bounded(float dB) const;
  void ShowLevel(bool redraw);

  YqBasicTimer* holdTimer_ = nullptr;
  uint32_t flags_;
  ZqColor barColor_;
  float level_;
  float peak_;
  float fallStep_;
  float peakFallStep_;
  float scaleMinimum_;
  float scaleMaximum_;
  float floor_;
};
