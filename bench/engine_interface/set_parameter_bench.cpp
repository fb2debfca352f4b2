// yq_setParameter as host automation drives it: the same value again (read,
// write, no report) and a changed value every call (read, write, report).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/interface/torsacore.h"

namespace {

int32_t ignore(const TorsaCore_Change_Event*) { return 0; }

struct Engine {
  int32_t index = -1;
  Engine() {
    std::string dir = IW_BUNDLE_DIR;
    if (yq_init((dir + "/model_database.bin").c_str(), (dir + "/image_pack.bin").c_str()) != TORSACORE_OK) return;
    if (yq_create(nullptr, &index) != TORSACORE_OK) return;
    TorsaCore_Change_Listener listener{};
    for (auto& cb : listener.callbacks) cb = ignore;
    yq_setChangeListener(index, &listener);
  }
  ~Engine() { yq_exit(1); }
};

void run(benchmark::State& state, bool change) {
  Engine e;
  if (e.index < 0) {
    state.SkipWithError("no engine");
    return;
  }
  // The path B input model's first parameter at position 10.
  TorsaCore_Param_Id id{-3, 0, 0};
  TorsaCore_Param_Value value{};
  value.type = 3;
  value.value.f = 0.5f;
  int64_t n = 0;
  for (auto _ : state) {
    if (change) value.value.f = (++n & 1) ? 0.25f : 0.75f;
    benchmark::DoNotOptimize(yq_setParameter(e.index, 10, &id, &value));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SetParameterUnchanged(benchmark::State& state) { run(state, false); }
void BM_SetParameterChanged(benchmark::State& state) { run(state, true); }

// Repetitions report the mean, median and spread of the per-call time.
BENCHMARK(BM_SetParameterUnchanged)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SetParameterChanged)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
