/*
 * Exercises the pool allocator through its process-wide table of size classes. An allocation picks
 * a class by size and takes the head of its free list, and an empty list is refilled by carving a
 * new chunk, which is linked in front of older ones. The tests read the counters and list heads of
 * the table directly, so the expected numbers follow from 64 KiB chunks and block sizes that
 * double from 16 bytes. Requests above 4096 bytes go to the heap and leave the classes alone.
 */
#include "engine/runtime/memory/pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The table is process-wide; every test starts from empty classes and gives
// its chunks back.
class EnginePool : public ::testing::Test {
 protected:
  // The destroy has to come first because earlyUse has already carved a chunk for the 128-byte
  // class before main, and the counter checks below expect zeros.
  void SetUp() override {
    util_poolsDestroy();
    ASSERT_EQ(util_poolsInit(), 0);
  }
  void TearDown() override { util_poolsDestroy(); }
};

// Engine code may allocate before anyone has called util_poolsInit; this runs
// during static initialisation, before main.
struct EarlyUse {
  void* block;
  uint64_t blockSize;
};
EarlyUse earlyUse() {
  void* block = util_poolAlloc(100);
  // Read after the allocation: 100 bytes fall into class 3, whose blocks are 16 << 3 = 128 bytes,
  // so a filled-in size shows that the first use set up the table.
  EarlyUse seen{block, util_poolTable[3].blockSize};
  util_poolFree(block, 100);
  return seen;
}
const EarlyUse kEarlyUse = earlyUse();

TEST(EnginePoolStart, ServesRequestsBeforeInit) {
  EXPECT_NE(kEarlyUse.block, nullptr);
  EXPECT_EQ(kEarlyUse.blockSize, 128u);
}

// Blocks start right after the chunk's header, so block i lies i * blockSize bytes further on. The
// class must already have a chunk.
unsigned char* firstBlock(const TorsaCore_Pool_Class& cls) {
  return static_cast<unsigned char*>(cls.chunkHead) + TORSACORE_POOL_CHUNK_HEADER;
}

TEST_F(EnginePool, SizesMapToTheFirstClassThatFits) {
  struct Case {
    uint64_t size;
    int32_t cls;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{16, 0}, Case{17, 1}, Case{100, 3}, Case{128, 3},
                        Case{129, 4}, Case{2049, 8}, Case{4096, 8}, Case{4097, -1}, Case{UINT64_MAX, -1}}) {
    EXPECT_EQ(util_poolClass(c.size), c.cls) << "size " << c.size;
  }
}

TEST_F(EnginePool, ClassesHoldSixtyFourKibibytesPerChunk) {
  for (int i = 0; i < TORSACORE_POOL_CLASSES; ++i) {
    const TorsaCore_Pool_Class& cls = util_poolTable[i];
    EXPECT_EQ(cls.blockSize, uint64_t{16} << i);
    EXPECT_EQ(cls.blockSize * cls.refillCount, 65536u);
    EXPECT_EQ(cls.freeCount, 0);
    EXPECT_EQ(cls.carvedCount, 0);
    EXPECT_EQ(cls.freeHead, nullptr);
    EXPECT_EQ(cls.chunkHead, nullptr);
  }
}

TEST_F(EnginePool, FirstAllocationCarvesAChunkAndHandsOutItsLastBlockFirst) {
  const TorsaCore_Pool_Class& cls = util_poolTable[3];
  auto* a = static_cast<unsigned char*>(util_poolAlloc(100));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cls.carvedCount, 512);
  EXPECT_EQ(cls.freeCount, 511);
  ASSERT_NE(cls.chunkHead, nullptr);
  EXPECT_EQ(*static_cast<void**>(cls.chunkHead), nullptr);  // no older chunk
  EXPECT_EQ(a, firstBlock(cls) + 511 * 128);

  auto* b = static_cast<unsigned char*>(util_poolAlloc(100));
  EXPECT_EQ(b, a - 128);
  EXPECT_EQ(cls.freeCount, 510);
  // Blocks are aligned as the heap's are, and fully writable.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % alignof(std::max_align_t), 0u);
  // All 128 bytes are written although 100 were asked for, because the whole block belongs to the
  // caller.
  std::memset(a, 0xAB, 128);
  std::memset(b, 0xCD, 128);
  util_poolFree(b, 100);
  util_poolFree(a, 100);
  EXPECT_EQ(cls.freeCount, 512);
}

TEST_F(EnginePool, FreedBlockComesBackForAnyRequestOfItsClass) {
  // Sizes from 65 to 128 share class 3, and the block freed last sits at the head of the list, so
  // it is the next one handed out.
  for (uint64_t size : {65u, 100u, 128u}) {
    void* block = util_poolAlloc(100);
    util_poolFree(block, 100);
    EXPECT_EQ(util_poolAlloc(size), block) << "size " << size;
    util_poolFree(block, size);
  }
  EXPECT_EQ(util_poolTable[3].carvedCount, 512);
  // Other classes are untouched.
  EXPECT_EQ(util_poolTable[2].chunkHead, nullptr);
  EXPECT_EQ(util_poolTable[4].chunkHead, nullptr);
}

TEST_F(EnginePool, ExhaustedClassLinksASecondChunk) {
  const TorsaCore_Pool_Class& cls = util_poolTable[3];
  std::vector<void*> blocks;
  for (int i = 0; i < 512; ++i) blocks.push_back(util_poolAlloc(128));
  void* firstChunk = cls.chunkHead;
  EXPECT_EQ(cls.freeCount, 0);
  EXPECT_EQ(blocks.back(), firstBlock(cls));  // the lowest block goes last

  void* next = util_poolAlloc(128);
  EXPECT_NE(cls.chunkHead, firstChunk);
  EXPECT_EQ(*static_cast<void**>(cls.chunkHead), firstChunk);
  EXPECT_EQ(cls.carvedCount, 1024);
  EXPECT_EQ(cls.freeCount, 511);
  EXPECT_EQ(next, firstBlock(cls) + 511 * 128);
  blocks.push_back(next);
  // 513 blocks return to the 511 still free, which makes 1024.
  for (void* b : blocks) util_poolFree(b, 128);
  EXPECT_EQ(cls.freeCount, 1024);
}

TEST_F(EnginePool, TakeServesOneClassAndRejectsBadIndices) {
  void* block = util_poolTake(0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(util_poolTable[0].carvedCount, 4096);
  EXPECT_EQ(block, firstBlock(util_poolTable[0]) + 4095 * 16);
  EXPECT_EQ(util_poolTake(-1), nullptr);
  EXPECT_EQ(util_poolTake(TORSACORE_POOL_CLASSES), nullptr);
  util_poolFree(block, 16);
}

TEST_F(EnginePool, LargeRequestsUseTheHeap) {
  void* big = util_poolAlloc(4097);
  ASSERT_NE(big, nullptr);
  std::memset(big, 0x11, 4097);
  for (const TorsaCore_Pool_Class& cls : util_poolTable) EXPECT_EQ(cls.chunkHead, nullptr);
  util_poolFree(big, 4097);  // ASan reports it if this does not reach free()
}

TEST_F(EnginePool, FreeOfNullDoesNothing) {
  util_poolFree(nullptr, 100);
  util_poolFree(nullptr, 10000);
  EXPECT_EQ(util_poolTable[3].freeCount, 0);
  EXPECT_EQ(util_poolTable[3].freeHead, nullptr);
}

TEST_F(EnginePool, FailedRefillYieldsNullAndLeavesTheClassAlone) {
  TorsaCore_Pool_Class& cls = util_poolTable[5];
  // A chunk no heap can give.
  ASSERT_EQ(util_poolInitOne(&cls, uint64_t{1} << 62, 16), 0);
  const TorsaCore_Pool_Class before = cls;
  EXPECT_EQ(util_poolTake(5), nullptr);
  EXPECT_EQ(std::memcmp(&cls, &before, sizeof cls), 0);
}

TEST_F(EnginePool, InitOneRejectsBlocksThatCannotHoldTheLink) {
  TorsaCore_Pool_Class cls{};
  // A free block stores the link to the next one inside itself, so 4 bytes are too few for a
  // pointer on a 64-bit platform.
  EXPECT_EQ(util_poolInitOne(&cls, 4, 16), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(util_poolInitOne(&cls, 64, 0), TORSACORE_E_BAD_ARG);
  ASSERT_EQ(util_poolInitOne(&cls, 48, 3), 0);
  EXPECT_EQ(cls.blockSize, 48u);
  EXPECT_EQ(cls.refillCount, 3u);
  EXPECT_EQ(cls.freeCount, 0);
  EXPECT_EQ(cls.chunkHead, nullptr);
}

TEST_F(EnginePool, DestroyFreesEveryChunkAndTheTableStaysUsable) {
  void* a = util_poolAlloc(16);
  void* b = util_poolAlloc(4096);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  util_poolsDestroy();  // a and b are gone with their chunks; ASan watches the rest
  for (const TorsaCore_Pool_Class& cls : util_poolTable) {
    EXPECT_EQ(cls.chunkHead, nullptr);
    EXPECT_EQ(cls.freeHead, nullptr);
    EXPECT_EQ(cls.freeCount, 0);
  }
  void* c = util_poolAlloc(4096);
  ASSERT_NE(c, nullptr);
  std::memset(c, 0, 4096);
  // The count is 16 and not 32, since the destroy also reset what the first 4096-byte chunk had
  // added.
  EXPECT_EQ(util_poolTable[8].carvedCount, 16);
  util_poolFree(c, 4096);
}

TEST_F(EnginePool, ReleaseChunksEmptiesOneClass) {
  void* a = util_poolAlloc(32);
  void* b = util_poolAlloc(64);
  // After this a points into released memory and must not be freed, while b belongs to class 2 and
  // is still valid.
  util_poolReleaseChunks(&util_poolTable[1]);
  EXPECT_EQ(util_poolTable[1].chunkHead, nullptr);
  EXPECT_EQ(util_poolTable[1].freeCount, 0);
  EXPECT_NE(util_poolTable[2].chunkHead, nullptr);
  util_poolFree(b, 64);
  (void)a;
}

}  // namespace
