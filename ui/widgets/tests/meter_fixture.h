// A meter of the IO bar's configuration (or a variation of it) in a shown
// headless window, 100 pixels long at (10, 10), fed one update per 10 ms
// tick of the port's clock as the IO bar feeds it.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/widgets/tests/port_fixture.h"
#include "ui/widgets/k47_clip_element.h"
#include "ui/widgets/k47_meter_config.h"
#include "ui/widgets/k47_meter_element.h"
#include "ui/widgets/k47_meter_labels.h"
#include "ui/widgets/k47_meter_well.h"
#include "ui/widgets/k47_meter_widget.h"

class MeterTest : public PortTest {
 protected:
  static constexpr ZqPoint kAt{10, 10};

  MeterTest() : PortTest({}) {}

  K47MeterWidget* Build(const K47MeterConfig& config, uint32_t channels = 2) {
    meter_ = new K47MeterWidget(static_cast<int32_t>(ZqFourCC("imtr")), config, channels);
    const ZqRect own = meter_->GetBounds();
    meter_->SetBounds(ZqRect(kAt.x, kAt.y, kAt.x + own.Width(), kAt.y + own.Height()), false);
    Root().AddChild(meter_, true);
    Step();
    return meter_;
  }
  K47MeterWidget* Build() { return Build(K47MakeMeterConfig(true)); }

  K47MeterElement* Element(uint32_t channel = 0) const { return meter_->GetWell(channel)->GetElement(); }
  K47ClipElement* Lamp(uint32_t channel = 0) const { return meter_->GetWell(channel)->GetClipLamp(); }

  // One update of channel 0, then one tick.
  void Update(float dB, bool clip = false) {
    meter_->SetChannelLevel(0, dB, clip);
    Ticks(1);
  }
  // The window's pixel at a point of a widget.
  uint32_t PixelIn(const ZqWidget* widget, ZqPoint at) const {
    const ZqPoint origin = widget->GetOriginInRoot();
    return port_->Shown().PixelAt(origin.x + at.x, origin.y + at.y);
  }

  K47MeterWidget* meter_ = nullptr;
};
