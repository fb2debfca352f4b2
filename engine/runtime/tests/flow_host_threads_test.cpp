#include <thread>

#include "engine/runtime/tests/flow_rig.h"

namespace {

// Parameter writes take the edit side of the flow host's protocol, lookups
// in a half node's model its read side; from two host threads they take
// turns and neither sees the other half-done.
TEST(FlowHostThreads, WritersAndReadersTakeTurns) {
  flowrig::Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  const TorsaCore_Model_Key pass = {1, 413, -1};
  TorsaCore_Block_Record* block = nullptr;
  ASSERT_EQ(dspflow_linkNewBlock(&rig.host, rig.dsp(0), 1, 0, &pass, &block), TORSACORE_OK);
  int32_t index = block->head.index;
  constexpr int kRounds = 200;
  int readFailures = 0;
  std::thread reader([&] {
    for (int i = 0; i < kRounds; ++i) {
      int32_t found = -1;
      if (dspflow_findHalfParamIndex(&rig.host, index, 0, 4, &found) != TORSACORE_OK || found != 3) ++readFailures;
    }
  });
  int writeFailures = 0;
  for (int i = 0; i < kRounds; ++i) {
    TorsaCore_Value v = {};
    v.kind = TORSACORE_VALUE_KIND_FLOAT;
    v.f = static_cast<float>(-i);
    if (dspflow_writeOneParamLocked(&rig.host, index, 0, 2, true, &v) != TORSACORE_OK) ++writeFailures;
  }
  reader.join();
  EXPECT_EQ(readFailures, 0);
  EXPECT_EQ(writeFailures, 0);
  EXPECT_EQ(block->params[0][2].value.f, static_cast<float>(-(kRounds - 1)));
  EXPECT_EQ(rig.host.edit->busy, 0);
  EXPECT_EQ(rig.host.edit->readers, 0);
}

}  // namespace
