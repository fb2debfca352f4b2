// The linked variant in a plug-in processor on the real engine: its default
// preset plays, its host state comes back byte for byte, and no preset of
// another variant gets in, whether as an image, a plain or a store preset
// file, or inside a host state.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/qv_buffer.h"
#include "foundation/tests/temp_folder.h"
#include "plugin/core/assets/tradewell_preset.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/core/presets/preset_image_bytes.h"
#include "plugin/core/presets/state_chunks.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/core/testing/bundle_writer.h"
#include "variants/tests/default_cabinet_package.h"
#include "variants/tests/variant_expectations.h"

namespace {

namespace C = QvStateChunks;
namespace L = QvPresetImageLayout;
using Bytes = std::vector<uint8_t>;

// An id among the common rows, so the tests can edit it whichever variant is linked.
constexpr uint32_t kOutputLevel = 0x201;

// An install root holding the variant's data folder (the built
// Resources.bin and a package of its default cabinet), and a user's
// configuration and documents of its own.
class InstallRoot {
 public:
  // Makes the folders parent first, then writes the files and points the environment at them. The
  // && chain stops at the first step that fails and leaves up_ false.
  InstallRoot() {
    const std::string product = QvVariantRecord().productName;
    const std::string data = "share/Vantrel/" + product + "/data";
    for (const std::string& f : {std::string("share"), std::string("share/Vantrel"), "share/Vantrel/" + product, data,
                                 std::string("config"), std::string("documents")})
      root_.MakeFolder(f);
    up_ = bundletest::WriteFile(root_.Sub(data + "/Resources.bin"),
                                bundletest::ReadFile(std::string(IW_BUNDLE_DIR) + "/Resources.bin")) &&
          bundletest::WriteFile(root_.Sub(data + "/cupboard.bin"), DefaultCabinetPackage()) &&
          ::setenv("IRONWAKE_INSTALL_ROOT", root_.Path().c_str(), 1) == 0 &&
          ::setenv("XDG_CONFIG_HOME", root_.Sub("config").c_str(), 1) == 0 &&
          ::setenv("XDG_DOCUMENTS_DIR", root_.Sub("documents").c_str(), 1) == 0;
  }
  bool IsUp() const { return up_; }
  std::string Sub(const std::string& relative) const { return root_.Sub(relative); }

 private:
  TempFolder root_;
  bool up_ = false;
};

// Made on the first call and shared by the tests that follow, since the environment variables it
// sets hold for the whole process.
const InstallRoot& Root() {
  static const InstallRoot root;
  return root;
}

Bytes ImageOf(const QvPresetImage& image) {
  Bytes out(L::kBytes);
  QvWritePresetImage(image, out.data());
  return out;
}

// The payload of a chunk the state holds, to change in place.
uint8_t* PayloadOf(Bytes& state, uint32_t tag) {
  const void* payload = nullptr;
  QvStateChunkHeader header{};
  EXPECT_EQ(QvPluginProcessor2::FindStateChunk(tag, state.data(), state.size(), &payload, &header), 0);
  // The search gives a const pointer into state; its offset is applied to state.data() to get a
  // writable one. It holds only while the vector is not resized.
  return state.data() + (static_cast<const uint8_t*>(payload) - state.data());
}

// Gives each test a started processor between InitLibrary and ExitLibrary. StateOf and Restore
// take the processor to work on, so a test can set a second one from Make() beside processor_.
// They, Set and LoadFile take and release the lock themselves, and the tests call them without
// holding it.
class VariantProcessor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Root().IsUp());
    QvPluginProcessor2::InitLibrary(0x01020300);
    processor_ = Make();
  }
  void TearDown() override {
    // The processor goes before the library it runs in; a second one made in a test body is
    // already gone by then.
    processor_.reset();
    QvPluginProcessor2::ExitLibrary();
  }

  static std::unique_ptr<QvPluginProcessor2> Make() {
    auto processor = std::make_unique<QvPluginProcessor2>(0, nullptr, 2, 2);
    EXPECT_EQ(processor->Start(), 0);
    return processor;
  }

  static Bytes StateOf(QvPluginProcessor2& processor) {
    QvBuffer out;
    processor.Lock();
    EXPECT_EQ(processor.GetState(out), 0);
    processor.Unlock();
    return Bytes(out.GetBlock(), out.GetBlock() + out.GetLength());
  }
  static int32_t Restore(QvPluginProcessor2& processor, const Bytes& state) {
    processor.Lock();
    const int32_t r = processor.SetState(state.data(), state.size());
    processor.Unlock();
    return r;
  }
  int32_t Set(uint32_t id, const TorsaCore_Param_Value& value) {
    processor_->Lock();
    const int32_t r = processor_->SetParameter(id, &value, 0);
    processor_->Unlock();
    return r;
  }
  int32_t LoadFile(const std::string& path) {
    processor_->Lock();
    const int32_t r = processor_->LoadPresetFile(path.c_str());
    processor_->Unlock();
    return r;
  }

  std::unique_ptr<QvPluginProcessor2> processor_;
};

TEST_F(VariantProcessor, TheDefaultPresetPlaysInTheEngine) {
  const VariantExpectations& e = ExpectationsOf(QvVariantRecord().productName);
  // The engine itself is asked for its models through the adapter's handle, so the check covers
  // what was loaded and not just the processor's own preset.
  const int32_t handle = processor_->GetAdapter().GetHandle();
  ASSERT_NE(handle, -1);
  const QvPresetImage& a = processor_->GetPreset(0);
  EXPECT_EQ(a.product, e.product);
  // One value for each default of the variant, such as 142 for Vorn.
  EXPECT_EQ(a.valueCount, e.defaults);
  // No variant expects model -9, so an output the call leaves unwritten fails the comparison.
  int32_t amp = -9, cabinet = -9;
  EXPECT_EQ(yq_getModelID(handle, 11, 1, &amp), 0);
  EXPECT_EQ(yq_getModelID(handle, 12, 1, &cabinet), 0);
  EXPECT_EQ(amp, e.defaultAmp);
  EXPECT_EQ(cabinet, e.defaultCabinet);
}

// A state taken, restored into a fresh processor and taken again.
struct RoundTrip {
  const char* name;
  bool edit;  // slot B current, an edited level, a learned controller
};

// The parameter comes through WithParamInterface because VariantProcessor already derives from
// ::testing::Test; TestWithParam would bring in a second such base.
struct StateRoundTrip : VariantProcessor, ::testing::WithParamInterface<RoundTrip> {};

TEST_P(StateRoundTrip, ComesBackByteForByte) {
  if (GetParam().edit) {
    // The slot is chosen first, so the level edit lands in slot B: that is why IsModified(1) is
    // expected below.
    ASSERT_EQ(Set(kQvIdAbSelection, QvIntValue(1)), 0);
    ASSERT_EQ(Set(kOutputLevel, QvFloatValue(-7.5f)), 0);
    processor_->Lock();
    ASSERT_EQ(processor_->SetMidiAssign(kOutputLevel, 21), 0);
    processor_->Unlock();
  }
  Bytes saved = StateOf(*processor_);
  ASSERT_EQ(saved.size(), C::kStateBytes);
  EXPECT_EQ(PayloadOf(saved, C::kPresetATag)[L::kProductAt], QvVariantRecord().product);

  // In the EditedSlotB case a fresh processor differs from the saved state, so equal bytes have to
  // come from the restore.
  auto other = Make();
  EXPECT_EQ(Restore(*other, saved), 0);
  EXPECT_EQ(StateOf(*other), saved);
  EXPECT_EQ(other->GetCurrentSlot(), GetParam().edit ? 1u : 0u);
  EXPECT_EQ(other->IsModified(1), GetParam().edit);
}

INSTANTIATE_TEST_SUITE_P(States, StateRoundTrip,
                         ::testing::Values(RoundTrip{"Default", false}, RoundTrip{"EditedSlotB", true}),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// Another variant's preset, in every form it may arrive in.
struct OtherVariant {
  const char* name;
  uint8_t product;
  const char* extensions[2];  // its plain and store preset extensions
};

// Leaves out the linked variant by product number: with Vorn (3) linked, the list is Kesh and
// Ulvo.
std::vector<OtherVariant> OtherVariants() {
  const OtherVariant all[] = {
      {"Vorn", 3, {"vorn", "iwv"}}, {"Kesh", 1, {"kesh", "iwk"}}, {"Ulvo", 2, {"ulvo", "iwu"}}};
  std::vector<OtherVariant> out;
  for (const OtherVariant& v : all) {
    if (v.product != QvVariantRecord().product) out.push_back(v);
  }
  return out;
}

struct Refused : VariantProcessor, ::testing::WithParamInterface<OtherVariant> {
  // The current preset as the other variant would have made it.
  Bytes OtherImage(bool store) {
    // The change is made on a copy, so the processor's own preset keeps its product. In the plain
    // form nothing but the product differs.
    QvPresetImage image = processor_->GetPreset(0);
    image.product = GetParam().product;
    if (store) {
      image.premium = 1;
      image.pbn = 64001;
    }
    return ImageOf(image);
  }
  TempFolder files;
};

TEST_P(Refused, AnImage) {
  // The whole host state is taken before and after, so a refused load that still changed part of
  // it would show.
  const Bytes before = StateOf(*processor_);
  const Bytes image = OtherImage(false);
  processor_->Lock();
  EXPECT_EQ(processor_->LoadPresetImage(image.data(), image.size(), true, -1), -425);
  EXPECT_EQ(processor_->LoadPresetImage(image.data(), image.size(), false, 1), -425);
  processor_->Unlock();
  EXPECT_EQ(StateOf(*processor_), before);
}

TEST_P(Refused, APlainPresetFile) {
  const Bytes before = StateOf(*processor_);
  const std::string path = files.Sub(std::string("other.") + GetParam().extensions[0]);
  ASSERT_TRUE(bundletest::WriteFile(path, OtherImage(false)));
  EXPECT_EQ(LoadFile(path), -425);
  EXPECT_EQ(StateOf(*processor_), before);
}

TEST_P(Refused, AStorePresetFile) {
  const Bytes before = StateOf(*processor_);
  const Bytes image = OtherImage(true);
  QvBuffer bytes;
  ASSERT_TRUE(bytes.Append(image.data(), image.size()));
  // Wraps the image in a store container, whose saved bytes go into the file; the other variant's
  // product number is in the image inside.
  TradewellPreset preset(bytes);
  QvBuffer container;
  ASSERT_EQ(preset.Save(container), 0);
  const std::string path = files.Sub(std::string("other.") + GetParam().extensions[1]);
  ASSERT_TRUE(bundletest::WriteFile(path, Bytes(container.GetBlock(), container.GetBlock() + container.GetLength())));
  EXPECT_EQ(LoadFile(path), -425);
  EXPECT_EQ(StateOf(*processor_), before);
}

// A host state with the other variant's image in slot A, in slot B, or in
// both is refused whole: globals, controllers and slots stay.
TEST_P(Refused, AHostState) {
  auto other = Make();
  other->Lock();
  // The two processors are set apart, controller 30 in theirs and a level of -3.0 in ours, so a
  // restore that took over either part of their state would change the bytes compared with before.
  ASSERT_EQ(other->SetMidiAssign(kOutputLevel, 30), 0);
  other->Unlock();
  const Bytes theirs = StateOf(*other);
  ASSERT_EQ(Set(kOutputLevel, QvFloatValue(-3.0f)), 0);
  const Bytes before = StateOf(*processor_);
  const struct {
    const char* slots;
    std::vector<uint32_t> tags;
  } cases[] = {{"A", {C::kPresetATag}}, {"B", {C::kPresetBTag}}, {"AB", {C::kPresetATag, C::kPresetBTag}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slots);
    // A new copy for each case, so the product written into slot A does not carry over into the
    // case for B.
    Bytes state = theirs;
    for (uint32_t tag : c.tags) PayloadOf(state, tag)[L::kProductAt] = GetParam().product;
    // In the A and B cases the other slot still holds the linked variant's product, so one foreign
    // slot has to be enough to refuse the whole state.
    EXPECT_EQ(Restore(*processor_, state), -425);
    EXPECT_EQ(StateOf(*processor_), before);
  }
}

// The variant's name ends the test's name, as in Variants/Refused.AnImage/Kesh when Vorn is
// linked.
INSTANTIATE_TEST_SUITE_P(Variants, Refused, ::testing::ValuesIn(OtherVariants()),
                         [](const ::testing::TestParamInfo<OtherVariant>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
