// The processor's audio entry on the real engine: a 64-frame block at
// 48 kHz through the default Vorn preset, against the engine's own render of
// the same preset (target: the processor adds 5 % or less); the editor's
// status poll (target: 1 us or less); a controller driving 8 parameters.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "default_vorn_adapter.h"
#include "engine_world.h"
#include "plugin/core/base/core_clock.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/core/testing/test_mapping.h"

namespace {

constexpr uint32_t kFrames = 64;

struct Block {
  Block() : left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames) {
    for (uint32_t i = 0; i < kFrames; ++i) {
      left[i] = 0.3f * std::sin(0.07f * static_cast<float>(i));
      right[i] = left[i];
    }
    ins[0] = left.data();
    ins[1] = right.data();
    outs[0] = outLeft.data();
    outs[1] = outRight.data();
  }
  std::vector<float> left, right, outLeft, outRight;
  float* ins[2];
  float* outs[2];
};

void ReportFrames(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

void EngineRenderDefaultVorn(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no install root");
    return;
  }
  testmapping::TestMapping mapping;
  K47CoreAdapter adapter("Vorn", &mapping);
  if (!StartWithDefaultVornPreset(adapter)) {
    state.SkipWithError("no instance playing the default preset");
    return;
  }
  Block block;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yq_render(adapter.GetHandle(), block.ins, block.outs, kFrames, 0));
    benchmark::ClobberMemory();
  }
  adapter.Stop();
  ReportFrames(state);
}
BENCHMARK(EngineRenderDefaultVorn)->Unit(benchmark::kMicrosecond);

// The adapter's render of the same block: what the processor's entry adds
// is the difference from this.
void AdapterRenderDefaultVorn(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no install root");
    return;
  }
  testmapping::TestMapping mapping;
  K47CoreAdapter adapter("Vorn", &mapping);
  if (!StartWithDefaultVornPreset(adapter) ||
      adapter.Prepare(48000.0f, kFrames, 2, 2) != 0) {
    state.SkipWithError("no instance playing the default preset");
    return;
  }
  Block block;
  for (auto _ : state) {
    benchmark::DoNotOptimize(adapter.Render(block.ins, block.outs, kFrames, 2, 2));
    benchmark::ClobberMemory();
  }
  adapter.Stop();
  ReportFrames(state);
}
BENCHMARK(AdapterRenderDefaultVorn)->Unit(benchmark::kMicrosecond);

// Arg 0: the processor's audio entry; arg 1: its own adapter's render of
// the same instance, so that the entry's share stands apart from the preset.
void ProcessorRenderDefaultVorn(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no install root");
    return;
  }
  QvPluginProcessor2 processor(0, nullptr, 2, 2);
  if (processor.SetupProcessing(48000.0f, kFrames, 2, 2, false) != 0 || processor.Start() != 0) {
    state.SkipWithError("start failed");
    return;
  }
  Block block;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      const bool locked = processor.TryLock();
      benchmark::DoNotOptimize(processor.Render(block.ins, block.outs, kFrames, !locked));
      if (locked) processor.Unlock();
    } else {
      benchmark::DoNotOptimize(processor.GetAdapter().Render(block.ins, block.outs, kFrames, 2, 2));
    }
    benchmark::ClobberMemory();
  }
  processor.Stop();
  ReportFrames(state);
}
BENCHMARK(ProcessorRenderDefaultVorn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void RealTimeStatus(benchmark::State& state) {
  QvPluginProcessor2 processor(0, nullptr, 2, 2);
  processor.SetupProcessing(48000.0f, kFrames, 2, 2, false);
  Block block;
  processor.Lock();
  processor.Render(block.ins, block.outs, kFrames, false);
  processor.Unlock();
  uint8_t status[QvPluginProcessor2::kRealTimeStatusBytes];
  for (auto _ : state) {
    benchmark::DoNotOptimize(processor.GetRealTimeStatus(status));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(RealTimeStatus);

// A clock far past any echo window a start opened.
std::atomic<uint32_t> g_now{0};
uint32_t LateClock() {
  return g_now.load(std::memory_order_relaxed);
}

void ControllerOfEightParameters(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no install root");
    return;
  }
  QvPluginProcessor2 processor(0, nullptr, 2, 2);
  if (processor.Start() != 0) {
    state.SkipWithError("start failed");
    return;
  }
  const QvCoreClockFn saved = g_qvCoreClock.load();
  g_now.store(QvCoreNowMs() + 100000);
  g_qvCoreClock.store(&LateClock);
  processor.Lock();
  // Levels and faders: plain float parameters, no structure changes.
  for (uint32_t id : {0x201u, 0x202u, 0x203u, 0x204u, 0x801u, 0x806u, 0x80bu, 0x80eu}) {
    processor.SetMidiAssign(id, 7);
  }
  processor.Unlock();
  uint8_t value = 0;
  for (auto _ : state) {
    value = static_cast<uint8_t>((value + 1) & 0x7f);
    if (!processor.TryLock()) continue;
    benchmark::DoNotOptimize(processor.HandleMidiCC(7, value));
    processor.Unlock();
  }
  g_qvCoreClock.store(saved);
  processor.Stop();
}
BENCHMARK(ControllerOfEightParameters)->Unit(benchmark::kMicrosecond);

}  // namespace
