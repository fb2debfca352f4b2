// The convolution blocks per sample, against a plain direct-form FIR of the
// same 2048 taps on the same data; the block's cost at each of the 16
// positions in its hop of 256 samples (the worst block); the cost of loading
// a response; the real FFT at the sizes the blocks use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "engine/blocks/real_fft.h"
#include "engine/blocks/tests/host/block_host.h"

namespace {

constexpr int32_t kTaps = TORSACORE_IR_TAPS;
constexpr int32_t kInputBlocks = 1024;  // input cycled through, 16384 samples

void perSample(benchmark::State& state) {
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(BLOCKHOST_N),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::vector<float> noise(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (float& s : v) s = u(rng);
  return v;
}

// An engine whose store holds a random 2048-tap response in slot 0.
struct Rig {
  Rig() : flags(TORSACORE_IR_SLOTS, 0), store(static_cast<size_t>(TORSACORE_IR_SLOTS) * kTaps, 0.0f) {
    blockHost_start(&engine);
    const TorsaCore_Block_Desc* desc = spb_findBlock(&engine.registry, TORSACORE_CONVOLUTION_TYPE);
    TorsaCore_Conv_Shared* shared = reinterpret_cast<TorsaCore_Conv_Shared*>(engine.shared + desc->sharedOffset);
    shared->loadedFlags = flags.data();
    shared->store = store.data();
    shared->slotCount = TORSACORE_IR_SLOTS;
    response = noise(kTaps, 1);
    for (int32_t k = 0; k < kTaps; ++k) store[kTaps - 1 - k] = response[k];
    flags[0] = 1;
    input = noise(static_cast<size_t>(kInputBlocks) * BLOCKHOST_N, 2);
  }
  ~Rig() { blockHost_stop(&engine); }

  void feed(BlockHost_Block* block, int64_t t) {
    std::memcpy(blockHost_in(block, 0), &input[static_cast<size_t>(t % kInputBlocks) * BLOCKHOST_N],
                BLOCKHOST_N * sizeof(float));
  }

  BlockHost_Engine engine;
  std::vector<int32_t> flags;
  std::vector<float> store;
  std::vector<float> response;
  std::vector<float> input;
};

void BM_ConvolutionSlot2048(benchmark::State& state) {
  Rig rig;
  BlockHost_Block block;
  blockHost_place(&rig.engine, &block, TORSACORE_CONVOLUTION_TYPE);
  blockHost_setInt(&block, 1, 0);
  blockHost_setInt(&block, 2, kTaps);
  int64_t t = 0;
  for (auto _ : state) {
    rig.feed(&block, t++);
    blockHost_process(&block);
    benchmark::DoNotOptimize(block.output[BLOCKHOST_N - 1]);
  }
  perSample(state);
  blockHost_remove(&block);
}
BENCHMARK(BM_ConvolutionSlot2048);

// Settled: the cross-fade is over before timing starts.
void BM_ConvolutionCabinet2048(benchmark::State& state) {
  Rig rig;
  BlockHost_Block block;
  blockHost_place(&rig.engine, &block, 10025);
  std::vector<float> record(kTaps + 1);
  const int32_t count = kTaps;
  std::memcpy(&record[0], &count, 4);
  std::memcpy(&record[1], rig.store.data(), kTaps * sizeof(float));
  block.ctx.paramIndex = 1;
  block.ctx.value = record.data();
  block.desc->setParam(&block.ctx);
  int64_t t = 0;
  for (; t < 16 * 16; ++t) {
    rig.feed(&block, t);
    blockHost_process(&block);
  }
  for (auto _ : state) {
    rig.feed(&block, t++);
    blockHost_process(&block);
    benchmark::DoNotOptimize(block.output[BLOCKHOST_N - 1]);
  }
  perSample(state);
  blockHost_remove(&block);
}
BENCHMARK(BM_ConvolutionCabinet2048);

// Each block timed on its own, the 16 positions of a hop kept apart: the
// counters are the mean block, the position whose median block costs most,
// and the slowest single block seen (which takes in the machine's own
// interruptions too), in nanoseconds.
void BM_ConvolutionCabinetBlockByBlock(benchmark::State& state) {
  Rig rig;
  BlockHost_Block block;
  blockHost_place(&rig.engine, &block, 10025);
  std::vector<float> record(kTaps + 1);
  const int32_t count = kTaps;
  std::memcpy(&record[0], &count, 4);
  std::memcpy(&record[1], rig.store.data(), kTaps * sizeof(float));
  block.ctx.paramIndex = 1;
  block.ctx.value = record.data();
  block.desc->setParam(&block.ctx);
  constexpr int32_t kPositions = 256 / BLOCKHOST_N;
  int64_t t = 0;
  for (; t < 16 * kPositions; ++t) {
    rig.feed(&block, t);
    blockHost_process(&block);
  }
  std::vector<std::vector<double>> byPosition(kPositions);
  double total = 0.0, slowest = 0.0;
  int64_t blocks = 0;
  for (auto _ : state) {
    for (int32_t k = 0; k < kPositions; ++k) {
      rig.feed(&block, t++);
      const auto begin = std::chrono::steady_clock::now();
      blockHost_process(&block);
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(block.output[BLOCKHOST_N - 1]);
      const double ns = std::chrono::duration<double, std::nano>(end - begin).count();
      if (byPosition[static_cast<size_t>(k)].size() < 4096) byPosition[static_cast<size_t>(k)].push_back(ns);
      total += ns;
      slowest = std::max(slowest, ns);
      ++blocks;
    }
  }
  double worstMedian = 0.0;
  for (std::vector<double>& v : byPosition) {
    if (v.empty()) continue;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    worstMedian = std::max(worstMedian, v[v.size() / 2]);
  }
  state.counters["mean_block_ns"] = blocks > 0 ? total / static_cast<double>(blocks) : 0.0;
  state.counters["worst_position_median_ns"] = worstMedian;
  state.counters["slowest_block_ns"] = slowest;
  blockHost_remove(&block);
}
BENCHMARK(BM_ConvolutionCabinetBlockByBlock);

// The plain form: every one of the 2048 taps for every sample.
void BM_DirectFormFir2048(benchmark::State& state) {
  Rig rig;
  std::vector<float> reversed(rig.store.begin(), rig.store.begin() + kTaps);
  std::vector<float> history(kTaps + BLOCKHOST_N, 0.0f);
  float out[BLOCKHOST_N];
  int64_t t = 0;
  for (auto _ : state) {
    std::memcpy(&history[kTaps], &rig.input[static_cast<size_t>(t++ % kInputBlocks) * BLOCKHOST_N],
                BLOCKHOST_N * sizeof(float));
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const float* x = &history[static_cast<size_t>(i) + 1];
      float acc = 0.0f;
      for (int32_t m = 0; m < kTaps; ++m) acc += reversed[m] * x[m];
      out[i] = acc;
    }
    std::memmove(history.data(), &history[BLOCKHOST_N], kTaps * sizeof(float));
    benchmark::DoNotOptimize(out);
  }
  perSample(state);
}
BENCHMARK(BM_DirectFormFir2048);

// One set-parameter that loads a 2048-tap response from its slot.
void BM_ConvolutionLoadFromSlot(benchmark::State& state) {
  Rig rig;
  BlockHost_Block block;
  blockHost_place(&rig.engine, &block, TORSACORE_CONVOLUTION_TYPE);
  blockHost_setInt(&block, 1, 0);
  rig.engine.events.capacity = 0;  // every load posts; a full ring drops it
  for (auto _ : state) {
    blockHost_setInt(&block, 2, kTaps);
    benchmark::DoNotOptimize(block.ctx.coef);
  }
  blockHost_remove(&block);
}
BENCHMARK(BM_ConvolutionLoadFromSlot);

void BM_RealFftForward2048(benchmark::State& state) {
  RealFft_Setup* setup = rfft_create(kTaps);
  float* in = rfft_allocFloats(kTaps);
  float* out = rfft_allocFloats(kTaps);
  const std::vector<float> x = noise(kTaps, 3);
  std::memcpy(in, x.data(), kTaps * sizeof(float));
  for (auto _ : state) {
    rfft_forward(setup, in, out);
    benchmark::DoNotOptimize(out[1]);
  }
  rfft_freeFloats(in);
  rfft_freeFloats(out);
  rfft_free(setup);
}
BENCHMARK(BM_RealFftForward2048);

// Forward then backward at the sizes the convolution blocks run.
void BM_RealFftPair(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  RealFft_Setup* setup = rfft_create(n);
  float* in = rfft_allocFloats(n);
  float* spectrum = rfft_allocFloats(n);
  float* out = rfft_allocFloats(n);
  const std::vector<float> x = noise(static_cast<size_t>(n), 4);
  std::memcpy(in, x.data(), static_cast<size_t>(n) * sizeof(float));
  for (auto _ : state) {
    rfft_forward(setup, in, spectrum);
    rfft_backward(setup, spectrum, out);
    benchmark::DoNotOptimize(out[1]);
  }
  rfft_freeFloats(in);
  rfft_freeFloats(spectrum);
  rfft_freeFloats(out);
  rfft_free(setup);
}
BENCHMARK(BM_RealFftPair)->Arg(128)->Arg(512)->Arg(2048);

// Spectra of n floats against as many partitions, summed into one from zero:
// the head and near tail's seven of 128, the far tail's three of 512.
void BM_RealFftProducts(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int32_t count = static_cast<int32_t>(state.range(1));
  std::vector<float*> spectra;
  std::vector<const float*> a, b;
  for (int32_t r = 0; r < 2 * count; ++r) {
    float* s = rfft_allocFloats(n);
    const std::vector<float> x = noise(static_cast<size_t>(n), 10 + static_cast<uint32_t>(r));
    std::memcpy(s, x.data(), static_cast<size_t>(n) * sizeof(float));
    spectra.push_back(s);
    (r < count ? a : b).push_back(s);
  }
  float* out = rfft_allocFloats(n);
  for (auto _ : state) {
    rfft_multiplySplitParts(a.data(), b.data(), count, out, n);
    benchmark::DoNotOptimize(out[1]);
  }
  rfft_freeFloats(out);
  for (float* s : spectra) rfft_freeFloats(s);
}
BENCHMARK(BM_RealFftProducts)->Args({128, 7})->Args({512, 3});

}  // namespace
