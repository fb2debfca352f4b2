/*
 * Checks the arithmetic and lookups on parameter ids: where a group ends, which id belongs with
 * another, and what kind of switch an id is. An id is a group start plus a small offset, so
 * related settings lie at fixed distances, and lookups that find no relative answer -1. The ids
 * are literals, so a renumbering shows up here.
 */
#include "plugin/core/params/param_ids.h"

#include <gtest/gtest.h>

#include <string>

#include "plugin/core/params/param_values.h"

namespace {

// The class chooses the table and the group is its first id; last is -1 where the table has no
// such group.
struct LastIdCase {
  uint32_t paramClass;
  uint32_t group;
  int32_t last;
};

class ParamGroupLastId : public ::testing::TestWithParam<LastIdCase> {};

// QvGroupLastId takes no class and must agree with class 0.
TEST_P(ParamGroupLastId, ServesBothTables) {
  const LastIdCase& c = GetParam();
  EXPECT_EQ(QvGetParamGroupLastId(c.paramClass, c.group), c.last);
  if (c.paramClass == 0) {
    EXPECT_EQ(QvGroupLastId(c.group), c.last);
  }
}

// Class 1 groups are named without the high bit their ids carry: 0xf000 ends at 0x1f003. An id
// inside a group, such as 0x801, is not accepted as a group.
INSTANTIATE_TEST_SUITE_P(
    Groups, ParamGroupLastId,
    ::testing::Values(LastIdCase{0, 0x000, 0x3}, LastIdCase{0, 0x800, 0x80e}, LastIdCase{0, 0xd00, 0xd00},
                      // The last ids of the two pedals follow their models' parameter counts.
                      LastIdCase{0, 0x1500, 0x1503}, LastIdCase{0, 0x1700, 0x1705}, LastIdCase{0, 0x2800, 0x280d},
                      LastIdCase{0, 0x3400, 0x3410}, LastIdCase{0, 0x3500, -1}, LastIdCase{0, 0x801, -1},
                      LastIdCase{1, 0xf000, 0x1f003}, LastIdCase{1, 0xf200, 0x1f201}, LastIdCase{1, 0x000, -1},
                      LastIdCase{2, 0x000, -1}),
    [](const ::testing::TestParamInfo<LastIdCase>& info) {
      // The longest name, 5 + 10 + 5 + 8 characters and the terminator, fits in 32 bytes.
      // GoogleTest needs these names to be unique and alphanumeric.
      char name[32];
      std::snprintf(name, sizeof name, "Class%uGroup%X", info.param.paramClass, info.param.group);
      return std::string(name);
    });

// In the delay groups 0x3100, 0x3200 and 0x3400 the left side has offsets 3 to 5 and the right
// side 6 to 8, so a partner is 3 away: 0x3103 pairs with 0x3106. Sync is directly followed by its
// note, and the link at offset 9 has no partner.
TEST(ParamIds, DelayPartnersSyncNotesAndLinks) {
  EXPECT_EQ(QvGetStereoPartnerParamId(0x3103), 0x3106);
  EXPECT_EQ(QvGetStereoPartnerParamId(0x3208), 0x3205);
  EXPECT_EQ(QvGetStereoPartnerParamId(0x3405), 0x3408);
  EXPECT_EQ(QvGetStereoPartnerParamId(0x3303), -1);  // the reverb is no stereo delay
  EXPECT_EQ(QvGetStereoPartnerParamId(0x3109), -1);
  EXPECT_EQ(QvSyncToNoteParamId(0x3104), 0x3105);
  EXPECT_EQ(QvSyncToNoteParamId(0x3407), 0x3408);
  EXPECT_EQ(QvSyncToNoteParamId(0x3105), -1);
  EXPECT_EQ(QvNoteToSyncParamId(0x3208), 0x3207);
  EXPECT_EQ(QvNoteToSyncParamId(0x3007), -1);
  uint32_t left[3] = {0, 0, 0};
  EXPECT_TRUE(QvDelayLeftParamIds(0x3200, left));
  EXPECT_EQ(left[0], 0x3203u);
  EXPECT_EQ(left[2], 0x3205u);
  EXPECT_FALSE(QvDelayLeftParamIds(0x3000, left));
  EXPECT_EQ(QvDelayLinkParamId(0x3400), 0x3409);
  EXPECT_EQ(QvDelayLinkParamId(0x3300), -1);
  EXPECT_TRUE(QvIsDelayRightParamId(0x3106));
  EXPECT_FALSE(QvIsDelayRightParamId(0x3105));
  EXPECT_TRUE(QvIsDelaySyncParamId(0x3207));
  EXPECT_TRUE(QvIsDelayNoteParamId(0x3108));
  EXPECT_TRUE(QvIsDelayLinkParamId(0x3209));
  EXPECT_TRUE(QvIsDelayModeParamId(0x3401));
  EXPECT_FALSE(QvIsDelayModeParamId(0x3301));
}

// The mixer repeats every five ids, with the mute at offset 2 and the solo at 3, so the mute is
// the solo's id minus 1. The lookup goes one way only: a mute id gives -1. Mutes and solos share
// class 0x401.
TEST(ParamIds, MixerSolosMutesAndClasses) {
  EXPECT_EQ(QvSoloToMuteParamId(0x803), 0x802);
  EXPECT_EQ(QvSoloToMuteParamId(0x808), 0x807);
  EXPECT_EQ(QvSoloToMuteParamId(0x80d), 0x80c);
  EXPECT_EQ(QvSoloToMuteParamId(0x802), -1);
  EXPECT_EQ(QvMixerParamClass(0x802), 0x401u);
  EXPECT_EQ(QvMixerParamClass(0x80d), 0x401u);
  EXPECT_EQ(QvMixerParamClass(0x800), 0x400u);
  EXPECT_EQ(QvMixerParamClass(0x80e), 0x400u);
}

TEST(ParamIds, SwitchesAndSelectors) {
  EXPECT_TRUE(QvIsProcessorParamId(0x1f000));
  // Both accepted ids have bits above the low sixteen; 0x3110 has none.
  EXPECT_TRUE(QvIsProcessorParamId(0xffff0000u));
  EXPECT_FALSE(QvIsProcessorParamId(0x3110));
  EXPECT_TRUE(QvIsUserIrFlagParamId(0x500));
  EXPECT_FALSE(QvIsUserIrFlagParamId(0x600));
  for (uint32_t id : {0x2000u, 0x2500u, 0x2600u, 0x2800u, 0x2a00u, 0x2b00u}) EXPECT_TRUE(QvIsAmpSubModelParamId(id));
  EXPECT_FALSE(QvIsAmpSubModelParamId(0x2100));
  EXPECT_TRUE(QvIsPedalEnableParamId(0x1900));
  EXPECT_FALSE(QvIsPedalEnableParamId(0x1901));
  EXPECT_FALSE(QvIsPedalEnableParamId(0x2000));
  EXPECT_TRUE(QvIsPostEnableParamId(0x3400));
  EXPECT_TRUE(QvIsEnableParamId(0x100));
  EXPECT_TRUE(QvIsEnableParamId(0xa00));
  // Ending in 00 does not make an id an enable switch.
  EXPECT_FALSE(QvIsEnableParamId(0x200));
}

// For mono, pans go to the centre, which is 0.5 in stored form (0.5 * 200 - 100 = 0 on display).
// The delay mode becomes 0 and the link is switched off.
TEST(ParamIds, MonoOverrides) {
  TorsaCore_Param_Value v{};
  for (uint32_t pan : {0x800u, 0x805u, 0x80au, 0x3007u, 0x3008u}) {
    ASSERT_TRUE(QvMonoOverride(pan, &v)) << pan;
    EXPECT_EQ(v.type, kQvValueFloat);
    EXPECT_FLOAT_EQ(v.value.f, 0.5f);
  }
  ASSERT_TRUE(QvMonoOverride(0x3201, &v));
  EXPECT_EQ(v.type, kQvValueInt);
  EXPECT_EQ(v.value.i, 0);
  ASSERT_TRUE(QvMonoOverride(0x3409, &v));
  EXPECT_EQ(v.type, kQvValueBool);
  EXPECT_EQ(v.value.b, 0);
  ASSERT_TRUE(QvMonoOverride(0x310a, &v));
  EXPECT_EQ(v.type, kQvValueFloat);
  EXPECT_FLOAT_EQ(v.value.f, 0.0f);
  // An id without an override returns false and must not touch the output, hence the marker 7.
  v = QvIntValue(7);
  EXPECT_FALSE(QvMonoOverride(0x801, &v));
  EXPECT_EQ(v.value.i, 7);
}

}  // namespace
