// The standalone's process call around a component that only copies: the
// de-interleaving, the parameter changes handed in (four per block, queued
// by the UI side before each block), the call and the interleaving back,
// per frame, with the allocations the audio side makes.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_counter/allocation_counter.h"
#include "bench/standalone/null_component.h"
#include "platform/vst3/interface_ptr.h"
#include "standalone/hosting/plugin_processor.h"

namespace {

void Process(benchmark::State& state) {
  const unsigned frames = static_cast<unsigned>(state.range(0));
  auto component = Steinberg::InterfacePtr<NullComponent>::adopt(new NullComponent);
  std::vector<uint32_t> ids(118);
  for (uint32_t i = 0; i < ids.size(); ++i) ids[i] = 0x100 + i;
  PluginProcessor processor;
  if (processor.Setup(component.get(), ids, 48000.0) != 0 || processor.Start() != 0) {
    state.SkipWithError("set-up failed");
    return;
  }
  const ChannelLayout layout{2, 0, 2, 0};
  std::vector<float> input(frames * 2, 0.25f), output(frames * 2);
  uint32_t turn = 0;
  const auto block = [&] {
    for (int c = 0; c < 4; ++c) processor.QueueParameterChange(ids[(turn + 31 * c) % ids.size()], (turn % 7) / 7.0);
    ++turn;
    benchmark::DoNotOptimize(processor.Process(input.data(), output.data(), frames, 0, &layout));
  };
  block();
  const uint64_t before = CountedAllocations();
  for (auto _ : state) block();
  state.counters["allocations_per_block"] = benchmark::Counter(
      static_cast<double>(CountedAllocations() - before) / static_cast<double>(state.iterations()));
  state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * frames);
  processor.Stop();
}
BENCHMARK(Process)->Arg(16)->Arg(128)->Arg(1024);

}  // namespace
