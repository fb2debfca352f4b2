/*
 * Checks the audio FIFO's bookkeeping: what Init zeroes, how a pad counts as held frames, and how
 * Grow and Consume move the fill. Samples are written straight into the channel buffers and only
 * become held when Grow raises the fill. The Consume tests compare whole buffers up to the
 * capacity, so a stale sample behind the fill fails them too.
 */
#include "plugin/core/adapter/audio_fifo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the full capacity, not just the held frames. The channel must exist, since Channel gives
// null for one beyond the count.
std::vector<float> Frames(const QvAudioFifo& fifo, uint32_t c) {
  const float* x = fifo.Channel(c);
  return std::vector<float>(x, x + fifo.Capacity());
}

// A FIFO of eight frames on two channels holding 1..5 and 11..15.
struct FiveHeld : ::testing::Test {
  // After this the fill is 5 of 8, so Room is 3; frames 5 to 7 still hold the zeros from Init.
  void SetUp() override {
    ASSERT_TRUE(fifo.Init(8, 2));
    for (uint32_t i = 0; i < 5; ++i) {
      fifo.Channel(0)[i] = static_cast<float>(i + 1);
      fifo.Channel(1)[i] = static_cast<float>(i + 11);
    }
    fifo.Grow(5);
  }
  QvAudioFifo fifo;
};

TEST(AudioFifo, InitMakesZeroedChannelsOnlyForTheChannelsAsked) {
  QvAudioFifo fifo;
  ASSERT_TRUE(fifo.Init(16, 1));
  EXPECT_EQ(fifo.Capacity(), 16u);
  EXPECT_EQ(fifo.Channels(), 1u);
  EXPECT_EQ(fifo.Fill(), 0u);
  EXPECT_EQ(fifo.Pad(), 0u);
  EXPECT_EQ(Frames(fifo, 0), std::vector<float>(16, 0.0f));
  EXPECT_EQ(fifo.Channel(1), nullptr);
  // More than four channels are four.
  ASSERT_TRUE(fifo.Init(4, 9));
  EXPECT_EQ(fifo.Channels(), 4u);
  EXPECT_EQ(fifo.Channel(4), nullptr);
}

TEST(AudioFifo, APadIsHeldSilence) {
  QvAudioFifo fifo;
  ASSERT_TRUE(fifo.Init(100, 2));
  // The pad takes up room like real frames: 100 - 42 leaves 58.
  fifo.SetPad(42);
  EXPECT_EQ(fifo.Pad(), 42u);
  EXPECT_EQ(fifo.Fill(), 42u);
  EXPECT_EQ(fifo.Room(), 58u);
  // A new Init forgets it.
  ASSERT_TRUE(fifo.Init(100, 2));
  EXPECT_EQ(fifo.Fill(), 0u);
  EXPECT_EQ(fifo.Pad(), 0u);
}

TEST_F(FiveHeld, ConsumeMovesTheRestToTheFrontAndZeroesTheTail) {
  fifo.Consume(2);
  EXPECT_EQ(fifo.Fill(), 3u);
  EXPECT_EQ(Frames(fifo, 0), (std::vector<float>{3, 4, 5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Frames(fifo, 1), (std::vector<float>{13, 14, 15, 0, 0, 0, 0, 0}));
}

TEST_F(FiveHeld, ConsumingAsMuchOrMoreThanHeldEmptiesIt) {
  fifo.Consume(5);
  EXPECT_EQ(fifo.Fill(), 0u);
  EXPECT_EQ(Frames(fifo, 0), std::vector<float>(8, 0.0f));
  fifo.Grow(3);
  // Only 3 frames are held here; asking for 100 must stop at an empty FIFO and not wrap the
  // unsigned fill.
  fifo.Consume(100);
  EXPECT_EQ(fifo.Fill(), 0u);
}

TEST_F(FiveHeld, GrowStopsAtTheCapacity) {
  EXPECT_EQ(fifo.Room(), 3u);
  // 5 held plus 10 would be 15; the fill stops at 8.
  fifo.Grow(10);
  EXPECT_EQ(fifo.Fill(), 8u);
  EXPECT_EQ(fifo.Room(), 0u);
}

}  // namespace
