// The linked variant's dictionaries through the engine preset builder: its
// default preset, every amplifier it drives, and the pedal and post-effect
// bypasses, each switching exactly the variant's own groups.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/interface/images/preset_image.h"
#include "plugin/core/params/engine_preset_builder.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_models.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"
#include "variants/tests/amp_choices.h"
#include "variants/tests/variant_expectations.h"

namespace {

// Each test edits dictionary_, calls Build() to turn it into an engine image and parse that image
// back into preset_, then checks the parsed records. Edits show in Record() and Enabled() only
// after another Build().
class VariantPreset : public ::testing::Test {
 protected:
  QvParamDictionary dictionary_ = QvDefaultParamDictionary();
  std::unique_ptr<TorsaCore_Preset_Image> image_ = std::make_unique<TorsaCore_Preset_Image>();
  std::unique_ptr<TorsaCore_Image_Preset> preset_ = std::make_unique<TorsaCore_Image_Preset>();

  // FindOrAdd covers an id the dictionary lacks, and the assignment replaces the value of one it
  // already holds.
  void Set(uint32_t id, const TorsaCore_Param_Value& v) { dictionary_.FindOrAdd(id, v) = v; }

  bool Build() {
    // A refused dictionary returns before the parse, so preset_ still holds what an earlier build
    // left there. Read records only after Build() has returned true.
    if (!BuildEnginePreset(dictionary_, false, false, false, image_.get())) return false;
    EXPECT_EQ(image_readPreset(image_->bytes, sizeof image_->bytes, preset_.get()), TORSACORE_OK);
    return true;
  }

  const TorsaCore_Image_Record& Record(int32_t position) const { return preset_->dsps[0].records[position]; }

  // The enabled byte of every position of DSP 0.
  std::vector<uint8_t> Enabled() const {
    // A copy, so the bytes of one build can be compared with those of the next, which overwrites
    // preset_.
    std::vector<uint8_t> out;
    for (const TorsaCore_Image_Record& r : preset_->dsps[0].records) out.push_back(r.enabled);
    return out;
  }

  static std::set<int32_t> PositionsOf(const std::vector<uint32_t>& groups) {
    std::set<int32_t> out;
    for (uint32_t g : groups) out.insert(QvParamPosition(g));
    return out;
  }
};

TEST_F(VariantPreset, DefaultDictionaryPlacesTheVariantsModels) {
  ASSERT_TRUE(Build());
  const VariantExpectations& e = ExpectationsOf(QvVariantRecord().productName);
  for (int32_t p = 1; p <= 8; ++p) {
    // A negative model marks a position the variant leaves empty: position 5 is -1 for Kesh and
    // Ulvo, while Vorn has model 32 there.
    if (e.fixedModels[p] < 0) {
      EXPECT_EQ(Record(p).kind, IMAGE_KIND_EMPTY) << p;
    } else {
      EXPECT_EQ(Record(p).kind, IMAGE_KIND_SLOT) << p;
      EXPECT_EQ(Record(p).primaryIndex, e.fixedModels[p]) << p;
    }
  }
  EXPECT_EQ(Record(11).primaryIndex, e.defaultAmp);
  EXPECT_EQ(Record(12).primaryIndex, e.defaultCabinet);
  EXPECT_EQ(Record(13).primaryIndex, e.defaultCabinet);
  EXPECT_EQ(Record(14).primaryIndex, e.defaultRoom);
  // Pedals and post effects start off, the EQ, amplifier and cabinets on.
  for (int32_t p : PositionsOf(e.pedalGroups)) EXPECT_EQ(Record(p).enabled, 0) << p;
  for (int32_t p : PositionsOf(e.postGroups)) EXPECT_EQ(Record(p).enabled, 0) << p;
  for (int32_t p : {6, 11, 12, 13, 14}) EXPECT_EQ(Record(p).enabled, 1) << p;
}

TEST_F(VariantPreset, EveryDrivenAmplifierBuildsInItsPlace) {
  for (const QvAmpGroup& amp : QvVariantRecord().ampGroups) {
    SCOPED_TRACE(amp.model);
    AmpChoice choice;
    ASSERT_TRUE(FindAmpChoice(amp.model, &choice));
    // Start again from the defaults, or the group selector set for the previous amplifier would
    // stay in the dictionary.
    dictionary_ = QvDefaultParamDictionary();
    ApplyAmpChoice(choice, dictionary_);
    ASSERT_TRUE(Build());
    EXPECT_EQ(Record(11).primaryIndex, amp.model);
    EXPECT_EQ(Record(11).catalogKind, 17);
  }
}

TEST_F(VariantPreset, AmplifiersOfNoOtherVariantAreBuilt) {
  std::set<int32_t> driven;
  for (const QvAmpGroup& amp : QvVariantRecord().ampGroups) driven.insert(amp.model);
  // Only the type changes here; the model selectors keep their default values. Types whose model
  // the variant drives are passed over, and for the rest the builder must refuse the dictionary.
  for (int32_t type = 0; type <= 11; ++type) {
    Set(kQvIdAmpType, QvIntValue(type));
    if (driven.count(QvAmpModel(dictionary_)) == 0) {
      EXPECT_FALSE(Build()) << type;
    }
  }
}

// With every pedal and post effect on, each bypass turns off its own list's
// positions and nothing else.
TEST_F(VariantPreset, GroupBypassesSwitchExactlyTheVariantsLists) {
  const VariantExpectations& e = ExpectationsOf(QvVariantRecord().productName);
  // The groups start off by default, so without this the bypasses would have nothing to turn off.
  for (uint32_t g : e.pedalGroups) Set(g, QvBoolValue(true));
  for (uint32_t g : e.postGroups) Set(g, QvBoolValue(true));
  ASSERT_TRUE(Build());
  const std::vector<uint8_t> on = Enabled();
  const struct {
    uint32_t bypass;
    std::set<int32_t> positions;
  } cases[] = {{kQvIdPedalBypass, PositionsOf(e.pedalGroups)}, {kQvIdPostBypass, PositionsOf(e.postGroups)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bypass);
    for (int32_t p : c.positions) EXPECT_EQ(on[p], 1) << p;
    Set(c.bypass, QvBoolValue(true));
    ASSERT_TRUE(Build());
    const std::vector<uint8_t> off = Enabled();
    for (int32_t p = 0; p < static_cast<int32_t>(on.size()); ++p) {
      // A position in the bypassed list must read 0, and one outside it must keep its earlier
      // byte, whether that was 1 or 0.
      EXPECT_EQ(off[p], c.positions.count(p) ? 0 : on[p]) << p;
    }
    // Lift this bypass before the next case, or its list would be off there too and fail the
    // comparison with on.
    Set(c.bypass, QvBoolValue(false));
  }
  // A post effect's bypass follower goes with the post bypass.
  Set(kQvIdPostBypass, QvBoolValue(true));
  ASSERT_TRUE(Build());
  for (int32_t p : PositionsOf(e.postGroups)) {
    const TorsaCore_Image_List& list = Record(p).lists[0];
    // The last entry is read at count - 1, so an empty list has to stop the test first.
    ASSERT_GT(list.count, 0);
    EXPECT_EQ(list.entries[list.count - 1].bits, 0u) << p;
  }
}

}  // namespace
