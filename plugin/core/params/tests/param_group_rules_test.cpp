/*
 * Checks the two rules by which one setting acts on a whole group: solos that mute the other mixer
 * channels, and bypasses that switch a row of effects. Input goes into a QvParamDictionary by id,
 * the rule reads it, and the returned entries are compared by position. For the mixer, position k
 * belongs to the k-th mute and solo pair, the last being the room.
 */
#include "plugin/core/params/param_group_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "plugin/core/params/param_values.h"

namespace {

// The expected result is a mute: true in effective means the channel is silent.
struct SoloCase {
  const char* name;
  bool solo[3];
  bool mute[3];
  bool effective[3];
};

class MixerSoloRule : public ::testing::TestWithParam<SoloCase> {};

// Without a solo the mutes pass through unchanged. Once a channel is soloed, a channel is silent
// if it is not soloed or carries its own mute, so SoloedButMuted silences all three.
TEST_P(MixerSoloRule, MutesWhatIsNotSoloed) {
  const SoloCase& c = GetParam();
  QvParamDictionary d;
  const uint32_t solos[3] = {0x803, 0x808, 0x80d};
  const uint32_t mutes[3] = {0x802, 0x807, 0x80c};
  for (int k = 0; k < 3; ++k) {
    d.FindOrAdd(solos[k], QvBoolValue(c.solo[k]));
    d.FindOrAdd(mutes[k], QvBoolValue(c.mute[k]));
  }
  const auto effective = QvMixerSoloRule(d, 0, nullptr);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(effective[k].type, kQvValueBool);
    EXPECT_EQ(effective[k].value.b != 0, c.effective[k]) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerSoloRule,
    ::testing::Values(SoloCase{"FirstSoloed", {true, false, false}, {false, false, false}, {false, true, true}},
                      SoloCase{"NoSolo", {false, false, false}, {false, true, false}, {false, true, false}},
                      SoloCase{"TwoSoloed", {false, true, true}, {false, false, false}, {true, false, false}},
                      SoloCase{"SoloedButMuted", {true, false, false}, {true, false, false}, {true, true, true}}),
    [](const ::testing::TestParamInfo<SoloCase>& info) { return std::string(info.param.name); });

// The rule can be asked about a change before it is stored: the passed value replaces the
// dictionary's for that id. Here 0x808 is stored as on, so channel 0 is muted until off is passed.
TEST(MixerSoloRuleChange, TheChangedIdReadsTheNewValue) {
  QvParamDictionary d;
  d.FindOrAdd(0x808, QvBoolValue(true));
  const TorsaCore_Param_Value off = QvBoolValue(false);
  const auto unchanged = QvMixerSoloRule(d, 0x808, nullptr);
  EXPECT_EQ(unchanged[0].value.b, 1);
  const auto changed = QvMixerSoloRule(d, 0x808, &off);
  EXPECT_EQ(changed[0].value.b, 0);
  EXPECT_EQ(changed[1].value.b, 0);
  const TorsaCore_Param_Value on = QvBoolValue(true);
  // The changed id need not be stored at all; an empty dictionary with 0x80d on still mutes
  // channel 0 and spares the room.
  const auto soloRoom = QvMixerSoloRule(QvParamDictionary(), 0x80d, &on);
  EXPECT_EQ(soloRoom[0].value.b, 1);
  EXPECT_EQ(soloRoom[2].value.b, 0);
}

// 0x1100 and 0x1300 are left out of the dictionary and must still be listed, as a bool that is
// off.
TEST(GroupExpansion, PedalsAndPostEffectsFollowTheirSwitch) {
  QvParamDictionary d;
  d.FindOrAdd(0x1000, QvBoolValue(true));
  d.FindOrAdd(0x1200, QvBoolValue(true));
  d.FindOrAdd(0x3100, QvBoolValue(true));
  const QvGroupExpansionList pedals = QvGroupExpansion(true, false, d);
  ASSERT_EQ(pedals.count, 4u);
  const uint32_t ids[4] = {0x1000, 0x1100, 0x1200, 0x1300};
  const bool on[4] = {true, false, true, false};
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(pedals.entries[k].id, ids[k]);
    EXPECT_EQ(pedals.entries[k].value.type, kQvValueBool);
    EXPECT_EQ(pedals.entries[k].value.value.b != 0, on[k]);
  }
  // The second argument is the bypass: it forces the entries off although 0x1000 and 0x1200 are
  // stored as on.
  const QvGroupExpansionList bypassed = QvGroupExpansion(true, true, d);
  for (uint32_t k = 0; k < bypassed.count; ++k) EXPECT_EQ(bypassed.entries[k].value.value.b, 0);
  const QvGroupExpansionList post = QvGroupExpansion(false, false, d);
  ASSERT_EQ(post.count, 2u);
  EXPECT_EQ(post.entries[0].id, 0x3000u);
  EXPECT_EQ(post.entries[0].value.value.b, 0);
  EXPECT_EQ(post.entries[1].id, 0x3100u);
  EXPECT_EQ(post.entries[1].value.value.b, 1);
}

}  // namespace
