/*
 * Checks a byte ring shared by one writer and one reader, first on a single thread and then with a
 * real producer thread. Data goes through either in one call, with write and read, or in two
 * steps. In the two-step form the writer puts bytes in place, adds them to its own total and then
 * commits them, while the reader advances over bytes and later releases their room. The
 * single-threaded tests place both positions near the buffer's end to force a wrap. The threaded
 * ones compare what arrives with a sequence that both sides generate for themselves.
 */
#include "engine/runtime/memory/byte_fifo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/runtime/memory/ring_copy.h"

namespace {

// The literal positions in these tests assume 65536: ten bytes written at 65530 leave the write
// position at 4.
constexpr uint64_t kCapacity = TORSACORE_FIFO_CAPACITY;

struct FifoFixture : ::testing::Test {
  // The FIFO works directly in this vector's memory, so buffer must not be resized afterwards.
  FifoFixture() : buffer(kCapacity, 0) { util_fifoInit(&fifo, buffer.data()); }

  // Bytes that differ from their neighbours, so a misplaced piece shows.
  static std::vector<uint8_t> pattern(uint64_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    // Times 7 alone would repeat every 256 bytes. The i >> 8 term shifts each further run by one:
    // with seed 1, byte 0 is 1 and byte 256 is 2.
    for (uint64_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
  }

  // Moves both positions to p with the FIFO empty.
  void positionAt(uint64_t p) {
    // Expects a fresh FIFO with both positions at 0, and p no larger than the capacity, since one
    // write must take it all. A failed ASSERT leaves only this helper, not the test that called
    // it.
    std::vector<uint8_t> fill(p), sink(p);
    ASSERT_EQ(util_fifoWrite(&fifo, fill.data(), p), p);
    ASSERT_EQ(util_fifoRead(&fifo, sink.data(), p), p);
  }

  std::vector<uint8_t> buffer;
  TorsaCore_Byte_Fifo fifo;
};

using EngineByteFifo = FifoFixture;

TEST_F(EngineByteFifo, StartsEmptyWithTheWholeBufferWritable) {
  EXPECT_EQ(fifo.base, buffer.data());
  EXPECT_EQ(fifo.capacity, kCapacity);
  EXPECT_EQ(util_fifoReadable(&fifo), 0u);
  EXPECT_EQ(util_fifoWritable(&fifo), kCapacity);
  // A marker value: still finding it after the read shows that an empty FIFO leaves the
  // destination alone.
  uint8_t byte = 0x77;
  EXPECT_EQ(util_fifoRead(&fifo, &byte, 1), 0u);
  EXPECT_EQ(byte, 0x77);
  EXPECT_EQ(fifo.readPosition, 0u);
  EXPECT_EQ(fifo.consumedByReader, 0u);
}

TEST_F(EngineByteFifo, ReadReturnsBytesInOrderAndOnlyThoseWritten) {
  const std::vector<uint8_t> in = pattern(300, 1);
  ASSERT_EQ(util_fifoWrite(&fifo, in.data(), 300), 300u);
  EXPECT_EQ(util_fifoReadable(&fifo), 300u);
  EXPECT_EQ(util_fifoWritable(&fifo), kCapacity - 300);
  std::vector<uint8_t> out(500, 0);
  ASSERT_EQ(util_fifoRead(&fifo, out.data(), 100), 100u);
  // Asks for 400 with 200 left, so the read comes back short instead of failing.
  ASSERT_EQ(util_fifoRead(&fifo, out.data() + 100, 400), 200u);
  out.resize(300);
  EXPECT_EQ(out, in);
  EXPECT_EQ(util_fifoWritable(&fifo), kCapacity);
}

TEST_F(EngineByteFifo, ReadAcrossTheEndTakesTheLastBytesThenTheFirst) {
  positionAt(65530);
  const std::vector<uint8_t> in = pattern(10, 40);
  ASSERT_EQ(util_fifoWrite(&fifo, in.data(), 10), 10u);
  EXPECT_EQ(fifo.writePosition, 4u);
  // The bytes lie in the buffer's last 6 and first 4.
  EXPECT_EQ(std::vector<uint8_t>(buffer.end() - 6, buffer.end()),
            std::vector<uint8_t>(in.begin(), in.begin() + 6));
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 4),
            std::vector<uint8_t>(in.begin() + 6, in.end()));

  std::vector<uint8_t> out(10);
  ASSERT_EQ(util_fifoRead(&fifo, out.data(), 10), 10u);
  EXPECT_EQ(out, in);
  EXPECT_EQ(fifo.readPosition, 4u);
}

TEST_F(EngineByteFifo, FullFifoAcceptsNothingUntilRead) {
  const std::vector<uint8_t> in = pattern(kCapacity, 3);
  ASSERT_EQ(util_fifoWrite(&fifo, in.data(), kCapacity), kCapacity);
  EXPECT_EQ(util_fifoWritable(&fifo), 0u);
  // The position has wrapped to 0 and equals the read position, just as in an empty FIFO.
  // Positions alone cannot tell full from empty; the running totals can.
  EXPECT_EQ(fifo.writePosition, 0u);
  uint8_t more[4] = {1, 2, 3, 4};
  EXPECT_EQ(util_fifoWrite(&fifo, more, 4), 0u);
  EXPECT_EQ(fifo.producedByWriter, kCapacity);
  EXPECT_EQ(buffer, in);

  uint8_t two[2];
  ASSERT_EQ(util_fifoRead(&fifo, two, 2), 2u);
  EXPECT_EQ(util_fifoWrite(&fifo, more, 4), 2u);  // only the room read free
  std::vector<uint8_t> out(kCapacity);
  ASSERT_EQ(util_fifoRead(&fifo, out.data(), kCapacity), kCapacity);
  // After two bytes left and two came in, the content is the input from its third byte on,
  // followed by 1 and 2 from more.
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 2), std::vector<uint8_t>(in.begin() + 2, in.end()));
  EXPECT_EQ(out[kCapacity - 2], 1);
  EXPECT_EQ(out[kCapacity - 1], 2);
}

TEST_F(EngineByteFifo, SkipDropsAtMostTheReadableBytesAndFreesTheirRoom) {
  positionAt(65500);
  const std::vector<uint8_t> in = pattern(100, 9);
  ASSERT_EQ(util_fifoWrite(&fifo, in.data(), 100), 100u);
  EXPECT_EQ(util_fifoSkip(&fifo, 40), 40u);
  // 65500 + 40 - 65536 = 4.
  EXPECT_EQ(fifo.readPosition, 4u);  // wrapped
  EXPECT_EQ(util_fifoWritable(&fifo), kCapacity - 60);
  uint8_t next = 0;
  ASSERT_EQ(util_fifoRead(&fifo, &next, 1), 1u);
  EXPECT_EQ(next, in[40]);
  // Of the 100 bytes, 40 were skipped and one was read, which leaves 59.
  EXPECT_EQ(util_fifoSkip(&fifo, 1000), 59u);
  EXPECT_EQ(util_fifoSkip(&fifo, 1), 0u);
  EXPECT_EQ(util_fifoWritable(&fifo), kCapacity);
}

TEST_F(EngineByteFifo, AdvanceConsumesButKeepsTheRoomUntilReleased) {
  positionAt(65000);
  const std::vector<uint8_t> in = pattern(1000, 5);
  ASSERT_EQ(util_fifoWrite(&fifo, in.data(), 1000), 1000u);
  const uint64_t writable = util_fifoWritable(&fifo);

  // The new position is returned already wrapped: 65000 + 600 - 65536 = 64.
  EXPECT_EQ(util_fifoAdvanceRead(&fifo, 600), 65000u + 600 - kCapacity);
  EXPECT_EQ(util_fifoReadable(&fifo), 400u);
  EXPECT_EQ(util_fifoWritable(&fifo), writable);  // writer still waits
  uint8_t next = 0;
  ASSERT_EQ(util_fifoRead(&fifo, &next, 1), 1u);
  EXPECT_EQ(next, in[600]);

  util_fifoReleaseRead(&fifo, 600);
  // The 600 released here plus the one byte util_fifoRead took, as a plain read consumes and gives
  // back room in one go.
  EXPECT_EQ(util_fifoWritable(&fifo), writable + 601);
}

TEST_F(EngineByteFifo, AdvanceWrapsLengthsLongerThanTheCapacity) {
  positionAt(100);
  // The FIFO is empty here, so the advance is not held to the readable bytes. Two whole turns drop
  // out and 100 + 5 remains; the next step lands exactly on the end and gives 0.
  EXPECT_EQ(util_fifoAdvanceRead(&fifo, 2 * kCapacity + 5), 105u);
  EXPECT_EQ(util_fifoAdvanceRead(&fifo, kCapacity - 105), 0u);
}

TEST_F(EngineByteFifo, CommitPublishesBytesPutInPlace) {
  positionAt(65530);
  // The writer puts bytes in place with the ring copies and counts them in
  // its own total; the reader sees them only once they are committed.
  const std::vector<uint8_t> in = pattern(10, 77);
  const TorsaCore_Ring ring{fifo.base, fifo.capacity};
  const uint8_t* cursor = in.data();
  uint64_t remaining = in.size();
  // A local copy for the ring copies to count down. The write position, by contrast, is the FIFO's
  // own and moves with each piece.
  uint64_t space = util_fifoWritable(&fifo);
  // One call may move only part of the bytes, as the target wraps after 6 of the 10. Stopping at a
  // result of 0 keeps a full ring from looping forever.
  while (remaining > 0 && util_ringCopyIn(&ring, &cursor, &remaining, &fifo.writePosition, &space) > 0) {
  }
  ASSERT_EQ(remaining, 0u);
  // Takes the room from the writer's side at once, while the reader still sees nothing until the
  // commit.
  fifo.producedByWriter += in.size();
  EXPECT_EQ(util_fifoWritable(&fifo), kCapacity - 10);
  EXPECT_EQ(util_fifoReadable(&fifo), 0u);

  util_fifoCommitWrite(&fifo, in.size());
  std::vector<uint8_t> out(10);
  ASSERT_EQ(util_fifoRead(&fifo, out.data(), 10), 10u);
  EXPECT_EQ(out, in);
}

TEST_F(EngineByteFifo, ResetEmptiesButKeepsTheBuffer) {
  const std::vector<uint8_t> in = pattern(123, 2);
  ASSERT_EQ(util_fifoWrite(&fifo, in.data(), 123), 123u);
  ASSERT_EQ(util_fifoReset(&fifo), 0);
  EXPECT_EQ(fifo.base, buffer.data());
  EXPECT_EQ(fifo.capacity, kCapacity);
  EXPECT_EQ(fifo.readPosition, 0u);
  EXPECT_EQ(fifo.writePosition, 0u);
  EXPECT_EQ(util_fifoReadable(&fifo), 0u);
  EXPECT_EQ(util_fifoWritable(&fifo), kCapacity);
}

// A pseudo-random byte sequence both threads can produce independently.
struct ByteSequence {
  // Must start non-zero: shifts and exclusive ors turn zero into zero forever.
  uint64_t state;
  // An xorshift step that returns bits 24 to 31 of the new state. Equal seeds give equal
  // sequences, so nothing has to be shared between the threads.
  uint8_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint8_t>(state >> 24);
  }
};

// 6 MiB, which is 96 times around the buffer.
constexpr uint64_t kStreamBytes = 6u << 20;

// Writes the sequence in chunks whose sizes vary, so pieces land on every
// kind of boundary.
void produce(TorsaCore_Byte_Fifo* fifo) {
  ByteSequence bytes{0x9E3779B97F4A7C15u};
  // Sizes come from a generator of their own, so the chunking does not disturb the byte sequence
  // the consumer expects.
  ByteSequence sizes{12345};
  std::vector<uint8_t> chunk;
  for (uint64_t sent = 0; sent < kStreamBytes;) {
    // Between 1 and 9000 bytes: a draw of 10 gives 371, and 255 gives 9435 % 9000 + 1 = 436. The
    // minimum trims the last chunk to the stream's end.
    const uint64_t want = std::min<uint64_t>(1 + (sizes.next() * 37u) % 9000, kStreamBytes - sent);
    chunk.resize(want);
    for (uint8_t& b : chunk) b = bytes.next();
    for (uint64_t done = 0; done < want;) {
      const uint64_t n = util_fifoWrite(fifo, chunk.data() + done, want - done);
      // The FIFO is full; the loop tries the same bytes again after giving the reader a turn.
      if (n == 0) std::this_thread::yield();
      done += n;
    }
    sent += want;
  }
}

TEST(EngineByteFifoThreads, ConsumerSeesEveryByteTheProducerWrote) {
  std::vector<uint8_t> buffer(kCapacity);
  TorsaCore_Byte_Fifo fifo;
  util_fifoInit(&fifo, buffer.data());

  std::thread producer(produce, &fifo);
  // Same seed as in produce(). It steps once per received byte, so a lost or repeated byte puts
  // everything after it out of step and shows up as mismatches.
  ByteSequence expected{0x9E3779B97F4A7C15u};
  ByteSequence sizes{777};
  std::vector<uint8_t> chunk(16384);
  uint64_t received = 0, mismatches = 0;
  while (received < kStreamBytes) {
    // At most 255 * 61 + 1 = 15556 bytes, which fits the chunk.
    const uint64_t want = 1 + (sizes.next() * 61u) % chunk.size();
    const uint64_t n = util_fifoRead(&fifo, chunk.data(), want);
    if (n == 0) std::this_thread::yield();
    for (uint64_t i = 0; i < n; ++i) mismatches += chunk[i] != expected.next();
    received += n;
  }
  producer.join();
  EXPECT_EQ(received, kStreamBytes);
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(util_fifoReadable(&fifo), 0u);
}

TEST(EngineByteFifoThreads, ConsumerReadingInPlaceHandsRoomBackLater) {
  std::vector<uint8_t> buffer(kCapacity);
  TorsaCore_Byte_Fifo fifo;
  util_fifoInit(&fifo, buffer.data());

  std::thread producer(produce, &fifo);
  // The reader looks at the bytes in the buffer itself, advances over them
  // and only then gives their room back.
  const TorsaCore_Ring ring{fifo.base, fifo.capacity};
  ByteSequence expected{0x9E3779B97F4A7C15u};
  std::vector<uint8_t> chunk(5000);
  uint64_t received = 0, mismatches = 0;
  while (received < kStreamBytes) {
    // A snapshot: the producer can only add to it meanwhile, so copying up to this amount stays
    // within published bytes.
    uint64_t available = util_fifoReadable(&fifo);
    if (available == 0) {
      std::this_thread::yield();
      continue;
    }
    uint64_t remaining = std::min<uint64_t>(available, chunk.size());
    const uint64_t taken = remaining;
    uint8_t* cursor = chunk.data();
    // The copy moves a local position, leaving the FIFO's own untouched. The advance below must
    // then arrive at the same wrapped place.
    uint64_t position = fifo.readPosition;
    while (remaining > 0 && util_ringCopyOut(&ring, &cursor, &remaining, &position, &available) > 0) {
    }
    for (uint64_t i = 0; i < taken; ++i) mismatches += chunk[i] != expected.next();
    EXPECT_EQ(util_fifoAdvanceRead(&fifo, taken), position);
    // Comes after the copy and the comparison. Released earlier, the room could be overwritten by
    // the producer while the bytes were still being read.
    util_fifoReleaseRead(&fifo, taken);
    received += taken;
  }
  producer.join();
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
