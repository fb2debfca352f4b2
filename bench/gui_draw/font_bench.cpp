#include <benchmark/benchmark.h>

#include "bench/gui_draw/bench_runtime.h"
#include "gui/toolkit/draw/font_resolver.h"

namespace {

// What a draw context pays when a widget selects a font it did not draw with
// last: the whole lookup (the face's tables are read once per process).
void ResolveNewFont(benchmark::State& state) {
  ZqBenchStartGraphics();
  const ZqFont fonts[] = {ZqFont("Helvetica"), ZqFont("Arial", 0, 4), ZqFont("", 3), ZqFont("Courier New")};
  size_t i = 0;
  for (auto _ : state) {
    ZqResolvedFont resolved;
    benchmark::DoNotOptimize(ZqResolveFont(fonts[i], 12, &resolved));
    i = (i + 1) % 4;
  }
}
BENCHMARK(ResolveNewFont)->Unit(benchmark::kMicrosecond);

}  // namespace
