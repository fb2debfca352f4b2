#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/runtime/memory/pool.h"

// Instance sub-records come and go through the pools; one allocation and
// its free, once the class has its chunk, is the steady-state cost. Sizes
// above 4096 show the system heap for comparison.
static void BM_PoolAllocFree(benchmark::State& state) {
  const uint64_t size = static_cast<uint64_t>(state.range(0));
  util_poolsDestroy();
  util_poolsInit();
  util_poolFree(util_poolAlloc(size), size);
  for (auto _ : state) {
    void* block = util_poolAlloc(size);
    benchmark::DoNotOptimize(block);
    util_poolFree(block, size);
  }
  util_poolsDestroy();
}
BENCHMARK(BM_PoolAllocFree)->Arg(16)->Arg(100)->Arg(1024)->Arg(4096)->Arg(8192);
