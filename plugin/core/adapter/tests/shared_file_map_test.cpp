/*
 * Checks that holders of the same path share one mapping of the file, which lasts until the last
 * of them lets go. MappedCount covers the whole process, so the exact counts expected here need
 * every other holder to be gone.
 */
#include "plugin/core/adapter/shared_file_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder.h"
#include "plugin/core/testing/bundle_writer.h"

namespace {

TEST(SharedFileMap, EveryHolderOfAPathSharesOneMapping) {
  TempFolder temp;
  const std::vector<uint8_t> bytes(100000, 0x5a);
  ASSERT_TRUE(bundletest::WriteFile(temp.Sub("a.bin"), bytes));
  const QvString path(temp.Sub("a.bin").c_str());
  {
    QvSharedFileMap first;
    QvSharedFileMap second;
    ASSERT_EQ(first.Acquire(path), 0);
    ASSERT_EQ(second.Acquire(path), 0);
    EXPECT_EQ(QvSharedFileMap::MappedCount(), 1u);
    EXPECT_EQ(first.GetData(), second.GetData());
    EXPECT_EQ(first.GetSize(), bytes.size());
    EXPECT_EQ(std::memcmp(first.GetData(), bytes.data(), bytes.size()), 0);
    // Only this holder lets go: it loses its data pointer, while the mapping stays for the second
    // one, whose destructor ends it at the close of the block.
    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_EQ(first.GetData(), nullptr);
    EXPECT_EQ(QvSharedFileMap::MappedCount(), 1u);
  }
  EXPECT_EQ(QvSharedFileMap::MappedCount(), 0u);
}

TEST(SharedFileMap, AcquiringAnotherPathGivesUpTheFirst) {
  TempFolder temp;
  ASSERT_TRUE(bundletest::WriteFile(temp.Sub("a.bin"), {1, 2, 3}));
  ASSERT_TRUE(bundletest::WriteFile(temp.Sub("b.bin"), {4, 5}));
  QvSharedFileMap map;
  ASSERT_EQ(map.Acquire(QvString(temp.Sub("a.bin").c_str())), 0);
  ASSERT_EQ(map.Acquire(QvString(temp.Sub("b.bin").c_str())), 0);
  // One and not two, as the mapping of the first file ended when its only holder moved on.
  EXPECT_EQ(QvSharedFileMap::MappedCount(), 1u);
  EXPECT_EQ(map.GetSize(), 2u);
  EXPECT_EQ(map.GetData()[1], 5);
}

TEST(SharedFileMap, MissingEmptyOrFolderPathsAreUnavailable) {
  TempFolder temp;
  ASSERT_TRUE(bundletest::WriteFile(temp.Sub("empty.bin"), {}));
  QvSharedFileMap map;
  // One map object tries all three paths, so a failed Acquire must leave it holding nothing.
  for (const std::string& p : {temp.Sub("none.bin"), temp.Sub("empty.bin"), temp.Path()}) {
    EXPECT_EQ(map.Acquire(QvString(p.c_str())), QvSharedFileMap::kUnavailable) << p;
    EXPECT_FALSE(map.IsHeld());
  }
  EXPECT_EQ(QvSharedFileMap::MappedCount(), 0u);
}

}  // namespace
