/*
 * Checks that a candidate printf-style format is accepted only if its conversions take the same
 * argument types, in the same order, as those of a reference format, and that picking a format
 * returns the reference when the candidate does not qualify.
 */
#include "foundation/qv_format_check.h"

#include <gtest/gtest.h>

#include "foundation/qv_string.h"

namespace {

TEST(QvFormatCheck, ConversionsMustMatchInOrderAndType) {
  struct Case {
    const char* candidate;
    const char* reference;
    bool match;
  };
  for (const Case& c : {
           Case{"Preset %s saved", "Saved preset %s", true},
           Case{"%d von %d", "%d of %d", true},
           Case{"%5.2f dB", "%.1f dB", true},
           Case{"100%% %s", "%s at 100%%", true},
           Case{"no conversions", "none here", true},
           Case{"%x", "%d", true},  // same argument type
           Case{"%s %d", "%d %s", false},
           Case{"%s", "%d", false},
           Case{"%s %s", "%s", false},
           Case{"%s", "%s %s", false},
           Case{"%ld", "%d", false},
           Case{"%*d", "%d", false},
           Case{"%s%n", "%s%n", false},  // never writes through an argument
           Case{"%1$s", "%s", false},
           Case{"%", "plain", false},
           Case{"%y", "%y", false},
       }) {
    // Plain text, width, precision and %% are free to differ, because only what is read from the
    // argument list has to agree.
    EXPECT_EQ(QvFormatConversionsMatch(c.candidate, c.reference), c.match)
        << c.candidate << " / " << c.reference;
  }
  EXPECT_FALSE(QvFormatConversionsMatch(nullptr, "%s"));
}

TEST(QvFormatCheck, PickFallsBackToTheDefault) {
  const char* fallback = "Loading %s (%d%%)";
  EXPECT_STREQ(QvPickFormat("Lade %s (%d%%)", fallback), "Lade %s (%d%%)");
  EXPECT_STREQ(QvPickFormat("Lade %s %s", fallback), fallback);
  EXPECT_STREQ(QvPickFormat(nullptr, fallback), fallback);
  QvString out;
  // This candidate would read a third argument that is not passed, so the fallback is formatted
  // instead and its "%d%%" turns 40 into "40%".
  ASSERT_TRUE(out.Format(QvPickFormat("Lade %s %s %s", fallback), "x.wav", 40));
  EXPECT_STREQ(out.CStr(), "Loading x.wav (40%)");
}

}  // namespace
