// Cost per full-rate sample of the oversampling drivers (with a cheap
// saturating kernel, so the filters dominate) and of a chain of second-order
// filter blocks, run through the block test host.
#include <benchmark/benchmark.h>

#include "engine/blocks/oversampling.h"
#include "engine/blocks/tests/host/block_host.h"

namespace {

void perSample(benchmark::State& state, int64_t samplesPerIteration) {
  // Seconds per full-rate sample, which the report shows in ns.
  state.counters["per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(samplesPerIteration),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void softClip(TorsaCore_Block_Ctx*, const float* src, float* dst, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const float x = src[i] > 1.0f ? 1.0f : (src[i] < -1.0f ? -1.0f : src[i]);
    dst[i] = x - x * x * x * (1.0f / 3.0f);
  }
}

typedef void (*Driver)(const float*, float*, float*, int32_t, SPB_Oversample_Kernel, TorsaCore_Block_Ctx*);

void runDriver(benchmark::State& state, Driver driver) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  TorsaCore_Block_Ctx ctx{};
  ctx.audio = &engine.audio;
  float os[SPB_OVERSAMPLER_STATE_WORDS] = {};
  float in[BLOCKHOST_N], out[BLOCKHOST_N];
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = 0.05f * static_cast<float>(i - 8);
  for (auto _ : state) {
    driver(in, out, os, BLOCKHOST_N, softClip, &ctx);
    benchmark::DoNotOptimize(out[BLOCKHOST_N - 1]);
  }
  perSample(state, BLOCKHOST_N);
  blockHost_stop(&engine);
}

void BM_Oversample1x(benchmark::State& state) { runDriver(state, spb_oversample1x); }
void BM_Oversample2x(benchmark::State& state) { runDriver(state, spb_oversample2x); }
void BM_Oversample4x(benchmark::State& state) { runDriver(state, spb_oversample4x); }
void BM_Oversample6x(benchmark::State& state) { runDriver(state, spb_oversample6x); }
BENCHMARK(BM_Oversample1x);
BENCHMARK(BM_Oversample2x);
BENCHMARK(BM_Oversample4x);
BENCHMARK(BM_Oversample6x);

// Eight second-order blocks in series, as an EQ section of a program would
// run them: each block's output is the next one's input.
void BM_BiquadChain8(benchmark::State& state) {
  constexpr int kStages = 8;
  const int32_t types[kStages] = {2, 5, 7, 7, 10, 6, 3, 15};
  const float freqs[kStages] = {40, 120, 400, 1500, 3000, 6000, 9000, 12000};
  BlockHost_Engine engine;
  blockHost_start(&engine);
  BlockHost_Block blocks[kStages];
  for (int k = 0; k < kStages; ++k) {
    blockHost_place(&engine, &blocks[k], 258);
    blockHost_setInt(&blocks[k], 1, types[k]);
    blockHost_setFloat(&blocks[k], 2, freqs[k]);
    blockHost_setFloat(&blocks[k], 3, 3.0f);
    blockHost_setFloat(&blocks[k], 4, 1.2f);
  }
  for (int k = 1; k < kStages; ++k) blocks[k].ctx.input = blocks[k - 1].output;
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(&blocks[0], 0)[i] = 0.01f * static_cast<float>(i);
  for (auto _ : state) {
    for (int k = 0; k < kStages; ++k) blockHost_process(&blocks[k]);
    benchmark::DoNotOptimize(blocks[kStages - 1].output[BLOCKHOST_N - 1]);
  }
  perSample(state, BLOCKHOST_N);
  for (int k = 0; k < kStages; ++k) blockHost_remove(&blocks[k]);
  blockHost_stop(&engine);
}
BENCHMARK(BM_BiquadChain8);

// The oversampled block that ships: the slew limiter at 6x.
void BM_SlewRateLimit(benchmark::State& state) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  BlockHost_Block slew;
  blockHost_place(&engine, &slew, 2095);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(&slew, 0)[i] = (i & 4) ? 0.5f : -0.5f;
  for (auto _ : state) {
    blockHost_process(&slew);
    benchmark::DoNotOptimize(slew.output[BLOCKHOST_N - 1]);
  }
  perSample(state, BLOCKHOST_N);
  blockHost_remove(&slew);
  blockHost_stop(&engine);
}
BENCHMARK(BM_SlewRateLimit);

}  // namespace
