// The cabinet, room and user-IR models as a host runs them, and what makes
// their responses: the synthetic package and the refresh after a
// microphone change.
//
// A model's own cost is what an instance with the model in path B's first
// slot takes over the same instance with that slot empty, per sample; the
// counter model_ns_per_sample gives it (targets: cabinet 105, room 60, user
// IR 110).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/catalog/model_catalog.h"
#include "engine/interface/cabinet/cab_package.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/testing/memory_stream.h"
#include "tools/bundle/cabinet_package.h"

namespace {

constexpr int32_t kFrames = 128;
constexpr int32_t kPathBSplit = 4;   // catalog index of the split that hands path B the whole signal
constexpr int32_t kPlainBlock = 28;  // catalog index of a plain block
constexpr int32_t kSlot = 12;        // path B's first slot
constexpr int32_t kMixerMute1 = 3;

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> out(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return out;
}

// A package of the first cabinet, made once for every benchmark.
const std::vector<uint8_t>& firstCabinet() {
  static const std::vector<uint8_t> package = [] {
    std::string error;
    return iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[0], iw::bundle::syntheticCabinetGrid(0)}}, error);
  }();
  return package;
}

// An engine with one instance on the built bundle, handed a package of the
// first cabinet, with path B open and its bus 1 heard.
class Host {
 public:
  Host() {
    const std::string dir = IW_BUNDLE_DIR;
    const char* names[3] = {"/image_pack.bin", "/model_database.bin", "/entry_index.bin"};
    for (int k = 0; k < 3; ++k) {
      bytes_[k] = readFile(dir + names[k]);
      streams_[k] = std::make_unique<MemoryStream>(bytes_[k]);
    }
    source_.context = this;
    source_.getStream = [](void* context, int32_t kind) -> TorsaCore_Stream* {
      auto* h = static_cast<Host*>(context);
      return kind >= 0 && kind <= 2 ? h->streams_[kind]->get() : nullptr;
    };
    source_.getCabinetPackage = [](void*, void** data, int32_t* size) {
      const std::vector<uint8_t>& package = firstCabinet();
      *data = const_cast<uint8_t*>(package.data());
      *size = static_cast<int32_t>(package.size());
    };
    catalog_buildIdMap();
    if (yq_init((dir + names[1]).c_str(), (dir + names[0]).c_str()) != TORSACORE_OK) return;
    started_ = true;
    if (yq_create(&source_, &index_) < 0 || yq_setIOmode(index_, 0) < 0 || yq_setSplit(index_, 1) < 0 ||
        yq_setSplitType(index_, 0, kPathBSplit) < 0 || yq_setJoin(index_, 9) < 0) {
      index_ = -1;
      return;
    }
    TorsaCore_Param_Value off{};
    off.type = 1;
    TorsaCore_Param_Id mute{-2, kMixerMute1, 0};
    if (yq_setJoinParam(index_, 0, &mute, &off) < 0) index_ = -1;
  }
  ~Host() {
    if (index_ >= 0) yq_release(index_);
    if (started_) yq_exit(1);
  }

  bool ready() const { return index_ >= 0; }
  int32_t index() const { return index_; }

  // Cabinets and rooms stand where no host may name them: a preset puts
  // them there, over a plain block.
  bool place(int32_t modelId) {
    int32_t catalogIndex = -1;
    const TorsaCore_Catalogue_Row* row = catalog_rowOfId(modelId);
    if (row == nullptr || catalog_findIndex(modelId, &catalogIndex) < 0) return false;
    TorsaCore_Model_Ref ref{0, catalogIndex, -1};
    if (row->kind == 20) return yq_setModel(index_, kSlot, &ref) >= 0;
    TorsaCore_Model_Ref plain{0, kPlainBlock, -1};
    if (yq_setModel(index_, kSlot, &plain) < 0) return false;
    std::vector<uint8_t> image(TORSACORE_PRESET_IMAGE_BYTES);
    auto* preset = reinterpret_cast<TorsaCore_Preset_Image*>(image.data());
    if (yq_writePreset(index_, preset, image.size()) < 0) return false;
    uint8_t* record = image.data() + 4 + static_cast<size_t>(TORSACORE_MODEL_PARAMS_BYTES) * kSlot;
    const TorsaCore_Group_Row* group = catalog_groupRowOfIndex(catalogIndex);
    if (group == nullptr) return false;
    for (int b = 0; b < 4; ++b) {
      record[9 + b] = static_cast<uint8_t>(static_cast<uint32_t>(catalogIndex) >> (8 * b));
      record[17 + b] = static_cast<uint8_t>(static_cast<uint32_t>(group->blockKind) >> (8 * b));
    }
    record[22] = record[23] = 0;  // no values: the model's defaults
    return yq_loadPreset(index_, preset, image.size(), 1) >= 0;
  }

  void render() { yq_render(index_, ins_, outs_, kFrames, 1); }

  // Seconds per sample of `blocks` renders, the best of five runs: the
  // machine is shared, and the least disturbed run tells the cost.
  double secondsPerSample(int32_t blocks) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
      const auto start = std::chrono::steady_clock::now();
      for (int32_t i = 0; i < blocks; ++i) render();
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count() / (static_cast<double>(blocks) * kFrames));
    }
    return best;
  }

  // A response of 2048 taps in impulse-response slot 0, the slot the user-IR
  // model plays by default.
  bool loadIr() {
    std::vector<float> taps(2048);
    for (size_t k = 0; k < taps.size(); ++k) taps[k] = 0.5f * std::exp(-static_cast<float>(k) / 300.0f) * ((k % 7) < 3 ? 1.0f : -1.0f);
    return yq_loadIR(index_, 0, 1, 2048, taps.data(), taps.size() * sizeof(float)) >= 0;
  }

 private:
  std::vector<uint8_t> bytes_[3];
  std::unique_ptr<MemoryStream> streams_[3];
  TorsaCore_Resource_Source source_{};
  int32_t index_ = -1;
  bool started_ = false;
  std::vector<float> in_ = std::vector<float>(kFrames, 0.1f);
  std::vector<float> out_ = std::vector<float>(2 * kFrames);
  const float* ins_[1] = {in_.data()};
  float* outs_[2] = {out_.data(), out_.data() + kFrames};
};

void BM_ModelRender(benchmark::State& state) {
  Host host;
  if (!host.ready()) {
    state.SkipWithError("no engine instance");
    return;
  }
  for (int i = 0; i < 50; ++i) host.render();
  const double empty = host.secondsPerSample(400);
  if (!host.place(static_cast<int32_t>(state.range(0))) || !host.loadIr()) {
    state.SkipWithError("the model would not stand in path B");
    return;
  }
  for (int i = 0; i < 50; ++i) host.render();
  for (auto _ : state) host.render();
  const double full = host.secondsPerSample(400);
  state.counters["model_ns_per_sample"] = (full - empty) * 1e9;
  state.SetItemsProcessed(state.iterations() * kFrames);
}
// 501 a cabinet, 347 its room, 493 the user impulse response.
BENCHMARK(BM_ModelRender)->ArgName("model")->Arg(501)->Arg(347)->Arg(493);

// A response refresh as a microphone change makes it: the interpolation of
// four neighbours, the record to the block and the block's load.
void BM_MicrophoneChangeRefresh(benchmark::State& state) {
  Host host;
  if (!host.ready() || !host.place(501)) {
    state.SkipWithError("no cabinet in path B");
    return;
  }
  TorsaCore_Param_Id mic{-2, 0, 0};
  TorsaCore_Param_Value v{};
  v.type = 2;
  int32_t step = 0;
  for (auto _ : state) {
    v.value.i = ++step % 10;
    benchmark::DoNotOptimize(yq_setParameter(host.index(), kSlot, &mic, &v));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MicrophoneChangeRefresh);

// One cabinet's grid of the synthetic package; the whole package is twelve.
void BM_CabinetGridGeneration(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<float> grid = iw::bundle::syntheticCabinetGrid(static_cast<int32_t>(state.range(0)));
    benchmark::DoNotOptimize(grid.data());
  }
}
BENCHMARK(BM_CabinetGridGeneration)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
