// Cost per sample of the compressors, gates, envelope followers, tuner and
// peak meter, run through the block test host on a tone whose level swings
// over and under their thresholds, so both sides of every branch are taken.
#include <benchmark/benchmark.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/blocks/tests/host/block_host.h"

namespace {

// Runs one block at a time through a shared runner and reports its time per sample. Each benchmark
// supplies a type number and two lists of index and value pairs, one for float and one for integer
// parameters. The runner places the block, applies the floats and then the integers, and feeds it
// one second of tone in a loop. The tone is built once and shared by the benchmarks, while each
// run has its own engine and block.
constexpr int32_t kSignalBlocks = 3000;  // one second

const std::vector<float>& swingingTone() {
  static const std::vector<float> tone = [] {
    std::vector<float> t(kSignalBlocks * BLOCKHOST_N);
    for (size_t n = 0; n < t.size(); ++n) {
      const double s = static_cast<double>(n) / 48000.0;
      // The level runs from 0 to 1: at n = 6000 (0.125 s) the sine is 1 and the level 1, at n =
      // 18000 it is -1 and the level 0. Both 2 Hz and 196 Hz fit whole cycles into one second, so
      // the tone wraps without a jump.
      const double level = 0.5 * (1.0 + std::sin(2.0 * M_PI * 2.0 * s));  // -inf to 0 dB twice a second
      t[n] = static_cast<float>(level * std::sin(2.0 * M_PI * 196.0 * s));
    }
    return t;
  }();
  return tone;
}

using Params = std::initializer_list<std::pair<uint32_t, float>>;

void perSample(benchmark::State& state) {
  // An inverted rate is elapsed time divided by samples: 1000 passes of 16 samples in 1.6 ms give
  // 100 ns.
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(BLOCKHOST_N),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void runBlock(benchmark::State& state, int32_t type, Params params, std::initializer_list<std::pair<uint32_t, int32_t>> ints) {
  BlockHost_Engine engine{};
  blockHost_start(&engine);
  BlockHost_Block block{};
  blockHost_place(&engine, &block, type);
  for (const auto& p : params) blockHost_setFloat(&block, p.first, p.second);
  for (const auto& p : ints) blockHost_setInt(&block, p.first, p.second);
  const std::vector<float>& tone = swingingTone();
  const int32_t inputs = block.desc->inputCount;
  int32_t at = 0;
  for (auto _ : state) {
    const float* src = tone.data() + static_cast<size_t>(at) * BLOCKHOST_N;
    // Every input gets the same tone. The copy sits inside the timed loop, so its small cost is
    // part of the result and grows with the number of inputs.
    for (int32_t c = 0; c < inputs; ++c)
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(&block, c)[i] = src[i];
    blockHost_process(&block);
    // A block may have no output buffer, so the pointer is checked before its last sample is read.
    if (block.output != nullptr) benchmark::DoNotOptimize(block.output[BLOCKHOST_N - 1]);
    if (++at == kSignalBlocks) at = 0;
    // Posts land in the host's small ring; empty it so none is refused.
    if (engine.events.count > BLOCKHOST_EVENT_CAPACITY / 2) blockHost_clearEvents(&engine);
  }
  perSample(state);
  blockHost_remove(&block);
  blockHost_stop(&engine);
}

void BM_Compander(benchmark::State& s) { runBlock(s, 1135, {{2, 30.0f}}, {{1, 1}}); }
void BM_CompressorFeedback(benchmark::State& s) {
  runBlock(s, 10000, {{1, -24.0f}, {5, 0.0f}, {8, 4.0f}, {9, 6.0f}}, {});
}
// The first four settings match BM_CompressorFeedback, so the two results can be compared
// directly; indexes 10 to 12 are set only here.
void BM_CompressorFeedbackTwoStage(benchmark::State& s) {
  runBlock(s, 10009, {{1, -24.0f}, {5, 0.0f}, {8, 4.0f}, {9, 6.0f}, {10, 1.0f}, {11, 300.0f}, {12, 30.0f}}, {});
}
void BM_R27Compressor(benchmark::State& s) { runBlock(s, 1110, {{1, -24.0f}, {2, 4.0f}}, {}); }
void BM_WvLegacyCompressor(benchmark::State& s) { runBlock(s, 543, {{1, -24.0f}, {2, 4.0f}}, {}); }
void BM_CompressorFeedforward(benchmark::State& s) { runBlock(s, 10010, {{1, -24.0f}, {2, 4.0f}, {8, 6.0f}}, {}); }
void BM_LookAheadGate(benchmark::State& s) { runBlock(s, 9200, {{1, -20.0f}, {2, -30.0f}, {3, 0.05f}}, {}); }
void BM_NoiseGate(benchmark::State& s) { runBlock(s, 10016, {{0, -30.0f}, {1, 0.05f}}, {}); }
void BM_WvNoiseGate(benchmark::State& s) { runBlock(s, 525, {{0, -30.0f}, {1, 0.05f}}, {}); }
void BM_G5XEnvelope(benchmark::State& s) { runBlock(s, 1037, {{1, 0.001f}, {2, 0.005f}, {3, 0.1f}, {4, 2.0f}}, {}); }
// Uses the same float settings as BM_G5XEnvelope, plus integer parameter 6.
void BM_KfEnvelope(benchmark::State& s) { runBlock(s, 9124, {{1, 0.001f}, {2, 0.005f}, {3, 0.1f}, {4, 2.0f}}, {{6, 1}}); }
void BM_PeakMeter(benchmark::State& s) { runBlock(s, 9104, {}, {}); }
void BM_Tuner(benchmark::State& s) { runBlock(s, 10013, {}, {{1, 1}}); }

BENCHMARK(BM_Compander);
BENCHMARK(BM_CompressorFeedback);
BENCHMARK(BM_CompressorFeedbackTwoStage);
BENCHMARK(BM_R27Compressor);
BENCHMARK(BM_WvLegacyCompressor);
BENCHMARK(BM_CompressorFeedforward);
BENCHMARK(BM_LookAheadGate);
BENCHMARK(BM_NoiseGate);
BENCHMARK(BM_WvNoiseGate);
BENCHMARK(BM_G5XEnvelope);
BENCHMARK(BM_KfEnvelope);
BENCHMARK(BM_PeakMeter);
BENCHMARK(BM_Tuner);

}  // namespace
