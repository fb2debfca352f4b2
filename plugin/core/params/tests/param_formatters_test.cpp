/*
 * Checks the text shown for a parameter value. Each formatter takes the value, its unit and a
 * buffer with its size, writes the text and returns its length. A table of cases covers units,
 * rounding and the limits for "Off"; separate tests cover small or missing buffers and numbers
 * that fit no integer.
 */
#include "plugin/core/params/param_formatters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct FormatCase {
  const char* name;
  QvParamFormatter formatter;
  double value;
  const char* unit;
  const char* text;
};

class ParamFormatters : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ParamFormatters, PrintTheDisplayText) {
  char out[64];
  const FormatCase& c = GetParam();
  // The formatter is called through the pointer in the case, so all of them must share one
  // signature.
  const int n = c.formatter(c.value, c.unit, out, sizeof out);
  EXPECT_STREQ(out, c.text);
  EXPECT_EQ(n, static_cast<int>(std::string(c.text).size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParamFormatters,
    ::testing::Values(FormatCase{"OffBelowTwentyHz", QvFormatFrequencyOrOff, 19.9, "Hz", "Off"},
                      FormatCase{"OffAboveTwentyKHz", QvFormatFrequencyOrOff, 20001.0, "Hz", "Off"},
                      FormatCase{"TwentyHz", QvFormatFrequencyOrOff, 20.0, "Hz", "20 Hz"},
                      FormatCase{"OnePointFiveKHz", QvFormatFrequencyOrOff, 1500.0, "Hz", "1.5 kHz"},
                      FormatCase{"WholeHertzRoundHalfAway", QvFormatFrequency, 110.5, "Hz", "111 Hz"},
                      FormatCase{"KiloPrefixOnlyForHertz", QvFormatFrequency, 2500.0, "ms", "2.5 ms"},
                      FormatCase{"HertzPerSecondGetsKilo", QvFormatFrequency, 3000.0, "Hz/s", "3.0 kHz/s"},
                      FormatCase{"PanCentre", QvFormatPan, -0.04, "%", "C"},
                      FormatCase{"PanLeftWithoutUnit", QvFormatPan, -37.5, "", "L 38 "},
                      FormatCase{"PanRight", QvFormatPan, 12.4, "%", "R 12 %"},
                      FormatCase{"DecibelZero", QvFormatDecibel, 0.04, "dB", "0 dB"},
                      FormatCase{"DecibelNegative", QvFormatDecibel, -6.0, "dB", "-6.0 dB"},
                      FormatCase{"DecibelSigned", QvFormatDecibel, 3.25, "dB", "+3.2 dB"},
                      FormatCase{"IntegerHalfAwayNegative", QvFormatInteger, -2.5, "ms", "-3 ms"},
                      FormatCase{"IntegerNullUnit", QvFormatInteger, 80.0, nullptr, "80 "},
                      FormatCase{"IntegerOrOffZero", QvFormatIntegerOrOff, 0.49, "ms", "Off"},
                      FormatCase{"IntegerOrOffRoundsUp", QvFormatIntegerOrOff, 0.5, "ms", "1 ms"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(ParamFormattersBounds, WriteNoMoreThanTheyAreGivenAndSayTheWholeLength) {
  char out[4] = {'x', 'x', 'x', 'x'};
  // The full text "1.5 kHz" has 7 characters, but 4 bytes hold only three of them and the
  // terminator. A result not smaller than the buffer size tells the caller that the text was cut.
  EXPECT_EQ(QvFormatFrequency(1500.0, "Hz", out, 4), 7);
  EXPECT_STREQ(out, "1.5");
  // Without a buffer, or with a size of 0 as below, nothing is written and the result is 0, not
  // the length the text would have had.
  EXPECT_EQ(QvFormatDecibel(1.0, "dB", nullptr, 16), 0);
  char one = 'x';
  EXPECT_EQ(QvFormatPan(0.0, "%", &one, 0), 0);
  EXPECT_EQ(one, 'x');
}

TEST(ParamFormattersBounds, HugeAndUndefinedValuesStayDefined) {
  char out[64];
  // Converting a double that does not fit into an integer is undefined in C++, so the value has to
  // be held at the 64-bit maximum before the conversion. NaN has no nearest integer and prints as
  // 0.
  QvFormatInteger(1e300, "ms", out, sizeof out);
  EXPECT_STREQ(out, "9223372036854775807 ms");
  QvFormatInteger(std::nan(""), "ms", out, sizeof out);
  EXPECT_STREQ(out, "0 ms");
}

}  // namespace
