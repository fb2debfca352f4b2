#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gui/widgets/zq_text_item.h"
#include "gui/widgets/zq_text_newlines.h"

namespace {

// A heap copy of exactly the bytes and a NUL, so that AddressSanitizer sees
// any read past the terminator.
std::unique_ptr<char[]> Exact(const std::string& bytes) {
  std::unique_ptr<char[]> block(new char[bytes.size() + 1]);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  block[bytes.size()] = 0;
  return block;
}

struct StoredCase {
  const char* name;
  std::string given;
  std::string stored;
};

class TextStored : public ::testing::TestWithParam<StoredCase> {};

TEST_P(TextStored, AsTheItemKeepsIt) {
  const StoredCase& c = GetParam();
  std::unique_ptr<char[]> given = Exact(c.given);
  ZqTextItem item(nullptr, given.get(), ZqFont(), 12, ZqColor(), 0);
  EXPECT_EQ(std::string(item.GetText()), c.stored);

  std::unique_ptr<char[]> inPlace = Exact(c.given);
  EXPECT_EQ(ZqTextNormalizeNewlines(inPlace.get()), c.stored.size());
  EXPECT_EQ(std::string(inPlace.get()), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextStored,
    ::testing::Values(StoredCase{"CarriageReturn", "a\rb\r\nc", "a\nb\n\nc"},
                      StoredCase{"LineSeparator", "one\xE2\x80\xA8two\xE2\x80\xA8", "one\ntwo\n"},
                      StoredCase{"OtherCharactersKept", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8!", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8!"},
                      StoredCase{"FourthByteFF", "abc\xFF" "def", "abc"},
                      StoredCase{"ContinuationAsLead", "ab\x80" "cd", "ab"},
                      StoredCase{"LeadThenTerminator", "ab\xE2", "ab"},
                      StoredCase{"CutLineSeparator", "ab\xE2\x80", "ab"},
                      StoredCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

TEST(TextStored, LineSeparatorsMakeTheTextTwoBytesShorterEach) {
  const std::string given = "a\xE2\x80\xA8" "b\xE2\x80\xA8" "c";
  ZqTextItem item(nullptr, given.c_str(), ZqFont(), 12, ZqColor(), 0);
  EXPECT_EQ(std::strlen(item.GetText()), given.size() - 4);
}

TEST(TextStored, MaximumLengthKeepsWholeCharacters) {
  ZqTextItem item(nullptr, nullptr, ZqFont(), 12, ZqColor(), 0);
  item.SetMaxLength(3);
  item.SetText("a\xC3\xA9" "bcd", false);  // five characters, the second two bytes
  EXPECT_EQ(std::string(item.GetText()), "a\xC3\xA9" "b");
  EXPECT_EQ(std::strlen(item.GetText()), 4u);
}

TEST(TextStored, ASmallerMaximumCutsTheCurrentText) {
  ZqTextItem item(nullptr, "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", ZqFont(), 12, ZqColor(), 0);
  item.SetMaxLength(5);
  EXPECT_EQ(std::strlen(item.GetText()), 12u);
  item.SetMaxLength(2);
  EXPECT_EQ(std::string(item.GetText()), "\xE2\x82\xAC\xE2\x82\xAC");
  EXPECT_EQ(item.GetMaxLength(), 2);
  item.SetMaxLength(0);
  item.SetText("longer than two", false);
  EXPECT_EQ(std::string(item.GetText()), "longer than two");
}

TEST(TextStored, NullLeavesNoText) {
  ZqTextItem item(nullptr, "x", ZqFont(), 12, ZqColor(), 0);
  item.SetText(nullptr, false);
  EXPECT_EQ(item.GetText(), nullptr);
  item.SetText("y", false);
  item.FreeText();
  EXPECT_EQ(item.GetText(), nullptr);
}

TEST(TextStored, PrefixBytesStopAtACutSequence) {
  std::unique_ptr<char[]> text = Exact("a\xC3");
  EXPECT_EQ(ZqTextPrefixBytes(text.get(), 5), 1u);
  EXPECT_EQ(ZqTextPrefixBytes("ab", 0), 0u);
  EXPECT_EQ(ZqTextPrefixBytes(nullptr, 3), 0u);
}

}  // namespace
