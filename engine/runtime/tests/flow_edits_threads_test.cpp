#include <atomic>
#include <thread>
#include <vector>

#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/tests/flow_rig.h"

namespace {

// The audio thread keeps rendering DSP 0 while a host thread places, moves,
// swaps, splits off and removes pass blocks: every sample that comes out is
// the input, whatever the edit it met.
TEST(FlowEditsThreads, RenderingGoesOnThroughEdits) {
  flowrig::Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  const TorsaCore_Model_Key pass = {1, 494, -1};  // a cabinet, which passes its input on without a package
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<float> input(48, 0.25f);
    std::vector<float> output(input.size(), 0.0f);
    const float* ins[1] = {input.data()};
    float* outs[1] = {output.data()};
    bool first = true;
    while (!done.load()) {
      dsp_render(&rig.instance->engines[0], ins, 1, outs, 1, static_cast<uint32_t>(input.size()));
      // The first 16 samples ever are the latency's silence.
      for (size_t i = first ? 16 : 0; i < output.size(); ++i) {
        if (output[i] != 0.25f) ++wrong;
      }
      first = false;
      ++blocks;
    }
  });
  TorsaCore_Dsp_Flow* flow = rig.dsp(0);
  auto op = [&](int32_t index, int32_t which) {
    TorsaCore_Block_Record* block = nullptr;
    EXPECT_EQ(dspflow_getBlock(&rig.host, index, &block), TORSACORE_OK);
    TorsaCore_Slot_Location at = {0, 0, 0};
    return dspflow_applyChainOp(&rig.host, &at, flow, block, which);
  };
  for (int round = 0; round < 20; ++round) {
    int32_t a = -1;
    int32_t b = -1;
    TorsaCore_Slot_Location at = {0, 1, 1};
    ASSERT_EQ(dspflow_placeBlock(&rig.host, &at, &pass, &a), TORSACORE_OK);
    at.entry = 2;
    ASSERT_EQ(dspflow_placeBlock(&rig.host, &at, &pass, &b), TORSACORE_OK);
    EXPECT_EQ(op(a, TORSACORE_CHAIN_OP_RIGHT), TORSACORE_OK);  // swap
    EXPECT_EQ(op(a, TORSACORE_CHAIN_OP_SPLIT), TORSACORE_OK);
    EXPECT_EQ(dspflow_moveJoin(&rig.host, flow, TORSACORE_BRANCH_TOWARD_INPUT), TORSACORE_OK);
    EXPECT_EQ(op(a, TORSACORE_CHAIN_OP_TO_A), TORSACORE_OK);
    EXPECT_EQ(flow->topology, 0u);
    EXPECT_EQ(dspflow_removeBlock(&rig.host, a, false), TORSACORE_OK);
    EXPECT_EQ(dspflow_removeBlock(&rig.host, b, false), TORSACORE_OK);
  }
  while (blocks.load() < 10) std::this_thread::yield();
  done = true;
  audio.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(flow->muteCount, 0u);
  EXPECT_EQ(dspflow_chainBlockCount(&flow->chains[1]), 0);
}

}  // namespace
