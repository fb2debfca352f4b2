#include "foundation/qv_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Far beyond any allocator, so growth to it must fail.
constexpr uint64_t kHuge = uint64_t{1} << 62;

bool AllZero(const uint8_t* p, uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

TEST(QvBuffer, DefaultHasNoBlockAndReadsAsNull) {
  QvBuffer b;
  EXPECT_EQ(b.GetCapacity(), 0u);
  EXPECT_EQ(b.GetLength(), 0u);
  EXPECT_EQ(b.GetInitialSize(), 256u);
  EXPECT_EQ(b.GetGrowMode(), 0u);
  EXPECT_FALSE(b.IsLocked());
  EXPECT_EQ(b.GetData(), nullptr);
  ASSERT_TRUE(b.Reserve(10));
  EXPECT_NE(b.GetBlock(), nullptr);
  EXPECT_EQ(b.GetData(), nullptr);  // length still 0
}

TEST(QvBuffer, GrowthTable) {
  struct Case {
    uint32_t mode;
    uint64_t initial;
    uint64_t first;   // reserved first
    uint64_t second;  // then reserved
    uint64_t capacity;
  } const cases[] = {
      {0, 256, 1000, 0, 1024},    // 256 doubled twice
      {0, 256, 1, 0, 256},        // the initial size first
      {0, 256, 256, 257, 512},    // doubling from the capacity
      {0, 256, 300, 5000, 8192},  // 512 doubled four times
      {0, 0, 5, 0, 8},            // no initial size: from 1
      {1, 256, 1024, 0, 2048},    // steps: the multiple of 1024 above
      {1, 256, 1, 0, 1024},      {1, 256, 1023, 0, 1024}, {1, 256, 1000, 1025, 2048},
      {2, 256, 1000, 0, 1000},  // exact
      {7, 256, 333, 334, 334},  // any other mode is exact
  };
  for (const Case& c : cases) {
    QvBuffer b(c.mode, c.initial);
    ASSERT_TRUE(b.Reserve(c.first));
    if (c.second != 0) {
      ASSERT_TRUE(b.Reserve(c.second));
    }
    EXPECT_EQ(b.GetCapacity(), c.capacity) << "mode " << c.mode << " reserve " << c.first << ", " << c.second;
    EXPECT_TRUE(AllZero(b.GetBlock(), b.GetCapacity()));
    // Asking for no more than the capacity changes nothing.
    const uint8_t* block = b.GetBlock();
    EXPECT_TRUE(b.Reserve(c.capacity));
    EXPECT_EQ(b.GetBlock(), block);
    EXPECT_EQ(b.GetCapacity(), c.capacity);
  }
}

TEST(QvBuffer, AppendCopiesBehindTheDataAndGrowthIsZeroFilled) {
  QvBuffer b;
  EXPECT_FALSE(b.Append(nullptr, 3));
  EXPECT_TRUE(b.Append("abc", 0));
  EXPECT_EQ(b.GetCapacity(), 0u);
  ASSERT_TRUE(b.Append("abc", 3));
  ASSERT_TRUE(b.Append("defg", 4));
  EXPECT_EQ(b.GetLength(), 7u);
  EXPECT_EQ(b.GetCapacity(), 256u);
  EXPECT_EQ(std::memcmp(b.GetData(), "abcdefg", 7), 0);

  uint8_t big[600];
  std::memset(big, 0x5A, sizeof big);
  ASSERT_TRUE(b.Append(big, sizeof big));
  EXPECT_EQ(b.GetCapacity(), 1024u);
  EXPECT_TRUE(AllZero(b.GetBlock() + 607, 1024 - 607));

  ASSERT_TRUE(b.SetLength(3));
  EXPECT_EQ(b.GetCapacity(), 1024u);
  ASSERT_TRUE(b.SetLength(10));
  EXPECT_EQ(std::memcmp(b.GetData(), "abc\0\0\0\0\0\0\0", 10), 0);
}

TEST(QvBuffer, AppendOfItsOwnBytesSurvivesTheBlockMoving) {
  QvBuffer b;
  uint8_t bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(b.Append(bytes, 256));
  ASSERT_EQ(b.GetCapacity(), 256u);
  ASSERT_TRUE(b.Append(b.GetData(), 256));  // grows the block
  ASSERT_EQ(b.GetLength(), 512u);
  EXPECT_EQ(std::memcmp(b.GetData() + 256, bytes, 256), 0);
}

TEST(QvBuffer, FailedGrowthLeavesTheBufferAsItWas) {
  for (uint32_t mode : {0u, 1u, 2u}) {
    QvBuffer b(mode, 256);
    ASSERT_TRUE(b.Append("xyz", 3));
    const uint64_t capacity = b.GetCapacity();
    EXPECT_FALSE(b.Reserve(kHuge)) << mode;
    EXPECT_FALSE(b.SetLength(kHuge)) << mode;
    EXPECT_FALSE(b.Append("q", UINT64_MAX)) << mode;
    EXPECT_EQ(b.GetCapacity(), capacity);
    EXPECT_EQ(b.GetLength(), 3u);
    EXPECT_EQ(std::memcmp(b.GetData(), "xyz", 3), 0);
  }
  QvBuffer steps(1, 256);
  EXPECT_FALSE(steps.Reserve(UINT64_MAX));  // no multiple of 1024 above it
  QvBuffer empty(2, 256);
  EXPECT_FALSE(empty.Reserve(kHuge));
  EXPECT_EQ(empty.GetCapacity(), 0u);
  EXPECT_EQ(empty.GetBlock(), nullptr);
}

TEST(QvBuffer, LockFixesTheLengthButNotAppend) {
  QvBuffer empty;
  EXPECT_EQ(empty.LockData(), nullptr);
  EXPECT_FALSE(empty.IsLocked());
  EXPECT_TRUE(empty.SetLength(4));

  QvBuffer b;
  ASSERT_TRUE(b.Append("data", 4));
  uint8_t* data = b.LockData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(b.IsLocked());
  EXPECT_FALSE(b.SetLength(2));
  EXPECT_FALSE(b.SetLength(8));
  EXPECT_EQ(b.GetLength(), 4u);
  EXPECT_TRUE(b.Append("!", 1));  // the lock only guards SetLength
  EXPECT_EQ(b.GetLength(), 5u);
  EXPECT_TRUE(b.IsLocked());
}

TEST(QvBuffer, CopyTakesEverythingButTheLock) {
  QvBuffer source(1, 64);
  ASSERT_TRUE(source.Append("payload", 7));
  source.LockData();
  QvBuffer copy(source);
  EXPECT_FALSE(copy.IsLocked());
  EXPECT_EQ(copy.GetGrowMode(), 1u);
  EXPECT_EQ(copy.GetInitialSize(), 64u);
  EXPECT_EQ(copy.GetCapacity(), source.GetCapacity());
  EXPECT_EQ(copy.GetLength(), 7u);
  EXPECT_NE(copy.GetBlock(), source.GetBlock());
  EXPECT_EQ(std::memcmp(copy.GetData(), "payload", 7), 0);
  EXPECT_TRUE(copy.SetLength(2));

  QvBuffer target;
  ASSERT_TRUE(target.Append("old", 3));
  target = source;
  EXPECT_FALSE(target.IsLocked());
  EXPECT_EQ(std::memcmp(target.GetData(), "payload", 7), 0);
  target = target;  // NOLINT: self-assignment keeps the block
  EXPECT_EQ(std::memcmp(target.GetData(), "payload", 7), 0);

  // A source without a block gives none.
  QvBuffer blockless(2, 16);
  target = blockless;
  EXPECT_EQ(target.GetBlock(), nullptr);
  EXPECT_EQ(target.GetCapacity(), 0u);
  EXPECT_EQ(target.GetLength(), 0u);
  EXPECT_EQ(target.GetGrowMode(), 2u);
}

TEST(QvBuffer, ResetGivesAFreshZeroBlockOfTheInitialSize) {
  QvBuffer b(0, 100);
  ASSERT_TRUE(b.Append("abcdef", 6));
  ASSERT_TRUE(b.Reset());
  EXPECT_EQ(b.GetLength(), 0u);
  EXPECT_EQ(b.GetCapacity(), 100u);
  EXPECT_TRUE(AllZero(b.GetBlock(), 100));
  EXPECT_EQ(b.GetData(), nullptr);

  QvBuffer none(0, 0);
  EXPECT_FALSE(none.Reset());
  EXPECT_EQ(none.GetCapacity(), 0u);
}

}  // namespace
