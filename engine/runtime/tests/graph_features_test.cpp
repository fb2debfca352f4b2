// Feature bits, port conditions in both modes, and when blocks are reset.
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/testing/test_graph.h"

namespace gi = iw::graph_image;

namespace {

gi::Clause clause(std::vector<gi::Term> terms, bool invert = false) { return gi::Clause{invert, std::move(terms)}; }
gi::Term bit(uint32_t b, bool invert = false) { return gi::Term{b, invert}; }

// Goes through graph_setFeature on the root subgraph instead of writing the mask, so each call
// also evaluates the root's ports again before it returns; the tests read the enabled state and
// reset counts straight afterwards.
void setBit(TestGraph& g, uint32_t b, uint32_t value) { graph_setFeature(&g.graph, &g.graph.rootSub, b, &value); }

struct ConditionCase {
  const char* name;
  // 0 needs every clause to hold, and a clause holds when one of its terms does. 1 needs a single
  // clause to hold, and a clause holds only when all its terms do.
  uint32_t mode;
  std::vector<gi::Clause> clauses;
  std::vector<uint32_t> cleared;  // feature bits cleared after the build (all start set)
  bool enabled;
};

// An empty clause list enables the port in either mode. A term's inversion acts on its bit, a
// clause's on the combined result. For example, in mode 1 with bit 3 cleared, the clause of 3 and
// 4 fails but the clause of 5 holds, so the port is enabled; clearing 5 as well disables it. Bit
// 200 lies past the 128-bit mask, so its inverted term holds.
const ConditionCase kConditions[] = {
    {"no clauses, all mode", 0, {}, {}, true},
    {"no clauses, any mode", 1, {}, {3}, true},
    {"all: one term holds", 0, {clause({bit(3)})}, {}, true},
    {"all: one term fails", 0, {clause({bit(3)})}, {3}, false},
    {"all: a clause is an OR of terms", 0, {clause({bit(3), bit(4)})}, {3}, true},
    {"all: every clause must hold", 0, {clause({bit(3)}), clause({bit(4)})}, {4}, false},
    {"all: inverted term", 0, {clause({bit(3, true)})}, {}, false},
    {"all: inverted term of a clear bit", 0, {clause({bit(3, true)})}, {3}, true},
    {"all: inverted clause", 0, {clause({bit(3)}, true)}, {}, false},
    {"all: inverted clause of a failing clause", 0, {clause({bit(3)}, true)}, {3}, true},
    {"any: a clause is an AND of terms", 1, {clause({bit(3), bit(4)})}, {4}, false},
    {"any: one clause suffices", 1, {clause({bit(3), bit(4)}), clause({bit(5)})}, {3}, true},
    {"any: no clause holds", 1, {clause({bit(3), bit(4)}), clause({bit(5)})}, {3, 5}, false},
    {"any: inverted clause", 1, {clause({bit(3)}, true)}, {3}, true},
    {"feature bit 200 counts as clear", 0, {clause({bit(200)})}, {}, false},
    {"feature bit 200 inverted holds", 0, {clause({bit(200, true)})}, {}, true},
    {"feature bit 200 in any mode", 1, {clause({bit(200, true), bit(127)})}, {}, true},
};

TEST(GraphFeatures, ConditionsInBothModes) {
  for (const ConditionCase& c : kConditions) {
    SCOPED_TRACE(c.name);
    TestGraph g;
    gi::Writer w;
    w.root.channels = 2;
    gi::Port p = tg::gain(0, 1, 1.0f);
    p.conditionMode = c.mode;
    p.clauses = c.clauses;
    w.root.ports.push_back(p);
    ASSERT_EQ(g.build(w), TORSACORE_OK);
    // Cases with nothing to clear check the evaluation made by the build; the others check the one
    // a feature change brings.
    for (uint32_t b : c.cleared) setBit(g, b, 0);
    EXPECT_EQ(g.enabled(0), c.enabled);
    EXPECT_EQ(g.graph.rootSub.listCount, c.enabled ? 1u : 0u);
  }
}

TEST(GraphFeatures, MaskOperationsIgnoreBitsPast127) {
  uint32_t mask[4] = {};
  graph_setFeatureBit(mask, 127);
  graph_setFeatureBit(mask, 128);
  graph_setFeatureBit(mask, 200);
  // Bit 127 is bit 31 of word 3 (127 = 3 * 32 + 31), the last one in the mask.
  EXPECT_EQ(mask[3], 0x80000000u);
  EXPECT_EQ(graph_testFeature(127, mask), 1);
  EXPECT_EQ(graph_testFeature(200, mask), 0);
  graph_setAllFeatures(mask);
  graph_clearFeatureBit(mask, 0);
  graph_clearFeatureBit(mask, 300);
  EXPECT_EQ(mask[0], 0xfffffffeu);
  EXPECT_EQ(mask[3], 0xffffffffu);
  EXPECT_EQ(graph_testFeature(0, mask), 0);
}

TEST(GraphFeatures, DisabledBlocksAreResetAtEveryEvaluationEnabledOnesKeepState) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 4;
  gi::Port switched = tg::gain(0, 1, 1.0f);
  switched.clauses.push_back(clause({bit(7)}));
  w.root.ports.push_back(switched);
  w.root.ports.push_back(tg::gain(2, 3, 1.0f));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  EXPECT_EQ(g_testBlockLog.resets, 0);
  g.run();
  g.run();
  EXPECT_EQ(testGainBlocks(&g.port(0)->ctx), 2u);
  EXPECT_EQ(testGainBlocks(&g.port(1)->ctx), 2u);

  setBit(g, 7, 0);
  EXPECT_FALSE(g.enabled(0));
  // The reset comes with the feature change, not with the next run, and takes the block's count
  // from 2 back to 0.
  EXPECT_EQ(g_testBlockLog.resets, 1);
  EXPECT_EQ(testGainBlocks(&g.port(0)->ctx), 0u);
  // A disabled port keeps whatever it last wrote: no entry clears it.
  g.channel(1)[0] = 42.0f;
  g.run();
  EXPECT_EQ(g.channel(1)[0], 42.0f);

  setBit(g, 9, 0);    // another bit: the disabled port is reset again
  EXPECT_EQ(g_testBlockLog.resets, 2);
  setBit(g, 130, 1);  // past the mask: nothing changes, but the ports are evaluated again
  EXPECT_EQ(g_testBlockLog.resets, 3);
  EXPECT_EQ(g.graph.rootSub.listCount, 1u);
  // The enabled block kept its state through all of it.
  EXPECT_EQ(testGainBlocks(&g.port(1)->ctx), 3u);

  // Enabling does not reset: the block was already cleared when last evaluated as disabled, so the
  // count stays 3 and only the list grows.
  setBit(g, 7, 1);
  EXPECT_TRUE(g.enabled(0));
  EXPECT_EQ(g_testBlockLog.resets, 3);
  EXPECT_EQ(g.graph.rootSub.listCount, 2u);
}

TEST(GraphFeatures, DisablingASubgraphResetsItsBlocks) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  gi::Port sub = tg::block(gi::subgraphType(0), 1, 0, 1, 1);
  sub.clauses.push_back(clause({bit(1)}));
  w.root.ports.push_back(sub);
  gi::Template t;
  t.channels = 2;
  t.ports.push_back(tg::gain(0, 1, 1.0f));
  t.ports.push_back(tg::gain(1, 0, 1.0f));
  w.table.push_back(t);
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  setBit(g, 1, 0);
  // One reset for each of the two gains inside; the subgraph port itself adds none to the log.
  EXPECT_EQ(g_testBlockLog.resets, 2);
}

TEST(GraphFeatures, ValuesSentToASubgraphPortSetItsFeatureBits) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  w.root.ports.push_back(tg::block(gi::subgraphType(0), 0, 0, 0, 0));
  gi::Template t;
  t.channels = 2;
  gi::Port p = tg::gain(0, 1, 1.0f);
  p.clauses.push_back(clause({bit(12)}));
  t.ports.push_back(p);
  w.table.push_back(t);
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  auto* sub = static_cast<TorsaCore_Graph_Sub*>(g.port(0)->kind);
  const uint32_t off = 0, on = 5;
  // The index 12 selects a bit in the subgraph's own mask, and the gain inside is dropped from its
  // list at once, with no run between.
  EXPECT_EQ(graph_sendToPort(&g.graph, g.port(0), 12, &off), TORSACORE_OK);
  EXPECT_EQ(sub->listCount, 0u);
  EXPECT_EQ(graph_testFeature(12, sub->features), 0);
  // The second entry point acts on the same bit, and the value 5 shows that it need not be 1 to
  // set it.
  EXPECT_EQ(graph_setPortValue(&g.graph, g.port(0), 12, &on), TORSACORE_OK);
  EXPECT_EQ(sub->listCount, 1u);
}

}  // namespace
