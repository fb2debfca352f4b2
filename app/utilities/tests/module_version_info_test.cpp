/*
 * Checks how a module record is read: its version packed and printed, its two names at their
 * sub-blocks, and the limits on both. The tests build their own records, so none has to be
 * compiled in. A last test fixes which host ids count as the product's own standalones.
 */
#include "app/utilities/module_version_info.h"

#include <gtest/gtest.h>

#include <string>

#include "app/utilities/host_kind.h"

namespace {

QvModuleRecord Record(uint16_t a, uint16_t b, uint16_t c, uint16_t d, const char* name = "Vorn",
                      const char* product = "Ironwake: Vorn") {
  // The record keeps the two pointers, so the caller's strings must outlive it. The three lists
  // stay null because the version and name functions do not read them.
  return QvModuleRecord{name, {a, b, c, d}, product, nullptr, nullptr, nullptr};
}

struct PackCase {
  const char* name;
  uint16_t version[4];
  uint32_t packed;
  const char* text;
};

class ModuleVersion : public ::testing::TestWithParam<PackCase> {};

TEST_P(ModuleVersion, PacksTheProductVersionAsTheFoundationPrintsIt) {
  const PackCase& c = GetParam();
  const QvModuleRecord record = Record(c.version[0], c.version[1], c.version[2], c.version[3]);
  EXPECT_EQ(QvGetModuleVersion(&record), c.packed);
  EXPECT_EQ(QvGetPackedModuleVersion(&record), c.packed);
  // Printing takes the packed value apart again: 0x01200361 gives 1, 20, 3 and 0x61, the letter a.
  EXPECT_STREQ(QvString::FromVersion(QvGetModuleVersion(&record)).CStr(), c.text);
}

// In the last case 0x10C counts as 0x0C, which is 12 and is packed as the digits 1 and 2. The
// texts also show that a third number of 0 is left out, as in "2.05", unless a letter follows it,
// as in "1.00.0y".
INSTANTIATE_TEST_SUITE_P(
    All, ModuleVersion,
    ::testing::Values(PackCase{"LetterA", {1, 20, 3, 1}, 0x01200361u, "1.20.3a"},
                      PackCase{"TwentySixIsNoLetter", {2, 5, 0, 26}, 0x02050000u, "2.05"},
                      PackCase{"LetterY", {1, 0, 0, 25}, 0x01000079u, "1.00.0y"},
                      // Each number counts by its low byte only.
                      PackCase{"LowBytes", {0x103, 0x10C, 0x102, 0}, 0x03120200u, "3.12.2"}),
    [](const ::testing::TestParamInfo<PackCase>& info) { return std::string(info.param.name); });

TEST(ModuleNames, ProductAndInternalNameAtTheirSubBlocks) {
  const QvModuleRecord record = Record(1, 0, 0, 0);
  EXPECT_STREQ(QvGetModuleName(&record, 0).CStr(), "Ironwake: Vorn");
  EXPECT_STREQ(QvGetModuleName(&record, 1).CStr(), "Vorn");
  EXPECT_STREQ(QvGetVersionInfoString(&record, u"\\StringFileInfo\\040904b0\\ProductName").CStr(),
               "Ironwake: Vorn");
  EXPECT_STREQ(QvGetVersionInfoString(&record, u"\\StringFileInfo\\040904b0\\CompanyName").CStr(), "");
  EXPECT_STREQ(QvGetVersionInfoString(&record, u"\\StringFileInfo\\040904b0\\ProductNameX").CStr(), "");
}

TEST(ModuleNames, NoModuleAndOtherWhichGiveNothing) {
  const QvModuleRecord record = Record(1, 0, 0, 0);
  EXPECT_STREQ(QvGetModuleName(&record, 2).CStr(), "");
  EXPECT_STREQ(QvGetModuleName(&record, -1).CStr(), "");
  EXPECT_STREQ(QvGetModuleName(nullptr, 0).CStr(), "");
  EXPECT_EQ(QvGetModuleVersion(nullptr), 0u);
}

TEST(ModuleNames, OnlyOneTo255CharactersAreAccepted) {
  const std::string longest(255, 'n');
  const std::string tooLong(300, 'n');
  // 255 characters of two bytes each still fit: the limit counts characters.
  std::string wide;
  // Two UTF-8 bytes make one character, so this grows to 510 bytes, which a limit on bytes would
  // refuse.
  for (int i = 0; i < 255; ++i) wide += "\xc3\xa9";
  const QvModuleRecord a = Record(1, 0, 0, 0, longest.c_str(), tooLong.c_str());
  EXPECT_EQ(std::string(QvGetModuleName(&a, 1).CStr()), longest);
  // A value that is too long is refused whole, not cut to 255 characters.
  EXPECT_STREQ(QvGetModuleName(&a, 0).CStr(), "");
  const QvModuleRecord b = Record(1, 0, 0, 0, "", wide.c_str());
  EXPECT_STREQ(QvGetModuleName(&b, 1).CStr(), "");
  EXPECT_EQ(std::string(QvGetModuleName(&b, 0).CStr()), wide);
}

TEST(HostKind, OnlyTheOwnStandalonesCount) {
  // The id is added to the message, so a failure inside the loop tells which one was wrong.
  for (int32_t id = 0; id < 20; ++id) EXPECT_EQ(QvIsOwnStandaloneHost(id), id >= 13 && id <= 15) << id;
}

}  // namespace
