// The AAX process object's RenderAudio at 48 kHz, stereo, on the real
// engine through the default Vorn preset:
// - bypassed, with four host values and two controller changes per
//   buffer, at 64, 256 and 1024 frames: the shell's own work around the
//   bypass copy, per sample, with values that hold (the shell's reading
//   and handing on) and with values that change every buffer (which adds
//   the processor's and the engine's taking of them);
// - the same buffers in pairs with the processor driven directly with the
//   same values, controllers and tempo, the pair's difference being the
//   shell's own cost (reading the ids and values, the MIDI walk, the
//   pieces), set against the processor's render of 256 frames;
// - bypassed with nothing queued: the bypass copy, per sample and channel;
// - the processor's own render of the same 256-frame blocks (inside the
//   lock, as RenderAudio calls it), per sample, which the shell's figure
//   is set against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/allocation_counter/allocation_counter.h"
#include "bench/plugin_core/engine_world.h"
#include "platform/aax/mock_host/host_objects.h"
#include "plugin/aax/k47_aax_process.h"
#include "plugin/core/base/core_clock.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"

namespace {

std::atomic<uint32_t> g_now{1000};
uint32_t BenchClock() {
  return g_now.load();
}

struct Instance {
  explicit Instance(uint32_t frames)
      : world(StartEngineWorld()),
        in(2, std::vector<float>(frames)),
        out(2, std::vector<float>(frames)),
        count(static_cast<int32_t>(frames)) {
    g_qvCoreClock.store(&BenchClock);
    for (uint32_t i = 0; i < frames; ++i) in[0][i] = in[1][i] = 0.25f * std::sin(0.13f * static_cast<float>(i));
    for (auto& c : in) ins.push_back(c.data());
    for (auto& c : out) outs.push_back(c.data());
    info = AAX_SInstrumentRenderInfo{ins.data(), outs.data(), &count, &midi};
    up = process->Initialize(&controller, &transport) == AAX_SUCCESS;
    // Past the time the processor refuses the host's echoes of its start.
    g_now.fetch_add(1000);
    transport.SetTempo(120.0);
    QvPluginProcessor2& p = *process->GetProcessor();
    for (uint32_t k = 0; k < p.GetParameterCount() && rows.size() < 4; ++k) {
      if (p.GetParamRow(k)->defaultValue.type == kQvValueFloat && p.GetParamRow(k)->id < 0x1000) rows.push_back(k);
    }
  }
  ~Instance() {
    process->Uninitialize();
    delete process;
  }
  void SetBypass(bool on) {
    const TorsaCore_Param_Value v = QvBoolValue(on);
    QvPluginProcessor2& p = *process->GetProcessor();
    p.Lock();
    p.SetParameter(kQvIdMasterBypass, &v, kQvChangeNoHistory);
    p.Unlock();
    for (int k = 0; k < 4; ++k) process->RenderEntry(&info);
  }
  // Four values and two controllers no parameter is assigned to. With
  // changing, each value differs from the buffer before, so the engine
  // takes every one; without, they hold, and what is timed is the shell's
  // reading and handing on.
  void Queue(uint64_t buffer, bool changing) {
    QvPluginProcessor2& p = *process->GetProcessor();
    for (uint32_t r : rows) {
      const QvParamDef* row = p.GetParamRow(r);
      const float v = changing && buffer % 2 == 0 ? row->min.value.f : row->max.value.f;
      process->SetSynchronizedValue(ids[r % ids.size()].c_str(), AAX_StandInValue::Float(v));
    }
    midi.Clear();
    midi.Add(0, {0xB0, 100, static_cast<uint8_t>(buffer % 128)});
    midi.Add(1, {0xB0, 101, 64});
  }

  bool world;
  aaxhost::HostController controller{48000.0f, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo};
  aaxhost::HostTransport transport;
  aaxhost::HostMidiNode midi;
  K47AAXProcess* process = static_cast<K47AAXProcess*>(K47AAXProcess::Create());
  std::vector<std::vector<float>> in, out;
  std::vector<float*> ins, outs;
  int32_t count;
  AAX_SInstrumentRenderInfo info{};
  std::vector<uint32_t> rows;
  std::vector<std::string> ids = [] {
    std::vector<std::string> t;
    for (int k = 0; k < 256; ++k) t.push_back(std::to_string(k));
    return t;
  }();
  bool up = false;
};

// -> false, the benchmark skipped, without the engine or an instance.
bool Usable(benchmark::State& state, const Instance& instance) {
  if (instance.world && instance.up) return true;
  state.SkipWithError(instance.world ? "no instance" : "no engine");
  return false;
}

void RenderAudioBypassedWithValues(benchmark::State& state) {
  const uint32_t frames = static_cast<uint32_t>(state.range(0));
  Instance instance(frames);
  if (!Usable(state, instance) || instance.rows.size() < 4) return;
  instance.SetBypass(true);
  uint64_t buffer = 0;
  instance.Queue(buffer++, state.range(1) != 0);
  instance.process->RenderEntry(&instance.info);
  const uint64_t before = CountedAllocations();
  // The host's queueing (a few copies into fixed storage) is timed with
  // the call: pausing the clock for it would cost more than it does.
  for (auto _ : state) {
    instance.Queue(buffer++, state.range(1) != 0);
    instance.process->RenderEntry(&instance.info);
  }
  // Every thread's, the engine's own among them.
  state.counters["allocations_per_buffer"] = benchmark::Counter(
      static_cast<double>(CountedAllocations() - before) / static_cast<double>(state.iterations()));
  state.counters["ns_per_sample"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * frames);
}
BENCHMARK(RenderAudioBypassedWithValues)
    ->ArgsProduct({{64, 256, 1024}, {0, 1}})
    ->ArgNames({"frames", "changing"})
    ->Unit(benchmark::kMicrosecond);

// The processor driven as RenderAudio drives it, for the same buffer.
void DriveDirectly(Instance& instance, uint64_t buffer, uint32_t frames) {
  QvPluginProcessor2& p = *instance.process->GetProcessor();
  const bool locked = p.TryLock();
  for (uint32_t r : instance.rows) {
    const QvParamDef* row = p.GetParamRow(r);
    const float v = buffer % 2 == 0 ? row->min.value.f : row->max.value.f;
    int32_t id = -1;
    TorsaCore_Param_Value typed = QvFloatValue(0.0f);
    if (p.HostToPluginParam(r, v, &id, &typed) >= 0) p.SetParameter(static_cast<uint32_t>(id), &typed, kQvChangeFromHost);
  }
  p.OnMidiCCActivity(0, 100, static_cast<uint8_t>(buffer % 128), false);
  p.OnMidiCCActivity(0, 101, 64, false);
  p.SetHostTempo(true, 120.0);
  p.Render(instance.ins.data(), instance.outs.data(), frames, !locked);
  if (locked) p.Unlock();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Each iteration is a round of 32 pairs, the two sides in turns of order;
// the round's figure is the median of its pairs' differences, so that a
// call the scheduler interrupts leaves it alone.
void RenderAudioOverDirect(benchmark::State& state) {
  const uint32_t frames = static_cast<uint32_t>(state.range(0));
  Instance instance(frames);
  if (!Usable(state, instance) || instance.rows.size() < 4) return;
  instance.SetBypass(true);
  Instance reference(256);
  if (!Usable(state, reference)) return;
  using Clock = std::chrono::steady_clock;
  // Every call, on either side, changes each value from what the call
  // before left, so both sides hand the engine the same work.
  uint64_t flips = 0;
  const auto shell = [&] {
    instance.Queue(++flips, true);
    const auto start = Clock::now();
    instance.process->RenderEntry(&instance.info);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  };
  const auto direct = [&] {
    const auto start = Clock::now();
    DriveDirectly(instance, ++flips, frames);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  };
  std::vector<double> rounds, pairs(32), renders;
  QvPluginProcessor2& p = *reference.process->GetProcessor();
  for (auto _ : state) {
    for (size_t k = 0; k < pairs.size(); ++k) {
      double a = 0.0, b = 0.0;
      if (k % 2 == 0) {
        a = shell();
        b = direct();
      } else {
        b = direct();
        a = shell();
      }
      pairs[k] = a - b;
    }
    rounds.push_back(Median(pairs));
    const auto start = Clock::now();
    p.TryLock();
    p.Render(reference.ins.data(), reference.outs.data(), 256, false);
    p.Unlock();
    renders.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  const double overhead = Median(rounds);
  const double render = Median(renders);
  state.counters["shell_ns_per_buffer"] = overhead;
  state.counters["shell_ns_per_sample"] = overhead / frames;
  state.counters["processor_render_256_ns_per_sample"] = render / 256.0;
  state.counters["shell_percent_of_render"] = 100.0 * (overhead / frames) / (render / 256.0);
}
BENCHMARK(RenderAudioOverDirect)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void RenderAudioBypassCopy(benchmark::State& state) {
  const uint32_t frames = static_cast<uint32_t>(state.range(0));
  Instance instance(frames);
  if (!Usable(state, instance)) return;
  instance.SetBypass(true);
  for (auto _ : state) instance.process->RenderEntry(&instance.info);
  // Per sample and channel.
  state.counters["ns_per_sample_channel"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * frames * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RenderAudioBypassCopy)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void ProcessorRender(benchmark::State& state) {
  const uint32_t frames = static_cast<uint32_t>(state.range(0));
  Instance instance(frames);
  if (!Usable(state, instance)) return;
  QvPluginProcessor2& p = *instance.process->GetProcessor();
  for (auto _ : state) {
    p.TryLock();
    benchmark::DoNotOptimize(p.Render(instance.ins.data(), instance.outs.data(), frames, false));
    p.Unlock();
  }
  state.counters["ns_per_sample"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ProcessorRender)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
