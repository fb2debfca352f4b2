// One 10 ms update of the IO bar's meters as the IO bar makes it: the
// 140-byte status record copied, its input and output entries read, both
// meters fed, and the tick with its dirty-rectangle paint on the headless
// port; with levels that move on every update and with steady ones.
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "ui/factory/varnholt_widget_factory.h"
#include "ui/skin/testing/product_skin_session.h"
#include "ui/widgets/k47_meter_widget.h"

namespace {

using Record = std::array<uint8_t, 140>;

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
void WriteU32(uint8_t* p, uint32_t v) {
  for (int32_t i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Input entry at 4, output at 20: channel count, two levels, two clip bytes.
void WriteEntries(Record& record, float in, float out) {
  for (uint32_t entry = 0; entry < 2; ++entry) {
    uint8_t* e = record.data() + 4 + 16 * entry;
    WriteU32(e, 2);
    const float dB = entry == 0 ? in : out;
    WriteU32(e + 4, std::bit_cast<uint32_t>(dB));
    WriteU32(e + 8, std::bit_cast<uint32_t>(dB - 1.5f));
    e[12] = e[13] = 0;
  }
}

void Feed(K47MeterWidget* meter, const uint8_t* entry) {
  const uint32_t count = ReadU32(entry);
  meter->SetChannelCount(count);
  for (uint32_t i = 0; i < count && i < 2 && i < meter->GetChannelCount(); ++i) {
    meter->SetChannelLevel(i, std::bit_cast<float>(ReadU32(entry + 4 + 4 * i)), entry[12 + i] != 0);
  }
}

void IOBarUpdate(benchmark::State& state, bool moving) {
  if (!K47StartProductSkin()) {
    state.SkipWithError("the resource folder is incomplete");
    return;
  }
  {
    VarnholtWidgetFactory factory(QvString(K47TestSkinFolder().c_str()));
    factory.SetSkinLoader(K47PanelLoader());
    ZqHeadlessSetClock(1000);
    std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(1200, 48);
    ZqRootWidget* root = port->GetRootWidget();
    root->SetVisible(true, false);
    int32_t error = 0;
    ZqWidget* bar = factory.LoadPanel("app-iobar.xml", root, &error);
    auto* input =
        bar ? dynamic_cast<K47MeterWidget*>(bar->FindWidgetById(static_cast<int32_t>(ZqFourCC("imtr"))))
            : nullptr;
    auto* output =
        bar ? dynamic_cast<K47MeterWidget*>(bar->FindWidgetById(static_cast<int32_t>(ZqFourCC("omtr"))))
            : nullptr;
    if (!input || !output) {
      state.SkipWithError("app-iobar.xml has no meters");
    } else {
      ZqImageDB* images = ZqImageDB::Instance();
      input->SetBarImages(images->GetImage(kK47InputMeterStereoImage),
                          images->GetImage(kK47InputMeterMonoImage), ZqColor());
      output->SetBarImages(images->GetImage(kK47OutputMeterStereoImage),
                           images->GetImage(kK47OutputMeterMonoImage), ZqColor());
      root->Invalidate();
      port->RunPending();
      Record processor{};
      Record copy{};
      WriteEntries(processor, -18.0f, -24.0f);
      // Settled first, so that steady levels start from a still meter.
      for (int32_t i = 0; i < 400; ++i) {
        copy = processor;
        Feed(input, copy.data() + 4);
        Feed(output, copy.data() + 20);
        ZqHeadlessAdvanceClock(10);
        port->RunPending();
      }
      uint32_t n = 0;
      for (auto _ : state) {
        if (moving) {
          // Up and down by a few dB on every update: rises and falls both.
          const float swing = 6.0f * std::sin(0.7f * static_cast<float>(++n));
          WriteEntries(processor, -18.0f + swing, -24.0f - swing);
        }
        copy = processor;
        Feed(input, copy.data() + 4);
        Feed(output, copy.data() + 20);
        ZqHeadlessAdvanceClock(10);
        port->RunPending();
      }
    }
  }
  K47StopProductSkin();
}

void BM_IOBarUpdateMovingLevels(benchmark::State& state) {
  IOBarUpdate(state, true);
}
void BM_IOBarUpdateSteadyLevels(benchmark::State& state) {
  IOBarUpdate(state, false);
}
BENCHMARK(BM_IOBarUpdateMovingLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IOBarUpdateSteadyLevels)->Unit(benchmark::kMicrosecond);

}  // namespace
