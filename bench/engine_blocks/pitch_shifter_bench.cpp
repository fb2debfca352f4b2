// The spectral pitch shifter: cost per engine sample averaged over whole
// frames (one frame block of FFTs and seven light blocks), and the time of
// the frame block alone, the worst block, against the 333 us that a
// 16-sample block lasts at 48 kHz.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "engine/blocks/tests/host/block_host.h"

namespace {

constexpr double kBlockBudgetSeconds = 16.0 / 48000.0;

struct Rig {
  BlockHost_Engine engine{};
  BlockHost_Block block{};
  double phase = 0.0;

  explicit Rig(float semitones) {
    blockHost_start(&engine);
    blockHost_place(&engine, &block, 40014);
    blockHost_setFloat(&block, 0, semitones);
    for (int32_t b = 0; b < 2000; ++b) step();
  }
  ~Rig() {
    blockHost_remove(&block);
    blockHost_stop(&engine);
  }
  // A guitar-like input: a few partials, so that the vocoder has peaks.
  void step() {
    float* in = blockHost_in(&block, 0);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i, phase += 2.0 * 3.14159265358979 * 196.0 / 48000.0) {
      in[i] = static_cast<float>(0.3 * std::sin(phase) + 0.15 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase) +
                                 0.05 * std::sin(5.0 * phase));
    }
    blockHost_process(&block);
  }
};

// range(0): the shift in semitones.
void BM_SpectralShifter(benchmark::State& state) {
  Rig rig(static_cast<float>(state.range(0)));
  for (auto _ : state) {
    for (int32_t b = 0; b < 8; ++b) rig.step();  // one whole frame
    benchmark::DoNotOptimize(rig.block.output[0]);
  }
  state.counters["per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 8.0 * static_cast<double>(BLOCKHOST_N),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The slowest of every eight blocks (the one that runs the frame engine),
// as the iteration time; of_budget is its share of a block's duration.
void BM_SpectralShifterWorstBlock(benchmark::State& state) {
  Rig rig(static_cast<float>(state.range(0)));
  double total = 0.0;
  for (auto _ : state) {
    double slowest = 0.0;
    for (int32_t b = 0; b < 8; ++b) {
      const auto t0 = std::chrono::steady_clock::now();
      rig.step();
      const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (t > slowest) slowest = t;
    }
    state.SetIterationTime(slowest);
    total += slowest;
  }
  const double mean = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0.0;
  state.counters["of_budget"] = mean / kBlockBudgetSeconds;
}

BENCHMARK(BM_SpectralShifter)->Arg(0)->Arg(12)->Arg(-7);
BENCHMARK(BM_SpectralShifterWorstBlock)->Arg(0)->Arg(12)->Arg(-7)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
