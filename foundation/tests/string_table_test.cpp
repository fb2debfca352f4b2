#include "foundation/qv_string_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class QvStringTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("qv_strings_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  QvString Write(const char* name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return QvString(path.c_str());
  }

  std::filesystem::path folder_;
};

TEST_F(QvStringTableTest, DottedIdsFindStringsOnlyAtTheEndOfAWholePath) {
  QvStringTable table;
  ASSERT_EQ(table.Load(Write("s.json",
                             "// texts\n{\"a\": {\"b\": \"found\", \"n\": 3, \"e\": \"\"}, \"top\": \"t\"}")),
            kQvFileSuccess);
  struct Case {
    const char* id;
    const char* text;
  } cases[] = {
      {"a.b", "found"},  {"top", "t"},     {"a", "dflt"},   {"a.b.c", "dflt"}, {"a.x", "dflt"},
      {".a", "dflt"},    {"a..b", "dflt"}, {"", "dflt"},    {"a.n", "dflt"},   {"a.e", "dflt"},
      {"top.x", "dflt"}, {"b", "dflt"},    {"A.b", "dflt"},
  };
  for (const Case& c : cases) EXPECT_STREQ(table.GetString(c.id, "dflt").CStr(), c.text) << c.id;
  // A lookup that found nothing changes no later answer.
  EXPECT_STREQ(table.GetString("a.b", "dflt").CStr(), "found");
}

TEST_F(QvStringTableTest, AFlatMemberNamedByTheWholeDottedIdIsFound) {
  QvStringTable table;
  ASSERT_EQ(table.Load(Write("f.json",
                             "{\"msg.none\": \"flat\", \"msg\": {\"none\": \"nested\", \"x\": \"n\"}, "
                             "\"e.mpty\": \"\"}")),
            kQvFileSuccess);
  EXPECT_STREQ(table.GetString("msg.none", "dflt").CStr(), "flat");
  EXPECT_STREQ(table.GetString("msg.x", "dflt").CStr(), "n");
  EXPECT_STREQ(table.GetString("e.mpty", "dflt").CStr(), "dflt");
  EXPECT_STREQ(table.GetString("msg.nothing", "dflt").CStr(), "dflt");
}

TEST_F(QvStringTableTest, ANullDefaultGivesTheEmptyString) {
  QvStringTable table;
  const QvString text = table.GetString("missing.id", nullptr);
  EXPECT_FALSE(text.IsNull());
  EXPECT_STREQ(text.CStr(), "");
}

TEST_F(QvStringTableTest, BeforeAnyLoadEveryIdGivesTheDefault) {
  QvStringTable table;
  EXPECT_STREQ(table.GetString("a.b", "none").CStr(), "none");
}

TEST_F(QvStringTableTest, JsonThatIsNotAnObjectLoadsButHoldsNoTexts) {
  QvStringTable table;
  EXPECT_EQ(table.Load(Write("array.json", "[\"a\", {\"b\": \"c\"}]")), kQvFileSuccess);
  EXPECT_STREQ(table.GetString("a", "d").CStr(), "d");
  EXPECT_STREQ(table.GetString("b", "d").CStr(), "d");
}

TEST_F(QvStringTableTest, AMissingFileKeepsTheEarlierTexts) {
  QvStringTable table;
  ASSERT_EQ(table.Load(Write("s.json", "{\"k\": \"v\"}")), kQvFileSuccess);
  EXPECT_EQ(table.Load(QvString((folder_ / "absent.json").c_str())), kQvFileNotFound);
  EXPECT_STREQ(table.GetString("k", "d").CStr(), "v");
}

TEST_F(QvStringTableTest, TextThatIsNotJsonEmptiesTheTable) {
  QvStringTable table;
  ASSERT_EQ(table.Load(Write("s.json", "{\"k\": \"v\"}")), kQvFileSuccess);
  EXPECT_EQ(table.Load(Write("bad.json", "{\"k\": ")), kQvFileBadFormat);
  EXPECT_STREQ(table.GetString("k", "d").CStr(), "d");
}

TEST_F(QvStringTableTest, ASecondLoadReplacesTheFirst) {
  QvStringTable table;
  ASSERT_EQ(table.Load(Write("one.json", "{\"a\": \"1\", \"b\": \"2\"}")), kQvFileSuccess);
  ASSERT_EQ(table.Load(Write("two.json", "{\"a\": \"one\"}")), kQvFileSuccess);
  EXPECT_STREQ(table.GetString("a", "d").CStr(), "one");
  EXPECT_STREQ(table.GetString("b", "d").CStr(), "d");
  table.Clear();
  EXPECT_STREQ(table.GetString("a", "d").CStr(), "d");
}

TEST(QvStringTable, SplitKeyCutsAtTheFirstDot) {
  struct Case {
    const char* id;
    const char* head;
    const char* rest;
    bool result;
  } cases[] = {
      {"a.b.c", "a", "b.c", true}, {"abc", "abc", "", true},
      {".a", "", "a", false},      {"a.", "a", "", true},
      {"", "", "", false},         {"\xc3\xa9t\xc3\xa9.x", "\xc3\xa9t\xc3\xa9", "x", true},
  };
  for (const Case& c : cases) {
    QvString head = "old";
    QvString rest = "old";
    EXPECT_EQ(QvStringTable::SplitKey(c.id, head, rest), c.result) << c.id;
    EXPECT_STREQ(head.CStr(), c.head) << c.id;
    EXPECT_STREQ(rest.CStr(), c.rest) << c.id;
  }
}

}  // namespace
