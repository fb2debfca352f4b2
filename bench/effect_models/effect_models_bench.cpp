// Every effect model in the engine at 48 kHz, at its defaults, in ns per
// sample of a mono input rendered to two outputs: the whole instance's
// render with the model in path A's first slot, and, as its own line, the
// same instance with that slot empty, whose time the model's line includes.
// First-form targets for the model's own share: drives 40, EQ 30, delays 40,
// doubler 60, reverb 130, capo 650.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/catalog/model_catalog.h"
#include "engine/interface/torsacore.h"

namespace {

constexpr int32_t kFrames = 128;
constexpr int32_t kRate = 48000;

// One engine for the whole run: yq_init is process-wide.
bool engineUp() {
  static const bool up = [] {
    const std::string dir = IW_BUNDLE_DIR;
    return yq_init((dir + "/model_database.bin").c_str(), (dir + "/image_pack.bin").c_str()) == TORSACORE_OK;
  }();
  return up;
}

// A plucked-string stand-in: a decaying 110 Hz tone over a little noise,
// restarted every second, so that drives clip and tails keep working.
std::vector<float> guitar() {
  std::vector<float> x(kRate);
  uint32_t seed = 7;
  for (size_t i = 0; i < x.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double t = static_cast<double>(i) / kRate;
    const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.02;
    x[i] = static_cast<float>(0.5 * std::exp(-3.0 * t) * std::sin(2.0 * M_PI * 110.0 * t) + noise);
  }
  return x;
}

void render(benchmark::State& state, int32_t modelId) {
  if (!engineUp()) {
    state.SkipWithError("the engine did not start on the bundle");
    return;
  }
  int32_t index = -1;
  if (yq_create(nullptr, &index) != TORSACORE_OK || yq_setIOmode(index, 0) != TORSACORE_OK) {
    state.SkipWithError("no instance");
    return;
  }
  if (modelId >= 0) {
    catalog_buildIdMap();
    int32_t catalogIndex = -1;
    const bool found = catalog_findIndex(modelId, &catalogIndex) >= 0;
    const TorsaCore_Model_Ref ref{0, catalogIndex, -1};
    if (!found || yq_setModel(index, 1, &ref) < 0) {
      yq_release(index);
      state.SkipWithError("the model could not be placed");
      return;
    }
  }
  const std::vector<float> in = guitar();
  std::vector<float> left(kFrames), right(kFrames);
  float* outs[2] = {left.data(), right.data()};
  size_t at = 0;
  // Past the first second: fills, fades and glides behind.
  for (int k = 0; k < kRate / kFrames; ++k) {
    const float* ins[1] = {in.data() + (at = (at + kFrames) % (in.size() - kFrames))};
    yq_render(index, ins, outs, kFrames, 1);
  }
  for (auto _ : state) {
    const float* ins[1] = {in.data() + (at = (at + kFrames) % (in.size() - kFrames))};
    benchmark::DoNotOptimize(yq_render(index, ins, outs, kFrames, 1));
  }
  state.counters["ns_per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  yq_release(index);
}

void BM_EmptySlot(benchmark::State& state) { render(state, -1); }
BENCHMARK(BM_EmptySlot)->Unit(benchmark::kMicrosecond);

void BM_EffectModel(benchmark::State& state) { render(state, static_cast<int32_t>(state.range(0))); }
BENCHMARK(BM_EffectModel)
    ->ArgName("model")
    ->Args({409})->Args({390})->Args({455})->Args({405})->Args({413})->Args({447})->Args({467})  // drives
    ->Args({385})->Args({366})->Args({480})                                                        // phaser, compressor, wah
    ->Args({239})                                                                                  // EQ
    ->Args({430})                                                                                  // capo
    ->Args({65})                                                                                   // doubler
    ->Args({236})->Args({226})->Args({146})                                                        // delays
    ->Args({1})                                                                                    // reverb
    ->Unit(benchmark::kMicrosecond);

}  // namespace
