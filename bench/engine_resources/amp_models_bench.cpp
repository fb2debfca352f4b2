// What each amplifier model costs in the engine: one instance renders a
// guitar-like signal with the amp alone in path A's first slot, at its
// defaults, in host blocks of 64 frames. The empty flow (no model placed) is
// measured too: an amp's own cost is its figure less that one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/catalog/model_catalog.h"
#include "engine/interface/torsacore.h"

namespace {

constexpr int32_t kFrames = 64;
constexpr int32_t kEmpty = -1;

struct Engine {
  int32_t index = -1;
  std::vector<float> in = std::vector<float>(kFrames);
  std::vector<float> out = std::vector<float>(2 * kFrames);
  const float* ins[1] = {in.data()};
  float* outs[2] = {out.data(), out.data() + kFrames};

  explicit Engine(int32_t modelId) {
    const std::string dir = IW_BUNDLE_DIR;
    if (yq_init((dir + "/model_database.bin").c_str(), (dir + "/image_pack.bin").c_str()) != TORSACORE_OK) return;
    if (yq_create(nullptr, &index) != TORSACORE_OK || yq_setIOmode(index, 0) != TORSACORE_OK) {
      index = -1;
      return;
    }
    if (modelId != kEmpty) {
      int32_t catalogIndex = -1;
      catalog_buildIdMap();
      TorsaCore_Model_Ref ref{0, -1, -1};
      if (catalog_findIndex(modelId, &catalogIndex) == TORSACORE_OK) ref.primary = catalogIndex;
      if (yq_setModel(index, 1, &ref) != TORSACORE_OK) index = -1;
    }
    for (int32_t i = 0; i < kFrames; ++i) in[i] = 0.25f * std::sin(0.0577f * static_cast<float>(i));
  }
  ~Engine() { yq_exit(1); }
};

// A plucked string's worth of signal: a decaying mix of partials, so that
// the amp's stages see changing levels.
void fill(std::vector<float>& in, int64_t& at) {
  for (float& x : in) {
    const double t = static_cast<double>(at++ % 48000) / 48000.0;
    x = static_cast<float>(0.25 * std::exp(-3.0 * t) *
                           (std::sin(2 * M_PI * 110.0 * t) + 0.5 * std::sin(2 * M_PI * 220.0 * t) +
                            0.25 * std::sin(2 * M_PI * 330.0 * t)));
  }
}

void BM_Amp(benchmark::State& state) {
  const int32_t id = static_cast<int32_t>(state.range(0));
  Engine e(id);
  if (e.index < 0) {
    state.SkipWithError("no engine or the model cannot be placed");
    return;
  }
  int64_t at = 0;
  std::vector<std::vector<float>> signal(750, std::vector<float>(kFrames));  // one second
  for (auto& block : signal) fill(block, at);
  size_t n = 0;
  for (auto _ : state) {
    e.ins[0] = signal[n].data();
    n = (n + 1) % signal.size();
    benchmark::DoNotOptimize(yq_render(e.index, e.ins, e.outs, kFrames, 1));
  }
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ampIds(benchmark::internal::Benchmark* b) {
  b->Arg(kEmpty);
  int32_t count = 0;
  const TorsaCore_Catalogue_Row* rows = catalog_catalogueRows(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (rows[i].kind == 16) b->Arg(rows[i].modelId);
  }
  b->ArgName("model");
}

BENCHMARK(BM_Amp)->Apply(ampIds);

}  // namespace
