// K47TunerStrobe ('STRB' inside 'TUNR'): the strobe display. Every value
// set (-500..500) moves its four bands 'TND1'..'TND4' sideways by
// value * 4 / 60 pixels, wrapping round the strobe's width: they stand
// still in tune and drift right when sharp, left when flat.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"

class K47TunerStrobe : public ZqPanelWidget {
 public:
  static constexpr int32_t kSpan = 500;
  static constexpr int32_t kBandCount = 4;

  explicit K47TunerStrobe(int32_t id);

  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  void OnWindowEvent(uint32_t code) override;
  virtual void UpdateBands();

  // Pixels per update for a value.
  static int32_t StepFor(int32_t value);
  ZqWidget* GetBand(int32_t index) const { return index >= 0 && index < kBandCount ? bands_[index] : nullptr; }

 private:
  ZqWidget* bands_[kBandCount] = {};
};
