/*
 * Times one QvCoreResult::FromEngine call per iteration, given the same engine code, -21,
 * throughout.
 */
#include "plugin/core/core_result.h"

#include <benchmark/benchmark.h>

static void FromEngine(benchmark::State& state) {
  int32_t code = -21;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QvCoreResult::FromEngine(code));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FromEngine);
