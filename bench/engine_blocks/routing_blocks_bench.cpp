// Cost per sample of the commonest plumbing blocks, run through the block
// test host (one 16-sample engine block per iteration).
#include <benchmark/benchmark.h>

#include "engine/blocks/tests/host/block_host.h"

namespace {

void perSample(benchmark::State& state) {
  // Seconds per sample, which the report shows in ns.
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(BLOCKHOST_N),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void fillInput(BlockHost_Block* block, int32_t channels) {
  for (int32_t c = 0; c < channels; ++c)
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(block, c)[i] = 0.001f * (i + 1) * (c + 1);
}

void BM_GainStage(benchmark::State& state) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  BlockHost_Block gain;
  blockHost_place(&engine, &gain, 128);
  blockHost_setFloat(&gain, 1, -6.0f);
  fillInput(&gain, 1);
  for (auto _ : state) {
    blockHost_process(&gain);
    benchmark::DoNotOptimize(gain.output[BLOCKHOST_N - 1]);
  }
  perSample(state);
  blockHost_remove(&gain);
  blockHost_stop(&engine);
}
BENCHMARK(BM_GainStage);

void BM_MonoMix(benchmark::State& state) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  BlockHost_Block mix;
  blockHost_place(&engine, &mix, 137);
  blockHost_setFloat(&mix, 1, -3.0f);
  blockHost_setFloat(&mix, 2, -9.0f);
  fillInput(&mix, 2);
  for (auto _ : state) {
    blockHost_process(&mix);
    benchmark::DoNotOptimize(mix.output[BLOCKHOST_N - 1]);
  }
  perSample(state);
  blockHost_remove(&mix);
  blockHost_stop(&engine);
}
BENCHMARK(BM_MonoMix);

// One PutBus and one GetBus of the two-way bus; the samples counted are one
// channel's.
void BM_BusPair2Way(benchmark::State& state) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  BlockHost_Block put, get;
  blockHost_place(&engine, &put, 9704);
  blockHost_place(&engine, &get, 9754);
  blockHost_setInt(&put, 1, 4);
  blockHost_setInt(&get, 1, 4);
  fillInput(&put, 2);
  for (auto _ : state) {
    blockHost_process(&put);
    blockHost_process(&get);
    benchmark::DoNotOptimize(get.output[2 * BLOCKHOST_S - 1]);
  }
  perSample(state);
  blockHost_remove(&put);
  blockHost_remove(&get);
  blockHost_stop(&engine);
}
BENCHMARK(BM_BusPair2Way);

}  // namespace
