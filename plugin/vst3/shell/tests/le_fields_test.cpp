/*
 * Checks the QvLe field helpers: how much of a text fits a field, how a text field is padded and
 * read back, and the byte order of numbers. The cutting rules run as one parameterised test, so a
 * new case is one more CutCase row.
 */
#include "plugin/vst3/shell/le_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CutCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::string text;
  uint32_t size;
  // The text bytes kept once one byte of size is set aside for the NUL: size 4 leaves room for 3.
  uint32_t fitting;
};

class TextCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TextCut, KeepsWholeCharactersAndRoomForTheTerminator) {
  const CutCase& c = GetParam();
  EXPECT_EQ(QvLe::FittingTextBytes(c.text.c_str(), c.size), c.fitting);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextCut,
                         ::testing::Values(CutCase{"Empty", "", 16, 0}, CutCase{"Fits", "abc", 4, 3},
                                           CutCase{"OneTooLong", "abcd", 4, 3},
                                           // "é" is two bytes: cutting after its first would leave
                                           // a broken sequence.
                                           CutCase{"TwoByteCharacterAtTheEdge", "ab\xC3\xA9", 4, 2},
                                           CutCase{"ThreeByteCharacterAcrossTheEdge", "a\xE2\x82\xAC", 3, 1},
                                           CutCase{"WholeCharacterJustFits", "a\xC3\xA9", 4, 3},
                                           CutCase{"NoRoom", "abc", 1, 0}, CutCase{"NoField", "abc", 0, 0}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST(LeFields, TextFieldsAreNulPaddedAndReadBackTerminated) {
  uint8_t field[8];
  // The 0xEE filling makes any byte that PutText leaves unwritten fail the comparison.
  std::memset(field, 0xEE, sizeof field);
  QvLe::PutText(field, sizeof field, "abc");
  EXPECT_EQ(std::memcmp(field, "abc\0\0\0\0\0", 8), 0);

  // A field with no NUL: the reader stops one byte short, terminated.
  std::memset(field, 'x', sizeof field);
  char out[8];
  QvLe::GetText(field, sizeof field, out);
  EXPECT_STREQ(out, "xxxxxxx");
}

TEST(LeFields, IntegersAreLeastSignificantByteFirst) {
  uint8_t bytes[8];
  QvLe::PutU32(bytes, 0x11223344);
  EXPECT_EQ(bytes[0], 0x44);
  EXPECT_EQ(bytes[3], 0x11);
  QvLe::PutU64(bytes, 0x0102030405060708ull);
  EXPECT_EQ(bytes[0], 0x08);
  EXPECT_EQ(bytes[7], 0x01);
  EXPECT_EQ(QvLe::GetU64(bytes), 0x0102030405060708ull);
  QvLe::PutF32(bytes, 1.0f);
  // Reading the float's bytes as an integer checks its order against the known bit pattern of
  // 1.0f.
  EXPECT_EQ(QvLe::GetU32(bytes), 0x3F800000u);
  QvLe::PutI32(bytes, -2);
  EXPECT_EQ(QvLe::GetI32(bytes), -2);
}

}  // namespace
