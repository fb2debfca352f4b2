// The value texts of the display types, as a value field (units on) and a
// number edit being typed into (units off) show them.
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ui/views/param/k47_display_types.h"
#include "ui/views/param/k47_value_formatters.h"
#include "ui/views/param/k47_value_parsers.h"

namespace {

// Runs the formatter of each listed display type on a display value and compares the text, with
// units as a value field shows it or without them as a number edit does. The table feeds one
// parameterized test through Format, which also checks the answered length. The tests after it
// cover what a table row cannot: types without a formatter, a text longer than the buffer, and a
// process locale that writes commas for decimal points.
struct TextCase {
  const char* name;
  uint32_t type;
  float display;
  bool units;
  const char* text;
};

std::string Format(uint32_t type, float display, bool units) {
  char text[kZqValueTextSize];
  // The buffer starts full of x, so a formatter that wrote no terminator would not pass by finding
  // a zero already there.
  std::memset(text, 'x', sizeof(text));
  const ZqValueFormatter formatter = K47GetDisplayType(type).formatter;
  if (!formatter) return "<none>";
  const int32_t length = formatter(display, units, text, nullptr, nullptr);
  EXPECT_EQ(length, static_cast<int32_t>(std::strlen(text)));
  return text;
}

class DisplayText : public testing::TestWithParam<TextCase> {};

TEST_P(DisplayText, ShowsTheText) {
  const TextCase& c = GetParam();
  EXPECT_EQ(Format(c.type, c.display, c.units), c.text);
}

const TextCase kTexts[] = {
    {"DbNearZeroIsBare", 1, 0.04f, true, "0 dB"},
    {"DbNegative", 1, -6.0f, true, "-6.0 dB"},
    {"DbPositiveSigned", 1, 2.25f, true, "+2.3 dB"},
    {"DbTieRoundsAwayFromZero", 1, -0.25f, true, "-0.3 dB"},
    {"DbWithoutUnits", 3, -12.5f, false, "-12.5"},
    {"DbFloorWhole", 2, -100.0f, true, "-100 dB"},
    {"DbFloorAboveIsTenths", 7, -99.0f, true, "-99.0 dB"},
    {"TimeMilliseconds", 5, 0.5f, true, "500 ms"},
    {"TimeSeconds", 5, 2.5f, true, "2.50 s"},
    {"TimeWholeSeconds", 5, 12.0f, true, "12 s"},
    {"TimeInfinite", 5, 46.0f, true, "inf"},
    {"TimeWithoutUnits", 5, 0.5f, false, "500"},
    {"FrequencyLowOff", 8, 19.9f, true, "Off"},
    {"FrequencyHertz", 8, 20.0f, true, "20 Hz"},
    {"FrequencyKilohertz", 8, 1500.0f, true, "1.5 kHz"},
    {"FrequencyHighOff", 8, 20001.0f, true, "Off"},
    {"FrequencyWithoutUnits", 8, 1500.0f, false, "1500"},
    {"FrequencyOffWithoutUnits", 8, 20100.0f, false, "Off"},
    {"Milliseconds", 9, 1500.0f, true, "1500 ms"},
    {"MillisecondsOff", 10, 0.0f, true, "Off"},
    {"MillisecondsOffWithoutUnits", 10, 0.0f, false, "0"},
    {"TenthMilliseconds", 11, 12.25f, true, "12.3 ms"},
    {"Tenths", 12, 5.0f, true, "5.0"},
    {"TenthHertz", 13, 4.5f, true, "4.5 Hz"},
    {"Percent", 14, 50.0f, true, "50 %"},
    {"PanCentre", 15, 100.0f, true, "C"},
    {"PanNearCentre", 15, 99.96f, true, "C"},
    {"PanLeft", 15, 80.0f, true, "L 20 %"},
    {"PanRight", 15, 120.0f, true, "R 20 %"},
    {"PanWithoutUnits", 15, 80.0f, false, "L 20"},
    {"Inches", 16, 1.5f, true, "1.5 \""},
    {"SignedPositive", 18, 1.0f, true, "+1"},
    {"SignedZero", 18, 0.0f, true, "0"},
    {"SignedNegative", 23, -3.0f, true, "-3"},
    {"ShiftedInteger", 19, 1.0f, true, "1"},
    {"OnOffBelowHalf", 20, 0.4f, true, "Off"},
    {"OnOffFromHalf", 20, 0.5f, true, "On"},
    {"Auto", 21, 1.0f, true, "Auto: On"},
    {"Fuzz", 22, 0.0f, true, "Fuzz I"},
    {"Colour", 24, 2.0f, true, "Red"},
    {"Polarity", 25, 1.0f, true, "Inverted"},
    {"RatioLast", 26, 21.0f, true, "inf:1"},
    {"RatioPastTheList", 26, 22.0f, true, ""},
    {"RatioRoundsHalfUp", 26, 0.5f, true, "1.5:1"},
    {"Phase", 27, 1.0f, true, "180 deg"},
    {"Clipping", 28, 2.0f, true, "3:Asym Diode"},
    {"Clip", 29, 1.0f, true, "Asymm"},
    {"RoomSize", 30, 0.0f, true, "10 m"},
    {"Damping", 31, 1.0f, true, "3.7 kHz"},
    {"RoomMicsPastTheList", 32, 3.0f, true, ""},
    {"RoomMicsBelowTheList", 32, -1.0f, true, ""},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits, as googletest demands.
INSTANTIATE_TEST_SUITE_P(Types, DisplayText, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(DisplayTextLimits, TypeZeroAndUnknownTypesLeaveTheWidgetsFormatter) {
  EXPECT_EQ(K47GetDisplayType(0).formatter, nullptr);
  // Comparing addresses shows that an unknown type gets the very entry of type 0, not a copy that
  // happens to look the same.
  EXPECT_EQ(&K47GetDisplayType(33), &K47GetDisplayType(0));
}

TEST(DisplayTextLimits, ALongTextIsCutAtThirtyOneBytesAsSnprintfCuts) {
  char text[kZqValueTextSize];
  const int32_t length = K47FormatMilliseconds(-3e38f, true, text, nullptr, nullptr);
  char whole[64];
  // Sign, 39 digits and " ms" make 43 characters: they fit these 64 bytes but not the 32 of the
  // value buffer, which keeps the first 31 and the terminator.
  std::snprintf(whole, sizeof(whole), "%.0f ms", static_cast<double>(-3e38f));
  EXPECT_EQ(length, kZqValueTextSize - 1);
  EXPECT_EQ(std::string(text), std::string(whole).substr(0, kZqValueTextSize - 1));
}

// A host running under a comma locale still gets points, and the pan and
// frequency texts are read with points.
TEST(DisplayTextLimits, AGermanNumericLocaleChangesNoText) {
  const std::string folder = testing::TempDir() + "iw_views_locales";
  mkdir(folder.c_str(), 0755);
  // The locale is built into a temporary folder, so the test does not depend on which locales the
  // machine has installed.
  const std::string make = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << "localedef (Debian package locales)";
  // glibc looks in LOCPATH for its locales, so this has to be set before setlocale asks for the
  // new one.
  setenv("LOCPATH", folder.c_str(), 1);
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
  const std::string time = Format(5, 2.5f, true);
  const std::string kilohertz = Format(8, 1500.0f, true);
  float pan = 0;
  const bool panRead = K47ParsePanText("L12.5", &pan);
  // The texts are gathered under the comma locale and compared after it is put back, so the checks
  // and the tests that follow run in the C locale again.
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  EXPECT_EQ(time, "2.50 s");
  EXPECT_EQ(kilohertz, "1.5 kHz");
  EXPECT_TRUE(panRead);
  // 100 - 12.5 on the left side; had the point not been read as a decimal point, the fraction
  // would be lost or the text refused.
  EXPECT_FLOAT_EQ(pan, 87.5f);
}

}  // namespace
