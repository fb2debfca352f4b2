/*
 * Feeds tap times to the estimator and checks what every tap answers. The table covers whole
 * series, each on a fresh estimator; the single tests cover the state that SetTempo, SetRange and
 * Restart change between taps.
 */
#include "ui/widgets/tap_tempo/k47_tap_tempo_estimator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TapCase {
  const char* name;
  std::vector<uint32_t> times;
  // What each tap answers.
  std::vector<float> tempi;
};

class TapTempoEstimator : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapTempoEstimator, AnswersEachTap) {
  K47TapTempoEstimator estimator;
  std::vector<float> got;
  for (uint32_t t : GetParam().times) got.push_back(estimator.Tap(t));
  // Stops the test on a table row whose two lists differ in length, before the loop indexes both.
  ASSERT_EQ(got.size(), GetParam().tempi.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], GetParam().tempi[i]) << "tap " << i;
}

// The times sit on both sides of the limits: 2000 to 6001 is 4001 ms and restarts, while 1000 to
// 5000 is exactly 4000 ms and counts, its 15 BPM raised to 20. The 100 ms tap is 600 BPM, lowered
// to 240. The names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Series, TapTempoEstimator,
    ::testing::Values(
        TapCase{"EveryHalfSecondIs120FromTheSecondTapOn", {1000, 1500, 2000, 2500, 3000}, {0, 120, 120, 120, 120}},
        TapCase{"APauseAbove4sRestartsAndTheNextTapCounts", {1000, 1500, 2000, 6001, 6501}, {0, 120, 120, 0, 120}},
        TapCase{"A4sPauseStillCountsHeldToTheMinimum", {1000, 5000}, {0, 20}},
        TapCase{"AFastTapIsHeldToTheMaximum", {1000, 1100}, {0, 240}},
        // 350 ms is 171.4 BPM, 20 or more from 120: a new series, whose
        // first interval is then taken whatever it is.
        TapCase{"AnOutlierRestartsTheSeries", {1000, 1500, 2000, 2350, 2850}, {0, 120, 120, 0, 120}},
        // 600 ms is 100 BPM, exactly 20 from 120.
        TapCase{"ExactlyTwentyAwayIsAnOutlier", {1000, 1500, 2100}, {0, 120, 0}},
        TapCase{"TwoTapsInOneMillisecondRestart", {1000, 1000, 1500}, {0, 0, 120}},
        // 500, 500, 550 average to 116.13; the fourth interval drops the
        // first: 500, 550, 450 average to 120.
        TapCase{"TheLastThreeIntervalsAreAveraged", {1000, 1500, 2000, 2550, 3000},
                {0, 120, 120, 180000.0f / 1550.0f, 120}},
        TapCase{"TheClockWrapsAndATapAtZeroCounts", {4294966796u, 0, 500}, {0, 120, 120}}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST(TapTempoEstimatorState, StartsEmptyWithTheDefaultRange) {
  K47TapTempoEstimator estimator;
  EXPECT_EQ(estimator.GetTempo(), 0.0f);
  EXPECT_EQ(estimator.GetMinimum(), 20.0f);
  EXPECT_EQ(estimator.GetMaximum(), 240.0f);
  EXPECT_EQ(estimator.GetCount(), 0u);
}

TEST(TapTempoEstimatorState, ATempoSetFromOutsideIsWhatTheNextTapIsComparedWith) {
  K47TapTempoEstimator estimator;
  estimator.Tap(1000);
  // Leaves one interval held; with none, the next tap would not be compared at all.
  estimator.Tap(1500);
  estimator.SetTempo(90.0f);
  // 120 BPM is now 30 from the tempo: an outlier.
  EXPECT_EQ(estimator.Tap(2000), 0.0f);
  EXPECT_EQ(estimator.GetCount(), 0u);
}

TEST(TapTempoEstimatorState, TheRangeHoldsTheAverage) {
  K47TapTempoEstimator estimator;
  estimator.SetRange(60.0f, 100.0f);
  estimator.Tap(1000);
  // 500 ms is 120 BPM, lowered to the maximum.
  EXPECT_FLOAT_EQ(estimator.Tap(1500), 100.0f);
  // Without this the 2000 ms interval, 30 BPM against a tempo of 100, would be an outlier and
  // answer 0.
  estimator.Restart();
  EXPECT_FLOAT_EQ(estimator.Tap(3500), 60.0f);  // 30 BPM, alone after the restart
}

}  // namespace
