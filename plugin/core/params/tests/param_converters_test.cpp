/*
 * Pins down the functions that turn a host value into the value the engine takes. Each one
 * rewrites the value in place, often changing its type as well, and takes a second pointer that
 * may be null; the note converter reads the sync from it. The note cases run as a parameterised
 * table, the other converters in one test that loads a fresh value before each call.
 */
#include "plugin/core/params/param_converters.h"

#include <gtest/gtest.h>

#include <string>

#include "plugin/core/params/param_values.h"

namespace {

// One row of the note table: the host's note step, from 0 for 1/64 to 6 for a whole note, with its
// sync and the expected engine number.
struct NoteCase {
  const char* name;
  int32_t note;
  int32_t sync;  // 0 time, 1 note, 2 triplet, 3 dotted
  int32_t engineNote;
};

class ConvertNoteValue : public ::testing::TestWithParam<NoteCase> {};

TEST_P(ConvertNoteValue, GivesTheEngineNote) {
  TorsaCore_Param_Value v = QvIntValue(GetParam().note);
  const TorsaCore_Param_Value sync = QvIntValue(GetParam().sync);
  QvConvertNoteValue(&v, &sync);
  EXPECT_EQ(v.type, kQvValueInt);
  EXPECT_EQ(v.value.i, GetParam().engineNote);
}

// Engine numbers do not follow one formula. For 1/8 dotted, plain and triplet are 8, 9 and 10, but
// for a whole note they are 2, 1 and 4. Steps outside 0 to 6 are held at the nearest end: 9 gives
// the same as 6.
INSTANTIATE_TEST_SUITE_P(Notes, ConvertNoteValue,
                         ::testing::Values(NoteCase{"EighthDotted", 3, 3, 8}, NoteCase{"EighthTriplet", 3, 2, 10},
                                           NoteCase{"EighthNote", 3, 1, 9}, NoteCase{"WholeDotted", 6, 3, 2},
                                           NoteCase{"WholeTriplet", 6, 2, 4}, NoteCase{"WholeNote", 6, 1, 1},
                                           NoteCase{"SixtyFourthTime", 0, 0, 18},
                                           NoteCase{"BeyondWholeHeldThere", 9, 3, 2},
                                           NoteCase{"BelowSixtyFourthHeldThere", -2, 2, 19}),
                         [](const ::testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.name); });

// Without a sync, 1/16 (step 2) gives the plain note, 12.
TEST(ConvertNoteValueOverride, NoSyncCountsAsNote) {
  TorsaCore_Param_Value v = QvIntValue(2);
  QvConvertNoteValue(&v, nullptr);
  EXPECT_EQ(v.value.i, 12);
}

TEST(ParamConverters, StepsTrackingFilterAngleAndBool) {
  TorsaCore_Param_Value v = QvIntValue(0);
  QvConvertStepToFloat(&v, nullptr);
  EXPECT_EQ(v.type, kQvValueFloat);
  EXPECT_FLOAT_EQ(v.value.f, 1.0f);
  // The spacing widens along the scale: up to step 12 the values are 0.5 apart (1 + 11 * 0.5 =
  // 6.5), then 1 apart up to step 15, then 5 apart from 15 at step 16 to 40 at step 21. Steps
  // outside 0 to 21 give 1.
  for (const auto& [step, value] : {std::pair{11, 6.5f}, {12, 7.0f}, {15, 10.0f}, {16, 15.0f}, {21, 40.0f},
                                    {22, 1.0f}, {-1, 1.0f}}) {
    v = QvIntValue(step);
    QvConvertStepToFloat(&v, nullptr);
    EXPECT_FLOAT_EQ(v.value.f, value) << step;
  }
  // The engine's tracking modes are not the host's numbers: 0 becomes 1, and 1 becomes 3.
  v = QvIntValue(0);
  QvConvertTrackingMode(&v, nullptr);
  EXPECT_EQ(v.type, kQvValueInt);
  EXPECT_EQ(v.value.i, 1);
  v = QvIntValue(1);
  QvConvertTrackingMode(&v, nullptr);
  EXPECT_EQ(v.value.i, 3);
  v = QvBoolValue(true);
  QvConvertFilterSwitch(&v, nullptr);
  EXPECT_EQ(v.type, kQvValueFloat);
  EXPECT_FLOAT_EQ(v.value.f, 80.0f);
  v = QvBoolValue(false);
  QvConvertFilterSwitch(&v, nullptr);
  EXPECT_FLOAT_EQ(v.value.f, 19.9f);
  v = QvIntValue(1);
  QvConvertAngle(&v, nullptr);
  EXPECT_FLOAT_EQ(v.value.f, 45.0f);
  v = QvIntValue(2);
  QvConvertAngle(&v, nullptr);
  EXPECT_FLOAT_EQ(v.value.f, 0.0f);
  // Anything but zero counts as true. The fraction 0.25 is not cut to 0 first.
  v = QvFloatValue(0.25f);
  QvConvertToBool(&v, nullptr);
  EXPECT_EQ(v.type, kQvValueBool);
  EXPECT_EQ(v.value.b, 1);
  v = QvIntValue(0);
  QvConvertToBool(&v, nullptr);
  EXPECT_EQ(v.value.b, 0);
}

}  // namespace
