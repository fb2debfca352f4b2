// The drag payload's lists, the file order, the private block both ways
// and the UTF-8/UTF-16 conversions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_drag_block.h"
#include "gui/toolkit/core/zq_drag_data.h"
#include "gui/toolkit/core/zq_text_conversion.h"

namespace {

// Copies by size and not up to a NUL, so an item that stores its terminator gives a string one
// character longer than its text.
std::string Text(const ZqDragDataItem* item) {
  return std::string(static_cast<const char*>(item->data), item->size);
}

// Follows the payload's own order, newest first. A type with no items gives an empty vector, as
// FindItems then returns null.
std::vector<std::string> Items(const ZqDragData& payload, uint32_t type) {
  std::vector<std::string> out;
  for (const ZqDragDataItem* i = payload.FindItems(type); i; i = i->next) out.push_back(Text(i));
  return out;
}

// The size counts the terminating NUL: "/b/z.wav" has 8 characters and is stored as 9 bytes.
void AddPath(ZqDragData* payload, const char* path) {
  payload->AddItem(kZqDragTypeFiles, path, static_cast<uint32_t>(std::strlen(path) + 1));
}

constexpr uint32_t kTypeA = ZqFourCC("tstA");
constexpr uint32_t kTypeB = ZqFourCC("tstB");

}  // namespace

TEST(ZqDragData, GroupsAndItemsRunFromNewestToOldest) {
  ZqDragData payload;
  payload.AddItem(kTypeA, "one", 3);
  payload.AddItem(kTypeB, "x", 1);
  payload.AddItem(kTypeA, "two", 3);
  // The size of 5 is dropped along with the null pointer, yet the item still joins its group and
  // becomes the newest one.
  ZqDragDataItem* empty = payload.AddItem(kTypeA, nullptr, 5);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->data, nullptr);
  EXPECT_EQ(empty->size, 0u);
  EXPECT_EQ(empty->exportable, 0);
  EXPECT_EQ(empty->type, kTypeA);

  ZqArray<uint32_t> types;
  // Groups are ordered by when they were first made: the later additions to kTypeA do not move it
  // ahead of kTypeB.
  EXPECT_EQ(payload.GetTypes(&types), 2);
  EXPECT_EQ(types[0], kTypeB);
  EXPECT_EQ(types[1], kTypeA);
  EXPECT_EQ(payload.CountTypes(), 2);
  EXPECT_EQ(payload.FindItems(kTypeA), empty);
  EXPECT_EQ(Items(payload, kTypeB), std::vector<std::string>{"x"});
  EXPECT_EQ(payload.FindItems(kZqDragTypeFiles), nullptr);
  EXPECT_EQ(payload.CountFiles(), 0);

  payload.Clear();
  EXPECT_TRUE(payload.IsEmpty());
  EXPECT_EQ(payload.CountTypes(), 0);
}

TEST(ZqDragData, FilesSortByNameNotByFolder) {
  ZqDragData payload;
  for (const char* p : {"/b/z.wav", "/a/y.wav", "/c/x.wav"}) AddPath(&payload, p);
  payload.SortFiles();
  ASSERT_EQ(payload.CountTypes(), 1);
  ASSERT_EQ(payload.CountFiles(), 3);
  // The explicit length of 9 takes in the literal's NUL, which the constructor without a length
  // would leave out.
  const std::vector<std::string> want{std::string("/c/x.wav", 9), std::string("/a/y.wav", 9),
                                      std::string("/b/z.wav", 9)};
  EXPECT_EQ(Items(payload, kZqDragTypeFiles), want);
  for (const ZqDragDataItem* i = payload.GetFileItems(); i; i = i->next) {
    EXPECT_EQ(static_cast<const char*>(i->data)[i->size - 1], '\0');
  }
}

TEST(ZqDragData, SortNeverReadsPastAnItemWithoutItsNul) {
  ZqDragData payload;
  payload.AddItem(kZqDragTypeFiles, "/q/bbbb", 7);  // no NUL: ASan sees a read past it
  AddPath(&payload, "/q/a");
  payload.AddItem(kZqDragTypeFiles, "/q/bb", 5);
  payload.SortFiles();
  // "bb" is a prefix of "bbbb" and sorts before it. Only the item from AddPath carries a NUL,
  // hence the length of 5 for "/q/a".
  EXPECT_EQ(Items(payload, kZqDragTypeFiles), (std::vector<std::string>{std::string("/q/a", 5), "/q/bb", "/q/bbbb"}));
}

struct CompareCase {
  const char* name;
  const char* a;
  const char* b;
  // The exact result and not just its sign: -1, 0 or 1.
  int32_t want;
};

class ZqCompareFileNamesTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(ZqCompareFileNamesTest, ComparesWhatFollowsTheLastSlash) {
  EXPECT_EQ(ZqCompareFileNames(GetParam().a, GetParam().b), GetParam().want);
  // Swapping the arguments must negate the result, so each case also checks the opposite order. An
  // equal pair stays 0.
  EXPECT_EQ(ZqCompareFileNames(GetParam().b, GetParam().a), -GetParam().want);
}

// In UnsignedBytes 0xC3 is 195 and sorts after 'z' at 122; as a signed char it would be -61 and
// sort before it. In the backslash case "b\a" is compared with "a\b" and gives 1; splitting at the
// backslash would compare "a" with "b" and give -1. A name without a slash, or a null one,
// compares equal to the other whatever that is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZqCompareFileNamesTest,
    ::testing::Values(CompareCase{"FolderIgnored", "/z/a.wav", "/a/b.wav", -1},
                      CompareCase{"Equal", "/x/a.wav", "/y/a.wav", 0},
                      CompareCase{"UnsignedBytes", "/x/\xc3\xa9", "/x/z", 1},
                      CompareCase{"Prefix", "/x/ab", "/x/abc", -1},
                      CompareCase{"NoSlashIsEqual", "a.wav", "/x/b.wav", 0},
                      CompareCase{"NullIsEqual", nullptr, "/x/b.wav", 0},
                      CompareCase{"BackslashIsNoSeparator", "/x/b\\a", "/x/a\\b", 1}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

TEST(ZqDragBlock, ReadsCountSizesAndChunks) {
  // Type, count, one size per chunk, then the chunks back to back, with numbers little-endian.
  // Here that is 4 + 4 + 2 * 4 + 3 + 5 = 24 bytes.
  const uint8_t block[] = {'A', 't', 's', 't', 2, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0,
                           'a', 'b', 'c', '1', '2', '3', '4', '5'};
  ZqDragData payload;
  EXPECT_EQ(ZqReadDragBlock(block, sizeof block, &payload), 2);
  // The type is little-endian: the bytes 'A','t','s','t' read as 'tstA'.
  EXPECT_EQ(Items(payload, kTypeA), (std::vector<std::string>{"12345", "abc"}));
}

struct BadBlock {
  const char* name;
  std::vector<uint8_t> bytes;
};

class ZqDragBlockBad : public ::testing::TestWithParam<BadBlock> {};

// A bad block must leave the payload untouched, so the sizes have to be checked before the first
// item is added.
TEST_P(ZqDragBlockBad, AddsNothing) {
  ZqDragData payload;
  const std::vector<uint8_t>& b = GetParam().bytes;
  EXPECT_EQ(ZqReadDragBlock(b.data(), b.size(), &payload), 0);
  EXPECT_TRUE(payload.IsEmpty());
}

// Short has 7 bytes, one less than type and count need. HugeCount claims 4294967295 sizes in a
// block of 13 bytes. The sizes must also use up the data exactly: 9 for two bytes and 1 for two
// bytes both fail. In SizesWrapAround, 0xFFFFFFFF + 2 is 1 in 32 bits, which would match the one
// byte left, so the sum must not be taken that way.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZqDragBlockBad,
    ::testing::Values(BadBlock{"Short", {'A', 't', 's', 't', 0, 0, 0}},
                      BadBlock{"HugeCount", {'A', 't', 's', 't', 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'x'}},
                      BadBlock{"SizesPastTheEnd", {'A', 't', 's', 't', 1, 0, 0, 0, 9, 0, 0, 0, 'x', 'y'}},
                      BadBlock{"SizesShortOfTheEnd", {'A', 't', 's', 't', 1, 0, 0, 0, 1, 0, 0, 0, 'x', 'y'}},
                      BadBlock{"SizesWrapAround",
                               {'A', 't', 's', 't', 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 'x'}}),
    [](const ::testing::TestParamInfo<BadBlock>& info) { return std::string(info.param.name); });

TEST(ZqDragBlock, WritesExportableItemsAndReadsBack) {
  ZqDragData payload;
  // New items start as not exportable, so the flag is set on the item that AddItem returns.
  payload.AddItem(kTypeA, "abc", 3)->exportable = 1;
  payload.AddItem(kTypeA, "hidden", 6);
  // Exportable but without data: it is left out of the block, whose count stays 2.
  payload.AddItem(kTypeA, nullptr, 0)->exportable = 1;
  payload.AddItem(kTypeA, "12345", 5)->exportable = 1;
  std::vector<uint8_t> block;
  ASSERT_TRUE(ZqWriteDragBlock(payload, kTypeA, &block));
  // Sizes and chunks both run from the newest item to the oldest, so "12345" comes before "abc".
  const std::vector<uint8_t> want{'A', 't', 's', 't', 2, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0,
                                  '1', '2', '3', '4', '5', 'a', 'b', 'c'};
  EXPECT_EQ(block, want);

  ZqDragData back;
  EXPECT_EQ(ZqReadDragBlock(block.data(), block.size(), &back), 2);
  // Writing starts at the newest item and reading adds each chunk as the newest, so one round trip
  // reverses the order.
  EXPECT_EQ(Items(back, kTypeA), (std::vector<std::string>{"abc", "12345"}));
}

TEST(ZqDragBlock, NoExportableItemsNoBlock) {
  ZqDragData payload;
  payload.AddItem(kTypeA, "abc", 3);
  // Starts with stale bytes to show that a refused write empties the vector and does not leave old
  // content behind.
  std::vector<uint8_t> block{1, 2};
  EXPECT_FALSE(ZqWriteDragBlock(payload, kTypeA, &block));
  EXPECT_TRUE(block.empty());
  // Refused for another reason than above: the payload has no group of this type at all.
  EXPECT_FALSE(ZqWriteDragBlock(payload, kTypeB, &block));
}

TEST(ZqTextConversion, RoundTripsAndCountsLengths) {
  // The literal is split before "e" because a hex escape takes in each hex digit that follows, and
  // e is one. A length of 0 converts up to the NUL.
  char16_t* wide = ZqMultiByteToWide(kZqCodePageUtf8, "Gr\xc3\xbc\xc3\x9f" "e", 0);
  ASSERT_TRUE(wide);
  EXPECT_EQ(std::u16string(wide), u"Grüße");
  char* back = ZqWideToMultiByte(kZqCodePageUtf8, wide, 0);
  EXPECT_STREQ(back, "Gr\xc3\xbc\xc3\x9f" "e");
  // The caller owns each converted string and returns it with std::free, not delete[].
  std::free(back);
  // A count stops short of the NUL.
  back = ZqWideToMultiByte(kZqCodePageUtf8, wide, 3);
  // The count is in units of the source: three UTF-16 units here, which become four bytes of
  // UTF-8.
  EXPECT_STREQ(back, "Gr\xc3\xbc");
  std::free(back);
  std::free(wide);
  wide = ZqMultiByteToWide(kZqCodePageUtf8, "abcdef", 2);
  EXPECT_EQ(std::u16string(wide), u"ab");
  std::free(wide);
}

// Both failures give an allocated empty string and not null, so callers can read and free the
// result without a special case. A null source stays empty even with a positive length.
TEST(ZqTextConversion, NegativeLengthOrNullGivesEmpty) {
  for (char* s : {ZqWideToMultiByte(kZqCodePageUtf8, u"ab", -1), ZqWideToMultiByte(kZqCodePageUtf8, nullptr, 0)}) {
    ASSERT_TRUE(s);
    EXPECT_STREQ(s, "");
    std::free(s);
  }
  for (char16_t* s : {ZqMultiByteToWide(kZqCodePageUtf8, "ab", -1), ZqMultiByteToWide(kZqCodePageUtf8, nullptr, 4)}) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s[0], u'\0');
    std::free(s);
  }
}
