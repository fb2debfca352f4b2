// A nested subgraph's rest against a run of its list: what it reads from
// outside is found through copies of several channels whose sources and
// destinations overlap, so it never rests while a channel it needs holds
// signal.
#include <gtest/gtest.h>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/testing/test_graph.h"

namespace gi = iw::graph_image;

namespace {

// Outer channels 0..2 into the subgraph, a copy of three channels there that
// moves them by one at once, and the one that holds outer 1 out to outer 5.
// Only outer 1 is needed from outside.
gi::Writer overlappingCopyWriter(bool upwards) {
  gi::Writer w;
  w.root.channels = 6;
  w.root.ports.push_back(tg::block(gi::subgraphType(0), 3, 0, 1, 5));
  gi::Template t;
  t.channels = 4;
  t.ports.push_back(tg::terminal(gi::kInputTerminal, 0, 0, 3, upwards ? 1 : 0));
  if (upwards) {
    // Outer 0..2 land in inner 1..3, which move down onto inner 0..2, and
    // inner 1 (outer 1) goes out.
    t.ports.push_back(tg::terminal(gi::kWire, 3, 1, 3, 0));
  } else {
    // Outer 0..2 land in inner 0..2; inner 0..2 move up onto inner 1..3,
    // and inner 2 (outer 1) goes out.
    t.ports.push_back(tg::terminal(gi::kWire, 3, 0, 3, 1));
  }
  t.ports.push_back(tg::terminal(gi::kOutputTerminal, 1, upwards ? 1 : 2, 0, 0));
  w.table.push_back(t);
  return w;
}

class GraphRestOverlap : public ::testing::TestWithParam<bool> {};

TEST_P(GraphRestOverlap, NeverRestsWhileTheChannelItNeedsHoldsSignal) {
  TestGraph g;
  gi::Writer w = overlappingCopyWriter(GetParam());
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  // The list as built: trimmed, the overlapping copy would pass on one
  // channel only, and the walk through it would go untested.
  graph_selectTrim(&g.graph, false);
  for (int32_t round = 0; round < 3; ++round) {
    for (uint32_t c = 0; c < 3; ++c) {
      for (uint32_t i = 0; i < TestGraph::kN; ++i) g.channel(c)[i] = c == 1 ? 1.0f + i + round : 0.0f;
    }
    g.run();
    for (uint32_t i = 0; i < TestGraph::kN; ++i) ASSERT_EQ(g.channel(5)[i], g.channel(1)[i]) << round << " " << i;
  }
  // Silence where it is needed, signal beside it: a rest clears the output,
  // as a run would have left it.
  for (uint32_t c = 0; c < 3; ++c) {
    for (uint32_t i = 0; i < TestGraph::kN; ++i) g.channel(c)[i] = c == 1 ? 0.0f : 5.0f;
  }
  g.run();
  for (uint32_t i = 0; i < TestGraph::kN; ++i) EXPECT_EQ(g.channel(5)[i], 0.0f) << i;
}

INSTANTIATE_TEST_SUITE_P(Directions, GraphRestOverlap, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "SourcesAbove" : "SourcesBelow");
                         });

}  // namespace
