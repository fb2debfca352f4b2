/*
 * Drives a gain ramp block by block and checks both its output and the events it leaves in the
 * engine's ring. The tests place a block, set its parameters and trigger it through parameter 1
 * (towards level A) or 2 (towards level B). Where the output is read, the input is a constant 1.0,
 * so each output sample equals the gain. A trigger can post before the next process call, so the
 * order of trigger, process and count check matters.
 */
#include <cstring>

#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kGainRamp = 9016;

// Copies the raw bits of the value field as an integer; a plain conversion would change them if
// the field's own type isn't int32_t.
int32_t eventInt(const TorsaCore_Graph_Event& e) {
  int32_t v;
  std::memcpy(&v, &e.value, sizeof v);
  return v;
}

TEST_F(HostTest, GainRampReachesLevelBAfterItsLengthAndPostsOnce) {
  BlockHost_Block* ramp = place(kGainRamp);
  fill(blockHost_in(ramp, 0), 1.0f);
  blockHost_setInt(ramp, 2, 1);  // towards level B = 0 over 0.33 s
  EXPECT_EQ(engine.events.count, 0);

  // 15840 samples are 990 blocks. The 1/15840 step, summed in single
  // precision, lands within two samples after that.
  float last = 1.0f;
  for (int32_t b = 0; b < 990; ++b) {
    blockHost_process(ramp);
    const float* out = blockHost_out(ramp, 0);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      ASSERT_LE(out[i], last);
      last = out[i];
    }
  }
  EXPECT_GT(last, 0.0f);
  // 0.0005 is about eight steps of 1/15840, room for the rounding lag. The next block's 16 samples
  // are enough to finish.
  EXPECT_LT(last, 0.0005f);
  blockHost_process(ramp);
  EXPECT_EQ(blockHost_out(ramp, 0)[BLOCKHOST_N - 1], 0.0f);
  ASSERT_EQ(engine.events.count, 1);
  const TorsaCore_Graph_Event& e = engine.events.events[0];
  EXPECT_EQ(e.target, blockHost_port(ramp));
  EXPECT_EQ(e.code, TORSACORE_EVENT_CODE_VALUE);
  EXPECT_EQ(e.kind, TORSACORE_EVENT_KIND_VALUE);
  EXPECT_EQ(eventInt(e), 0);

  // It stays silent and posts nothing more.
  for (int32_t b = 0; b < 20; ++b) blockHost_process(ramp);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(ramp, 0)[i], 0.0f);
  EXPECT_EQ(engine.events.count, 1);

  // A trigger towards the level it already has posts at once.
  blockHost_setInt(ramp, 2, 1);
  ASSERT_EQ(engine.events.count, 2);
  EXPECT_EQ(eventInt(engine.events.events[1]), 0);
}

TEST_F(HostTest, GainRampWhileImmediateArrivesInOneSampleAndReportsLevelA) {
  BlockHost_Block* ramp = place(kGainRamp);
  // Set after the block is placed, yet the events carry it, so the kind isn't fixed at placement.
  engine.events.blockKind = TORSACORE_EVENT_KIND_PROGRAM_VALUE;
  fill(blockHost_in(ramp, 0), 1.0f);
  blockHost_setFloat(ramp, 4, 0.25f);  // level B
  blockHost_setFloat(ramp, 5, 0.01f);  // 480 samples, from the next trigger on
  blockHost_setInt(ramp, 2, 1);
  // 35 blocks are 560 samples, 80 more than the ramp needs. The event value 0 names the level
  // reached; the gain there is 0.25.
  for (int32_t b = 0; b < 35; ++b) blockHost_process(ramp);
  ASSERT_EQ(engine.events.count, 1);
  EXPECT_EQ(eventInt(engine.events.events[0]), 0);
  EXPECT_FLOAT_EQ(blockHost_out(ramp, 0)[BLOCKHOST_N - 1], 0.25f);

  // Immediate mode is on only during the trigger and off again before processing, so the trigger
  // itself must take it up.
  blockHost_setImmediate(&engine, true);
  blockHost_setInt(ramp, 1, 1);  // towards level A = 1
  blockHost_setImmediate(&engine, false);
  blockHost_process(ramp);
  const float* out = blockHost_out(ramp, 0);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 1.0f);
  ASSERT_EQ(engine.events.count, 2);
  EXPECT_EQ(eventInt(engine.events.events[1]), 1);
  EXPECT_EQ(engine.events.events[1].kind, TORSACORE_EVENT_KIND_PROGRAM_VALUE);
}

TEST_F(HostTest, GainRampZeroTriggerDoesNothing) {
  BlockHost_Block* ramp = place(kGainRamp);
  fill(blockHost_in(ramp, 0), 1.0f);
  blockHost_setInt(ramp, 2, 0);
  blockHost_process(ramp);
  EXPECT_EQ(blockHost_out(ramp, 0)[BLOCKHOST_N - 1], 1.0f);
  EXPECT_EQ(engine.events.count, 0);
}

TEST_F(HostTest, GainRampPostDroppedWhenTheRingIsFull) {
  BlockHost_Block* ramp = place(kGainRamp);
  // With no room at all, the first post is already one too many. No block is processed, so the
  // post comes from the setter.
  engine.events.capacity = 0;
  blockHost_setInt(ramp, 1, 1);  // already at level A: posts at once
  EXPECT_EQ(engine.events.count, 0);
  EXPECT_EQ(engine.events.dropped, 1);
}

}  // namespace

namespace {

TEST_F(HostTest, GainRampWithANegativeTimeJumpsInsteadOfRunningAway) {
  BlockHost_Block* ramp = place(9016);
  fill(blockHost_in(ramp, 0), 1.0f);
  // -0.5 s must not give a step pointing away from the target: the old gain lasts one sample, then
  // level B = 0 is reached.
  blockHost_setFloat(ramp, 5, -0.5f);
  blockHost_setInt(ramp, 2, 1);
  blockHost_process(ramp);
  EXPECT_EQ(blockHost_out(ramp, 0)[0], 1.0f);
  EXPECT_EQ(blockHost_out(ramp, 0)[1], 0.0f);
  ASSERT_EQ(engine.events.count, 1);
}

}  // namespace
