// The adapter's render path. With the engine stage stubbed (a table whose
// render copies its input), what the adapter itself costs per stereo host
// frame: at 44.1 kHz with both converters and the FIFO (target: 0.5 us or
// less) and at 48 kHz with neither (target: 30 ns or less). Then a whole
// Render of a 512-frame block at 44.1 kHz through the real engine playing
// the default Vorn preset.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "default_vorn_adapter.h"
#include "engine_world.h"
#include "plugin/core/adapter/engine_table.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/testing/test_mapping.h"

namespace {

constexpr uint32_t kBlock = 512;

TorsaCore_Result StubRender(int32_t, const float* const* in, float* const* out, int32_t frames, uint8_t) {
  std::memcpy(out[0], in[0], static_cast<size_t>(frames) * sizeof(float));
  std::memcpy(out[1], in[1], static_cast<size_t>(frames) * sizeof(float));
  return 0;
}

TorsaCore_Result StubLatency(int32_t, int32_t* out) {
  *out = 16;
  return 0;
}

const QvEngineTable& StubTable() {
  static const QvEngineTable table = [] {
    QvEngineTable t = QvEngineDefaultTable();
    t.render = StubRender;
    t.getLatency = StubLatency;
    return t;
  }();
  return table;
}

struct Block {
  Block() {
    for (uint32_t i = 0; i < kBlock; ++i) {
      left[i] = static_cast<float>(0.5 * std::sin(0.0813 * i));
      right[i] = static_cast<float>(0.3 * std::sin(0.1947 * i));
    }
  }
  std::vector<float> left = std::vector<float>(kBlock);
  std::vector<float> right = std::vector<float>(kBlock);
  std::vector<float> outLeft = std::vector<float>(kBlock);
  std::vector<float> outRight = std::vector<float>(kBlock);
  const float* ins[2] = {left.data(), right.data()};
  float* outs[2] = {outLeft.data(), outRight.data()};
};

void ReportFrames(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBlock);
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(kBlock),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RenderOverheadStubbed(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no install root");
    return;
  }
  const auto rate = static_cast<float>(state.range(0));
  testmapping::TestMapping mapping;
  K47CoreAdapter adapter("Vorn", &mapping);
  adapter.Start();
  if (adapter.GetHandle() == -1 || adapter.Prepare(rate, kBlock, 2, 2) != 0) {
    state.SkipWithError("no instance");
    return;
  }
  QvInstallEngineTable(&StubTable());
  Block block;
  for (auto _ : state) {
    benchmark::DoNotOptimize(adapter.Render(block.ins, block.outs, kBlock, 2, 2));
    benchmark::ClobberMemory();
  }
  QvInstallEngineTable(nullptr);
  adapter.Stop();
  ReportFrames(state);
}
BENCHMARK(RenderOverheadStubbed)->Arg(44100)->Arg(48000);

void RenderDefaultVornPreset(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no install root");
    return;
  }
  testmapping::TestMapping mapping;
  K47CoreAdapter adapter("Vorn", &mapping);
  if (!StartWithDefaultVornPreset(adapter) ||
      adapter.Prepare(44100.0f, kBlock, 2, 2) != 0) {
    state.SkipWithError("no instance playing the default preset");
    return;
  }
  Block block;
  for (auto _ : state) {
    benchmark::DoNotOptimize(adapter.Render(block.ins, block.outs, kBlock, 2, 2));
    benchmark::ClobberMemory();
  }
  adapter.Stop();
  ReportFrames(state);
}
BENCHMARK(RenderDefaultVornPreset)->Unit(benchmark::kMicrosecond);

}  // namespace
