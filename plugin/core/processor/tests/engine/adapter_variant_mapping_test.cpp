// The adapter on the variant's own parameter mapping.
#include <gtest/gtest.h>

#include <memory>

#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/params/param_models.h"
#include "plugin/core/processor/variant_parameter_mapping.h"
#include "plugin/core/testing/adapter_world.h"
#include "plugin/core/testing/engine_log.h"
#include "plugin/core/testing/image_slot_models.h"
#include "plugin/core/testing/test_mapping.h"
// Last: its accessor hides the foundation's QvVariant class from here on.
#include "plugin/core/params/variant_data.h"

namespace {

struct VariantMappingFixture : ::testing::Test {
  void SetUp() override {
    for (const QvParamEntry& entry : QvVariantRecord().defaults) dictionary.Set(entry.id, entry.value);
  }
  void TearDown() override { adapter->Stop(); }

  enginelog::Logged logged;
  QvVariantParameterMapping mapping;
  testmapping::Dictionary dictionary;
  std::unique_ptr<K47CoreAdapter> adapter =
      std::make_unique<K47CoreAdapter>(adapterworld::kProduct, &mapping);
};

TEST_F(VariantMappingFixture, TheDefaultPresetPlacesTheImagesModels) {
  ASSERT_EQ(adapter->Start(), 0);
  ASSERT_NE(adapter->GetHandle(), -1);
  TorsaCore_Preset_Image image{};
  ASSERT_TRUE(mapping.BuildEnginePreset(dictionary.Get(), false, false, false, image));
  ASSERT_EQ(adapter->LoadPreset(dictionary.Get(), false, false), 0);
  uint32_t placed = 0;
  for (int32_t p = 0; p < TORSACORE_FLOW_POSITIONS; ++p) {
    if (!imageslots::IsSlot(p)) continue;
    int32_t model = -9;
    ASSERT_EQ(yq_getModelID(adapter->GetHandle(), p, 1, &model), 0);
    EXPECT_EQ(model, imageslots::ImageSlotModel(image, p)) << "position " << p;
    if (model >= 0) ++placed;
  }
  // The pedals, the EQ, the post effects, the amplifier, both cabinet
  // channels and the room.
  EXPECT_GE(placed, 10u);
  EXPECT_EQ(adapter->GetModelForPositionCode(kQvPositionAmp),
            imageslots::ImageSlotModel(image, kQvPositionAmp));
  EXPECT_EQ(adapter->GetModelForPositionCode(kQvPositionRoom),
            imageslots::ImageSlotModel(image, kQvPositionRoom));
}

TEST_F(VariantMappingFixture, TheSoloRuleReadsTheDictionaryItIsGiven) {
  // Solo on channel 1 mutes the other two, whatever the mirror held before.
  bool mutes[3] = {true, true, true};
  mapping.MixerSoloRule(dictionary.Get(), 0x803, testmapping::Bool(true), mutes);
  EXPECT_FALSE(mutes[0]);
  EXPECT_TRUE(mutes[1]);
  EXPECT_TRUE(mutes[2]);
  dictionary.Set(0x802, testmapping::Bool(true));
  mapping.MixerSoloRule(dictionary.Get(), 0x803, testmapping::Bool(false), mutes);
  EXPECT_TRUE(mutes[0]);
  EXPECT_FALSE(mutes[1]);
  // A dictionary of other ids is read as it stands.
  testmapping::Dictionary other;
  other.Set(0x808, testmapping::Bool(true));
  mapping.MixerSoloRule(other.Get(), 0x1000, testmapping::Bool(true), mutes);
  EXPECT_TRUE(mutes[0]);
  EXPECT_FALSE(mutes[1]);
  EXPECT_TRUE(mutes[2]);
}

TEST_F(VariantMappingFixture, TheGroupSwitchesExpandIntoTheirModels) {
  dictionary.Set(0x1000, testmapping::Bool(true));
  dictionary.Set(0x1100, testmapping::Bool(false));
  QvParamPair pairs[IQvParameterMapping::kMaxExpansion];
  const uint32_t n = mapping.GroupExpansion(true, false, dictionary.Get(), pairs);
  ASSERT_EQ(n, 4u);
  EXPECT_EQ(pairs[0].id, 0x1000u);
  EXPECT_EQ(pairs[0].value.value.b, 1);
  EXPECT_EQ(pairs[1].id, 0x1100u);
  EXPECT_EQ(pairs[1].value.value.b, 0);
  mapping.GroupExpansion(true, true, dictionary.Get(), pairs);
  EXPECT_EQ(pairs[0].value.value.b, 0);
  EXPECT_EQ(mapping.OverrideId(0x3105), 0x3104);
  EXPECT_EQ(mapping.OverrideId(0x3104), -1);
}

}  // namespace
