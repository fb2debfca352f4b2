// The real Vorn module, loaded from its bundle as the standalone loads it,
// driven by the standalone's process call (interleaved device buffers, 128
// frames at 48 kHz) against the same component's process called directly
// on channel buffers, as a plain host would. Both paths run on the same
// component in the same rounds, in turns of order, and each round's figure
// is the median of its pairs' differences, so machine load falls on both
// alike; the overhead is given in nanoseconds per block and as a share of
// the direct call.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/vst3/interface_ptr.h"
#include "standalone/hosting/ktr_vst_host.h"

namespace {

using namespace Steinberg;

constexpr unsigned kFrames = 128;
constexpr int kPairsPerRound = 32;

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

void StandaloneOverComponentProcess(benchmark::State& state) {
  // The module finds its data under the install root; the build tree stands in for it.
  ::setenv("IRONWAKE_INSTALL_ROOT", IW_BUILD_ROOT, 0);
  KtrVSTHost host;
  const int32_t loaded = host.LoadPlugin({48000.0, "Ironwake: Vorn/1.00", IW_VORN_BUNDLE, "Vorn", "Vantrel"});
  if (loaded != 0 || host.Processor().Start() != 0) {
    state.SkipWithError(("Vorn does not load: " + host.LoadError()).c_str());
    return;
  }
  PluginProcessor& processor = host.Processor();
  auto audio = InterfacePtr<Vst::IAudioProcessor>::queryFrom(host.Component());

  std::vector<float> interleaved(kFrames), deviceOut(2 * kFrames);
  std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
  for (unsigned i = 0; i < kFrames; ++i) {
    interleaved[i] = left[i] = right[i] = 0.25f * std::sin(0.13f * static_cast<float>(i));
  }
  float* ins[2] = {left.data(), right.data()};
  float* outs[2] = {outLeft.data(), outRight.data()};
  Vst::AudioBusBuffers inBus{2, 0, {ins}};
  Vst::AudioBusBuffers outBus{2, 0, {outs}};
  Vst::ProcessContext context{};
  context.tempo = 120.0;
  Vst::ProcessData data{};
  data.processMode = Vst::kRealtime;
  data.symbolicSampleSize = Vst::kSample32;
  data.numSamples = static_cast<int32>(kFrames);
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  data.processContext = &context;
  const ChannelLayout layout{1, 0, 2, 0};

  using Clock = std::chrono::steady_clock;
  const auto measure = [&](bool standalone) {
    const auto start = Clock::now();
    if (standalone) {
      benchmark::DoNotOptimize(processor.Process(interleaved.data(), deviceOut.data(), kFrames, 0, &layout));
    } else {
      benchmark::DoNotOptimize(audio->process(data));
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  };
  for (int i = 0; i < 64; ++i) measure(i % 2 == 0);

  std::vector<double> overheads, directs;
  std::vector<double> pairs(kPairsPerRound), direct(kPairsPerRound);
  for (auto _ : state) {
    for (int p = 0; p < kPairsPerRound; ++p) {
      double ours = 0.0, plain = 0.0;
      if (p % 2 == 0) {
        ours = measure(true);
        plain = measure(false);
      } else {
        plain = measure(false);
        ours = measure(true);
      }
      pairs[p] = ours - plain;
      direct[p] = plain;
    }
    overheads.push_back(Median(pairs));
    directs.push_back(Median(direct));
  }
  const double overhead = Median(overheads), plain = Median(directs);
  state.counters["direct_ns_per_block"] = plain;
  state.counters["overhead_ns_per_block"] = overhead;
  state.counters["overhead_percent"] = plain > 0 ? 100.0 * overhead / plain : 0.0;
  processor.Stop();
}
BENCHMARK(StandaloneOverComponentProcess)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
