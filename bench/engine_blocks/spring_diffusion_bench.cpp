// Cost per engine sample of the spring reverb and the four diffusers, while
// a signal plays and in the silent tail after it. The tail decays through
// the denormal range; with the render pass's flush-to-zero it must cost no
// more than the signal. Half-rate blocks count the 16 engine samples of a
// block too.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/blocks/tests/host/block_host.h"

namespace {

float noise(uint32_t* s) {
  *s ^= *s << 13;
  *s ^= *s >> 17;
  *s ^= *s << 5;
  return static_cast<float>(*s >> 8) / 8388608.0f - 1.0f;
}

void setUp(BlockHost_Block* block, int32_t typeId) {
  switch (typeId) {
    case 1145:  // spring: 80 dispersing stages
      blockHost_setFloat(block, 1, 0.6f);
      blockHost_setFloat(block, 0, 1800.0f);
      blockHost_setFloat(block, 2, 80.0f);
      break;
    default:  // diffusers: five stages of a few ms
      for (uint32_t i = 0; i < 5; ++i) blockHost_setFloat(block, 2 + i, 0.0031f + 0.0017f * static_cast<float>(i));
      blockHost_setFloat(block, 1, 0.7f);
      break;
  }
}

// range(0): 0 plays noise throughout, 1 plays noise first and then measures
// the silence after it.
void runBlock(benchmark::State& state, int32_t typeId) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  BlockHost_Block block;
  blockHost_place(&engine, &block, typeId);
  setUp(&block, typeId);
  uint32_t seed = 0x1234567u;
  const bool tail = state.range(0) != 0;
  for (int32_t b = 0; b < 4000; ++b) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(&block, 0)[i] = 0.5f * noise(&seed);
    blockHost_process(&block);
  }
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(&block, 0)[i] = tail ? 0.0f : 0.5f * noise(&seed);
  for (auto _ : state) {
    blockHost_process(&block);
    benchmark::DoNotOptimize(block.output[0]);
  }
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(BLOCKHOST_N),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(tail ? "silent tail" : "signal");
  blockHost_remove(&block);
  blockHost_stop(&engine);
}

void BM_ReverbSpring(benchmark::State& state) { runBlock(state, 1145); }
void BM_DiffusorFull(benchmark::State& state) { runBlock(state, 1083); }
void BM_DiffusorHalf(benchmark::State& state) { runBlock(state, 1084); }
void BM_DiffusorFullInterp(benchmark::State& state) { runBlock(state, 1143); }
void BM_DiffusorHalfInterp(benchmark::State& state) { runBlock(state, 1142); }

BENCHMARK(BM_ReverbSpring)->Arg(0)->Arg(1);
BENCHMARK(BM_DiffusorFull)->Arg(0)->Arg(1);
BENCHMARK(BM_DiffusorHalf)->Arg(0)->Arg(1);
BENCHMARK(BM_DiffusorFullInterp)->Arg(0)->Arg(1);
BENCHMARK(BM_DiffusorHalfInterp)->Arg(0)->Arg(1);

}  // namespace
