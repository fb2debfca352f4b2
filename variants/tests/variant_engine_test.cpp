// The linked variant's presets in the real engine, made on the shipped
// bundle with a cabinet package of the variant's default cabinet: the
// default preset loads with its models in place, and every amplifier the
// variant drives plays the DI, finite and below clipping by far.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/interface/torsacore.h"
#include "engine/runtime/testing/memory_stream.h"
#include "plugin/core/params/engine_preset_builder.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/variant_data.h"
#include "variants/tests/amp_choices.h"
#include "variants/tests/default_cabinet_package.h"
#include "variants/tests/pluck_di.h"
#include "variants/tests/variant_expectations.h"

namespace {

std::string BundlePath(const char* name) { return std::string(IW_BUNDLE_DIR) + "/" + name; }

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const VariantExpectations& Expected() { return ExpectationsOf(QvVariantRecord().productName); }

class VariantEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(yq_init(BundlePath("model_database.bin").c_str(), BundlePath("image_pack.bin").c_str()), 0);
    streams_[0] = std::make_unique<MemoryStream>(ReadFile(BundlePath("image_pack.bin")));
    streams_[1] = std::make_unique<MemoryStream>(ReadFile(BundlePath("model_database.bin")));
    streams_[2] = std::make_unique<MemoryStream>(ReadFile(BundlePath("entry_index.bin")));
    source_.context = this;
    source_.getStream = [](void* context, int32_t kind) -> TorsaCore_Stream* {
      auto* self = static_cast<VariantEngine*>(context);
      return kind >= 0 && kind < 3 ? self->streams_[kind]->get() : nullptr;
    };
    source_.getCabinetPackage = [](void*, void** data, int32_t* size) {
      *data = const_cast<uint8_t*>(DefaultCabinetPackage().data());
      *size = static_cast<int32_t>(DefaultCabinetPackage().size());
    };
    ASSERT_EQ(yq_create(&source_, &index_), 0);
  }
  void TearDown() override {
    if (index_ >= 0) yq_release(index_);
    yq_exit(1);
  }

  void Load(const QvParamDictionary& dictionary) {
    ASSERT_TRUE(BuildEnginePreset(dictionary, false, false, false, image_.get()));
    ASSERT_EQ(yq_loadPreset(index_, image_.get(), sizeof *image_, 1), 0);
  }

  int32_t ModelAt(int32_t position) {
    int32_t model = -9;
    EXPECT_EQ(yq_getModelID(index_, position, 1, &model), 0) << position;
    return model;
  }

  // Renders the DI through the loaded preset in 480-frame calls. -> the
  // peak of both channels, or NaN when a sample is not finite.
  float RenderPeak(const std::vector<float>& di) {
    constexpr int32_t kFrames = 480;
    std::vector<float> left(kFrames), right(kFrames);
    float peak = 0.0f;
    for (size_t at = 0; at + kFrames <= di.size(); at += kFrames) {
      const float* inputs[2] = {di.data() + at, di.data() + at};
      float* outputs[2] = {left.data(), right.data()};
      EXPECT_EQ(yq_render(index_, inputs, outputs, kFrames, 1), 0);
      for (int32_t i = 0; i < kFrames; ++i) {
        if (!std::isfinite(left[i]) || !std::isfinite(right[i])) return NAN;
        peak = std::fmax(peak, std::fmax(std::fabs(left[i]), std::fabs(right[i])));
      }
    }
    return peak;
  }

  std::unique_ptr<TorsaCore_Preset_Image> image_ = std::make_unique<TorsaCore_Preset_Image>();
  std::unique_ptr<MemoryStream> streams_[3];
  TorsaCore_Resource_Source source_{};
  int32_t index_ = -1;
};

TEST_F(VariantEngine, LoadsTheDefaultPresetWithEveryModelInPlace) {
  Load(QvDefaultParamDictionary());
  const VariantExpectations& e = Expected();
  // Path A: input, capo, the pedals, EQ, the post effects, output; path B:
  // the split, the amplifier, two cabinets and the room, joined by the mixer.
  EXPECT_EQ(ModelAt(0), 8);
  for (int32_t p = 1; p <= 8; ++p) EXPECT_EQ(ModelAt(p), e.fixedModels[p]) << p;
  EXPECT_EQ(ModelAt(9), 9);
  EXPECT_EQ(ModelAt(10), 4);
  EXPECT_EQ(ModelAt(11), e.defaultAmp);
  EXPECT_EQ(ModelAt(12), e.defaultCabinet);
  EXPECT_EQ(ModelAt(13), e.defaultCabinet);
  EXPECT_EQ(ModelAt(14), e.defaultRoom);
  EXPECT_EQ(ModelAt(19), 2);
  for (uint32_t g : e.pedalGroups) {
    uint8_t bypass = 9;
    ASSERT_EQ(yq_getBypass(index_, QvParamPosition(g), &bypass), 0);
    EXPECT_EQ(bypass, 1) << g;  // the pedals start off
  }
}

TEST_F(VariantEngine, EveryAmplifierPlaysTheDiFiniteAndBelowClipping) {
  const std::vector<float> di = PluckDi(24000, 48000.0);
  for (const QvAmpGroup& amp : QvVariantRecord().ampGroups) {
    SCOPED_TRACE(amp.model);
    AmpChoice choice;
    ASSERT_TRUE(FindAmpChoice(amp.model, &choice));
    QvParamDictionary dictionary = QvDefaultParamDictionary();
    ApplyAmpChoice(choice, dictionary);
    Load(dictionary);
    ASSERT_EQ(ModelAt(11), amp.model);
    const float peak = RenderPeak(di);
    EXPECT_TRUE(std::isfinite(peak));
    EXPECT_GT(peak, 0.0f);
    EXPECT_LT(peak, 2.0f);
  }
}

}  // namespace
