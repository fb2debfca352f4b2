/*
 * Prepares preset images with chosen blocks left in and plays them through the engine.
 * ComparisonFlowImages names a set of them, each cut down by FlowImage. EngineFlows starts the
 * engine on a bundle directory with a made-up cabinet package, Add turns an image into an instance
 * of its own, and Render plays the instance whose index Add returned. Failures in EngineFlows
 * leave their reason in why_.
 */
#include "bench/peers/engine_flows.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/interface/cabinet/cab_package.h"
#include "engine/interface/images/preset_image.h"
#include "plugin/core/params/engine_preset_builder.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "tools/bundle/cabinet_package.h"

namespace {

// A missing file gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<float> CabinetGrid() {
  std::vector<float> grid(CABPKG_GRID_FLOATS);
  uint32_t noise = 0x2468aceu;
  for (uint64_t i = 0; i < grid.size(); ++i) {
    // The fixed start value and the wrapping 32-bit arithmetic give the same grid on every run.
    noise = noise * 1664525u + 1013904223u;
    const double tap = static_cast<double>(i % CABPKG_TAPS);
    // noise >> 8 lies in 0 to 2^24 - 1, so dividing by 2^23 and taking 1 away gives -1 up to just
    // under 1. The envelope starts at 0.2 and has fallen to about 0.074 by tap 300; it starts
    // afresh every CABPKG_TAPS values.
    grid[i] = static_cast<float>((static_cast<double>(noise >> 8) / 8388608.0 - 1.0) * 0.2 * std::exp(-tap / 300.0));
  }
  return grid;
}

// Builds the whole preset, decodes it, blanks each listed position that is not in keep, and
// encodes it back into the same image. Positions outside the list, such as 0, 9 and 10, stay as
// built whatever keep says. After a false return the image's content is not to be relied on.
bool FlowImage(const QvParamDictionary& dictionary, std::initializer_list<int32_t> keep,
               TorsaCore_Preset_Image* image) {
  if (!BuildEnginePreset(dictionary, false, false, false, image)) return false;
  auto preset = std::make_unique<TorsaCore_Image_Preset>();
  if (image_readPreset(image->bytes, sizeof image->bytes, preset.get()) != TORSACORE_OK) return false;
  for (int32_t p : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14}) {
    bool kept = false;
    for (int32_t k : keep) kept = kept || k == p;
    if (kept) continue;
    TorsaCore_Image_Record& r = preset->dsps[0].records[p];
    r = TorsaCore_Image_Record{};
    r.kind = IMAGE_KIND_EMPTY;
    // Zeroing the record would leave 0 in these three fields, so each is set to -1 by hand.
    r.favourite = -1;
    r.primaryIndex = -1;
    r.secondaryIndex = -1;
    r.enabled = 1;
  }
  return image_writePreset(preset.get(), image->bytes, sizeof image->bytes) == TORSACORE_OK;
}

std::vector<NamedFlowImage> ComparisonFlowImages() {
  // The lean amplifier the comparison plays: Ulvo's amplifier type 5 with
  // its sub-model selector at the default 0 (Ember Hall, one 6x stage).
  constexpr int32_t kLeanAmpType = 5;
  // Engine positions of the Ulvo flow.
  enum : int32_t { kPedal2 = 2, kPedal3 = 3, kDelay = 7, kReverb = 8, kAmp = 11, kCabinet = 12 };
  std::vector<NamedFlowImage> images;
  const auto add = [&](const char* name, const QvParamDictionary& dictionary, std::initializer_list<int32_t> keep) {
    auto image = std::make_unique<TorsaCore_Preset_Image>();
    // A flow that fails is skipped, so the result can be shorter than the list of add calls: find
    // a flow by its name, not by its position.
    if (!FlowImage(dictionary, keep, image.get())) {
      std::fprintf(stderr, "peers: the %s flow does not build: left out\n", name);
      return;
    }
    images.push_back({name, std::move(image)});
  };
  QvParamDictionary ours = QvDefaultParamDictionary();
  // FindOrAdd's second argument matters only if the id is absent; the assignment overwrites the
  // value either way.
  ours.FindOrAdd(kQvIdAmpType, QvIntValue(0)) = QvIntValue(kLeanAmpType);
  ours.FindOrAdd(0x3300, QvBoolValue(false)) = QvBoolValue(true);
  // An empty keep list blanks all twelve positions, which gives a baseline to hold the other flows
  // against.
  add("frame", ours, {});
  add("amp", ours, {kAmp});
  add("cabinet", ours, {kCabinet});
  add("reverb", ours, {kReverb});
  add("ours", ours, {kAmp, kCabinet, kReverb});
  // A full preset: the default amplifier and one cabinet, two pedals, the
  // delay and the reverb, all on.
  QvParamDictionary full = QvDefaultParamDictionary();
  for (uint32_t on : {0x1400u, 0x1500u, 0x3200u, 0x3300u}) {
    full.FindOrAdd(on, QvBoolValue(false)) = QvBoolValue(true);
  }
  add("full_preset", full, {kPedal2, kPedal3, kDelay, kReverb, kAmp, kCabinet});
  return images;
}

// Each early return leaves started_ false, and Add then refuses every image with -1.
EngineFlows::EngineFlows(const std::string& bundleDir, int32_t cabinetModelId) : dir_(bundleDir) {
  const char* names[3] = {"image_pack.bin", "model_database.bin", "entry_index.bin"};
  for (int k = 0; k < 3; ++k) files_[k] = ReadFile(dir_ + "/" + names[k]);
  const int32_t cab = cabpkg_cabIndexForModel(cabinetModelId);
  if (cab == CABPKG_NO_CABINET) {
    why_ = "no cabinet model " + std::to_string(cabinetModelId);
    return;
  }
  package_ = iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[cab], CabinetGrid()}}, why_);
  if (package_.empty()) return;
  if (yq_init((dir_ + "/model_database.bin").c_str(), (dir_ + "/image_pack.bin").c_str()) != TORSACORE_OK) {
    why_ = "the engine does not start on " + dir_;
    return;
  }
  started_ = true;
}

EngineFlows::~EngineFlows() {
  // Instances are released before the engine exits, and yq_exit runs only if yq_init succeeded.
  for (const auto& instance : instances_) {
    if (instance->index >= 0) yq_release(instance->index);
  }
  if (started_) yq_exit(1);
}

int32_t EngineFlows::Add(const TorsaCore_Preset_Image& image) {
  if (!started_) return -1;
  auto instance = std::make_unique<Instance>();
  for (int k = 0; k < 3; ++k) instance->streams[k] = std::make_unique<MemoryStream>(files_[k]);
  instance->package = &package_;
  // The callbacks get back to their instance through this pointer. It stays valid when instances_
  // grows, because the vector moves the unique_ptr and not the Instance.
  instance->source.context = instance.get();
  instance->source.getStream = [](void* context, int32_t kind) -> TorsaCore_Stream* {
    auto* self = static_cast<Instance*>(context);
    // kind follows the order of names in the constructor: 0 is the image pack, 1 the model
    // database, 2 the entry index.
    return kind >= 0 && kind < 3 ? self->streams[kind]->get() : nullptr;
  };
  instance->source.getCabinetPackage = [](void* context, void** data, int32_t* size) {
    std::vector<uint8_t>* package = static_cast<Instance*>(context)->package;
    *data = package->data();
    *size = static_cast<int32_t>(package->size());
  };
  if (yq_create(&instance->source, &instance->index) != TORSACORE_OK) {
    why_ = "the engine makes no instance";
    return -1;
  }
  // Stored before the preset loads, so that the destructor releases the instance even if its image
  // is refused. A refused image still takes up an index: if the first is refused, the next Add
  // returns 1.
  instances_.push_back(std::move(instance));
  if (yq_loadPreset(instances_.back()->index, &image, sizeof image, 1) != TORSACORE_OK) {
    why_ = "the engine refuses a flow's image";
    return -1;
  }
  return static_cast<int32_t>(instances_.size()) - 1;
}

// Plays one mono input into both channels. flow must be an index from Add, never its -1, as it is
// used unchecked.
void EngineFlows::Render(int32_t flow, const float* in, float* left, float* right, int32_t frames) {
  const float* inputs[2] = {in, in};
  float* outputs[2] = {left, right};
  yq_render(instances_[static_cast<size_t>(flow)]->index, inputs, outputs, frames, 1);
}
