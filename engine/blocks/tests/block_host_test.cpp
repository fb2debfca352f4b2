// The host itself: blocks run with denormals flushed, the caller's modes are
// restored, and placing an unknown type is refused as the runtime does.
#include <xmmintrin.h>

#include "engine/blocks/tests/host_fixture.h"

namespace {

TEST_F(HostTest, ProcessRunsWithDenormalsFlushedAndRestoresTheModes) {
  BlockHost_Block* gain = place(549);
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(gain, 1, 1.0f);
  blockHost_setImmediate(&engine, false);
  fill(blockHost_in(gain, 0), 1e-40f);  // a denormal
  const unsigned before = _mm_getcsr();
  blockHost_process(gain);
  EXPECT_EQ(_mm_getcsr(), before);
  EXPECT_EQ(blockHost_out(gain, 0)[0], 0.0f);
}

TEST_F(HostTest, UnknownTypeIsRefused) {
  BlockHost_Block block;
  EXPECT_EQ(blockHost_place(&engine, &block, 12345), BLOCKHOST_E_UNKNOWN_TYPE);
}

TEST_F(HostTest, BlocksOfThePendingFamiliesPlaceWithTheirAreas) {
  BlockHost_Block* tuner = place(135);
  EXPECT_NE(tuner->ctx.coef, nullptr);
  EXPECT_NE(tuner->ctx.large, nullptr);
  blockHost_process(tuner);  // no process callback yet: nothing happens
}

}  // namespace
