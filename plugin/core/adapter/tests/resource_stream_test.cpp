/*
 * Checks the block cache with which QvResourceStream serves seeks and reads from a source that
 * runs forward and has to restart to go back. CountingBlockSource supplies patterned bytes, so a
 * wrong position shows in the data, and counts its restarts, so a cache hit can be told from a
 * refill. Tests note the restart count after the seeks that set up a case and compare it
 * afterwards. The same source can be told to fail, which shows how errors reach the caller.
 */
#include "plugin/core/adapter/resource_stream.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "counting_block_source.h"

namespace {

// Reads n bytes at the stream's position and checks them against the pattern.
::testing::AssertionResult ReadsPattern(QvResourceStream& s, uint64_t at, uint64_t n) {
  // The at argument only picks the expected bytes. Nothing here seeks, so the caller must already
  // have the stream at that position, and it stands n bytes further on success.
  std::vector<uint8_t> got(n);
  const int64_t r = s.Read(got.data(), n);
  if (r != static_cast<int64_t>(n)) return ::testing::AssertionFailure() << "read gave " << r;
  for (uint64_t k = 0; k < n; ++k) {
    if (got[k] != PatternByte(at + k)) return ::testing::AssertionFailure() << "byte " << at + k << " differs";
  }
  return ::testing::AssertionSuccess();
}

// Members are destroyed in reverse order, so the stream goes before the entry it was opened on and
// the source behind that. A failed ASSERT in OpenOn leaves only OpenOn, not the test that called
// it.
struct StreamFixture : ::testing::Test {
  void OpenOn(uint64_t bytes, uint32_t kind) {
    source = std::make_unique<CountingBlockSource>(PatternBytes(bytes));
    entry = source->Entry(kind);
    ASSERT_EQ(stream.Open(&entry), 0);
  }
  std::unique_ptr<CountingBlockSource> source;
  QvResourceEntry entry;
  QvResourceStream stream;
};

TEST_F(StreamFixture, CacheShapeFollowsTheKind) {
  OpenOn(100, kQvResourceModelDatabase);
  EXPECT_EQ(stream.GetBlockSize(), 16384u);
  EXPECT_EQ(stream.GetBlockCount(), 32);
  OpenOn(100, kQvResourceEntryIndex);
  EXPECT_EQ(stream.GetBlockSize(), 4096u);
  EXPECT_EQ(stream.GetBlockCount(), 2);
  OpenOn(100, 7);
  EXPECT_EQ(stream.GetBlockSize(), 65536u);
  EXPECT_EQ(stream.GetBlockCount(), 32);
  // Open fills the block after the last victim, 0.
  EXPECT_EQ(stream.GetCurrentBlock(), 1);
  EXPECT_EQ(stream.GetPosition(), 0);
}

TEST_F(StreamFixture, SeeksStayBelowTheLength) {
  OpenOn(10000, kQvResourceEntryIndex);
  EXPECT_EQ(stream.Seek(10000, TORSACORE_SEEK_SET), -1);
  EXPECT_EQ(stream.Seek(10001, 5), -1);  // any whence but 1 is absolute
  // 9999 is the last position a seek accepts. Reading that one byte moves the stream to 10000, a
  // position that reads can reach but seeks cannot.
  EXPECT_EQ(stream.Seek(9999, TORSACORE_SEEK_SET), 0);
  EXPECT_TRUE(ReadsPattern(stream, 9999, 1));
  // At the end a read gives nothing.
  uint8_t byte = 0;
  EXPECT_EQ(stream.Read(&byte, 1), 0);
}

TEST_F(StreamFixture, RelativeSeekBeforeTheStartLandsOnZero) {
  OpenOn(10000, kQvResourceEntryIndex);
  ASSERT_EQ(stream.Seek(3, TORSACORE_SEEK_SET), 0);
  // 3 - 5 = -2 is clamped to 0 and counts as success, while a seek to the length or beyond is
  // refused.
  EXPECT_EQ(stream.Seek(-5, TORSACORE_SEEK_CUR), 0);
  EXPECT_EQ(stream.GetPosition(), 0);
  EXPECT_TRUE(ReadsPattern(stream, 0, 16));
  EXPECT_EQ(stream.Seek(100, TORSACORE_SEEK_CUR), 0);
  // The 16 bytes just read moved the position to 16, so the relative seek of 100 lands on 116.
  EXPECT_TRUE(ReadsPattern(stream, 116, 16));
}

TEST_F(StreamFixture, ReadAcrossABlockEndContinuesWithoutARestart) {
  OpenOn(20000, kQvResourceEntryIndex);
  ASSERT_EQ(stream.Seek(4000, TORSACORE_SEEK_SET), 0);
  const int restarts = source->restarts;
  // 4000..4095 from the first chunk, then two chunks more from the source.
  EXPECT_TRUE(ReadsPattern(stream, 4000, 9000));
  EXPECT_EQ(source->restarts, restarts);
  // The read before ended at 13000, which is 712 bytes into the chunk that starts at 12288. This
  // one goes on from mid-chunk and ends exactly at the length, 20000.
  EXPECT_TRUE(ReadsPattern(stream, 13000, 7000));
  EXPECT_EQ(source->restarts, restarts);
  EXPECT_EQ(source->outOfOrder, 0);
}

TEST_F(StreamFixture, ReadStopsAtTheLogicalLength) {
  source = std::make_unique<CountingBlockSource>(PatternBytes(5000));
  entry = source->Entry(kQvResourceEntryIndex);
  // The length has to change before Open, so this test does not use OpenOn. From 4400 only 4500 -
  // 4400 = 100 of the 300 bytes asked for are left.
  entry.length = 4500;  // the source delivers 500 bytes of padding beyond it
  ASSERT_EQ(stream.Open(&entry), 0);
  ASSERT_EQ(stream.Seek(4400, TORSACORE_SEEK_SET), 0);
  std::vector<uint8_t> got(300);
  EXPECT_EQ(stream.Read(got.data(), got.size()), 100);
  EXPECT_EQ(got[99], PatternByte(4499));
  EXPECT_EQ(stream.Read(got.data(), got.size()), 0);
}

TEST_F(StreamFixture, BackIntoABlockThatIsNotFreshRefillsBeforeRunningOn) {
  OpenOn(20000, kQvResourceEntryIndex);
  // Block 1 holds the first chunk; a far seek refills block 0, which the
  // source now continues.
  ASSERT_EQ(stream.Seek(10000, TORSACORE_SEEK_SET), 0);
  EXPECT_EQ(stream.GetCurrentBlock(), 0);
  const int restarts = source->restarts;
  ASSERT_EQ(stream.Seek(4000, TORSACORE_SEEK_SET), 0);
  EXPECT_EQ(stream.GetCurrentBlock(), 1);
  EXPECT_EQ(source->restarts, restarts);  // a hit
  // Inside the block no refill is needed ...
  EXPECT_TRUE(ReadsPattern(stream, 4000, 50));
  EXPECT_EQ(source->restarts, restarts);
  // ... but across its end the source must go on from this block.
  EXPECT_TRUE(ReadsPattern(stream, 4050, 200));
  EXPECT_EQ(source->restarts, restarts + 1);
  EXPECT_EQ(source->outOfOrder, 0);
}

TEST_F(StreamFixture, FarPositionsReplaceBlocksInTurn) {
  constexpr uint64_t kChunk = 65536;
  OpenOn(34 * kChunk, kQvResourceImagePack);
  // Slot 0 stays -1 because the loop starts at 1; the set below therefore takes slots 1 to 32
  // only. Those 32 seeks use up all 32 blocks, so the 33rd has to take the block of the first.
  std::vector<int32_t> chosen(34, -1);
  for (uint64_t k = 1; k <= 33; ++k) {
    ASSERT_EQ(stream.Seek(static_cast<int64_t>(k * kChunk + 7), TORSACORE_SEEK_SET), 0);
    chosen[k] = stream.GetCurrentBlock();
    EXPECT_TRUE(ReadsPattern(stream, k * kChunk + 7, 8));
  }
  EXPECT_EQ(chosen[33], chosen[1]);
  std::set<int32_t> distinct(chosen.begin() + 1, chosen.begin() + 33);
  EXPECT_EQ(distinct.size(), 32u);
  // Positions 2..32 are still held; the first is gone.
  const int restarts = source->restarts;
  for (uint64_t k = 2; k <= 32; ++k) {
    ASSERT_EQ(stream.Seek(static_cast<int64_t>(k * kChunk + 9), TORSACORE_SEEK_SET), 0);
    EXPECT_EQ(stream.GetCurrentBlock(), chosen[k]);
  }
  EXPECT_EQ(source->restarts, restarts);
  ASSERT_EQ(stream.Seek(static_cast<int64_t>(kChunk + 9), TORSACORE_SEEK_SET), 0);
  EXPECT_EQ(source->restarts, restarts + 1);
}

TEST_F(StreamFixture, WritesAreRefusedAndChangeNothing) {
  OpenOn(10000, kQvResourceEntryIndex);
  ASSERT_EQ(stream.Seek(123, TORSACORE_SEEK_SET), 0);
  TorsaCore_Stream* engineView = stream.GetStream();
  const uint8_t data[4] = {1, 2, 3, 4};
  // The engine calls through a table of functions and passes the stream itself as first argument.
  // Writing gives an error, but flushing succeeds since there is nothing to flush.
  EXPECT_EQ(engineView->ops->write(engineView, data, sizeof data), -3);
  EXPECT_EQ(engineView->ops->flush(engineView, 0), 0);
  EXPECT_EQ(stream.GetPosition(), 123);
  EXPECT_TRUE(ReadsPattern(stream, 123, 4));
}

TEST_F(StreamFixture, TheEngineViewReachesTheSameOperations) {
  OpenOn(10000, kQvResourceEntryIndex);
  TorsaCore_Stream* engineView = stream.GetStream();
  EXPECT_EQ(engineView->ops->seek(engineView, 5000, TORSACORE_SEEK_SET), 0);
  uint8_t got[3];
  EXPECT_EQ(engineView->ops->read(engineView, got, 3), 3);
  EXPECT_EQ(got[2], PatternByte(5002));
}

TEST_F(StreamFixture, SourceFailuresPassThrough) {
  // At open.
  source = std::make_unique<CountingBlockSource>(PatternBytes(20000));
  entry = source->Entry(kQvResourceEntryIndex);
  source->failRestart = -55;
  EXPECT_EQ(stream.Open(&entry), -55);
  source->failRestart = 0;
  // In a refill.
  ASSERT_EQ(stream.Open(&entry), 0);
  // Setting the limit to the number of reads made so far makes the very next one fail; -1 turns
  // the failures off again.
  source->failReadsFrom = source->reads;
  EXPECT_EQ(stream.Seek(15000, TORSACORE_SEEK_SET), -77);
  // While a read runs on from the source.
  source->failReadsFrom = -1;
  ASSERT_EQ(stream.Seek(4000, TORSACORE_SEEK_SET), 0);
  std::vector<uint8_t> got(5000);
  ASSERT_EQ(stream.Read(got.data(), 100), 100);  // refills the block, which the source continues
  source->failReadsFrom = source->reads;
  // The source's error is returned as it is, not a short count of bytes.
  EXPECT_EQ(stream.Read(got.data(), 5000), -77);
}

TEST_F(StreamFixture, AClosedStreamRefusesEverything) {
  OpenOn(1000, kQvResourceEntryIndex);
  EXPECT_EQ(stream.Close(), 0);
  uint8_t byte;
  // The entry has 1000 bytes and the position was 0, so this read and the seek below would succeed
  // on an open stream.
  EXPECT_EQ(stream.Read(&byte, 1), -1);
  EXPECT_EQ(stream.Seek(0, TORSACORE_SEEK_SET), -1);
  EXPECT_FALSE(stream.IsOpen());
}

}  // namespace
