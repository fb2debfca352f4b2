// The response curves: every int position survives the trip to the engine
// value and back, the curves' feet give the low end, and the mappers the
// widgets get agree with the pure functions.
#include <cmath>

#include <gtest/gtest.h>

#include "ui/views/param/k47_response_curves.h"

namespace {

struct CurveCase {
  const char* name;
  K47Curve curve;
  int32_t lo, hi;
  double ymin, ymax;
};

// Ranges as the controls get them: the io bar's levels (0..10000 in
// octaves), a mixer fader's slider length, a decay time in ms, a level in
// tenths of a dB, a frequency, a pan.
const CurveCase kCurves[] = {
    {"Oct30", K47Curve::kOct30, 0, 10000, -60.0, 18.0},
    {"Db50", K47Curve::kDb50, 0, 1400, -60.0, 6.0},
    {"Db30", K47Curve::kDb30, 0, 1400, -40.0, 6.0},
    {"Db20", K47Curve::kDb20, 0, 1200, -40.0, 3.0},
    {"DbOffsetRange", K47Curve::kDb50, -600, 60, -60.0, 6.0},
    {"Power", K47Curve::kPower, 100, 45000, 0.1, 45.1},
    {"LinearTenths", K47Curve::kLinear, -600, 120, -60.0, 12.0},
    {"LinearFrequency", K47Curve::kLinear, 20, 20000, 20.0, 20000.0},
    {"LinearPan", K47Curve::kLinear, 0, 200, 0.0, 1.0},
};

class CurveTrip : public testing::TestWithParam<CurveCase> {};

// Below the point where the curve meets ymin every position is held to the
// foot, which maps back to lo; everything above returns to itself.
TEST_P(CurveTrip, IntToEngineToIntIsTheIdentityAboveTheFoot) {
  const CurveCase& c = GetParam();
  int32_t checked = 0;
  for (int32_t v = c.lo; v <= c.hi; ++v) {
    const double y = K47CurveToEngine(c.curve, v, c.lo, c.hi, c.ymin, c.ymax);
    ASSERT_GE(y, c.ymin);
    ASSERT_LE(y, c.ymax + 1e-9);
    const int32_t back = K47CurveToInt(c.curve, y, c.lo, c.hi, c.ymin, c.ymax);
    if (v > c.lo && y <= c.ymin + 1e-5) {
      ASSERT_EQ(back, c.lo) << v;
      continue;
    }
    ASSERT_EQ(back, v) << "y " << y;
    ++checked;
  }
  EXPECT_GT(checked, (c.hi - c.lo) / 2);
}

// The widget's float mapper loses nothing the trip needs.
TEST_P(CurveTrip, TheWidgetsFloatMapperMakesTheSameTrip) {
  const CurveCase& c = GetParam();
  const ZqValueMapper mapper = K47CurveMapper(c.curve);
  for (int32_t v = c.lo; v <= c.hi; ++v) {
    const double exact = K47CurveToEngine(c.curve, v, c.lo, c.hi, c.ymin, c.ymax);
    if (v > c.lo && exact <= c.ymin + 1e-5) continue;
    int32_t value = v;
    float y = 0;
    mapper(true, &value, &y, static_cast<float>(c.ymin), static_cast<float>(c.ymax), c.lo, c.hi, nullptr, nullptr);
    int32_t back = 0;
    mapper(false, &back, &y, static_cast<float>(c.ymin), static_cast<float>(c.ymax), c.lo, c.hi, nullptr, nullptr);
    ASSERT_EQ(back, v);
  }
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveTrip, testing::ValuesIn(kCurves),
                         [](const testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

TEST(CurveEnds, AValueWithinATenThousandthOfYminGivesLo) {
  for (K47Curve curve : {K47Curve::kDb50, K47Curve::kDb30, K47Curve::kDb20, K47Curve::kOct30, K47Curve::kPower}) {
    EXPECT_EQ(K47CurveToInt(curve, -60.0 + 0.9e-5, 0, 10000, -60.0, 18.0), 0);
    EXPECT_EQ(K47CurveToInt(curve, 0.1 - 0.9e-5, 7, 100, 0.1, 45.1), 7);
  }
}

// The curves take the fraction of the range, so a range that does not
// start at 0 still maps its ends onto the curve's ends.
TEST(CurveEnds, ARangeOffZeroStillReachesTheCurvesTop) {
  EXPECT_DOUBLE_EQ(K47CurveToEngine(K47Curve::kDb50, 60, -600, 60, -60.0, 6.0), 6.0);
  EXPECT_DOUBLE_EQ(K47CurveToEngine(K47Curve::kPower, 45000, 100, 45000, 0.1, 45.1), 45.1);
  EXPECT_EQ(K47CurveToInt(K47Curve::kDb50, 6.0, -600, 60, -60.0, 6.0), 60);
}

TEST(CurveEnds, EngineValuesAreHeldToTheRangeBothWays) {
  EXPECT_DOUBLE_EQ(K47CurveToEngine(K47Curve::kOct30, 0, 0, 10000, -60.0, 18.0), -60.0);
  EXPECT_EQ(K47CurveToInt(K47Curve::kOct30, 40.0, 0, 10000, -60.0, 18.0), 10000);
  EXPECT_EQ(K47CurveToInt(K47Curve::kOct30, -90.0, 0, 10000, -60.0, 18.0), 0);
  // Below the power curve's 0.1 its inverse would take a fractional power
  // of a negative number.
  EXPECT_EQ(K47CurveToInt(K47Curve::kPower, 0.05, 100, 45000, 0.0, 45.1), 100);
  EXPECT_EQ(K47CurveToInt(K47Curve::kPower, 0.0995, 100, 45000, 0.0, 45.1), 100);
  EXPECT_EQ(K47CurveToInt(K47Curve::kLinear, 3.0, 0, 200, 0.0, 1.0), 200);
}

TEST(CurveEnds, AnEmptyIntRangeMapsToItsStart) {
  EXPECT_DOUBLE_EQ(K47CurveToEngine(K47Curve::kLinear, 5, 5, 5, 1.0, 2.0), 1.0);
  EXPECT_EQ(K47CurveToInt(K47Curve::kLinear, 1.5, 5, 5, 1.0, 2.0), 5);
  EXPECT_EQ(K47CurveToInt(K47Curve::kLinear, 1.5, 0, 10, 1.0, 1.0), 0);
}

TEST(CurveRounding, HalfStepsRoundAwayFromZero) {
  EXPECT_EQ(K47RoundHalfAway(2.5), 3.0);
  EXPECT_EQ(K47RoundHalfAway(-2.5), -3.0);
  EXPECT_EQ(K47RoundHalfAway(-2.4), -2.0);
  // Half a step on the linear curve: 0.5 of 0..1 over 0..1 positions.
  EXPECT_EQ(K47CurveToInt(K47Curve::kLinear, 0.5, 0, 1, 0.0, 1.0), 1);
  EXPECT_EQ(K47CurveToInt(K47Curve::kLinear, -0.5, -1, 0, -1.0, 0.0), 0);
}

}  // namespace
