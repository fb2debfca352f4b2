// The texts the frequency and pan fields take; a refused text leaves the
// value where it was.
#include <string>

#include <gtest/gtest.h>

#include "ui/views/param/k47_value_parsers.h"

namespace {

// A row with accepted false carries 0 as its value, which the test does not compare.
struct ParseCase {
  const char* name;
  const char* text;
  bool accepted;
  float value;
};

class PanText : public testing::TestWithParam<ParseCase> {};

TEST_P(PanText, ReadsOrRefuses) {
  const ParseCase& c = GetParam();
  // The accepted rows give 80 to 200, so -1 cannot be mistaken for a parsed pan: a refused text
  // that still wrote its output fails the second check.
  float value = -1;
  EXPECT_EQ(K47ParsePanText(c.text, &value), c.accepted);
  EXPECT_FLOAT_EQ(value, c.accepted ? c.value : -1);
}

// Pan counts from 100 at the centre; left subtracts and right adds, so "L20" is 100 - 20 = 80 and
// "12.5%l" is 87.5. A bare 20 is refused for want of a side, while a bare 0 is the centre. The
// last two rows differ by a single zero, which puts the length limit between them.
const ParseCase kPan[] = {
    {"LeftPrefix", "L20", true, 80},
    {"RightSuffix", "20R", true, 120},
    {"PastTheSide", "150L", false, 0},
    {"BareZeroIsCentre", "0", true, 100},
    {"WordWithSpace", "Left 20", true, 80},
    {"LowerCentre", "c", true, 100},
    {"BareNumber", "20", false, 0},
    {"UpperWord", "RIGHT 35 %", true, 135},
    {"PercentThenSuffix", "12.5%l", true, 87.5f},
    {"SpacesEverywhere", " R 1 0 0 ", true, 200},
    {"CentreWord", "Center", true, 100},
    {"SignRefused", "L-20", false, 0},
    {"TrailingJunk", "L20x", false, 0},
    {"TwoSides", "L20R", false, 0},
    {"NoNumber", "Left", false, 0},
    {"Empty", "", false, 0},
    {"ExponentRefused", "L1e1", false, 0},
    {"HexRefused", "R0x10", false, 0},
    {"LongestKept", "L000000000000000000000000000020", true, 80},
    {"OneLonger", "L0000000000000000000000000000020", false, 0},
};

INSTANTIATE_TEST_SUITE_P(Texts, PanText, testing::ValuesIn(kPan),
                         [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// current is the frequency before the edit; the parser takes it because "off" has two possible
// results.
struct FrequencyCase {
  const char* name;
  const char* text;
  float current;
  bool accepted;
  float value;
};

class FrequencyText : public testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyText, ReadsOrRefuses) {
  const FrequencyCase& c = GetParam();
  float value = -1;
  EXPECT_EQ(K47ParseFrequencyText(c.text, c.current, &value), c.accepted);
  EXPECT_FLOAT_EQ(value, c.accepted ? c.value : -1);
}

// From 20000 "off" gives 20100, from 500 it gives 19.9. Numbers ignore current, and letters after
// the digits refuse the whole text.
const FrequencyCase kFrequency[] = {
    {"OffAtTheTop", "off", 20000, true, 20100},
    {"OffBelow", "off", 500, true, 19.9f},
    {"CapitalOff", "Off", 19.9f, true, 19.9f},
    {"OtherCaseRefused", "OFF", 500, false, 0},
    {"Number", "1500", 500, true, 1500},
    {"Fraction", "2.5", 500, true, 2.5f},
    {"TrailingLetters", "12abc", 500, false, 0},
    {"Empty", "", 500, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Texts, FrequencyText, testing::ValuesIn(kFrequency),
                         [](const testing::TestParamInfo<FrequencyCase>& info) { return info.param.name; });

}  // namespace
