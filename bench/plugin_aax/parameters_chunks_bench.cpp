// The AAX process object's parameter and chunk paths on the real engine,
// stereo at 48 kHz through the default Vorn preset:
// - HostParameterChanged of a float row, as the render thread calls it
//   for a MIDI controller: 256 calls per iteration with values that change,
//   the host's taking of the notices between iterations untimed; fails
//   when a call allocates;
// - a host's save of the processor chunk: GetChunkSize then GetChunk.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_counter/allocation_counter.h"
#include "bench/plugin_aax/bench_effect.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/presets/state_chunks.h"

namespace {

void HostParameterChangedOnRenderThread(benchmark::State& state) {
  BenchEffect effect;
  if (!effect.Usable(state)) return;
  QvPluginProcessor2& p = *effect.process->GetProcessor();
  uint32_t row = 0;
  while (row < p.GetParameterCount() && p.GetParamRow(row)->defaultValue.type != kQvValueFloat) ++row;
  AAX_CParameterNotices& notices = effect.process->Parameters().Notices();
  AAX_CParameterNotices::Notice notice{};
  const uint64_t allocationsBefore = CountedAllocations();
  float value = 0.0f;
  for (auto _ : state) {
    for (int k = 0; k < 256; ++k) {
      effect.process->HostParameterChanged(row, value, true);
      value = value > 1.0f ? 0.0f : value + 0.01f;
    }
    state.PauseTiming();
    while (notices.Take(&notice)) {
    }
    state.ResumeTiming();
  }
  if (CountedAllocations() != allocationsBefore) state.SkipWithError("HostParameterChanged allocated");
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(HostParameterChangedOnRenderThread);

void SaveProcessorChunk(benchmark::State& state) {
  BenchEffect effect;
  if (!effect.Usable(state)) return;
  const AAX_CTypeID id = K47AAXProcess::StateChunkID();
  std::vector<uint64_t> record(QvStateChunks::kStateBytes / 8 + 16);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  for (auto _ : state) {
    uint32_t size = 0;
    effect.process->GetChunkSize(id, &size);
    if (effect.process->GetChunk(id, chunk) != AAX_SUCCESS) {
      state.SkipWithError("GetChunk failed");
      break;
    }
    benchmark::DoNotOptimize(chunk->fSize);
  }
}
BENCHMARK(SaveProcessorChunk)->Unit(benchmark::kMicrosecond);

}  // namespace
