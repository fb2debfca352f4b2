// A nested subgraph's trimmed list against its list as built: two graphs of
// one image, one running its lists as built, take the same input block
// after block, and every channel outside the subgraph must match to the
// bit; the trimmed list must also be as short as the case says (so the
// trimming did happen).
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/testing/test_graph.h"

namespace gi = iw::graph_image;

namespace {

constexpr uint32_t kOuter = 8;  // outer 0..2 feed the subgraph, outer 5..6 take its outputs

struct TrimCase {
  const char* name;
  std::vector<gi::Port> inner;  // the subgraph's ports, in list order
  uint32_t inCount;             // outer channels fed from outer 0
  uint32_t outCount;            // outer channels it writes from outer 5
  uint32_t trimmedEntries;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

gi::Writer writer(const TrimCase& c) {
  gi::Writer w;
  w.root.channels = kOuter;
  w.root.ports.push_back(tg::block(gi::subgraphType(0), c.inCount, 0, c.outCount, 5));
  gi::Template t;
  t.channels = 6;
  t.ports = c.inner;
  w.table.push_back(t);
  return w;
}

const TorsaCore_Graph_Sub* nested(TestGraph& g) { return static_cast<const TorsaCore_Graph_Sub*>(g.port(0)->kind); }

class GraphTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(GraphTrim, PlaysWhatTheListAsBuiltPlays) {
  const TrimCase& c = GetParam();
  TestGraph trimmed, built;
  gi::Writer a = writer(c), b = writer(c);
  ASSERT_EQ(trimmed.build(a), TORSACORE_OK);
  ASSERT_EQ(built.build(b), TORSACORE_OK);
  graph_selectTrim(&built.graph, false);
  EXPECT_EQ(nested(trimmed)->listCount, c.trimmedEntries);
  EXPECT_EQ(nested(built)->listCount, nested(built)->builtCount);
  for (int32_t round = 0; round < 4; ++round) {
    for (TestGraph* g : {&trimmed, &built}) {
      for (uint32_t ch = 0; ch < 3; ++ch) {
        for (uint32_t i = 0; i < TestGraph::kN; ++i) g->channel(ch)[i] = 1.0f + 10.0f * ch + i + 100.0f * round;
      }
      g->run();
    }
    for (uint32_t ch = 0; ch < kOuter; ++ch) {
      EXPECT_EQ(std::memcmp(trimmed.channel(ch), built.channel(ch), TestGraph::kN * sizeof(float)), 0)
          << "outer " << ch << " in round " << round;
    }
  }
  // Back to the list as built: the same list again.
  graph_selectTrim(&trimmed.graph, false);
  EXPECT_EQ(nested(trimmed)->listCount, nested(trimmed)->builtCount);
}

// Terminals: the input one fills inner channels from the owner's inputs,
// the output one takes inner channels to the owner's outputs.
gi::Port in(uint32_t count, uint32_t to) { return tg::terminal(gi::kInputTerminal, 0, 0, count, to); }
gi::Port out(uint32_t count, uint32_t from) { return tg::terminal(gi::kOutputTerminal, count, from, 0, 0); }
gi::Port wire(uint32_t count, uint32_t from, uint32_t to) { return tg::terminal(gi::kWire, count, from, count, to); }

INSTANTIATE_TEST_SUITE_P(
    Lists, GraphTrim,
    ::testing::Values(
        // Every wire passes the input on: one copy from outer 0 to outer 5.
        TrimCase{"AChainOfWires", {in(1, 0), wire(1, 0, 1), wire(1, 1, 2), wire(1, 2, 3), out(1, 3)}, 1, 1, 1},
        // The output takes the last run's wire: the wire stays, its source
        // forwarded to the input; the input's own copy goes.
        TrimCase{"ReadBeforeItIsWritten", {out(1, 1), in(1, 0), wire(1, 0, 1)}, 1, 1, 2},
        // A gain writes inner 2, a wire copies it on, the gain after it
        // changes inner 2: the second wire must not read it from there. The
        // output reads the first wire's copy instead of the second's.
        TrimCase{"TheSourceChangesAfterTheCopy",
                 {in(1, 0), tg::gain(0, 2, 3.0f), wire(1, 2, 1), tg::gain(2, 2, 2.0f), wire(1, 1, 3), out(1, 3)},
                 1, 1, 5},
        // Only the middle one of three channels is read.
        TrimCase{"APartOfACopyIsRead", {in(3, 0), tg::gain(1, 3, 0.5f), out(1, 3)}, 3, 1, 3},
        // A copy of three that moves them down by one, overlapping itself:
        // outer 1 reaches outer 5 in one copy.
        TrimCase{"AnOverlappingCopy", {in(3, 1), wire(3, 1, 0), out(1, 1)}, 3, 1, 1},
        // A port without a type clears inner 1..4; the sum writes inner 1
        // over it, so the clear is cut to 2..4, and the input's copy goes
        // (the wire reads the input itself).
        TrimCase{"AClearWrittenOverInPart",
                 {tg::block(0, 0, 0, 4, 1), in(1, 0), wire(1, 0, 5), tg::block(TEST_BLOCK_SUM, 2, 4, 1, 1), out(2, 1)},
                 1, 2, 4}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

}  // namespace
