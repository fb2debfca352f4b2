// K47MeterWell ('mtr0'..'mtr2'): one channel of a meter: its bar element
// and, when the meter has them, its clip lamp at the far end of the scale.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"
#include "ui/widgets/k47_meter_config.h"

class K47ClipElement;
class K47MeterElement;

class K47MeterWell : public ZqPanelWidget {
 public:
  static constexpr ZqColor kBackground{0x0C, 0x0C, 0x0C, 0xFF};

  K47MeterWell(int32_t index, const K47MeterConfig& config);

  // Redrawn when what it shows changed.
  void SetLevel(float dB, bool clip);
  void SetBarImage(ZqImage* image, ZqColor color);

  K47MeterElement* GetElement() const { return element_; }
  // Null without clip lamps.
  K47ClipElement* GetClipLamp() const { return clip_; }

 private:
  K47MeterElement* element_;
  K47ClipElement* clip_ = nullptr;
};
