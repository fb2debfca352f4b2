// The gain meter's cost per sample (target: 2 ns or less) on host-sized
// blocks: a gain gliding towards a new value with metering, and metering
// alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "plugin/core/rate/gain_meter.h"

namespace {

std::vector<float> Tone(uint32_t n) {
  std::vector<float> x(n);
  for (uint32_t i = 0; i < n; ++i) x[i] = 0.8f * std::sin(0.05f * static_cast<float>(i));
  return x;
}

void PerSample(benchmark::State& state, uint32_t n) {
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
}

void GainAndMeter(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  Nvkp_GainMeter meter;
  meter.SetGainActive(true);
  meter.SetMetering(true);
  meter.SetSampleRate(48000.0f);
  meter.SetGainDbNow(0.0f);
  const std::vector<float> in = Tone(n);
  std::vector<float> out(n);
  uint32_t blocks = 0;
  for (auto _ : state) {
    // Keep the gain moving so the smoother never settles.
    if (++blocks % 64 == 0) meter.SetGainDb((blocks / 64) % 2 ? -12.0f : 0.0f);
    meter.GainAndMeter(in.data(), out.data(), 0, n);
    benchmark::DoNotOptimize(out.data());
  }
  PerSample(state, n);
}

void Meter(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  Nvkp_GainMeter meter;
  meter.SetMetering(true);
  const std::vector<float> in = Tone(n);
  for (auto _ : state) {
    meter.Meter(in.data(), 0, n);
    benchmark::ClobberMemory();
  }
  PerSample(state, n);
}

}  // namespace

// Host-sized blocks: a small one, where the time stamp weighs in, and a
// common one.
BENCHMARK(GainAndMeter)->Arg(64)->Arg(512);
BENCHMARK(Meter)->Arg(64)->Arg(512);
