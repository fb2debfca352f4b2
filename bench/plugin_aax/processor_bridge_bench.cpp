// The editor's direct AAX bridge on the real engine, as the editor's
// timers call it on the GUI thread:
// - GetRealTimeStatus (the meters' and tuner's poll);
// - GetParametersForGroup of 64 entries (a panel's refresh), from the
//   first group of the variant with at least 64 ids.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/plugin_aax/bench_effect.h"
#include "plugin/aax/processor_bridge_aax.h"
#include "plugin/core/params/param_ids.h"

namespace {

void BridgeRealTimeStatus(benchmark::State& state) {
  BenchEffect effect;
  if (!effect.Usable(state)) return;
  QvVarnholtPluginProcessorBridgeAAX bridge(effect.process);
  QvRealTimeStatus status;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bridge.GetRealTimeStatus(&status));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BridgeRealTimeStatus);

void BridgeParametersForGroup64(benchmark::State& state) {
  BenchEffect effect;
  if (!effect.Usable(state)) return;
  int32_t group = -1;
  for (int32_t g = 0x1000; g < 0x10000 && group == -1; g += 0x100) {
    const int32_t last = QvGetParamGroupLastId(0, static_cast<uint32_t>(g));
    if (last != -1 && last - g + 1 >= 64) group = g;
  }
  if (group == -1) {
    state.SkipWithError("no group of 64 ids");
    return;
  }
  QvVarnholtPluginProcessorBridgeAAX bridge(effect.process);
  std::vector<QvParamGroupEntry> entries(64);
  for (auto _ : state) {
    uint32_t count = 64;
    benchmark::DoNotOptimize(bridge.GetParametersForGroup(0, group, entries.data(), &count));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BridgeParametersForGroup64);

}  // namespace
