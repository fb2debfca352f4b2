// A nested subgraph's rest against a run of its list: what it reads from
// outside is found through copies of several channels whose sources and
// destinations overlap, so it never rests while a channel it needs holds
// signal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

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

// Outer 0 and 1 into a subgraph that wires them out to outer 4 and 5.
gi::Writer twoChannelWireWriter() {
  gi::Writer w;
  w.root.channels = 6;
  w.root.ports.push_back(tg::block(gi::subgraphType(0), 2, 0, 2, 4));
  gi::Template t;
  t.channels = 2;
  t.ports.push_back(tg::terminal(gi::kInputTerminal, 0, 0, 2, 0));
  t.ports.push_back(tg::terminal(gi::kOutputTerminal, 2, 0, 0, 0));
  w.table.push_back(t);
  return w;
}

uint32_t bitsOf(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct HeardCase {
  const char* name;
  float value;
};

// Anything but +0.0 is heard: a sign, the smallest denormal, a NaN.
const HeardCase kHeard[] = {
    {"MinusZero", -0.0f},
    {"SmallestDenormal", std::numeric_limits<float>::denorm_min()},
    {"NaN", std::numeric_limits<float>::quiet_NaN()},
    {"One", 1.0f},
};

class GraphRestHeard : public ::testing::TestWithParam<HeardCase> {};

// One word that is not +0.0, at every place of either input, keeps the
// subgraph running, whichever input carried signal the block before.
TEST_P(GraphRestHeard, OneWordAnywhereKeepsItRunning) {
  TestGraph g;
  gi::Writer w = twoChannelWireWriter();
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  for (uint32_t before = 0; before < 2; ++before) {
    for (uint32_t heard = 0; heard < 2; ++heard) {
      for (uint32_t at = 0; at < TestGraph::kN; ++at) {
        // Signal on one input, then silence with a leftover in the outputs.
        std::fill(g.channel(0), g.channel(2), 0.0f);
        g.channel(before)[at] = 0.5f;
        g.run();
        ASSERT_EQ(g.channel(4 + before)[at], 0.5f);
        std::fill(g.channel(0), g.channel(2), 0.0f);
        std::fill(g.channel(4), g.channel(6), 7.0f);
        g.run();
        for (uint32_t i = 0; i < 2 * TestGraph::kN; ++i) ASSERT_EQ(bitsOf(g.channel(4)[i]), 0u) << i;
        // The one word now: the run passes its bits on.
        g.channel(heard)[at] = GetParam().value;
        g.run();
        for (uint32_t i = 0; i < 2 * TestGraph::kN; ++i) {
          ASSERT_EQ(bitsOf(g.channel(4)[i]), bitsOf(g.channel(0)[i])) << before << " " << heard << " " << at << " " << i;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Values, GraphRestHeard, ::testing::ValuesIn(kHeard),
                         [](const ::testing::TestParamInfo<HeardCase>& info) { return std::string(info.param.name); });

// Outer 0 through a one-sample delay to outer 4, outer 1 through a quiet
// gain of 1 to outer 5.
gi::Writer delayAndGainWriter() {
  gi::Writer w;
  w.root.channels = 6;
  w.root.ports.push_back(tg::block(gi::subgraphType(0), 2, 0, 2, 4));
  gi::Template t;
  t.channels = 4;
  t.ports.push_back(tg::terminal(gi::kInputTerminal, 0, 0, 2, 0));
  t.ports.push_back(tg::block(TEST_BLOCK_DELAY, 1, 0, 1, 2));
  gi::Port gain = tg::block(TEST_BLOCK_QUIET_GAIN, 1, 1, 1, 3);
  gain.params.push_back({0, gi::floatWord(1.0f)});
  t.ports.push_back(gain);
  t.ports.push_back(tg::terminal(gi::kOutputTerminal, 2, 2, 0, 0));
  w.table.push_back(t);
  return w;
}

// A subgraph that plays runs; one that falls silent rests only once every
// block in it is quiet, and a block whose quiet answer a run can end is
// asked again after each heard block, whichever input was heard, however
// the run found it heard.
TEST(GraphRestHeard, RestsOnlyWhenTheBlocksAreQuietAfterPlaying) {
  TestGraph g;
  gi::Writer w = delayAndGainWriter();
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  struct Step {
    float in0, in1;  // every sample of outer 0 and 1, 0 for silence
    bool rests;
  };
  const Step steps[] = {
      {0.5f, 0.0f, false},   // heard on outer 0
      {0.0f, 0.0f, false},   // the delay still holds a sample
      {0.0f, 0.0f, true},    // all quiet now
      {-0.25f, 0.0f, false}, // heard again on the same input
      {0.0f, 0.0f, false},   // the delay holds a sample again
      {0.0f, 0.0f, true},
      {0.0f, 0.75f, false},  // heard on the other input
      {0.0f, 0.0f, true},    // the delay took only silence
      {0.0f, -0.5f, false},
      {2.0f, 0.0f, false},
      {0.0f, 0.0f, false},
  };
  float held = 0.0f;
  int32_t round = 0;
  for (const Step& s : steps) {
    std::fill(g.channel(0), g.channel(0) + TestGraph::kN, s.in0);
    std::fill(g.channel(1), g.channel(1) + TestGraph::kN, s.in1);
    std::fill(g.channel(4), g.channel(6), 9.0f);
    const int32_t before = g_testBlockLog.processes;
    g.run();
    EXPECT_EQ(g_testBlockLog.processes == before, s.rests) << "round " << round;
    EXPECT_EQ(bitsOf(g.channel(4)[0]), bitsOf(held)) << "round " << round;
    for (uint32_t i = 1; i < TestGraph::kN; ++i) ASSERT_EQ(bitsOf(g.channel(4)[i]), bitsOf(s.in0)) << round;
    for (uint32_t i = 0; i < TestGraph::kN; ++i) ASSERT_EQ(bitsOf(g.channel(5)[i]), bitsOf(s.in1)) << round;
    held = s.in0;
    ++round;
  }
}

}  // namespace
