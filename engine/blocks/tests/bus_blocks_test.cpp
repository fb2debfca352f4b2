/*
 * Exercises the summing buses that link blocks through numbered slots: a put block adds its inputs
 * to a slot, and a get block copies the slot to its outputs and empties it. Input 1, set with
 * setInt, picks the slot. The slots belong to the engine state that the placed blocks share, so
 * the result depends on the order of the blockHost_process calls. Outputs are prefilled with odd
 * values where a test must tell written silence from an untouched buffer.
 */
#include "engine/blocks/tests/host_fixture.h"

namespace {

TEST_F(HostTest, BusPairCarriesTwoChannelsAndTheGetEmptiesTheSlot) {
  BlockHost_Block* put = place(9704);
  BlockHost_Block* get = place(9754);
  BlockHost_Block* second = place(9754);
  for (BlockHost_Block* b : {put, get, second}) blockHost_setInt(b, 1, 3);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    blockHost_in(put, 0)[i] = 0.5f + i;
    blockHost_in(put, 1)[i] = -2.0f - i;
  }
  // The stale 7s cover both output channels, so the zeros expected below must have been written by
  // the block. They show that a second get finds the slot already emptied by the first.
  fill(blockHost_out(second, 0), 7.0f, 2 * BLOCKHOST_S);
  blockHost_process(put);
  blockHost_process(get);
  blockHost_process(second);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    EXPECT_EQ(blockHost_out(get, 0)[i], 0.5f + i);
    EXPECT_EQ(blockHost_out(get, 1)[i], -2.0f - i);
    EXPECT_EQ(blockHost_out(second, 0)[i], 0.0f);
    EXPECT_EQ(blockHost_out(second, 1)[i], 0.0f);
  }
}

TEST_F(HostTest, PutsOnOneSlotSumAndAPutAfterTheGetArrivesNextBlock) {
  BlockHost_Block* a = place(9702);
  BlockHost_Block* b = place(9702);
  BlockHost_Block* get = place(9752);
  fill(blockHost_in(a, 0), 1.0f);
  fill(blockHost_in(b, 0), 0.25f);
  blockHost_process(a);
  blockHost_process(b);
  blockHost_process(get);
  EXPECT_EQ(blockHost_out(get, 0)[5], 1.25f);
  // The slot was emptied by the get above, so this put alone is read back: 1.0, not 1.25 + 1.0 =
  // 2.25.
  blockHost_process(a);  // after the get: waits for the next block
  blockHost_process(get);
  EXPECT_EQ(blockHost_out(get, 0)[5], 1.0f);
}

TEST_F(HostTest, BusSlotsAreSeparateAndOutOfRangeSlotsDoNothing) {
  BlockHost_Block* put = place(9702);
  BlockHost_Block* other = place(9752);
  BlockHost_Block* beyond = place(9752);
  BlockHost_Block* below = place(9752);
  blockHost_setInt(put, 1, 11);  // the last of the 12 one-way slots
  blockHost_setInt(other, 1, 10);
  blockHost_setInt(beyond, 1, 12);
  blockHost_setInt(below, 1, -1);
  fill(blockHost_in(put, 0), 3.0f);
  // With 9s in the outputs, an empty valid slot (writes 0) can be told from an invalid slot number
  // (writes nothing).
  fill(blockHost_out(other, 0), 9.0f);
  fill(blockHost_out(beyond, 0), 9.0f);
  fill(blockHost_out(below, 0), 9.0f);
  blockHost_process(put);
  blockHost_process(other);
  blockHost_process(beyond);
  blockHost_process(below);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    EXPECT_EQ(blockHost_out(other, 0)[i], 0.0f);   // an unused slot reads silence
    EXPECT_EQ(blockHost_out(beyond, 0)[i], 9.0f);  // untouched
    EXPECT_EQ(blockHost_out(below, 0)[i], 9.0f);
  }
  // Slot 11 still holds what was put; a put out of range adds nothing.
  BlockHost_Block* stray = place(9702);
  blockHost_setInt(stray, 1, 12);
  fill(blockHost_in(stray, 0), 100.0f);
  blockHost_process(stray);
  // The same get block is moved to slot 11. It reads 3.0; a stray put clamped to the last slot
  // would have made it 103.
  blockHost_setInt(other, 1, 11);
  blockHost_process(other);
  EXPECT_EQ(blockHost_out(other, 0)[0], 3.0f);
}

TEST_F(HostTest, TwelveWayBusUsesItsOwnRegion) {
  BlockHost_Block* put = place(9700);
  BlockHost_Block* get = place(9750);
  BlockHost_Block* eight = place(9751);
  for (int32_t c = 0; c < 12; ++c) fill(blockHost_in(put, c), static_cast<float>(c + 1));
  blockHost_process(put);
  // The eight-channel get runs before the twelve-channel one on purpose: if they shared storage,
  // it would read the put's values and empty them before the last get.
  blockHost_process(eight);
  blockHost_process(get);
  for (int32_t c = 0; c < 12; ++c) EXPECT_EQ(blockHost_out(get, c)[BLOCKHOST_N - 1], c + 1.0f) << c;
  for (int32_t c = 0; c < 8; ++c) EXPECT_EQ(blockHost_out(eight, c)[0], 0.0f) << c;
}

}  // namespace
