// One 10 ms tick of the IO bar through its controller on the view rig: the
// app's status copy refreshed from the bridge, both meters fed from it,
// and the dirty rectangles painted on the headless port; with levels that
// move on every tick and with steady ones.
#include <benchmark/benchmark.h>

#include <cmath>

#include "plugin/vst3/shell/le_fields.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/bars/k47_io_bar_view_controller.h"
#include "ui/views/bars/k47_status_meters.h"

namespace {

void WriteEntry(uint8_t* record, uint32_t at, float dB) {
  QvLe::PutI32(record + at, 2);
  QvLe::PutF32(record + at + 4, dB);
  QvLe::PutF32(record + at + 8, dB - 1.5f);
  record[at + 12] = record[at + 13] = 0;
}

void IOBarTick(benchmark::State& state, bool moving) {
  K47ViewRig rig;
  ZqWidget* panel = rig.IsReady() ? rig.LoadPanel("app-iobar.xml") : nullptr;
  if (!panel) {
    state.SkipWithError("no rig or no IO bar");
    return;
  }
  auto* controller = new K47IOBarViewController(&rig.App(), panel);
  rig.SetRootController(controller);
  uint8_t* record = rig.Bridge().Status().bytes;
  WriteEntry(record, kK47StatusInputMeterAt, -18.0f);
  WriteEntry(record, kK47StatusOutputMeterAt, -24.0f);
  // Settled first, so that steady levels start from still meters.
  rig.Tick(4000);
  uint32_t n = 0;
  for (auto _ : state) {
    if (moving) {
      // Up and down by a few dB on every tick: rises and falls both.
      const float swing = 6.0f * std::sin(0.7f * static_cast<float>(++n));
      WriteEntry(record, kK47StatusInputMeterAt, -18.0f + swing);
      WriteEntry(record, kK47StatusOutputMeterAt, -24.0f - swing);
    }
    rig.Tick(10);
  }
}

void BM_IOBarTickMovingLevels(benchmark::State& state) {
  IOBarTick(state, true);
}
void BM_IOBarTickSteadyLevels(benchmark::State& state) {
  IOBarTick(state, false);
}
BENCHMARK(BM_IOBarTickMovingLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IOBarTickSteadyLevels)->Unit(benchmark::kMicrosecond);

}  // namespace
