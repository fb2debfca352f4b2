// The host-rate converter's cost per output frame, for the two directions the
// adapter runs at 44.1 kHz (target: 100 ns or less per stereo frame), on
// host-sized blocks of floats.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "plugin/core/rate/rate_convert.h"

namespace {

void PerOutputFrame(benchmark::State& state, uint64_t frames) {
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                    benchmark::Counter::kInvert);
}

void Convert(benchmark::State& state, float inRate, float outRate, bool stereo) {
  auto converter = std::make_unique<QvSPB_RateConvert>();
  if (!converter->Setup({inRate, 2, 32}, {outRate, 2, 32})) {
    state.SkipWithError("setup refused");
    return;
  }
  const auto block = static_cast<uint32_t>(state.range(0));
  std::vector<float> left(block), right(block);
  for (uint32_t i = 0; i < block; ++i) {
    left[i] = 0.5f * std::sin(0.1f * static_cast<float>(i));
    right[i] = 0.5f * std::cos(0.07f * static_cast<float>(i));
  }
  std::vector<float> outLeft(converter->OutputFramesFor(block) + 2), outRight(outLeft.size());
  uint64_t frames = 0;
  for (auto _ : state) {
    uint32_t produced = 0;
    if (stereo) {
      converter->ConvertStereo(left.data(), right.data(), block, outLeft.data(), outRight.data(), &produced);
    } else {
      converter->ConvertMono(left.data(), block, outLeft.data(), &produced);
    }
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
    frames += produced;
  }
  PerOutputFrame(state, frames);
}

void ConvertStereoUp(benchmark::State& state) { Convert(state, 44100.0f, 48000.0f, true); }
void ConvertStereoDown(benchmark::State& state) { Convert(state, 48000.0f, 44100.0f, true); }
void ConvertMonoUp(benchmark::State& state) { Convert(state, 44100.0f, 48000.0f, false); }
void ConvertMonoDown(benchmark::State& state) { Convert(state, 48000.0f, 44100.0f, false); }

}  // namespace

// 44.1 kHz host blocks in, and the 48 kHz blocks they make back out.
BENCHMARK(ConvertStereoUp)->Arg(512);
BENCHMARK(ConvertStereoDown)->Arg(558);
BENCHMARK(ConvertMonoUp)->Arg(512);
BENCHMARK(ConvertMonoDown)->Arg(558);
