// What the runtime itself costs per 16-sample engine block: the render of an
// empty graph, and the same with N in-place gain blocks, so the cost of one
// process-list entry can be read off (time per entry is reported too).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/runtime/testing/test_engine.h"

namespace gi = iw::graph_image;

namespace {

void renderBlocks(benchmark::State& state, TestEngine& e, int entries) {
  std::vector<float> in(16, 0.5f), out(16, 0.0f);
  for (auto _ : state) {
    e.render(in.data(), out.data(), 16);
    benchmark::DoNotOptimize(out.data());
  }
  if (entries > 0) {
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
  }
}

void BM_RenderEmptyGraph(benchmark::State& state) {
  TestEngine e;
  gi::Writer w;
  if (e.build(w) != TORSACORE_OK) {
    state.SkipWithError("build failed");
    return;
  }
  renderBlocks(state, e, 0);
}
BENCHMARK(BM_RenderEmptyGraph);

void BM_RenderGainEntries(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TestEngine e;
  gi::Writer w;
  w.root.channels = 1;
  for (int i = 0; i < n; ++i) {
    gi::Port p;
    p.type = TEST_BLOCK_GAIN;
    p.inputCount = 1;
    p.outputCount = 1;
    w.root.ports.push_back(p);
  }
  if (e.build(w) != TORSACORE_OK) {
    state.SkipWithError("build failed");
    return;
  }
  renderBlocks(state, e, n);
}
BENCHMARK(BM_RenderGainEntries)->Arg(1)->Arg(16)->Arg(256);

}  // namespace
