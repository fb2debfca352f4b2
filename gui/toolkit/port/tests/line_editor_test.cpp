/*
 * Checks text editing without a window or port: ZqCleanEditText on raw bytes, then ZqLineEditor
 * through its own calls. The editor tests begin with Reset, which takes the text, the maximum
 * length (0 for no limit) and whether line breaks are kept. Caret and selection offsets count
 * bytes, while the maximum counts characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/port/zq_line_editor.h"

namespace {

struct CleanCase {
  const char* name;
  std::string bytes;
  bool keepNewlines;
  std::string want;
};

class CleanEditText : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanEditText, KeepsValidUtf8Only) {
  const CleanCase& c = GetParam();
  EXPECT_EQ(ZqCleanEditText(c.bytes, c.keepNewlines), c.want);
}

// Literals are split after some hex escapes because a following letter such as b or e would be
// read as another hex digit. The overlong bytes both spell "/", the surrogate is U+D800, and F4 90
// 80 80 would be U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Bytes, CleanEditText,
    ::testing::Values(CleanCase{"Plain", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 \xF0\x9D\x84\x9E", false,
                                "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 \xF0\x9D\x84\x9E"},
                      CleanCase{"StrayBytes", "a\xFF" "b\x80" "c\xC3", false, "abc"},
                      CleanCase{"Overlong", "a\xC0\xAF" "b\xE0\x80\xAF", false, "ab"},
                      CleanCase{"Surrogate", "a\xED\xA0\x80" "b", false, "ab"},
                      CleanCase{"BeyondUnicode", "a\xF4\x90\x80\x80" "b", false, "ab"},
                      CleanCase{"Controls", "a\tb\x01" "c\x7F", false, "abc"},
                      CleanCase{"NewlinesDropped", "a\r\nb\rc\nd", false, "abcd"},
                      CleanCase{"NewlinesKept", "a\r\nb\rc\nd", true, "a\nb\nc\nd"}),
    [](const ::testing::TestParamInfo<CleanCase>& info) { return std::string(info.param.name); });

TEST(LineEditor, StartsWithEverythingSelectedAndTypingReplacesIt) {
  ZqLineEditor e;
  e.Reset("old", 0, false);
  EXPECT_EQ(e.SelectedText(), "old");
  EXPECT_TRUE(e.Insert("n"));
  EXPECT_EQ(e.Text(), "n");
  EXPECT_EQ(e.Caret(), 1);
  EXPECT_FALSE(e.HasSelection());
}

TEST(LineEditor, MaximumLengthCountsCharactersAndCutsAPasteOnABoundary) {
  ZqLineEditor e;
  e.Reset("", 5, false);
  for (const char* c : {"G", "r", "\xC3\xBC", "\xC3\x9F"}) EXPECT_TRUE(e.Insert(c));
  // Four characters are in and five are allowed, so only one e fits; a partly taken insert still
  // returns true.
  EXPECT_TRUE(e.Insert("ee"));
  EXPECT_EQ(e.Text(), "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_FALSE(e.Insert("x"));
  // Replacing a selection frees its characters.
  e.Select(2, 4);
  // Bytes 2 to 4 hold one two-byte character, so replacing it makes room for just one of the three
  // pasted.
  EXPECT_TRUE(e.Insert("\xE2\x9C\x93\xE2\x9C\x93\xE2\x9C\x93"));
  EXPECT_EQ(e.Text(), "Gr\xE2\x9C\x93\xC3\x9F" "e");
}

TEST(LineEditor, TextLongerThanTheMaximumStaysWholeAndTakesNoMore) {
  ZqLineEditor e;
  e.Reset("abcdefg", 3, false);
  EXPECT_EQ(e.Text(), "abcdefg");
  // Reset selects everything, and an insert would replace it; moving the caret to the end clears
  // the selection first.
  e.SetCaret(7, false);
  EXPECT_FALSE(e.Insert("h"));
  EXPECT_TRUE(e.DeleteBackward());
  EXPECT_EQ(e.Text(), "abcdef");
}

TEST(LineEditor, CaretStepsOverWholeCharacters) {
  ZqLineEditor e;
  // The middle character takes four bytes, so the two steps right go from 0 to 1 and then to 5.
  e.Reset("a\xF0\x9D\x84\x9E" "b", 0, false);
  e.SetCaret(0, false);
  e.MoveRight(false);
  e.MoveRight(false);
  EXPECT_EQ(e.Caret(), 5);
  e.MoveLeft(true);
  EXPECT_EQ(e.SelectedText(), "\xF0\x9D\x84\x9E");
  // An offset inside a character falls back to its start.
  e.SetCaret(3, false);
  EXPECT_EQ(e.Caret(), 1);
  EXPECT_TRUE(e.DeleteForward());
  EXPECT_EQ(e.Text(), "ab");
}

// A single-line editor cuts the paste at the first break, whereas ZqCleanEditText without newlines
// joins the lines.
TEST(LineEditor, SingleLinePasteKeepsItsFirstLine) {
  ZqLineEditor single;
  single.Reset("", 0, false);
  EXPECT_TRUE(single.Insert("one\r\ntwo"));
  EXPECT_EQ(single.Text(), "one");
  ZqLineEditor multi;
  multi.Reset("", 0, true);
  EXPECT_TRUE(multi.Insert("one\r\ntwo"));
  EXPECT_EQ(multi.Text(), "one\ntwo");
}

TEST(LineEditor, WordAtIsARunOfNonBlanksOrOfBlanks) {
  ZqLineEditor e;
  e.Reset("one  tw\xC3\xB6 x", 0, false);
  int32_t s = 0, end = 0;
  e.WordAt(6, &s, &end);
  EXPECT_EQ(e.Text().substr(s, end - s), "tw\xC3\xB6");
  e.WordAt(3, &s, &end);
  EXPECT_EQ(e.Text().substr(s, end - s), "  ");
  // An offset at the very end has no character under it and takes the run before it.
  e.WordAt(static_cast<int32_t>(e.Text().size()), &s, &end);
  EXPECT_EQ(e.Text().substr(s, end - s), "x");
}

}  // namespace
