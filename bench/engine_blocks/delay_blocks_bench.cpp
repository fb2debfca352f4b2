// Cost per sample of the delay lines: a write with a gliding read, the simple
// comb delay, and the bucket-brigade pair, through the block test host.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/blocks/tests/host/block_host.h"

namespace {

// Times delay blocks that keep their samples in memory owned by the benchmark. A Line holds the
// position and sample buffer, and its two arrays are handed to the host when a block is placed.
// Where a writer and a reader are placed on one Line, they meet only through that memory. Input is
// filled once before the loop, so filling it costs nothing in the figures.
void perSample(benchmark::State& state) {
  state.counters["per_sample"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(BLOCKHOST_N),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// areas points into the object's own members, so a copied or moved Line would still refer to the
// old one's position. Entry 1 of both arrays stays null or zero.
struct Line {
  explicit Line(uint32_t n) : samples(n) {
    areas[0] = position;
    areas[2] = samples.data();
    words[0] = 4;
    words[2] = n;
  }
  int64_t position[2] = {0, 0};
  std::vector<float> samples;
  void* areas[3] = {};
  uint32_t words[3] = {};
};

void fillInput(BlockHost_Block* block) {
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(block, 0)[i] = 0.001f * static_cast<float>(i + 1);
}

// Write plus a read gliding back and forth, so the interpolation always runs.
void BM_DelayWriteAndGlidingRead(benchmark::State& state) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  Line line(48000);
  BlockHost_Block write, read;
  blockHost_placeWithResources(&engine, &write, 9108, line.areas, line.words);
  blockHost_placeWithResources(&engine, &read, 9111, line.areas, line.words);
  blockHost_setFloat(&read, 2, 0.5f);
  fillInput(&write);
  int64_t t = 0;
  for (auto _ : state) {
    // t has already been incremented when the target is chosen: pass 0 sees t = 1 and picks 0.25,
    // pass 1500 sees 1501 and picks 0.5, pass 3000 goes back to 0.25.
    if (t++ % 1500 == 0) blockHost_setFloat(&read, 1, (t / 1500) % 2 == 0 ? 0.25f : 0.5f);
    // Reading first means this pass hears only what earlier passes wrote; the bucket-brigade pair
    // below runs the other way round.
    blockHost_process(&read);
    blockHost_process(&write);
    benchmark::DoNotOptimize(read.output[BLOCKHOST_N - 1]);
  }
  perSample(state);
  blockHost_remove(&read);
  blockHost_remove(&write);
  blockHost_stop(&engine);
}
BENCHMARK(BM_DelayWriteAndGlidingRead);

void BM_SimpleDelayWithFeedback(benchmark::State& state) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  Line line(48000);
  BlockHost_Block delay;
  blockHost_placeWithResources(&engine, &delay, 9110, line.areas, line.words);
  blockHost_setFloat(&delay, 1, 0.3f);
  blockHost_setFloat(&delay, 2, -6.0f);
  fillInput(&delay);
  for (auto _ : state) {
    blockHost_process(&delay);
    benchmark::DoNotOptimize(delay.output[BLOCKHOST_N - 1]);
  }
  perSample(state);
  blockHost_remove(&delay);
  blockHost_stop(&engine);
}
BENCHMARK(BM_SimpleDelayWithFeedback);

// 1024 stages over 0.3 s: a bucket every 14 samples.
void BM_BucketBrigadePair(benchmark::State& state) {
  BlockHost_Engine engine;
  blockHost_start(&engine);
  Line line(8192);
  BlockHost_Block write, read;
  blockHost_placeWithResources(&engine, &write, 1113, line.areas, line.words);
  blockHost_placeWithResources(&engine, &read, 1114, line.areas, line.words);
  blockHost_setFloat(&write, 2, 1024.0f);
  // At 48 kHz, 0.3 s is 14400 samples, and 14400 / 1024 stages gives about 14.06 samples per
  // bucket.
  blockHost_setFloat(&write, 1, 0.3f);
  blockHost_setFloat(&write, 6, 20.0f);
  blockHost_setInt(&write, 5, 1);
  blockHost_setFloat(&write, 4, -60.0f);
  fillInput(&write);
  for (auto _ : state) {
    blockHost_process(&write);
    blockHost_process(&read);
    benchmark::DoNotOptimize(read.output[BLOCKHOST_N - 1]);
  }
  perSample(state);
  blockHost_remove(&read);
  blockHost_remove(&write);
  blockHost_stop(&engine);
}
BENCHMARK(BM_BucketBrigadePair);

}  // namespace
