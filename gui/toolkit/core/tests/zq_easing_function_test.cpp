// The easing curves at their ends and at a few exact points; the python
// check compares all 31 with the formulas at 101 points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/toolkit/core/zq_easing_function.h"

namespace {

struct CurveCase {
  const char* name;
  int32_t curve;
  double x;
  double expected;
};

class EasingCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EasingCurve, GivesTheFormulasValue) {
  const ZqEasing easing = ZqEasingFunction(GetParam().curve);
  // A fatal assertion, because the next line calls through the pointer.
  ASSERT_NE(easing, nullptr);
  // Allows a few units in the last place, so a formula evaluated in another order still passes.
  EXPECT_DOUBLE_EQ(easing(GetParam().x), GetParam().expected);
}

// QuadraticInOut gives 2 * 0.25 * 0.25 = 0.125 at a quarter and 1 - 0.125 = 0.875 at three
// quarters. A plain 2^(10(x - 1)) would still be about 0.001 at 0.00001, so the exact 0 shows that
// the exponential curves snap to their ends. BackIn at 0.5 gives (1.35079 - 1.70158) * 0.25, about
// -0.0877: the curve first runs backwards.
INSTANTIATE_TEST_SUITE_P(
    Points, EasingCurve,
    ::testing::Values(CurveCase{"LinearIsTheProgress", kZqEasingLinear, 0.3, 0.3},
                      CurveCase{"QuadraticInOutFirstHalf", kZqEasingQuadraticInOut, 0.25, 0.125},
                      CurveCase{"QuadraticInOutSecondHalf", kZqEasingQuadraticInOut, 0.75, 0.875},
                      // The rounded pi leaves the sine curves a hair short of 1.
                      CurveCase{"SineOutAtOne", kZqEasingSineOut, 1.0, std::sin(1.570795)},
                      CurveCase{"SineInAtOne", kZqEasingSineIn, 1.0, 1 - std::cos(1.570795)},
                      CurveCase{"ExponentialInNearZeroIsZero", kZqEasingExponentialIn, 0.00001, 0.0},
                      CurveCase{"ExponentialOutNearOneIsOne", kZqEasingExponentialOut, 0.99999, 1.0},
                      CurveCase{"ElasticOutNearOneIsOne", kZqEasingElasticOut, 0.999995, 1.0},
                      CurveCase{"BackInAtOne", kZqEasingBackIn, 1.0, 1.0},
                      CurveCase{"BackInOvershootsBelowZero", kZqEasingBackIn, 0.5, (2.70158 * 0.5 - 1.70158) * 0.25},
                      CurveCase{"BounceOutAtOne", kZqEasingBounceOut, 1.0, 1.0},
                      CurveCase{"BounceInAtZero", kZqEasingBounceIn, 0.0, 0.0},
                      CurveCase{"BounceInOutAtTheMiddle", kZqEasingBounceInOut, 0.5, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

// Valid numbers run from 0 to the count minus 1. Both neighbours of that range give null, and the
// loop shows that the table has no gap.
TEST(EasingFunction, NumbersOutsideTheTableHaveNoCurve) {
  EXPECT_EQ(ZqEasingFunction(-1), nullptr);
  EXPECT_EQ(ZqEasingFunction(kZqEasingCurveCount), nullptr);
  for (int32_t curve = 0; curve < kZqEasingCurveCount; ++curve) EXPECT_NE(ZqEasingFunction(curve), nullptr);
}

}  // namespace
