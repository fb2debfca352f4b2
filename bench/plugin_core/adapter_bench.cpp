// The engine adapter on the real engine, over the staged Resources.bin and a
// package of one cabinet in a temporary install root: a start (target: 150
// ms or less) with the refills its streams needed, and a float parameter
// change that reaches the engine (target: 2 us or less).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine_world.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/testing/test_mapping.h"

namespace {

void AdapterStart(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no install root");
    return;
  }
  testmapping::TestMapping mapping;
  K47CoreAdapter adapter("Vorn", &mapping);
  uint32_t refills = 0;
  for (auto _ : state) {
    adapter.Start();
    if (adapter.GetHandle() == -1) {
      state.SkipWithError("start failed");
      break;
    }
    state.PauseTiming();
    refills = 0;
    for (uint32_t k = 0; k < 3; ++k) refills += adapter.GetResourceStream(k).GetRefillCount();
    adapter.Stop();
    state.ResumeTiming();
  }
  state.counters["stream_refills"] = refills;
}
BENCHMARK(AdapterStart)->Unit(benchmark::kMillisecond);

void SetFloatParameter(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no install root");
    return;
  }
  testmapping::TestMapping mapping;
  testmapping::Dictionary dictionary;
  K47CoreAdapter adapter("Vorn", &mapping);
  adapter.Start();
  float level = -6.0f;
  for (auto _ : state) {
    level = level < -20.0f ? -6.0f : level - 0.25f;
    if (adapter.SetParameter(0x201, testmapping::Float(level), dictionary.Get()) != 0) {
      state.SkipWithError("parameter refused");
      break;
    }
  }
  adapter.Stop();
}
BENCHMARK(SetFloatParameter);

}  // namespace

namespace {
// The same change sent to the engine directly: what the adapter's mapping
// and checks add is the difference.
void EngineSetParameterAlone(benchmark::State& state) {
  if (!StartEngineWorld()) return;
  testmapping::TestMapping mapping;
  K47CoreAdapter adapter("Vorn", &mapping);
  adapter.Start();
  TorsaCore_Param_Id id = {-2, 1, 0};
  float level = -6.0f;
  for (auto _ : state) {
    level = level < -20.0f ? -6.0f : level - 0.25f;
    TorsaCore_Param_Value v = testmapping::Float(level);
    benchmark::DoNotOptimize(yq_setParameter(adapter.GetHandle(), 9, &id, &v));
  }
  adapter.Stop();
}
BENCHMARK(EngineSetParameterAlone);
}  // namespace
