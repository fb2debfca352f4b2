// The editor's direct AAX bridge on the real engine, as the editor's
// timers call it on the GUI thread:
// - GetRealTimeStatus (the meters' and tuner's poll);
// - GetParametersForGroup asked for 64 entries (a panel's refresh) of the
//   variant's largest group: no group has 64 ids (the largest has 17), so
//   the count it answers is the label, and items are entries.
#include <benchmark/benchmark.h>

#include <string>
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
  int32_t largest = 0;
  for (int32_t g = 0; g < 0x10000; g += 0x100) {
    const int32_t last = QvGetParamGroupLastId(0, static_cast<uint32_t>(g));
    if (last != -1 && last - g + 1 > largest) {
      largest = last - g + 1;
      group = g;
    }
  }
  QvVarnholtPluginProcessorBridgeAAX bridge(effect.process);
  std::vector<QvParamGroupEntry> entries(64);
  uint32_t count = 0;
  for (auto _ : state) {
    count = 64;
    benchmark::DoNotOptimize(bridge.GetParametersForGroup(0, group, entries.data(), &count));
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(count) + " entries");
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BridgeParametersForGroup64);

}  // namespace
