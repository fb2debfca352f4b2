// The plug-in processor on the real engine: a host change of a float on the
// audio thread, through the dispatcher and the adapter into the engine
// (target: 3 us or less), and a parameter read (target: 100 ns or less).
#include <benchmark/benchmark.h>

#include <atomic>

#include "engine_world.h"
#include "plugin/core/base/core_clock.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"

namespace {

// A clock far past any echo window a start opened.
std::atomic<uint32_t> g_now{0};
uint32_t LateClock() {
  return g_now.load(std::memory_order_relaxed);
}

void HostFloatChange(benchmark::State& state) {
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
  float level = -6.0f;
  for (auto _ : state) {
    level = level < -20.0f ? -6.0f : level - 0.25f;
    const TorsaCore_Param_Value value = QvFloatValue(level);
    if (!processor.TryLock()) continue;
    const int32_t r = processor.SetParameter(0x201, &value, 5);
    processor.Unlock();
    if (r != 0) {
      state.SkipWithError("the change was refused");
      break;
    }
  }
  g_qvCoreClock.store(saved);
  processor.Stop();
}
BENCHMARK(HostFloatChange);

void ParameterRead(benchmark::State& state) {
  QvPluginProcessor2 processor(0, nullptr, 2, 2);
  TorsaCore_Param_Value value{};
  uint32_t k = 0;
  static const uint32_t kIds[] = {0x201, 0x80e, 0x3103, 0x1f000, 0xb00};
  for (auto _ : state) {
    benchmark::DoNotOptimize(processor.GetParameter(kIds[k++ % 5], &value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(ParameterRead);

}  // namespace
