// Parameter delivery and the graph run's floating-point mode.
#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/testing/test_graph.h"

namespace gi = iw::graph_image;

namespace {

// Handed to the graph as an opaque TorsaCore_Program_Instance pointer, so only the ops table below
// may look inside it.
struct FakeProgram {
  bool built;
  int sends;
  uint32_t lastId;
};

const TorsaCore_Graph_Program_Ops kProgramOps = {
    [](const TorsaCore_Program_Instance* p) { return reinterpret_cast<const FakeProgram*>(p)->built; },
    [](TorsaCore_Program_Instance* p, uint32_t id, const void*) -> TorsaCore_Result {
      auto* f = reinterpret_cast<FakeProgram*>(p);
      ++f->sends;
      f->lastId = id;
      // Neither OK nor a graph error the test expects, so a caller that gets 17 back must have
      // received the program's own result.
      return 17;
    },
};

TEST(GraphRun, ParametersGoToTheProgramOnlyWhenItIsBuilt) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  w.root.ports.push_back(tg::gain(0, 1, 1.0f));
  w.root.ports.push_back(tg::terminal(0, 0, 0, 0, 0));  // no type, no terminal: an empty port
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  g.graph.programOps = &kProgramOps;
  FakeProgram prog{false, 0, 0};
  graph_setBoundProgram(&g.graph, g.port(0), reinterpret_cast<TorsaCore_Program_Instance*>(&prog));

  const float half = 0.5f;
  // The block log is shared by the tests, so only the difference from this count means anything.
  const int setsBefore = g_testBlockLog.setParams;
  EXPECT_EQ(graph_sendToPort(&g.graph, g.port(0), 0, &half), TORSACORE_OK);
  EXPECT_EQ(g_testBlockLog.setParams, setsBefore + 1);
  EXPECT_EQ(prog.sends, 0);
  // 2.0 in gives 1.0 out only if the block took the 0.5; the gain of 1.0 it was built with would
  // leave 2.0.
  g.channel(0)[0] = 2.0f;
  g.run();
  EXPECT_FLOAT_EQ(g.channel(1)[0], 1.0f);

  prog.built = true;
  EXPECT_EQ(graph_sendToPort(&g.graph, g.port(0), 4, &half), 17);
  EXPECT_EQ(prog.sends, 1);
  EXPECT_EQ(prog.lastId, 4u);
  EXPECT_EQ(g_testBlockLog.setParams, setsBefore + 1);

  // A port that is neither block nor subgraph takes no values.
  EXPECT_EQ(graph_sendToPort(&g.graph, g.port(1), 0, &half), TORSACORE_E_GRAPH_NOT_SETTABLE);
  EXPECT_EQ(graph_setPortValue(&g.graph, g.port(1), 0, &half), TORSACORE_E_GRAPH_NOT_SETTABLE);
  // Setting the block directly bypasses the bound program, even though it is built by now.
  EXPECT_EQ(graph_setBlockParameter(g.port(0), 0, &half), TORSACORE_OK);
}

#if defined(__x86_64__) || defined(__SSE__)
TEST(GraphRun, FlushToZeroIsOnDuringTheRunAndTheCallersModeComesBack) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  w.root.ports.push_back(tg::gain(0, 1, 1.0f));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  const uint32_t original = _mm_getcsr();
  // A caller with its own rounding mode and neither flush mode.
  const uint32_t caller = (original & ~0x8040u & ~0x6000u) | 0x4000u;
  // 0x8040 covers flush-to-zero and denormals-are-zero, 0x6000 the rounding field, where 0x4000
  // rounds up.
  _mm_setcsr(caller);
  graph_runFtz(&g.graph);
  const uint32_t after = _mm_getcsr();
  // Restored before the checks, so they run in the thread's usual mode.
  _mm_setcsr(original);
  EXPECT_EQ(g_testBlockLog.lastMxcsr & 0x8040u, 0x8040u);
  EXPECT_EQ(g_testBlockLog.lastMxcsr & 0x6000u, 0x4000u);
  // The whole register is compared, so the exception flags must match as well as the modes.
  EXPECT_EQ(after, caller);
}
#endif

}  // namespace
