/*
 * Checks how a folder's catalog.json turns into listing positions, in two table-driven suites. The
 * first hands single variants to PositionOf and expects an unsigned 32-bit position, or 0 for a
 * value that cannot be one. The second writes a catalog into a fresh temporary folder, loads it
 * and asks for two fixed names, so reading, parsing and name matching are tested together. In
 * both, 0 means no position, so a missing file, a wrong root and a bad value give the same answer.
 */
#include "plugin/core/librarian/librarian_catalog.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/tests/temp_folder.h"

namespace {

// The label becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
struct PositionCase {
  const char* label;
  QvVariant value;
  uint32_t position;
};

// The member holds 1, a valid position by itself, so the expected 0 shows that a dictionary is not
// searched for a number.
QvVariant Dictionary() {
  QvVariant value;
  value.MakeDictionary();
  value.Member("a") = QvVariant(int32_t{1});
  return value;
}

QvVariant Array() {
  QvVariant value;
  value.MakeArray();
  return value;
}

class LibrarianCatalogPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(LibrarianCatalogPosition, ByTheValuesType) {
  EXPECT_EQ(QvLibrarianCatalog::PositionOf(GetParam().value), GetParam().position);
}

// 4294967295 is kept whether it comes as an Int64 or as a string, while 4294967296, one more than
// 32 bits hold, gives 0 rather than a wrapped or clamped value. A string counts only as a whole:
// "7" gives 7 but "7a" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Values, LibrarianCatalogPosition,
    ::testing::Values(PositionCase{"Int32Zero", QvVariant(int32_t{0}), 0},
                      PositionCase{"Int32Seven", QvVariant(int32_t{7}), 7},
                      PositionCase{"Int32Negative", QvVariant(int32_t{-5}), 0},
                      PositionCase{"Int8Negative", QvVariant(int8_t{-1}), 0},
                      PositionCase{"Int16", QvVariant(int16_t{300}), 300},
                      PositionCase{"UInt8", QvVariant(uint8_t{255}), 255},
                      PositionCase{"UInt16", QvVariant(uint16_t{9}), 9},
                      PositionCase{"UInt32Top", QvVariant(uint32_t{4294967295u}), 4294967295u},
                      PositionCase{"Int64BelowTwoTo32", QvVariant(int64_t{4294967295}), 4294967295u},
                      PositionCase{"Int64TwoTo32", QvVariant(int64_t{4294967296}), 0},
                      PositionCase{"Int64Negative", QvVariant(int64_t{-1}), 0},
                      PositionCase{"UInt64TwoTo32", QvVariant(uint64_t{4294967296u}), 0},
                      PositionCase{"UInt64Small", QvVariant(uint64_t{12}), 12},
                      PositionCase{"StringSeven", QvVariant::FromCString("7"), 7},
                      PositionCase{"StringWord", QvVariant::FromCString("x"), 0},
                      PositionCase{"StringTrailing", QvVariant::FromCString("7a"), 0},
                      PositionCase{"StringNegative", QvVariant::FromCString("-3"), 0},
                      PositionCase{"StringTwoTo32", QvVariant::FromCString("4294967296"), 0},
                      PositionCase{"StringTop", QvVariant::FromCString("4294967295"), 4294967295u},
                      PositionCase{"StringEmpty", QvVariant::FromCString(""), 0},
                      PositionCase{"BoolTrue", QvVariant(true), 1},
                      PositionCase{"BoolFalse", QvVariant(false), 0},
                      PositionCase{"Float", QvVariant(3.0f), 0}, PositionCase{"Empty", QvVariant(), 0},
                      PositionCase{"Array", Array(), 0}, PositionCase{"Dictionary", Dictionary(), 0}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.label); });

struct FileCase {
  const char* label;
  const char* text;  // "" for no file at all
  uint32_t a;        // the position of "a.vorn"
  uint32_t b;        // and of "B.vorn"
};

class LibrarianCatalogFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(LibrarianCatalogFile, GivesPositionsByExactName) {
  TempFolder temp;
  if (GetParam().text[0] != 0) {
    ASSERT_TRUE(temp.WriteText("catalog.json", GetParam().text));
  }
  QvLibrarianCatalog catalog;
  // Load is given the folder, not the file; the test relies on it to find catalog.json inside.
  catalog.Load(QvString(temp.Path().c_str()));
  EXPECT_EQ(catalog.GetPosition(QvString("a.vorn")), GetParam().a);
  EXPECT_EQ(catalog.GetPosition(QvString("B.vorn")), GetParam().b);
}

// The NotJson text breaks off after a complete entry for a.vorn, and the expected 0 means that
// nothing is kept from a catalog that fails to parse.
INSTANTIATE_TEST_SUITE_P(
    Files, LibrarianCatalogFile,
    ::testing::Values(FileCase{"Missing", "", 0, 0},
                      FileCase{"Object", R"({"a.vorn": 3, "B.vorn": "9"})", 3, 9},
                      // Names match exactly: neither case nor extension is loosened.
                      FileCase{"OtherCase", R"({"A.vorn": 3, "b.vorn": 9, "a": 1})", 0, 0},
                      FileCase{"JsonValues", R"({"a.vorn": 4294967296, "B.vorn": -5})", 0, 0},
                      FileCase{"RootArray", R"([{"a.vorn": 3}])", 0, 0}, FileCase{"RootNumber", "7", 0, 0},
                      FileCase{"NotJson", R"({"a.vorn": 3,)", 0, 0}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.label); });

}  // namespace
