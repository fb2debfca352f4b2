// Cost per sample of the tone stacks, whose whole design runs every sample
// while the filter glides (one 16-sample engine block per iteration).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/blocks/tests/host/block_host.h"

namespace {

// The inverted rate is elapsed time over samples: a million iterations taking 0.8 s read 0.8 /
// 16000000 = 50 ns.
void perSample(benchmark::State& state) {
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(BLOCKHOST_N),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every element non-zero, small beside a D0 of 0.5: a stable filter that
// evaluates every monomial.
void runStack(benchmark::State& state, int32_t type, int32_t lastElement, int32_t offset, int32_t mode,
              int32_t d0Constant) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  BlockHost_Block b;
  blockHost_place(&engine, &b, type);
  // Element e goes to parameter e + offset. The integers read as fractions of 2^31: 1073741824 is
  // 0.5, while the others run from 2039595 (0.00095) at e = 5 to 3140336 (0.0015) at e = 144.
  for (int32_t e = 5; e <= lastElement; ++e)
    blockHost_setInt(&b, static_cast<uint32_t>(e + offset), e == d0Constant ? 1073741824 : 2000000 + 7919 * e);
  blockHost_setFloat(&b, 2, 0.3f);
  blockHost_setFloat(&b, 3, 0.6f);
  blockHost_setFloat(&b, 4, 0.8f);
  blockHost_setInt(&b, 9000, mode);
  // Filled once and replayed every iteration, so the sine is not part of the measured time.
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(&b, 0)[i] = 0.5f * std::sin(0.3f * i);
  for (auto _ : state) {
    blockHost_process(&b);
    benchmark::DoNotOptimize(b.output[BLOCKHOST_N - 1]);
  }
  perSample(state);
  blockHost_remove(&b);
  blockHost_stop(&engine);
}

void BM_ToneStackFull(benchmark::State& state) {
  const int32_t mode = static_cast<int32_t>(state.range(0));
  // Which element is D0 depends on the mode. The final 74 serves mode 13; a further mode with
  // another D0 needs its own case here.
  const int32_t d0 = mode == 1 ? 72 : mode == 11 ? 90 : mode == 12 ? 56 : 74;
  runStack(state, 2082, 144, 0, mode, d0);
}
BENCHMARK(BM_ToneStackFull)->Arg(1)->Arg(11)->Arg(12)->Arg(13)->ArgName("mode");

void BM_ToneStack(benchmark::State& state) {
  const int32_t mode = static_cast<int32_t>(state.range(0));
  runStack(state, 2051, 100, 0, mode, mode == 11 ? 58 : 70);
}
BENCHMARK(BM_ToneStack)->Arg(1)->Arg(11)->ArgName("mode");

void BM_ToneStackNoMid(benchmark::State& state) { runStack(state, 2056, 100, 0, 11, 58); }
BENCHMARK(BM_ToneStackNoMid);

// The offset of 4 moves elements 5 to 100 to parameters 9 to 104, so D0, element 58, lands on 62.
void BM_ToneStackInputNetwork(benchmark::State& state) { runStack(state, 2057, 100, 4, 11, 58); }
BENCHMARK(BM_ToneStackInputNetwork);

}  // namespace
