// The processor's host state: GetState of the whole 29,340 bytes, and
// SetState of them, once without an engine instance (the chunk walk, the
// image checks and copies, the dictionary) and once applying the restored
// preset to a started engine.
#include <benchmark/benchmark.h>

#include "engine_world.h"
#include "foundation/qv_buffer.h"
#include "plugin/core/processor/plugin_processor.h"

namespace {

void GetState(benchmark::State& state) {
  QvPluginProcessor2 processor(0, nullptr, 2, 2);
  QvBuffer out;
  processor.Lock();
  for (auto _ : state) {
    benchmark::DoNotOptimize(processor.GetState(out));
    benchmark::DoNotOptimize(out.GetBlock());
  }
  processor.Unlock();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QvStateChunks::kStateBytes);
}
BENCHMARK(GetState);

void SetState(benchmark::State& state, bool withEngine) {
  if (withEngine && !StartEngineWorld()) {
    state.SkipWithError("no install root");
    return;
  }
  QvPluginProcessor2 processor(0, nullptr, 2, 2);
  if (withEngine && processor.Start() != 0) {
    state.SkipWithError("start failed");
    return;
  }
  QvBuffer saved;
  processor.Lock();
  processor.GetState(saved);
  for (auto _ : state) {
    const int32_t r = processor.SetState(saved.GetBlock(), saved.GetLength());
    if (r != 0) {
      state.SkipWithError("the state was refused");
      break;
    }
  }
  processor.Unlock();
  if (withEngine) processor.Stop();
}
BENCHMARK_CAPTURE(SetState, WithoutEngine, false);
BENCHMARK_CAPTURE(SetState, EngineApply, true)->Unit(benchmark::kMicrosecond);

}  // namespace
