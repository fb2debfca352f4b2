// The linked variant's record: its product, its counts, its rows and
// defaults, the models it places and the groups it switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_models.h"
#include "plugin/core/params/variant_data.h"
#include "variants/tests/variant_expectations.h"

namespace {

const VariantExpectations& Expected() { return ExpectationsOf(QvVariantRecord().productName); }

TEST(VariantRecord, ProductExtensionsAndCounts) {
  const QvVariantData& v = QvVariantRecord();
  const VariantExpectations& e = Expected();
  ASSERT_STREQ(v.productName, e.productName);
  EXPECT_EQ(v.product, e.product);
  ASSERT_EQ(v.presetExtensions.size(), 2u);
  EXPECT_STREQ(v.presetExtensions[0], e.presetExtensions[0]);
  EXPECT_STREQ(v.presetExtensions[1], e.presetExtensions[1]);
  EXPECT_EQ(v.rows.size(), e.rows);
  EXPECT_EQ(v.defaults.size(), e.defaults);
  EXPECT_EQ(v.neutral.size(), e.defaults);
}

TEST(VariantRecord, EveryRowHasADescriptorAndStandsOnce) {
  std::set<uint32_t> seen;
  for (const QvParamDef& row : QvVariantRecord().rows) {
    EXPECT_TRUE(seen.insert(row.id).second) << std::hex << row.id;
    if (QvIsProcessorParamId(row.id)) continue;
    EXPECT_NE(QvFindParamDescriptor(row.id, false, kQvModelNone, kQvModelNone, nullptr, nullptr), nullptr)
        << std::hex << row.id << " " << row.name;
  }
}

TEST(VariantRecord, BeginsWithTheCommonRowsAndHoldsTheCommonDefaults) {
  const auto rows = QvVariantRecord().rows;
  const std::vector<uint32_t>& common = CommonRowIds();
  ASSERT_EQ(common.size(), 41u);
  ASSERT_GE(rows.size(), common.size());
  for (size_t i = 0; i < common.size(); ++i) EXPECT_EQ(rows[i].id, common[i]) << i;
  ASSERT_EQ(CommonDefaultIds().size(), 61u);
  for (uint32_t id : CommonDefaultIds()) {
    TorsaCore_Param_Value v{};
    EXPECT_EQ(QvGetDefaultParamValue(id, &v), 0) << std::hex << id;
  }
}

// Each group's model rows and defaults cover the group up to its last id;
// the ids the host never sees are the amplifier sub-model selectors and
// the delay's mode and link.
TEST(VariantRecord, ModelGroupsAreWholeInTheDefaults) {
  const QvVariantData& v = QvVariantRecord();
  std::set<uint32_t> groups(v.pedalGroups.begin(), v.pedalGroups.end());
  groups.insert(v.postGroups.begin(), v.postGroups.end());
  for (const QvAmpGroup& a : v.ampGroups) groups.insert(a.group);
  std::set<uint32_t> rowIds;
  for (const QvParamDef& row : v.rows) rowIds.insert(row.id);
  size_t modelDefaults = 0;
  for (const QvParamEntry& e : v.defaults) modelDefaults += groups.count(QvParamGroup(e.id));
  EXPECT_EQ(modelDefaults, Expected().defaults - 61);
  for (uint32_t g : groups) {
    for (uint32_t id = g; id <= static_cast<uint32_t>(QvGroupLastId(g)); ++id) {
      TorsaCore_Param_Value value{};
      const bool hasDefault = QvGetDefaultParamValue(id, &value) == 0;
      // The Ulvo reverb's low cut is no parameter of the variant: the model
      // keeps its own value.
      const bool modelKeeps = std::string(v.productName) == "Ulvo" && id == 0x3307;
      EXPECT_EQ(hasDefault, !modelKeeps) << std::hex << id;
      // (Vorn's third pedal shows its two enables and no on/off row.)
      const bool hidden = QvIsAmpSubModelParamId(id) || QvIsDelayLinkParamId(id) || QvIsDelayModeParamId(id) ||
                          id == 0x1200;
      EXPECT_EQ(rowIds.count(id) == 1, hasDefault && !hidden) << std::hex << id;
    }
  }
}

TEST(VariantRecord, FixedModelsStandWhereTheVariantPutsThem) {
  const VariantExpectations& e = Expected();
  for (int32_t code = 0; code < 10; ++code) EXPECT_EQ(QvFixedPositionModel(code), e.fixedModels[code]) << code;
  for (int32_t code : {10, 11, 12, 19}) EXPECT_EQ(QvFixedPositionModel(code), 8) << code;
}

TEST(VariantRecord, SwitchedGroupsAreTheVariantsPedalsAndPosts) {
  const QvVariantData& v = QvVariantRecord();
  EXPECT_EQ(std::vector<uint32_t>(v.pedalGroups.begin(), v.pedalGroups.end()), Expected().pedalGroups);
  EXPECT_EQ(std::vector<uint32_t>(v.postGroups.begin(), v.postGroups.end()), Expected().postGroups);
  // Every switched group's model is the one placed at its position.
  for (const auto* list : {&v.pedalGroups, &v.postGroups}) {
    for (uint32_t g : *list) EXPECT_EQ(QvFixedPositionModel(QvParamPosition(g)), QvGroupModel(g, false)) << g;
  }
}

TEST(VariantRecord, DefaultAmplifierAndCabinet) {
  const QvParamDictionary defaults = QvDefaultParamDictionary();
  EXPECT_EQ(QvAmpModel(defaults), Expected().defaultAmp);
  int32_t channel1 = -9, channel2 = -9;
  QvChannelModels(defaults, &channel1, &channel2);
  EXPECT_EQ(channel1, Expected().defaultCabinet);
  EXPECT_EQ(channel2, Expected().defaultCabinet);
  EXPECT_EQ(QvRoomModel(defaults), Expected().defaultRoom);
}

}  // namespace
