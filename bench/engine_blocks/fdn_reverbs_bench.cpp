// Cost of the two feedback-delay reverbs per engine sample (a block of 16
// engine samples is 8 core-rate ticks), and of their dearest block. The
// cores spread their parameter work over a cycle of 16 blocks (glides in
// blocks 0 and 1, gains and filter designs in block 2), so the worst block
// is the cycle position with the highest mean time; a plain maximum would
// only measure the scheduler. The gliding runs keep moving the decay,
// damping and low shelf, so the designs are redone in every cycle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "engine/blocks/tests/host/block_host.h"

namespace {

float noise(uint32_t* s) {
  *s ^= *s << 13;
  *s ^= *s >> 17;
  *s ^= *s << 5;
  return static_cast<float>(*s >> 8) / 8388608.0f - 1.0f;
}

void fillInputs(BlockHost_Block* block, uint32_t* seed) {
  for (int32_t ch = 0; ch < block->desc->inputCount; ++ch) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(block, ch)[i] = 0.2f * noise(seed);
  }
}

// Decay, damping and low-crossover indexes of each type.
void retarget(BlockHost_Block* block, bool up) {
  const bool fdn12 = block->desc->typeId == 40016;
  blockHost_setFloat(block, fdn12 ? 1 : 0, up ? 3.0f : 1.5f);
  blockHost_setFloat(block, fdn12 ? 2 : 1, up ? 9000.0f : 5000.0f);
  blockHost_setFloat(block, 4, up ? 300.0f : 80.0f);
  blockHost_setFloat(block, 5, up ? 1.5f : 0.7f);
}

// range(0): 0 steady parameters, 1 parameters gliding throughout.
void runReverb(benchmark::State& state, int32_t typeId) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  BlockHost_Block block;
  blockHost_place(&engine, &block, typeId);
  if (typeId == 40016) blockHost_setInt(&block, 0, 2);  // the longest delay set
  uint32_t seed = 0x2468ace1u;
  for (int32_t b = 0; b < 4000; ++b) {
    fillInputs(&block, &seed);
    blockHost_process(&block);
  }
  const bool gliding = state.range(0) != 0;
  // The block count so far is a multiple of 16: cycle position = blocks % 16.
  double phaseNs[16] = {};
  int64_t phaseCount[16] = {};
  int64_t blocks = 0;
  for (auto _ : state) {
    if (gliding && blocks % 64 == 0) retarget(&block, (blocks / 64) % 2 == 0);
    const auto start = std::chrono::steady_clock::now();
    blockHost_process(&block);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    phaseNs[blocks % 16] += static_cast<double>(ns);
    ++phaseCount[blocks % 16];
    ++blocks;
    benchmark::DoNotOptimize(block.output[0]);
  }
  double worst = 0.0;
  for (int32_t p = 0; p < 16; ++p) {
    if (phaseCount[p] > 0 && phaseNs[p] / static_cast<double>(phaseCount[p]) > worst) {
      worst = phaseNs[p] / static_cast<double>(phaseCount[p]);
    }
  }
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(BLOCKHOST_N),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["worst_block_ns"] = worst;
  state.SetLabel(gliding ? "gliding" : "steady");
  blockHost_remove(&block);
  blockHost_stop(&engine);
}

void BM_RotFDN12x12(benchmark::State& state) { runReverb(state, 40016); }
void BM_RotFDNHadHouse16x16(benchmark::State& state) { runReverb(state, 40038); }

BENCHMARK(BM_RotFDN12x12)->Arg(0)->Arg(1);
BENCHMARK(BM_RotFDNHadHouse16x16)->Arg(0)->Arg(1);

}  // namespace
