// Cost per full-rate sample of the tube stages running 6x oversampled
// (one 16-sample engine block per iteration, through the block test host).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/blocks/tests/host/block_host.h"

namespace {

// The divisor counts the 16 full-rate samples of a block, so the extra work of oversampling shows
// up in each sample's figure.
void perSample(benchmark::State& state) {
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(BLOCKHOST_N),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One parameter write. isInt picks whether i or f is sent and the other is ignored, so {8, true,
// 0, 6} sends the integer 6 to parameter 8.
struct Setting {
  uint32_t index;
  bool isInt;
  float f;
  int32_t i;
};

void runStage(benchmark::State& state, int32_t type, std::initializer_list<Setting> settings) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  BlockHost_Block b;
  blockHost_place(&engine, &b, type);
  // Applied in list order, after the block is placed and before it first processes.
  for (const Setting& s : settings) {
    if (s.isInt) {
      blockHost_setInt(&b, s.index, s.i);
    } else {
      blockHost_setFloat(&b, s.index, s.f);
    }
  }
  // The input count comes from the block's descriptor, so stages with different numbers of inputs
  // share this function. Input 0 peaks near 0.7, any further input near 0.1.
  for (int32_t c = 0; c < b.desc->inputCount; ++c)
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(&b, c)[i] = (c == 0 ? 0.7f : 0.1f) * std::sin(0.3f * i);
  for (auto _ : state) {
    blockHost_process(&b);
    benchmark::DoNotOptimize(b.output[BLOCKHOST_N - 1]);
  }
  perSample(state);
  blockHost_remove(&b);
  blockHost_stop(&engine);
}

// The kernel number goes to parameter 1 as an integer, while the other stages here send that index
// a float.
void BM_TubeSim6x(benchmark::State& state) {
  runStage(state, 259, {{8, true, 0, 6}, {1, true, 0, static_cast<int32_t>(state.range(0))}, {2, false, 12.0f, 0},
                        {3, false, 0.2f, 0}});
}
// DenseRange includes both ends, so this registers eight runs, kernels 0 to 7.
BENCHMARK(BM_TubeSim6x)->DenseRange(0, 7)->ArgName("kernel");

void BM_Z30TubeNoSag6x(benchmark::State& state) {
  runStage(state, 2098, {{6, true, 0, 3}, {1, false, 12.0f, 0}, {13, true, 0, 1}, {9, true, 0, 1}, {10, true, 0, 1}});
}
BENCHMARK(BM_Z30TubeNoSag6x);

void BM_Z30TubeWithFeedback6x(benchmark::State& state) {
  runStage(state, 2099, {{6, true, 0, 3}, {1, false, 12.0f, 0}, {17, false, -6.0f, 0}, {9, true, 0, 1}});
}
BENCHMARK(BM_Z30TubeWithFeedback6x);

void BM_Pentode6x(benchmark::State& state) {
  runStage(state, 2049, {{6, true, 0, 6}, {1, false, 6.0f, 0}, {12, false, 0.3f, 0}, {15, false, 0.2f, 0},
                         {16, true, 0, 1}, {18, false, 0.5f, 0}});
}
BENCHMARK(BM_Pentode6x);

void BM_TubeJawn6x(benchmark::State& state) {
  runStage(state, 2048, {{6, true, 0, 6}, {1, false, 6.0f, 0}, {12, false, 0.3f, 0}, {17, true, 0, 1},
                         {9, true, 0, 1}, {10, true, 0, 1}});
}
BENCHMARK(BM_TubeJawn6x);

// All four settings are floats, so the list never takes the setInt branch.
void BM_GridBiasExcursionRel(benchmark::State& state) {
  runStage(state, 2096, {{1, false, 0.5f, 0}, {4, false, -20.0f, 0}, {5, false, 1.0f, 0}, {6, false, -6.0f, 0}});
}
BENCHMARK(BM_GridBiasExcursionRel);

}  // namespace
