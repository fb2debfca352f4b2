/*
 * Checks the text and the returned length of QvFormatTimeValue. Named cases run through one
 * parameterised test, with values on and beside the limits 1, 10 and 45 where the form changes.
 * Separate tests cover short, null and zero-sized buffers, NaN and a value beyond int.
 */
#include "plugin/ulvo_time/time_value_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct TimeCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  double value;
  const char* unit;
  const char* text;
};

// size must not exceed the 64 bytes of out. The preset text shows up if the formatter writes
// nothing.
std::string Format(double value, const char* unit, int size = 64) {
  char out[64] = "unwritten";
  QvFormatTimeValue(value, unit, out, size);
  return out;
}

class TimeValueFormat : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeValueFormat, PrintsTheText) {
  EXPECT_EQ(Format(GetParam().value, GetParam().unit), GetParam().text);
}

// The form is chosen before rounding: 0.9996 is below 1, so it prints as 999.6 rounded, "1000 ms",
// and 9.9996 keeps three decimals as "10.000 s".
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeValueFormat,
    ::testing::Values(TimeCase{"QuarterSecondInMilliseconds", 0.25, "s", "250 ms"},
                      TimeCase{"SecondsWithThreeDecimals", 2.5, "s", "2.500 s"},
                      TimeCase{"WholeSecondsFromTen", 12.4, "s", "12 s"},
                      TimeCase{"WholeSecondsRoundHalfAway", 12.5, "s", "13 s"},
                      TimeCase{"LongTimesAreInfinite", 50.0, "s", "inf"},
                      TimeCase{"FortyFiveIsStillATime", 45.0, "s", "45 s"},
                      TimeCase{"JustAboveFortyFiveIsInfinite", 45.01, "s", "inf"},
                      TimeCase{"MillisecondsRoundUpToAThousand", 0.9996, "s", "1000 ms"},
                      TimeCase{"OneSecondShowsDecimals", 1.0, "s", "1.000 s"},
                      TimeCase{"ThreeDecimalsRoundToTen", 9.9996, "s", "10.000 s"},
                      TimeCase{"TenIsWhole", 10.0, "s", "10 s"},
                      TimeCase{"OtherUnitKeptBelowASecond", 0.5, "x", "500 x"},
                      TimeCase{"NegativeMillisecondsRoundAway", -0.0005, "s", "-1 ms"},
                      TimeCase{"NullUnitIsEmpty", 0.5, nullptr, "500 "}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

TEST(TimeValueFormatLimits, ShortBufferGetsACutTextAndTheFullLength) {
  char out[5] = "xxxx";
  // The full text "2.500 s" has 7 characters; 5 bytes hold four of them and the terminator.
  EXPECT_EQ(QvFormatTimeValue(2.5, "s", out, 5), 7);
  EXPECT_STREQ(out, "2.50");
  EXPECT_EQ(QvFormatTimeValue(2.5, "s", nullptr, 5), 0);
  EXPECT_EQ(QvFormatTimeValue(2.5, "s", out, 0), 0);
  EXPECT_STREQ(out, "2.50");
}

TEST(TimeValueFormatLimits, NoNumberIsLeftUndefined) {
  // NaN compares false everywhere: it falls through to the whole-number form.
  EXPECT_EQ(Format(std::nan(""), "s"), "0 s");
  // The product -1e15 is held at the lowest int.
  EXPECT_EQ(Format(-1e12, "s"), "-2147483648 ms");
}

}  // namespace
