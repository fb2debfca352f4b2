/*
 * Checks the conversion of UTF-8 to UTF-16 units: well-formed text, the number of replacement
 * characters for broken text, empty and null input, and the length cap. convert() runs the
 * function on a prefilled buffer and reports the count, the units, the terminator and whether the
 * zone behind the permitted length was left alone. The table tests compare these results case by
 * case.
 */
#include "engine/runtime/os/utf8_to_wide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Room for the cap and the terminator, plus a guard zone that must stay untouched.
constexpr int kGuard = 16;
// Not zero, so a terminator that was never written cannot pass for one.
constexpr char16_t kUntouched = 0xBEEF;

struct Converted {
  int32_t count;
  std::u16string units;  // up to and without the terminator
  bool terminated;
  bool guardIntact;
};

// The text is passed as a C string, so it ends at its first zero byte. A negative count gives
// empty units and terminated = false instead of a read in front of the buffer.
Converted convert(const std::string& text) {
  std::vector<char16_t> dest(TORSACORE_WIDE_TEXT_MAX + 1 + kGuard, kUntouched);
  Converted out;
  out.count = util_utf8ToWide(text.c_str(), dest.data());
  out.units.assign(dest.data(), dest.data() + (out.count >= 0 ? out.count : 0));
  out.terminated = out.count >= 0 && dest[out.count] == 0;
  out.guardIntact = true;
  for (size_t i = TORSACORE_WIDE_TEXT_MAX + 1; i < dest.size(); ++i) out.guardIntact &= dest[i] == kUntouched;
  return out;
}

struct Case {
  const char* label;
  std::string utf8;
  std::u16string expected;
};

TEST(EngineUtf8ToWide, ConvertsWellFormedTextAndReplacesEachIllFormedSequence) {
  const Case cases[] = {
      {"ascii", "Amp", u"Amp"},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"four-byte as a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
      {"lowest three-byte", "\xE0\xA0\x80", u"\u0800"},
      {"lone trail byte", "a\x80z", u"a\uFFFDz"},
      {"C0 overlong", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"C1 overlong", "\xC1\xBF", u"\uFFFD\uFFFD"},
      {"three-byte overlong", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"four-byte overlong", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"F5 lead", "\xF5\x80", u"\uFFFD\uFFFD"},
      {"FF byte", "x\xFFy", u"x\uFFFDy"},
      {"truncated at the end", "ok\xE2\x82", u"ok\uFFFD"},
      {"truncated before ascii",
       "\xF0\x9F\x98"
       "A",
       u"\uFFFDA"},
      {"truncated before a lead", "\xE2\x82\xC3\xA9", u"\uFFFD\u00E9"},
      {"two truncated in a row", "\xE2\x82\xE2\x82", u"\uFFFD\uFFFD"},
      {"mixed", "G\xC3\xBCnter \xE2\x80\x94 \xF0\x9F\x8E\xB8!", u"G\u00FCnter \u2014 \xD83C\xDFB8!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Converted out = convert(c.utf8);
    EXPECT_EQ(out.units, c.expected);
    EXPECT_EQ(out.count, static_cast<int32_t>(c.expected.size()));
    EXPECT_TRUE(out.terminated);
  }
}

TEST(EngineUtf8ToWide, EmptyOrNullTextWritesJustTheTerminator) {
  Converted out = convert("");
  EXPECT_EQ(out.count, 0);
  EXPECT_TRUE(out.terminated);

  char16_t dest[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
  EXPECT_EQ(util_utf8ToWide(nullptr, dest), 0);
  EXPECT_EQ(dest[0], 0);
  EXPECT_EQ(dest[1], kUntouched);
}

std::string repeat(const std::string& chunk, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += chunk;
  return s;
}

TEST(EngineUtf8ToWide, LongTextStopsAtTheCapWithoutSplittingAPair) {
  const std::string emoji = "\xF0\x9F\x8E\xB8";  // two units
  struct CapCase {
    const char* label;
    std::string utf8;
    int32_t count;
    char16_t lastUnit;
  };
  // A pair after 2045 units ends at 2047 and fits; after 2046 it would need 2048, so it is dropped
  // whole and the count stays 2046. Of 1500 pairs, 1023 fit, again 2046 units.
  const CapCase cases[] = {
      {"exactly the cap", repeat("a", 2047), 2047, u'a'},
      {"far over the cap", repeat("a", 5000), 2047, u'a'},
      {"three-byte text over the cap", repeat("\xE2\x82\xAC", 3000), 2047, u'\u20AC'},
      {"pair ending exactly at the cap", repeat("a", 2045) + emoji, 2047, 0xDFB8},
      {"pair that would cross the cap", repeat("a", 2046) + emoji, 2046, u'a'},
      {"pairs only", repeat(emoji, 1500), 2046, 0xDFB8},
  };
  for (const CapCase& c : cases) {
    SCOPED_TRACE(c.label);
    Converted out = convert(c.utf8);
    EXPECT_EQ(out.count, c.count);
    // Stops here on an empty result, for which back() is undefined.
    ASSERT_GT(out.units.size(), 0u);
    EXPECT_EQ(out.units.back(), c.lastUnit);
    EXPECT_TRUE(out.terminated);
    EXPECT_TRUE(out.guardIntact);
  }
}

}  // namespace
