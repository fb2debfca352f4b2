// The processor component's process at 48 kHz in 256-frame stereo blocks on
// the real engine through the default Vorn preset, beside the adapter's
// Render of the same blocks on the same processor: the difference is the
// component's own cost per block. The queues are controller changes on
// controllers no parameter is assigned to, so they measure the component's
// reading of the host's queues and the processor's controller input, not
// the parameters' own changes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/plugin_core/engine_world.h"
#include "platform/vst3/testing/host_application.h"
#include "platform/vst3/testing/parameter_changes.h"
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
  HostKit::HostApplication* host = new HostKit::HostApplication(u"Ironwake Host Kit");
  Vst::QvVarnholtVST* component = new Vst::QvVarnholtVST;
  HostKit::ParameterChanges* changes = new HostKit::ParameterChanges;
  std::vector<float> left = std::vector<float>(kFrames), right = std::vector<float>(kFrames);
  std::vector<float> outLeft = std::vector<float>(kFrames), outRight = std::vector<float>(kFrames);
  float* ins[2] = {left.data(), right.data()};
  float* outs[2] = {outLeft.data(), outRight.data()};
  Vst::AudioBusBuffers inBus{2, 0, {ins}};
  Vst::AudioBusBuffers outBus{2, 0, {outs}};
  Vst::ProcessData data{};
};

void ComponentProcess(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no engine");
    return;
  }
  Instance instance;
  const auto queues = static_cast<uint32_t>(state.range(0));
  const uint32_t n = instance.component->GetHostParamCount();
  for (uint32_t q = 0; q < queues; ++q) instance.changes->add(n + q % 128, 0, (q % 7) / 7.0);
  instance.data.inputParameterChanges = instance.changes;
  for (auto _ : state) benchmark::DoNotOptimize(instance.component->process(instance.data));
  // Per stereo sample, as the budget is written.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}
BENCHMARK(ComponentProcess)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

void AdapterRenderSameBlocks(benchmark::State& state) {
  if (!StartEngineWorld()) {
    state.SkipWithError("no engine");
    return;
  }
  Instance instance;
  K47CoreAdapter& adapter = instance.component->GetProcessor()->GetAdapter();
  for (auto _ : state) benchmark::DoNotOptimize(adapter.Render(instance.ins, instance.outs, kFrames, 2, 2));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}
BENCHMARK(AdapterRenderSameBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace
