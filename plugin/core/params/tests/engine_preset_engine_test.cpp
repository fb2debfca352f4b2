// The built engine preset image against the real engine: the engine made on
// the shipped bundle with a cabinet package loads it, its models stand
// where the builder put them, and it renders.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/interface/cabinet/cab_package.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/testing/memory_stream.h"
#include "plugin/core/params/engine_preset_builder.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_values.h"
#include "tools/bundle/cabinet_package.h"

namespace {

// IW_BUNDLE_DIR must be a string literal defined by the build.
std::string BundlePath(const char* name) { return std::string(IW_BUNDLE_DIR) + "/" + name; }

// A file that cannot be opened gives an empty vector and no error here, so a wrong path shows up
// only in the calls that use the bytes.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A package with the cabinet of the default cabinet type, whose responses
// are a single tap.
const std::vector<uint8_t>& Package() {
  // Built on first use and kept until the program ends. The engine is handed a pointer into these
  // bytes, so they must neither move nor be freed between tests.
  static const std::vector<uint8_t> bytes = [] {
    std::vector<float> grid(CABPKG_GRID_FLOATS, 0.0f);
    // Each response takes CABPKG_TAPS floats in a row, and only its last one is set. With 4 taps,
    // for instance, the indices would be 3, 7, 11 and so on.
    for (uint64_t i = CABPKG_TAPS - 1; i < grid.size(); i += CABPKG_TAPS) grid[i] = 0.5f;
    std::string error;
    const int32_t cab = cabpkg_cabIndexForModel(505);
    std::vector<uint8_t> out = iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[cab], grid}}, error);
    EXPECT_EQ(error, "");
    return out;
  }();
  return bytes;
}

class EnginePresetEngine : public ::testing::Test {
 protected:
  // The order matters: the library is initialised, then the streams and the source are filled, and
  // only then is the engine created from them. The streams and the source are members, so they
  // outlive the engine that TearDown releases.
  void SetUp() override {
    ASSERT_EQ(yq_init(BundlePath("model_database.bin").c_str(), BundlePath("image_pack.bin").c_str()), 0);
    // The place in the array is the resource kind that getStream is asked for, so these three must
    // not be reordered.
    streams_[0] = std::make_unique<MemoryStream>(ReadFile(BundlePath("image_pack.bin")));
    streams_[1] = std::make_unique<MemoryStream>(ReadFile(BundlePath("model_database.bin")));
    streams_[2] = std::make_unique<MemoryStream>(ReadFile(BundlePath("entry_index.bin")));
    // The callbacks are plain function pointers and can capture nothing, so the fixture reaches
    // getStream through the context pointer.
    source_.context = this;
    source_.getStream = [](void* context, int32_t kind) -> TorsaCore_Stream* {
      auto* self = static_cast<EnginePresetEngine*>(context);
      // Kinds outside 0 to 2 get a null stream instead of reading past the array.
      return kind >= 0 && kind < 3 ? self->streams_[kind]->get() : nullptr;
    };
    source_.getCabinetPackage = [](void*, void** data, int32_t* size) {
      *data = const_cast<uint8_t*>(Package().data());
      *size = static_cast<int32_t>(Package().size());
    };
    ASSERT_EQ(yq_create(&source_, &index_), 0);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stops at a failed assertion. The index is then still -1 and
    // there is no engine to release, but the library is shut down all the same. The engine has to
    // go before yq_exit.
    if (index_ >= 0) yq_release(index_);
    yq_exit(1);
  }

  // Builds the dictionary's image and has the engine load it.
  void Load(const QvParamDictionary& dictionary, bool mono = false) {
    // The ASSERT macros need a function returning void, and a failure here leaves Load only, not
    // the test that called it.
    ASSERT_TRUE(BuildEnginePreset(dictionary, mono, false, false, image_.get()));
    ASSERT_EQ(yq_loadPreset(index_, image_.get(), sizeof *image_, 1), 0);
  }

  int32_t ModelAt(int32_t position) {
    // -9 is a value no test expects, so a call that writes nothing cannot pass for an empty slot,
    // which reads -1.
    int32_t model = -9;
    EXPECT_EQ(yq_getModelID(index_, position, 1, &model), 0) << position;
    return model;
  }

  std::unique_ptr<TorsaCore_Preset_Image> image_ = std::make_unique<TorsaCore_Preset_Image>();
  std::unique_ptr<MemoryStream> streams_[3];
  TorsaCore_Resource_Source source_{};
  int32_t index_ = -1;
};

TEST_F(EnginePresetEngine, LoadsTheDefaultImageWithEveryModelInPlace) {
  Load(QvDefaultParamDictionary());
  // DSP 0: input, capo, four pedals, EQ, two post effects, output; the
  // split, the amplifier, two cabinets and the room of path B, the mixer
  // joining it. DSP 1 stays an empty path.
  const int32_t expected[40] = {8, 33, 29, 30, 31, 32, 39, 34, 35, 9, 4,  42, 69, 69, 70, -1, -1, -1, -1, 2,
                                8, -1, -1, -1, -1, -1, -1, -1, -1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The engine numbers both DSPs in one run, 20 positions each: position 20 is the input of DSP 1
  // (model 8) and 29 its output (model 9).
  for (int32_t p = 0; p < 40; ++p) EXPECT_EQ(ModelAt(p), expected[p]) << p;
  // The engine reports bypass, the opposite of the record's enabled byte. Starting at 9 makes sure
  // the 0 or 1 compared below was really written.
  uint8_t bypass = 9;
  ASSERT_EQ(yq_getBypass(index_, 2, &bypass), 0);
  EXPECT_EQ(bypass, 1);  // the pedals start off
  ASSERT_EQ(yq_getBypass(index_, 6, &bypass), 0);
  EXPECT_EQ(bypass, 0);
  TorsaCore_Param_Value tempo{};
  ASSERT_EQ(yq_getPresetTempo(index_, &tempo), 0);
  EXPECT_FLOAT_EQ(tempo.value.f, 120.0f);
}

TEST_F(EnginePresetEngine, ChangedEqGainReadsBack) {
  QvParamDictionary dictionary = QvDefaultParamDictionary();
  // The gain of 6.5 lies inside the row's range, so it must come back unchanged and not clamped.
  dictionary.FindOrAdd(0xa04, QvFloatValue(0.0f)) = QvFloatValue(6.5f);
  Load(dictionary);
  const QvParamDescriptor* row = QvFindParamDescriptor(0xa04, false, 39, -1, nullptr, nullptr);
  ASSERT_NE(row, nullptr);
  // The engine addresses a parameter by its index within the model and does not know the host id
  // 0xa04. That is why the descriptor row is looked up first.
  const TorsaCore_Param_Id id = {-2, row->engineIndex, 0};
  TorsaCore_Param_Value v{};
  ASSERT_EQ(yq_getParameter(index_, 6, &id, &v), 0);
  EXPECT_EQ(v.type, kQvValueFloat);
  EXPECT_FLOAT_EQ(v.value.f, 6.5f);
}

TEST_F(EnginePresetEngine, MonoImageAndUserImpulseResponsesLoad) {
  QvParamDictionary dictionary = QvDefaultParamDictionary();
  // Load tells the builder that no user response is present, yet the switch alone is enough to put
  // model 40 at position 12. The second cabinet has its own switch, still off, and stays 69.
  dictionary.FindOrAdd(0x400, QvBoolValue(false)) = QvBoolValue(true);
  Load(dictionary, true);
  EXPECT_EQ(ModelAt(19), 3);
  EXPECT_EQ(ModelAt(12), 40);
  EXPECT_EQ(ModelAt(13), 69);
}

TEST_F(EnginePresetEngine, PlaysTheDefaultImage) {
  Load(QvDefaultParamDictionary());
  // At the 48000 samples a second used for the sine, 4800 frames are 0.1 s, or exactly 22 periods
  // of 220 Hz. The same buffer can therefore be played four times over without a jump between the
  // blocks.
  constexpr int32_t kFrames = 4800;
  std::vector<float> in(kFrames), left(kFrames), right(kFrames);
  for (int32_t i = 0; i < kFrames; ++i) in[i] = 0.25f * std::sin(2.0f * 3.14159265f * 220.0f * i / 48000.0f);
  // Both input channels read the same buffer, while the outputs need one each.
  const float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {left.data(), right.data()};
  double energy = 0.0;
  for (int block = 0; block < 4; ++block) {
    ASSERT_EQ(yq_render(index_, inputs, outputs, kFrames, 1), 0);
    for (int32_t i = 0; i < kFrames; ++i) {
      // Tested for each sample because the sum alone would not tell: an infinite energy is also
      // greater than 0.
      ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << i;
      energy += double{left[i]} * left[i] + double{right[i]} * right[i];
    }
  }
  // Only silence is ruled out; the level and the sound itself are not compared with anything.
  EXPECT_GT(energy, 0.0);
}

}  // namespace
