// The value syntaxes: what each kind of text reads as.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/skin/zq_skin_values.h"

namespace {

struct TextCase {
  const char* text;
  // Wide enough for each use of this struct: a yes or no, an id with all 32 bits set such as
  // 0xFFFFFFFF, and the smallest int32.
  int64_t expected;
};

class SkinBool : public ::testing::TestWithParam<TextCase> {};

TEST_P(SkinBool, OnlyTheThreeSpellingsOfYesAreTrue) {
  // The text is added to the failure message, as the cases have no names of their own.
  EXPECT_EQ(ZqS_ParseBool(GetParam().text), GetParam().expected != 0) << GetParam().text;
}

// The whole text has to match: a trailing space makes "yes " false, and so does mixed case as in
// "yEs". Common substitutes such as "1", "on" and "true" are false as well.
INSTANTIATE_TEST_SUITE_P(Texts, SkinBool,
                         ::testing::Values(TextCase{"yes", 1}, TextCase{"Yes", 1}, TextCase{"YES", 1},
                                           TextCase{"yEs", 0}, TextCase{"true", 0}, TextCase{"1", 0},
                                           TextCase{"on", 0}, TextCase{"yes ", 0}, TextCase{"", 0}));

// The three spellings are lower case, each word capitalised, and upper case. "Keep_Aspect" shows
// that a capital is expected after the underscore too; "StretcH" fits none of them and falls back
// to 0.
TEST(SkinKeywords, EachKeywordInItsThreeSpellingsAndNoOther) {
  EXPECT_EQ(ZqS_ScaleModeFromString("stretch"), 1);
  EXPECT_EQ(ZqS_ScaleModeFromString("Stretch"), 1);
  EXPECT_EQ(ZqS_ScaleModeFromString("STRETCH"), 1);
  EXPECT_EQ(ZqS_ScaleModeFromString("StretcH"), 0);
  EXPECT_EQ(ZqS_ScaleModeFromString("Keep_Aspect"), 2);
  EXPECT_EQ(ZqS_FontFamilyFromString("Variable,Serifs"), 3);
  // The keyword is compared as one text, comma included, so a space after the comma makes it
  // unknown.
  EXPECT_EQ(ZqS_FontFamilyFromString("variable, serifs"), 0);
  EXPECT_EQ(ZqS_FontStyleFromString("BOLD,ITALIC"), 3);
  EXPECT_EQ(ZqS_FontWeightFromString("SemiBold"), 3);
  EXPECT_EQ(ZqS_ThumbShapeFromString("RRect"), 1);
  EXPECT_EQ(ZqS_ScrollBarModeFromString("Auto_Hide"), 2);
  EXPECT_EQ(ZqS_SnapModeFromString("PAGE"), 2);
  EXPECT_EQ(ZqS_HAlignFromString("RIGHT"), 2);
  EXPECT_EQ(ZqS_VAlignFromString("Middle"), 1);
}

TEST(SkinKeywords, FontWidthAndWeightFallBackToNormal) {
  // Width and weight have keywords below normal, so their fallback is 2 and not 0. For alignment
  // and style, 0 is the fallback.
  EXPECT_EQ(ZqS_FontWidthFromString(""), 2);
  EXPECT_EQ(ZqS_FontWidthFromString("wide"), 2);
  EXPECT_EQ(ZqS_FontWeightFromString("heavy"), 2);
  // 0 is a real width here, which is why an unknown text must not read as 0.
  EXPECT_EQ(ZqS_FontWidthFromString("UltraCondensed"), 0);
  EXPECT_EQ(ZqS_HAlignFromString(""), 0);
  EXPECT_EQ(ZqS_FontStyleFromString("oblique"), 0);
}

class SkinId : public ::testing::TestWithParam<TextCase> {};

TEST_P(SkinId, FourCharacterCodesQuotedCodesOrNumbers) {
  // Compared as unsigned bit patterns, so that the id -1 matches 0xFFFFFFFF.
  EXPECT_EQ(static_cast<uint32_t>(ZqS_ParseId(GetParam().text)), static_cast<uint32_t>(GetParam().expected))
      << GetParam().text;
}

// Four digits are a number unless quoted: "1234" is 1234, but "'1234'" gives the codes of the four
// characters. Other texts of four characters are packed with the first one highest. "'ab'" is four
// characters long with its quotes, so the quotes become part of the code. Three letters, or four
// characters with a tab among them, read as 0.
INSTANTIATE_TEST_SUITE_P(Texts, SkinId,
                         ::testing::Values(TextCase{"ab12", 0x61623132}, TextCase{"knob", 0x6B6E6F62},
                                           TextCase{"1234", 1234}, TextCase{"'1234'", 0x31323334},
                                           TextCase{"abc", 0}, TextCase{"a\tbc", 0},
                                           TextCase{"-1", 0xFFFFFFFF}, TextCase{"12345", 12345},
                                           TextCase{"'ab'", 0x27616227}));

TEST(SkinColor, HexWithOrWithoutPrefixIsArgb) {
  EXPECT_EQ(ZqS_ParseHex("ff0000ff"), 0xFF0000FFu);
  EXPECT_EQ(ZqS_ParseHex("0xFF0000FF"), 0xFF0000FFu);
  const ZqColor blue = ZqColor::FromArgb(ZqS_ParseHex("ff0000ff"));
  EXPECT_EQ(blue.r, 0);
  EXPECT_EQ(blue.g, 0);
  EXPECT_EQ(blue.b, 255);
  EXPECT_EQ(blue.a, 255);
  // Nine digits do not fit. The result is all bits set, not the lower eight digits.
  EXPECT_EQ(ZqS_ParseHex("123456789"), 0xFFFFFFFFu);  // more than 32 bits saturate
}

TEST(SkinList, HexAndDecimalListsAgreeAndAnUnprefixedHexEndsTheList) {
  uint32_t hex[4] = {};
  uint32_t decimal[4] = {};
  // List entries need the 0x prefix to be read as hex, unlike the single values that ZqS_ParseHex
  // takes.
  ASSERT_EQ(ZqS_ParseList("0xFF000000,0xFFFFFFFF", hex, 4), 2);
  ASSERT_EQ(ZqS_ParseList("4278190080,4294967295", decimal, 4), 2);
  EXPECT_EQ(hex[0], decimal[0]);
  EXPECT_EQ(hex[1], decimal[1]);
  EXPECT_EQ(hex[0], 0xFF000000u);

  // Filled with 7 to show that entries which were not read are left untouched, so the caller's
  // defaults survive a faulty list.
  uint32_t values[4] = {7, 7, 7, 7};
  EXPECT_EQ(ZqS_ParseList("FF000000", values, 4), 0);
  EXPECT_EQ(values[0], 7u);
  // The second entry has no prefix and ends the list, but the first one is kept and counted.
  EXPECT_EQ(ZqS_ParseList("0xFF000000;FF000000", values, 4), 1);
  // The fifth number is dropped: the count never passes the room the caller states.
  EXPECT_EQ(ZqS_ParseList("1,2,3,4,5", values, 4), 4);
  EXPECT_EQ(values[3], 4u);
  EXPECT_EQ(ZqS_ParseList("010 20", values, 4), 2);  // octal, then any separator
  // The leading zero makes 010 octal, which is 8, while 20 stays decimal.
  EXPECT_EQ(values[0], 8u);
  EXPECT_EQ(values[1], 20u);
}

struct SmoothingCase {
  // Thousandths in, fraction out: 10 becomes 0.01 and 990 becomes 0.99.
  uint32_t thousandths;
  bool on;
  float factor;
};

class SkinSmoothing : public ::testing::TestWithParam<SmoothingCase> {};

TEST_P(SkinSmoothing, OnlyOneToNinetyNinePercentSwitchesItOn) {
  const ZqSkinSmoothing s = ZqS_Smoothing(GetParam().thousandths);
  EXPECT_EQ(s.on, GetParam().on) << GetParam().thousandths;
  EXPECT_FLOAT_EQ(s.factor, GetParam().factor);
}

// 10 and 990 are the two ends that still switch on. 5 and 995 lie just outside; there the factor
// is 0 and not a rounded neighbour.
INSTANTIATE_TEST_SUITE_P(Values, SkinSmoothing,
                         ::testing::Values(SmoothingCase{10, true, 0.01f}, SmoothingCase{5, false, 0},
                                           SmoothingCase{995, false, 0}, SmoothingCase{990, true, 0.99f},
                                           SmoothingCase{0, false, 0}, SmoothingCase{1000, false, 0}));

class SkinInt : public ::testing::TestWithParam<TextCase> {};

TEST_P(SkinInt, DecimalPrefixSaturatingAtInt32) {
  EXPECT_EQ(ZqS_ParseInt(GetParam().text), GetParam().expected) << GetParam().text;
}

// Reading stops at the first character that is no digit, so "12px" is 12 and "0x10" is 0. Values
// past either end stop at the int32 limits. The smallest one is written as a subtraction because
// 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Texts, SkinInt,
                         ::testing::Values(TextCase{"12px", 12}, TextCase{"  -7", -7}, TextCase{"+5", 5},
                                           TextCase{"px12", 0}, TextCase{"", 0},
                                           TextCase{"2147483647", 2147483647},
                                           TextCase{"2147483648", 2147483647},
                                           TextCase{"-99999999999", -2147483647 - 1}, TextCase{"0x10", 0}));

TEST(SkinUInt, MinusOneIsAllBitsAndOverflowSaturates) {
  EXPECT_EQ(ZqS_ParseUInt("-1"), 0xFFFFFFFFu);
  EXPECT_EQ(ZqS_ParseUInt("-2"), 0xFFFFFFFEu);
  EXPECT_EQ(ZqS_ParseUInt("4294967296"), 0xFFFFFFFFu);
  // The size is checked before the sign takes effect: the number is too large, so the result is
  // all bits set and not the 0 that plain wrapping would give.
  EXPECT_EQ(ZqS_ParseUInt("-4294967296"), 0xFFFFFFFFu);
  EXPECT_EQ(ZqS_ParseUInt("32767"), 32767u);
}

TEST(SkinFloat, CLocaleDecimalWithOptionalSign) {
  EXPECT_FLOAT_EQ(ZqS_ParseFloat("1.5"), 1.5f);
  EXPECT_FLOAT_EQ(ZqS_ParseFloat(" +2.25x"), 2.25f);
  EXPECT_FLOAT_EQ(ZqS_ParseFloat("-3e1"), -30.0f);
  EXPECT_FLOAT_EQ(ZqS_ParseFloat("abc"), 0.0f);
  // The comma ends the number whatever the locale, so skins read the same on every system.
  EXPECT_FLOAT_EQ(ZqS_ParseFloat("1,5"), 1.0f);
}

TEST(SkinDerived, TextAlignmentByteAndOpacity) {
  // Each alignment has its own half of the byte, 0x22 for 2 and 2, and the flag adds 0x80, which
  // makes 0xA2.
  EXPECT_EQ(ZqS_TextAlignFlags(2, 2, true), 0xA2);
  EXPECT_EQ(ZqS_TextAlignFlags(1, 1, false), 0x11);
  // An alignment of 7 is out of range and counts as 0, so it cannot spill into the other bits.
  EXPECT_EQ(ZqS_TextAlignFlags(0, 7, false), 0x00);
  EXPECT_FLOAT_EQ(ZqS_OpacityClamped(255), 1.0f);
  EXPECT_FLOAT_EQ(ZqS_OpacityClamped(1000), 1.0f);
  // 255 is full opacity, so 128 is 128 / 255, about 0.502. Larger numbers are held at 1.
  EXPECT_NEAR(ZqS_OpacityClamped(128), 0.502f, 0.001f);
}

struct CutCase {
  const char* text;
  // The size of the buffer with its terminator, so 5 leaves room for four bytes of text.
  size_t size;
  const char* expected;
};

class SkinCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(SkinCut, AFilledBufferEndsOnACharacterEdge) {
  char buffer[16] = {};
  // Copies by bytes and may stop in the middle of a character. The buffer is zeroed and larger
  // than any size used here, so the text is terminated.
  std::strncpy(buffer, GetParam().text, GetParam().size - 1);
  // With a size of 5, "abc\xC3\xA9" arrives as abc and a lone C3, which has to go. "ab\xC3\xA9"
  // fills the same four bytes with a whole character and stays. Two A9 bytes have no lead byte
  // before them, so nothing is left. "ab" does not fill the buffer and is not touched.
  ZqS_CutToCharacter(buffer, GetParam().size);
  EXPECT_STREQ(buffer, GetParam().expected);
}

// "é" is C3 A9, "€" E2 82 AC.
INSTANTIATE_TEST_SUITE_P(
    Texts, SkinCut,
    ::testing::Values(CutCase{"abc\xC3\xA9", 5, "abc"}, CutCase{"ab\xC3\xA9", 5, "ab\xC3\xA9"},
                      CutCase{"a\xE2\x82\xAC", 4, "a"}, CutCase{"a\xE2\x82\xAC", 5, "a\xE2\x82\xAC"},
                      CutCase{"abcd", 5, "abcd"}, CutCase{"\xA9\xA9", 3, ""}, CutCase{"ab", 5, "ab"}));

}  // namespace
