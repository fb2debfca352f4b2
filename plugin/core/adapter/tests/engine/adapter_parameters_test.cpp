/*
 * Sends parameter writes through the adapter and checks the returned code, the exact list of
 * engine calls and, in places, the value read back from the engine through its handle. Some writes
 * pass straight to one engine parameter, some are combined with other values held in the
 * dictionary, and some stop inside the adapter. The order therefore matters: the instance is
 * started, dictionary values a write depends on are set, and the call log is cleared of any
 * preparation before the write is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "adapter_fixture.h"

namespace {

using testmapping::Bool;
using testmapping::Float;
using testmapping::Int;
using Calls = std::vector<std::string>;

// Builds the same three-part id that the log prints, so index 3 is read as -2:3:0. The result is
// zeroed first and the check is an EXPECT, because an ASSERT cannot be used in a function that
// returns a value; a failed read is reported and the caller still gets a defined value.
TorsaCore_Param_Value JoinValue(int32_t handle, int32_t index) {
  TorsaCore_Param_Id id = {-2, index, 0};
  TorsaCore_Param_Value v{};
  EXPECT_EQ(yq_getJoinParam(handle, 0, &id, &v), 0);
  return v;
}

TorsaCore_Param_Value SlotValue(int32_t handle, int32_t position, int32_t index) {
  TorsaCore_Param_Id id = {-2, index, 0};
  TorsaCore_Param_Value v{};
  EXPECT_EQ(yq_getParameter(handle, position, &id, &v), 0);
  return v;
}

// An ASSERT here leaves only this helper, not the calling test, which goes on after a failure.
// Callers clear the log after placing, so that their expected lists hold only the calls of the
// write they check.
void Place(int32_t handle, int32_t position, int32_t catalogIndex) {
  TorsaCore_Model_Ref model = {0, catalogIndex, -1};
  ASSERT_EQ(yq_setModel(handle, position, &model), 0) << "model " << catalogIndex << " at " << position;
}

TEST_F(AdapterFixture, InputLevelSetsTheInputGainWithoutTheEngine) {
  StartQuietly();
  // The level is in decibels and the gain is linear: -6 dB is 10^(-6/20), about 0.501.
  EXPECT_EQ(adapter->SetParameter(0x200, Float(-6.0f), dictionary.Get()), 0);
  EXPECT_NEAR(adapter->GetInputGain(), 0.501f, 1e-3f);
  // The type has to match: an integer -6 is refused rather than converted. Neither this refusal
  // nor the one for NaN may disturb the gain already set.
  EXPECT_EQ(adapter->SetParameter(0x200, Int(-6), dictionary.Get()), -4);
  EXPECT_EQ(adapter->SetParameter(0x200, Float(std::numeric_limits<float>::quiet_NaN()), dictionary.Get()), -4);
  EXPECT_NEAR(adapter->GetInputGain(), 0.501f, 1e-3f);
  EXPECT_TRUE(enginelog::Calls().empty());
}

struct Ignored {
  const char* name;
  uint32_t id;
  TorsaCore_Param_Value value;
};

class AdapterIgnored : public AdapterFixture, public ::testing::WithParamInterface<Ignored> {};

TEST_P(AdapterIgnored, AnswersZeroAndSendsNothing) {
  StartQuietly();
  // This is the bypass that the first five case names speak of. The three stereo link cases share
  // the body and so run with it set too.
  dictionary.Set(0xc02, Bool(true));
  EXPECT_EQ(adapter->SetParameter(GetParam().id, GetParam().value, dictionary.Get()), 0);
  EXPECT_TRUE(enginelog::Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdapterIgnored,
    ::testing::Values(Ignored{"PanWhileCabinetsAndMixerBypassed", 0x800, Float(0.2f)},
                      Ignored{"VolumeWhileCabinetsAndMixerBypassed", 0x801, Float(-3.0f)},
                      Ignored{"MuteWhileCabinetsAndMixerBypassed", 0x802, Bool(true)},
                      Ignored{"SoloWhileCabinetsAndMixerBypassed", 0x803, Bool(true)},
                      Ignored{"MasterWhileCabinetsAndMixerBypassed", 0x80e, Float(-3.0f)},
                      Ignored{"DelayStereoLink", 0x3109, Bool(true)},
                      Ignored{"SecondDelayStereoLink", 0x3209, Bool(true)},
                      Ignored{"ThirdDelayStereoLink", 0x3409, Bool(true)}),
    [](const ::testing::TestParamInfo<Ignored>& info) { return std::string(info.param.name); });

TEST_F(AdapterFixture, ASoloBecomesThreeMuteWrites) {
  StartQuietly();
  const int32_t h = adapter->GetHandle();
  // One mute or solo write works out the mutes of all three channels again, so each channel's mute
  // and solo needs a known value here.
  for (uint32_t id : {0x802u, 0x803u, 0x807u, 0x808u, 0x80cu, 0x80du}) dictionary.Set(id, Bool(false));
  // The dictionary still says false for 0x803, so the solo can only come from the value passed in.
  // The written value takes precedence over the stored one.
  EXPECT_EQ(adapter->SetParameter(0x803, Bool(true), dictionary.Get()), 0);
  // The soloed channel plays; the two others are muted.
  EXPECT_EQ(enginelog::Calls(),
            (Calls{"setJoinParam(0,-2:3:0,b0)", "setJoinParam(0,-2:4:0,b1)", "setJoinParam(0,-2:5:0,b1)"}));
  EXPECT_EQ(JoinValue(h, 3).value.b, 0);
  EXPECT_EQ(JoinValue(h, 4).value.b, 1);
  EXPECT_EQ(JoinValue(h, 5).value.b, 1);
  // A plain mute goes through the same rule.
  enginelog::Calls().clear();
  // With no solo left, each channel gets its own mute flag, false for all three here. All three
  // are written again although the write names only one.
  dictionary.Set(0x803, Bool(false));
  EXPECT_EQ(adapter->SetParameter(0x807, Bool(false), dictionary.Get()), 0);
  EXPECT_EQ(enginelog::Calls(),
            (Calls{"setJoinParam(0,-2:3:0,b0)", "setJoinParam(0,-2:4:0,b0)", "setJoinParam(0,-2:5:0,b0)"}));
  EXPECT_EQ(JoinValue(h, 4).value.b, 0);
}

TEST_F(AdapterFixture, ThePedalSwitchResendsThePedalsOnOff) {
  StartQuietly();
  const int32_t h = adapter->GetHandle();
  for (int32_t p = 2; p <= 5; ++p) Place(h, p, 27 + p);  // the four pedals, 29..32
  enginelog::Calls().clear();
  // Positions 2 and 4 are on, 3 and 5 off. With the group switch set all four must be bypassed;
  // with it clear each one's bypass is the opposite of its on state, giving 0, 1, 0, 1.
  dictionary.Set(0x1000, Bool(true));
  dictionary.Set(0x1100, Bool(false));
  dictionary.Set(0x1200, Bool(true));
  dictionary.Set(0x1300, Bool(false));
  dictionary.Set(0xc00, Bool(true));
  EXPECT_EQ(adapter->SetParameter(0xc00, Bool(true), dictionary.Get()), 0);
  EXPECT_EQ(enginelog::Calls(), (Calls{"setBypass(2,1)", "setBypass(3,1)", "setBypass(4,1)", "setBypass(5,1)"}));
  for (int32_t p = 2; p <= 5; ++p) {
    uint8_t bypassed = 0;
    ASSERT_EQ(yq_getBypass(h, p, &bypassed), 0);
    EXPECT_EQ(bypassed, 1) << p;
  }
  enginelog::Calls().clear();
  dictionary.Set(0xc00, Bool(false));
  EXPECT_EQ(adapter->SetParameter(0xc00, Bool(false), dictionary.Get()), 0);
  EXPECT_EQ(enginelog::Calls(), (Calls{"setBypass(2,0)", "setBypass(3,1)", "setBypass(4,0)", "setBypass(5,1)"}));
  for (int32_t p = 2; p <= 5; ++p) {
    // Starts at neither 0 nor 1, so a call that left it unwritten could not pass as a real answer.
    uint8_t bypassed = 9;
    ASSERT_EQ(yq_getBypass(h, p, &bypassed), 0);
    EXPECT_EQ(bypassed, p % 2 == 0 ? 0 : 1) << p;
  }
}

// The on value passed in is the same both times; only the group switch in the dictionary changes,
// and with it the bypass of position 3 from 1 to 0. The write to 0xc01 goes directly to the bypass
// of position 11.
TEST_F(AdapterFixture, AnOnOffIdFollowsItsGroupSwitch) {
  StartQuietly();
  dictionary.Set(0xc00, Bool(true));
  EXPECT_EQ(adapter->SetParameter(0x1100, Bool(true), dictionary.Get()), 0);
  dictionary.Set(0xc00, Bool(false));
  EXPECT_EQ(adapter->SetParameter(0x1100, Bool(true), dictionary.Get()), 0);
  EXPECT_EQ(adapter->SetParameter(0xc01, Bool(true), dictionary.Get()), 0);
  EXPECT_EQ(enginelog::Calls(), (Calls{"setBypass(3,1)", "setBypass(3,0)", "setBypass(11,1)"}));
}

// Each write makes two engine calls, the bypass first and then the effect's own on parameter. The
// second is the opposite of the first: on with the group switch clear gives bypass 0 and b1, on
// with it set gives bypass 1 and b0.
TEST_F(AdapterFixture, APostEffectOnOffAlsoSetsItsOwnOnState) {
  StartQuietly();
  const int32_t h = adapter->GetHandle();
  Place(h, 7, 34);
  enginelog::Calls().clear();
  dictionary.Set(0xc03, Bool(false));
  EXPECT_EQ(adapter->SetParameter(0x3000, Bool(true), dictionary.Get()), 0);
  dictionary.Set(0xc03, Bool(true));
  EXPECT_EQ(adapter->SetParameter(0x3000, Bool(true), dictionary.Get()), 0);
  EXPECT_EQ(enginelog::Calls(), (Calls{"setBypass(7,0)", "setParameter(7,-2:0:1,b1)", "setBypass(7,1)",
                                       "setParameter(7,-2:0:1,b0)"}));
}

TEST_F(AdapterFixture, AFloatReachesItsModelAndReadsBack) {
  StartQuietly();
  EXPECT_EQ(adapter->SetParameter(0x201, Float(-6.0f), dictionary.Get()), 0);
  // The log shows the position, the three-part id, then a type letter with the value, so a float
  // sent as an integer would show as well.
  EXPECT_EQ(enginelog::Calls(), (Calls{"setParameter(9,-2:1:0,f-6)"}));
  EXPECT_FLOAT_EQ(SlotValue(adapter->GetHandle(), 9, 1).value.f, -6.0f);
}

struct Refused {
  const char* name;
  uint32_t id;
  TorsaCore_Param_Value value;
  // Not always an error: an id without an engine index is answered with 0, yet still must not
  // reach the engine.
  int32_t expected;
};

class AdapterRefused : public AdapterFixture, public ::testing::WithParamInterface<Refused> {};

TEST_P(AdapterRefused, CallsNoEngine) {
  StartQuietly();
  EXPECT_EQ(adapter->SetParameter(GetParam().id, GetParam().value, dictionary.Get()), GetParam().expected);
  EXPECT_TRUE(enginelog::Calls().empty());
}

// The code tells the reason apart: -1 for a value outside the range or of the wrong type, -2 for
// an id without a descriptor, -5 for one without a position. A missing value gives -4 on the id
// without a position but -1 on 0x201.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdapterRefused,
    ::testing::Values(Refused{"FloatAboveItsRange", 0x201, Float(30.0f), -1},
                      Refused{"FloatBelowItsRange", 0x201, Float(-121.0f), -1},
                      Refused{"NaN", 0x201, Float(std::numeric_limits<float>::quiet_NaN()), -1},
                      Refused{"IntegerForAFloat", 0x201, Int(0), -1},
                      Refused{"NoValue", 0x201, TorsaCore_Param_Value{}, -1},
                      Refused{"IntegerAboveItsRange", 0x901, Int(2), -1},
                      Refused{"NoPosition", 0x4000, Float(1.0f), -5},
                      Refused{"NoPositionNoValue", 0x4000, TorsaCore_Param_Value{}, -4},
                      Refused{"NoDescriptor", 0x10ff, Float(1.0f), -2},
                      Refused{"NoEngineIndex", 0x400, Bool(true), 0}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST_F(AdapterFixture, RoomModeSetsTheReflections) {
  StartQuietly();
  const int32_t h = adapter->GetHandle();
  Place(h, 14, 63);  // the room of the one cabinet the package holds
  enginelog::Calls().clear();
  // The mode is translated, not passed on: 1 is written as 9 and 0 as 4, both to index 7 of the
  // room's position.
  EXPECT_EQ(adapter->SetParameter(0x900, Int(1), dictionary.Get()), 0);
  EXPECT_EQ(SlotValue(h, 14, 7).value.i, 9);
  EXPECT_EQ(adapter->SetParameter(0x900, Int(0), dictionary.Get()), 0);
  EXPECT_EQ(SlotValue(h, 14, 7).value.i, 4);
  EXPECT_EQ(enginelog::Calls(), (Calls{"setParameter(14,-2:7:0,i9)", "setParameter(14,-2:7:0,i4)"}));
}

// Nothing is started here, so both a plain parameter and an on/off id give the same code. The
// input level still succeeds, since its gain lives in the adapter and needs no engine.
TEST_F(AdapterFixture, WithoutAnInstanceParametersGiveNoInstance) {
  EXPECT_EQ(adapter->SetParameter(0x201, Float(-6.0f), dictionary.Get()), -1000007);
  EXPECT_EQ(adapter->SetParameter(0x1000, Bool(true), dictionary.Get()), -1000007);
  EXPECT_EQ(adapter->SetParameter(0x200, Float(0.0f), dictionary.Get()), 0);
  EXPECT_TRUE(enginelog::Calls().empty());
}

}  // namespace
