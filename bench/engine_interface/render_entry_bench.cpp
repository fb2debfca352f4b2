// What the yq_render entry adds to the engine context's own render: the
// guard, the instance lookup and the channel counts, per call. Both run the
// same engine on the same buffers; the difference is the entry's cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"

namespace {

struct Engine {
  int32_t index = -1;
  std::vector<float> in = std::vector<float>(2 * 64, 0.1f);
  std::vector<float> out = std::vector<float>(2 * 64);
  const float* ins[2] = {in.data(), in.data() + 64};
  float* outs[2] = {out.data(), out.data() + 64};

  Engine() {
    std::string dir = IW_BUNDLE_DIR;
    if (yq_init((dir + "/model_database.bin").c_str(), (dir + "/image_pack.bin").c_str()) == TORSACORE_OK) {
      yq_create(nullptr, &index);
    }
  }
  ~Engine() { yq_exit(1); }
};

void BM_EngineContextRender(benchmark::State& state) {
  Engine e;
  if (e.index < 0) {
    state.SkipWithError("no engine");
    return;
  }
  TorsaCore_Dsp_Engine* engine = &inst_at(e.index)->dsp->engines[0];
  uint32_t frames = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(dsp_render(engine, e.ins, 2, e.outs, 2, frames));
  state.SetItemsProcessed(state.iterations());
}

void BM_YqRender(benchmark::State& state) {
  Engine e;
  if (e.index < 0) {
    state.SkipWithError("no engine");
    return;
  }
  int32_t frames = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(yq_render(e.index, e.ins, e.outs, frames, 0));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_EngineContextRender)->Arg(16)->Arg(64);
BENCHMARK(BM_YqRender)->Arg(16)->Arg(64);

}  // namespace
