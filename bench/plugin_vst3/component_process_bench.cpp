// The processor component's process at 48 kHz in 256-frame stereo blocks on
// the real engine through the default Vorn preset, and its own cost per
// block over the adapter's Render of the same blocks on the same processor.
// The queues are controller changes on controllers no parameter is assigned
// to, so they measure the component's reading of the host's queues and the
// processor's controller input, not the parameters' own changes.
//
// The cost per block is a difference of two figures near 80 us each, so
// both are timed in the same rounds: within a round each block goes through
// process and through Render, in turns of order, and the round's figure is
// the median of its pairs' differences, so that a block the scheduler
// interrupts leaves it alone. The rounds are then summarised by their
// median, quartiles and range; a change of machine load falls on both
// sides alike. What pairing cannot cancel is the engine's own cost moving
// with where the two call paths put its stack and data: from one build to
// the next the median moves by up to about half a microsecond with the
// component's code unchanged, so smaller differences are not resolved.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/plugin_core/engine_world.h"
#include "bench/allocation_counter/allocation_counter.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/parameter_changes.h"
#include "plugin/vst3/varnholt_vst.h"

namespace {

using namespace Steinberg;

constexpr uint32_t kFrames = 256;

struct Instance {
  Instance() {
    component->initialize(host);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, static_cast<int32>(kFrames), 48000.0};
    component->setupProcessing(setup);
    for (size_t i = 0; i < kFrames; ++i) left[i] = right[i] = 0.25f * std::sin(0.13f * static_cast<float>(i));
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = static_cast<int32>(kFrames);
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
  }
  ~Instance() {
    component->terminate();
    component->release();
    changes->release();
    host->release();
  }
  Hosting::HostApplication* host = new Hosting::HostApplication(u"Ironwake Host Kit");
  Vst::QvVarnholtVST* component = new Vst::QvVarnholtVST;
  Hosting::ParameterChanges* changes = new Hosting::ParameterChanges;
  std::vector<float> left = std::vector<float>(kFrames), right = std::vector<float>(kFrames);
  std::vector<float> outLeft = std::vector<float>(kFrames), outRight = std::vector<float>(kFrames);
  float* ins[2] = {left.data(), right.data()};
  float* outs[2] = {outLeft.data(), outRight.data()};
  Vst::AudioBusBuffers inBus{2, 0, {ins}};
  Vst::AudioBusBuffers outBus{2, 0, {outs}};
  Vst::ProcessData data{};
};

// A round is 32 pairs of blocks, one benchmark iteration.
constexpr int kPairsPerRound = 32;

// Median, quartiles, smallest and largest of a set of figures.
struct Spread {
  double median = 0.0, low = 0.0, high = 0.0, q1 = 0.0, q3 = 0.0;
};

Spread SpreadOf(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  s.median = n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  s.low = v.front();
  s.high = v.back();
  s.q1 = v[n / 4];
  s.q3 = v[(3 * n) / 4];
  return s;
}

// The host's queues for one benchmark, read again by every block.
void AddQueues(Instance* instance, uint32_t queues) {
  const uint32_t n = instance->component->GetHostParamCount();
  for (uint32_t q = 0; q < queues; ++q) instance->changes->add(n + q % 128, 0, (q % 7) / 7.0);
  instance->data.inputParameterChanges = instance->changes;
}

void ComponentProcess(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no engine");
    return;
  }
  Instance instance;
  AddQueues(&instance, static_cast<uint32_t>(state.range(0)));
  instance.component->process(instance.data);
  const uint64_t before = CountedAllocations();
  for (auto _ : state) benchmark::DoNotOptimize(instance.component->process(instance.data));
  state.counters["allocations_per_block"] = benchmark::Counter(
      static_cast<double>(CountedAllocations() - before) / static_cast<double>(state.iterations()));
  // Per stereo sample, as the budget is written.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}
BENCHMARK(ComponentProcess)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// Each iteration is one round of pairs: the component's process and the
// adapter's Render of the same block, one after the other.
void ComponentOverPairedRender(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no engine");
    return;
  }
  Instance instance;
  AddQueues(&instance, static_cast<uint32_t>(state.range(0)));
  K47CoreAdapter& adapter = instance.component->GetProcessor()->GetAdapter();
  using Clock = std::chrono::steady_clock;
  // One call timed; its allocations are counted outside the clock's pair.
  uint64_t processAllocations = 0;
  const auto measure = [&](bool process) {
    const uint64_t allocations = CountedAllocations();
    const auto start = Clock::now();
    if (process) {
      benchmark::DoNotOptimize(instance.component->process(instance.data));
    } else {
      benchmark::DoNotOptimize(adapter.Render(instance.ins, instance.outs, kFrames, 2, 2));
    }
    const auto end = Clock::now();
    if (process) processAllocations += CountedAllocations() - allocations;
    return std::chrono::duration<double, std::nano>(end - start).count();
  };
  measure(true);
  measure(false);
  processAllocations = 0;

  std::vector<double> overheadNs, processNs, renderNs;
  std::vector<double> pairs(kPairsPerRound);
  for (auto _ : state) {
    double processSum = 0.0, renderSum = 0.0;
    for (int p = 0; p < kPairsPerRound; ++p) {
      double process = 0.0, render = 0.0;
      if (p % 2 == 0) {
        process = measure(true);
        render = measure(false);
      } else {
        render = measure(false);
        process = measure(true);
      }
      pairs[static_cast<size_t>(p)] = process - render;
      processSum += process;
      renderSum += render;
    }
    overheadNs.push_back(SpreadOf(pairs).median);
    processNs.push_back(processSum / (kPairsPerRound * static_cast<double>(kFrames)));
    renderNs.push_back(renderSum / (kPairsPerRound * static_cast<double>(kFrames)));
  }
  const Spread overhead = SpreadOf(overheadNs);
  state.counters["over_us"] = overhead.median / 1000.0;
  state.counters["over_q1_us"] = overhead.q1 / 1000.0;
  state.counters["over_q3_us"] = overhead.q3 / 1000.0;
  state.counters["over_lo_us"] = overhead.low / 1000.0;
  state.counters["over_hi_us"] = overhead.high / 1000.0;
  state.counters["process_ns_per_sample"] = SpreadOf(processNs).median;
  state.counters["render_ns_per_sample"] = SpreadOf(renderNs).median;
  state.counters["allocations_per_block"] = benchmark::Counter(
      static_cast<double>(processAllocations) /
      (static_cast<double>(state.iterations()) * kPairsPerRound));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPairsPerRound * kFrames);
}
BENCHMARK(ComponentOverPairedRender)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
