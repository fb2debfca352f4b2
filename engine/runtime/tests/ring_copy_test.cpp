/*
 * Checks the two ring copy calls against an 8-byte ring, one moving bytes in and the other out. A
 * shared table of cases drives both directions, since the same limits and the same wrap rule apply
 * to each. The ring value carries just storage and size, so cursor, remaining length, position and
 * space live with the caller and are updated through pointers. A last test chains calls on those
 * counters to carry data across the ring's end and back.
 */
#include "engine/runtime/memory/ring_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Case {
  // When copying out, space stands for the bytes available to read. For {6, 8, 5} the room to the
  // end is 8 - 5 = 3, so 3 bytes move and position 8 becomes 0.
  uint64_t remaining, space, position;
  uint64_t copied, positionAfter;
};

// One piece per call: the smallest of the remaining length, the space and
// the room up to the ring's end; the position goes back to 0 at the end.
const Case kCases[] = {
    {3, 8, 0, 3, 3},                   // limited by length
    {6, 2, 1, 2, 3},                   // limited by space
    {6, 8, 5, 3, 0},                   // stops at the end and wraps
    {2, 8, 7, 1, 0}, {0, 8, 4, 0, 4},  // nothing wanted
    {5, 0, 4, 0, 4},                   // no space
    {5, 8, 8, 0, 8},                   // position outside the ring: nothing happens
};

TEST(EngineRingCopy, CopyInTakesOnePieceAndMovesTheCallersCounters) {
  for (const Case& c : kCases) {
    std::vector<uint8_t> store(8, 0);
    const TorsaCore_Ring ring{store.data(), 8};
    const uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t* cursor = source;
    uint64_t remaining = c.remaining, space = c.space, position = c.position;
    SCOPED_TRACE(::testing::Message()
                 << "remaining " << c.remaining << " space " << c.space << " at " << c.position);
    EXPECT_EQ(util_ringCopyIn(&ring, &cursor, &remaining, &position, &space), c.copied);
    EXPECT_EQ(cursor, source + c.copied);
    EXPECT_EQ(remaining, c.remaining - c.copied);
    EXPECT_EQ(space, c.space - c.copied);
    EXPECT_EQ(position, c.positionAfter);
    for (uint64_t i = 0; i < 8; ++i) {
      // One call never crosses the end, so the written bytes form a single run starting at the old
      // position; bytes outside it must still be 0.
      const bool written = i >= c.position && i < c.position + c.copied;
      EXPECT_EQ(store[i], written ? source[i - c.position] : 0) << "byte " << i;
    }
  }
}

TEST(EngineRingCopy, CopyOutTakesOnePieceAndMovesTheCallersCounters) {
  for (const Case& c : kCases) {
    std::vector<uint8_t> store = {10, 11, 12, 13, 14, 15, 16, 17};
    const TorsaCore_Ring ring{store.data(), 8};
    uint8_t out[8] = {};
    uint8_t* cursor = out;
    uint64_t remaining = c.remaining, available = c.space, position = c.position;
    SCOPED_TRACE(::testing::Message()
                 << "remaining " << c.remaining << " available " << c.space << " at " << c.position);
    EXPECT_EQ(util_ringCopyOut(&ring, &cursor, &remaining, &position, &available), c.copied);
    EXPECT_EQ(cursor, out + c.copied);
    EXPECT_EQ(remaining, c.remaining - c.copied);
    EXPECT_EQ(available, c.space - c.copied);
    EXPECT_EQ(position, c.positionAfter);
    for (uint64_t i = 0; i < 8; ++i)
      EXPECT_EQ(out[i], i < c.copied ? store[c.position + i] : 0) << "byte " << i;
  }
}

TEST(EngineRingCopy, CallersLoopToCrossTheWrap) {
  std::vector<uint8_t> store(8, 0);
  const TorsaCore_Ring ring{store.data(), 8};
  const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
  const uint8_t* in = source;
  uint64_t remaining = 6, space = 8, writePosition = 5;
  // The first call puts 1, 2, 3 at offsets 5 to 7 and wraps to 0, the second puts 4, 5, 6 at 0 to
  // 2, and the third returns 0 because nothing remains.
  EXPECT_EQ(util_ringCopyIn(&ring, &in, &remaining, &writePosition, &space), 3u);
  EXPECT_EQ(util_ringCopyIn(&ring, &in, &remaining, &writePosition, &space), 3u);
  EXPECT_EQ(util_ringCopyIn(&ring, &in, &remaining, &writePosition, &space), 0u);
  EXPECT_EQ(store, (std::vector<uint8_t>{4, 5, 6, 0, 0, 1, 2, 3}));
  EXPECT_EQ(writePosition, 3u);
  EXPECT_EQ(space, 2u);

  uint8_t out[6] = {};
  uint8_t* cursor = out;
  uint64_t wanted = 6, available = 6, readPosition = 5;
  // A return of 0 ends the loop, here once wanted and available have both reached 0.
  while (util_ringCopyOut(&ring, &cursor, &wanted, &readPosition, &available) > 0) {
  }
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>(source, source + 6));
  EXPECT_EQ(readPosition, 3u);
  EXPECT_EQ(wanted, 0u);
  EXPECT_EQ(available, 0u);
}

}  // namespace
