// Building graphs from images: templates, ports, subgraphs, the build
// errors, port handles, aliases and re-typing.
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/testing/test_graph.h"

namespace gi = iw::graph_image;

namespace {

// The ramp gives every sample its own value, so a copy that is shifted in time shows up as well as
// one taken from the wrong channel. With base 4, sample 0 is 4 and sample 15 is 19.
void fill(float* ch, float base) {
  for (uint32_t i = 0; i < TestGraph::kN; ++i) ch[i] = base + static_cast<float>(i);
}

gi::Template oneGainTemplate(float g) {
  gi::Template t;
  t.channels = 2;
  t.ports.push_back(tg::gain(0, 1, g));
  return t;
}

// Template number 0 picks the root and number n picks table entry n - 1. With two table entries,
// numbers 0 to 2 build and 3 is the first that names nothing.
TEST(GraphBuild, TemplateNumbersPickRootOrTableTemplates) {
  gi::Writer w;
  w.root.ports.push_back(tg::gain(0, 1, 1.0f));
  w.table = {oneGainTemplate(2.0f), oneGainTemplate(3.0f)};
  // This test writes the image itself, so the memory sizes of the ports have to be filled in
  // before write().
  w.fillSizes(testBlockSizes);
  const gi::Image img = w.write();
  for (uint32_t n = 0; n <= 2; ++n) {
    TestGraph g;
    g.image = img.words;
    ASSERT_EQ(g.bindAndBuild(n), TORSACORE_OK);
    // The graph reads its own copy of the words, so the template offset is added to g.image and
    // not to img.words.
    EXPECT_EQ(g.graph.rootSub.tmpl, g.image.data() + img.layout.templateAt[n]);
  }
  TestGraph g;
  g.image = img.words;
  EXPECT_EQ(g.bindAndBuild(3), TORSACORE_E_GRAPH_NO_TEMPLATE);
}

TEST(GraphBuild, ParametersOfTheImageReachTheBlockInOrder) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  gi::Port p = tg::gain(0, 1, 0.25f);
  // tg::gain already brings one parameter, the gain itself. The added one therefore makes two
  // setParams calls, and being second it is the one the log holds as last.
  p.params.push_back({7, 1234});
  w.root.ports.push_back(p);
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  EXPECT_EQ(g_testBlockLog.inits, 1);
  EXPECT_EQ(g_testBlockLog.setParams, 2);
  EXPECT_EQ(g_testBlockLog.lastParamIndex, 7u);
  EXPECT_EQ(g_testBlockLog.lastParamWord, 1234u);
  fill(g.channel(0), 4.0f);
  g.run();
  EXPECT_FLOAT_EQ(g.channel(1)[0], 1.0f);
  // Sample 15 of the input is 4 + 15 = 19, so the output is 19 * 0.25 = 4.75. Sample 0 gives 4 *
  // 0.25 = 1.
  EXPECT_FLOAT_EQ(g.channel(1)[15], 19.0f * 0.25f);
}

// One way for a build to fail. poolBytes sizes the graph's memory, and make changes a writer whose
// root already has two channels.
struct BuildError {
  const char* name;
  TorsaCore_Result expected;
  uint64_t poolBytes;
  std::function<void(gi::Writer&)> make;
};

// The port sizes are left to each case. Cases that call fillSizes give their ports enough memory,
// so that the error comes from the check they are about. The others leave sizes unset, or set them
// by hand, because memory is their subject or because they fail without needing it.
const BuildError kBuildErrors[] = {
    {"subgraph type naming no template", TORSACORE_E_GRAPH_BAD_SUBGRAPH, 1 << 20,
     [](gi::Writer& w) {
       // Subgraph types count table entries from zero. With one entry in the table,
       // subgraphType(0) is the last valid type and subgraphType(1) names nothing.
       w.table.push_back(oneGainTemplate(1.0f));
       w.root.ports.push_back(tg::block(gi::subgraphType(1), 0, 0, 0, 0));
       w.fillSizes(testBlockSizes);
     }},
    {"subgraph port without room for its record", TORSACORE_E_GRAPH_SUB_ROOM, 1 << 20,
     [](gi::Writer& w) {
       // Here the type does name a template. Without fillSizes the port has no memory set aside
       // for the subgraph's record, and that is what fails.
       w.table.push_back(oneGainTemplate(1.0f));
       w.root.ports.push_back(tg::block(gi::subgraphType(0), 0, 0, 0, 0));
     }},
    {"unknown block type", TORSACORE_E_GRAPH_NO_BLOCK_TYPE, 1 << 20,
     [](gi::Writer& w) { w.root.ports.push_back(tg::block(59999, 0, 0, 0, 0)); }},
    {"pool too small for the lists", TORSACORE_E_GRAPH_POOL_LISTS, 64,
     [](gi::Writer& w) {
       for (int i = 0; i < 4; ++i) w.root.ports.push_back(tg::block(0, 0, 0, 0, 0));
     }},
    {"pool too small for a resource", TORSACORE_E_GRAPH_POOL_RESOURCES, 1 << 16,
     [](gi::Writer& w) { w.root.resources.push_back({16, 1 << 20, 0}); }},
    {"pool too small for a port", TORSACORE_E_GRAPH_POOL_PORT, 1 << 16,
     [](gi::Writer& w) {
       gi::Port p = tg::block(0, 0, 0, 0, 0);
       // The port asks for 1 MiB from a pool of 64 KiB. The lists still fit, so the build gets as
       // far as the port before it runs short.
       p.largeBytes = 1 << 20;
       w.root.ports.push_back(p);
     }},
    {"port memory smaller than the block's areas", TORSACORE_E_NO_RECORD, 1 << 20,
     [](gi::Writer& w) {
       gi::Port p = tg::gain(0, 1, 1.0f);
       p.coefBytes = 0;
       w.root.ports.push_back(p);
     }},
    {"output channel past the signal area", TORSACORE_E_TOO_LONG, 1 << 20,
     [](gi::Writer& w) {
       // Channel 95 is the last one, so an output on 96 is the first that falls outside.
       w.root.ports.push_back(tg::gain(0, 96, 1.0f));
       w.fillSizes(testBlockSizes);
     }},
    {"input channels running past the signal area", TORSACORE_E_TOO_LONG, 1 << 20,
     [](gi::Writer& w) {
       // Two inputs from channel 95 on are 95 and 96. The first channel fits, so a check of the
       // start alone would let this pass.
       w.root.ports.push_back(tg::block(TEST_BLOCK_SUM, 2, 95, 1, 0));
       w.fillSizes(testBlockSizes);
     }},
    {"block reading more channels than its record lists", TORSACORE_E_TOO_LONG, 1 << 20,
     [](gi::Writer& w) {
       // The record lists just channel 95, which fits, but the sum block reads two channels and
       // would go on to 96. The check has to use the count the block reads and not only the count
       // in the record.
       w.root.ports.push_back(tg::block(TEST_BLOCK_SUM, 1, 95, 1, 0));
       w.fillSizes(testBlockSizes);
     }},
    {"resource index past the template's resources", TORSACORE_E_TOO_LONG, 1 << 20,
     [](gi::Writer& w) {
       gi::Port p = tg::gain(0, 1, 1.0f);
       // A port's resource number counts from one, and a port that names none gets null areas.
       // With a single resource in the list, 1 is valid and 2 is past the end.
       p.resource = 2;
       w.root.resources.push_back({16, 16, 16});
       w.root.ports.push_back(p);
       w.fillSizes(testBlockSizes);
     }},
    {"a template nesting itself runs out of memory at once", TORSACORE_E_GRAPH_POOL_PORT, 64 << 20,
     [](gi::Writer& w) {
       gi::Template t;
       // Type 0 is the template this port is put into, so entering it finds the same port again.
       // The nesting has no end of its own and only the memory check stops it.
       gi::Port self = tg::block(gi::subgraphType(0), 0, 0, 0, 0);
       self.coefBytes = 1 << 20;  // claims more than it can ever hold
       self.subgraphs = 64;
       self.ports = 64;
       t.ports.push_back(self);
       w.table.push_back(t);
       w.root.ports.push_back(self);
     }},
    {"subgraphs nesting deeper than the run descends", TORSACORE_E_TOO_LONG, 64 << 20,
     [](gi::Writer& w) {
       // The chain is two levels longer than the limit. Template k nests template k + 1, and the
       // last one, k = depth - 1, holds a plain gain because there is no further template to name.
       const uint32_t depth = GRAPH_MAX_DEPTH + 2;
       for (uint32_t k = 0; k < depth; ++k) {
         gi::Template t;
         t.ports.push_back(k + 1 < depth ? tg::block(gi::subgraphType(k + 1), 0, 0, 0, 0) : tg::gain(0, 0, 1.0f));
         w.table.push_back(t);
       }
       w.root.ports.push_back(tg::block(gi::subgraphType(0), 0, 0, 0, 0));
       // The sizes must be filled in for the whole chain, or the build would fail for lack of room
       // before depth mattered. A failed ASSERT here leaves only this lambda; the calling test
       // still goes on to build.
       ASSERT_TRUE(w.fillSizes(testBlockSizes));
     }},
};

TEST(GraphBuild, EachBuildErrorHasItsCode) {
  for (const BuildError& c : kBuildErrors) {
    SCOPED_TRACE(c.name);
    TestGraph g(c.poolBytes);
    gi::Writer w;
    w.root.channels = 2;
    c.make(w);
    // Template 0 is built, and the last argument keeps build from filling in the sizes, which
    // would hide the cases that depend on missing or hand-set ones.
    EXPECT_EQ(g.build(w, 0, false), c.expected);
  }
}

TEST(GraphBuild, InitialisingAPortNeedsAnImage) {
  TestGraph g;
  TorsaCore_Graph_Port port;
  uint32_t record[20] = {};
  TorsaCore_Graph_Cursor cursor;
  // The cursor gets the graph's real pool, so memory is not what is short. The graph has had no
  // image bound, and that is the one thing initPort can object to here.
  graph_cursorBegin(&cursor, g.graph.mem.pool, g.graph.mem.poolBytes, 64);
  EXPECT_EQ(graph_initPort(&g.graph, &port, record, &g.graph.root, &cursor), TORSACORE_E_GRAPH_NO_IMAGE);
}

TEST(GraphBuild, CursorDropsItsFlagWhenShort) {
  // The buffer itself starts on a 16-byte boundary, so the rounded carve positions are the same
  // whether they are counted from the buffer or from address zero.
  alignas(16) uint8_t pool[64];
  TorsaCore_Graph_Cursor c;
  graph_cursorBegin(&c, pool, sizeof pool, 64);
  EXPECT_EQ(graph_cursorCarve(&c, 40), pool);
  // The first carve ends at 40, which rounds up to 48. The 16 bytes from there end exactly at 64,
  // so the pool is full but nothing has failed and ok is still 1.
  EXPECT_EQ(graph_cursorCarve(&c, 16), pool + 48);  // carves start on 16-byte boundaries
  EXPECT_EQ(c.ok, 1);
  // One byte more does not fit. The caller gets null and ok drops to 0, so a run of carves can be
  // checked once at its end.
  EXPECT_EQ(graph_cursorCarve(&c, 1), nullptr);
  EXPECT_EQ(c.ok, 0);
}

// Root: a subgraph port reading channel 0 and writing channel 1. Its
// template: input terminal -> gain -> gain -> output terminal.
gi::Writer nestedWriter() {
  gi::Writer w;
  w.root.channels = 2;
  // After the type, the numbers are input count, first input channel, output count and first
  // output channel.
  w.root.ports.push_back(tg::block(gi::subgraphType(0), 1, 0, 1, 1));
  gi::Template t;
  t.channels = 3;
  // Channels inside the template are numbered from its own zero. The input terminal has no inputs
  // here and writes the subgraph's input to the template's channel 0; the output terminal mirrors
  // it, reading channel 2.
  t.ports.push_back(tg::terminal(gi::kInputTerminal, 0, 0, 1, 0));
  t.ports.push_back(tg::gain(0, 1, 2.0f));
  t.ports.push_back(tg::gain(1, 2, 3.0f));
  t.ports.push_back(tg::terminal(gi::kOutputTerminal, 1, 2, 0, 0));
  w.table.push_back(t);
  return w;
}

TEST(GraphBuild, TerminalsCarrySignalThroughANestedSubgraph) {
  TestGraph g;
  gi::Writer w = nestedWriter();
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  TorsaCore_Graph_Port* sub = g.port(0);
  // The flag has to be checked before the cast below. kind points to a subgraph record on a
  // subgraph port but to a block descriptor on a block port.
  ASSERT_TRUE((graph_portFlags(sub) & GRAPH_PORT_SUBGRAPH) != 0);
  // The nested channels begin after the root's own two.
  EXPECT_EQ(static_cast<TorsaCore_Graph_Sub*>(sub->kind)->channelBase, g.channel(2));
  fill(g.channel(0), 1.0f);
  g.run();
  // The two gains multiply to 2 * 3 = 6, so sample i of the ramp comes out as 6 * (1 + i).
  for (uint32_t i = 0; i < TestGraph::kN; ++i) EXPECT_FLOAT_EQ(g.channel(1)[i], 6.0f * (1.0f + i));
  // A path into the tree: the nested subgraph's third port.
  const uint32_t path[] = {1, 3};
  EXPECT_EQ(graph_findPortByPath(&g.graph.root, path, 2), &static_cast<TorsaCore_Graph_Sub*>(sub->kind)->ports[2]);
  // The subgraph has four ports, so step 9 finds nothing and the lookup returns null.
  const uint32_t bad[] = {1, 9};
  EXPECT_EQ(graph_findPortByPath(&g.graph.root, bad, 2), nullptr);
}

TEST(GraphBuild, WireCopiesAndNonePortClears) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 4;
  // One wire port moves two channels, 0 to 2 and 1 to 3. Ports run in list order, so had the
  // clearing port come first, the wire would have copied silence to channel 2.
  w.root.ports.push_back(tg::terminal(gi::kWire, 2, 0, 2, 2));
  w.root.ports.push_back(tg::terminal(0, 0, 0, 1, 0));  // clears channel 0 after the copy
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  fill(g.channel(0), 1.0f);
  fill(g.channel(1), 100.0f);
  g.run();
  EXPECT_FLOAT_EQ(g.channel(2)[3], 4.0f);
  EXPECT_FLOAT_EQ(g.channel(3)[3], 103.0f);
  EXPECT_FLOAT_EQ(g.channel(0)[3], 0.0f);
}

// Wire copies one after another, each of one channel, and what the list
// makes of them: copies that go on from each other with their source and
// destination apart join into one entry; the channels come out as the
// copies in turn leave them either way.
struct WireRun {
  const char* name;
  std::vector<std::pair<uint32_t, uint32_t>> copies;  // from, to
  uint32_t entries;
};

class GraphWireRuns : public ::testing::TestWithParam<WireRun> {};

// Checks both sides of joining copies: how many entries the list gets, and that the channels come
// out as if the copies had run one by one.
TEST_P(GraphWireRuns, JoinOnlyWhatOneMoveCopiesAlike) {
  const WireRun& run = GetParam();
  TestGraph g;
  gi::Writer w;
  w.root.channels = 8;
  for (const auto& c : run.copies) w.root.ports.push_back(tg::terminal(gi::kWire, 1, c.first, 1, c.second));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  // The count is taken after the build and before any run, since joining happens when the list is
  // made.
  EXPECT_EQ(g.graph.rootSub.listCount, run.entries);
  std::vector<float> want(8);
  for (uint32_t c = 0; c < 8; ++c) {
    fill(g.channel(c), 100.0f * static_cast<float>(c));
    want[c] = 100.0f * static_cast<float>(c);
  }
  // The expected result is worked out by doing the copies in turn on the base values alone. All
  // ramps rise alike, so sample 3 of a channel is its base plus 3. For the chained case channel 2
  // must end up with channel 0's base, 0, and not with channel 1's old 100.
  for (const auto& c : run.copies) want[c.second] = want[c.first];
  g.run();
  for (uint32_t c = 0; c < 8; ++c) EXPECT_FLOAT_EQ(g.channel(c)[3], want[c] + 3.0f) << "channel " << c;
}

// Chained must not join: moving channels 0-1 to 1-2 at once would give channel 2 the old channel
// 1. MeetingTheirSources joins its first two copies, but the third reads channel 2, which they
// have just written, so it needs its own entry. Gapped skips source 1, and Backwards goes down
// instead of up. The names become part of the test names, so they hold no spaces.
INSTANTIATE_TEST_SUITE_P(Runs, GraphWireRuns,
                         ::testing::Values(WireRun{"Consecutive", {{0, 4}, {1, 5}, {2, 6}}, 1},
                                           WireRun{"Chained", {{0, 1}, {1, 2}}, 2},
                                           WireRun{"MeetingTheirSources", {{0, 2}, {1, 3}, {2, 4}}, 2},
                                           WireRun{"Gapped", {{0, 4}, {2, 5}}, 2},
                                           WireRun{"Backwards", {{1, 5}, {0, 4}}, 2}),
                         [](const ::testing::TestParamInfo<WireRun>& info) { return std::string(info.param.name); });

TEST(GraphBuild, ABlockWithoutProcessDoesNothing) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  w.root.ports.push_back(tg::block(TEST_BLOCK_SILENT, 1, 0, 1, 1));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  // The block still takes an entry in the list, and running that entry leaves the output channel
  // as it was, 9 and not silence.
  EXPECT_EQ(g.graph.rootSub.listCount, 1u);
  fill(g.channel(1), 9.0f);
  g.run();
  EXPECT_FLOAT_EQ(g.channel(1)[0], 9.0f);
}

TEST(GraphBuild, BlocksOfOneTypeShareTheParentsSharedArea) {
  TestGraph g;
  // The two bus blocks use one shared area, so they must carry the same offset. Convolution takes
  // bytes 0 to 23 and the bus the 64 bytes after it, which makes 88 in all.
  const TorsaCore_Block_Desc* get = graph_findBlockType(&g.registry->map, TEST_BLOCK_BUS_GET);
  const TorsaCore_Block_Desc* put = graph_findBlockType(&g.registry->map, TEST_BLOCK_BUS_PUT);
  const TorsaCore_Block_Desc* conv = graph_findBlockType(&g.registry->map, TEST_BLOCK_CONVOLUTION);
  ASSERT_NE(get, nullptr);
  ASSERT_NE(put, nullptr);
  EXPECT_EQ(conv->sharedOffset, 0u);
  EXPECT_EQ(get->sharedOffset, 24u);
  EXPECT_EQ(put->sharedOffset, get->sharedOffset);
  EXPECT_EQ(g.registry->sharedBytes, 24u + 64u);
  EXPECT_EQ(g_testBlockLog.sharedInits, 2);  // the bus and the convolution type

  gi::Writer w;
  w.root.channels = 2;
  // The put port comes before the get port, so the signal crosses the shared area within a single
  // run. In the other order the first run would read the bus before anything was put on it.
  w.root.ports.push_back(tg::block(TEST_BLOCK_BUS_PUT, 1, 0, 0, 0));
  w.root.ports.push_back(tg::block(TEST_BLOCK_BUS_GET, 0, 0, 1, 1));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  fill(g.channel(0), 5.0f);
  g.run();
  EXPECT_FLOAT_EQ(g.channel(1)[15], 20.0f);
  void* shared = nullptr;
  EXPECT_EQ(graph_getConvolutionShared(&g.graph, &shared), TORSACORE_OK);
  // Convolution has offset 0, so its area begins exactly where the shared memory does.
  EXPECT_EQ(shared, g.graph.mem.shared);
}

TEST(GraphBuild, ConvolutionSharedAreaIsMissingWithoutItsType) {
  // The last argument leaves the convolution type out of the registry, so the lookup has no
  // descriptor to take an offset from.
  TestGraph g(1 << 20, 16, false);
  void* shared = &g;
  EXPECT_EQ(graph_getConvolutionShared(&g.graph, &shared), TORSACORE_E_NOT_FOUND);
}

TEST(GraphPorts, HandlesNameRootPortsAndNothingElse) {
  TestGraph g;
  gi::Writer w = nestedWriter();
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  EXPECT_EQ(graph_handleFromPort(&g.graph, &g.graph.root), 1u);
  EXPECT_EQ(graph_handleFromPort(&g.graph, nullptr), 0u);
  EXPECT_EQ(graph_portFromHandle(&g.graph, 1), &g.graph.root);
  EXPECT_EQ(graph_portFromHandle(&g.graph, 0), nullptr);
  EXPECT_TRUE(graph_isRootPort(&g.graph, &g.graph.root));
  TorsaCore_Graph_Port* inner = &static_cast<TorsaCore_Graph_Sub*>(g.port(0)->kind)->ports[1];
  for (TorsaCore_Graph_Port* p : {g.port(0), inner}) {
    const uint32_t h = graph_handleFromPort(&g.graph, p);
    // Handle 0 means no port and 1 means the root. The others are 2 plus the port's byte offset in
    // the pool, so even a port at offset 0 cannot collide with those two.
    EXPECT_EQ(h, 2 + static_cast<uint32_t>(reinterpret_cast<uint8_t*>(p) - g.graph.mem.pool));
    EXPECT_EQ(graph_portFromHandle(&g.graph, h), p);
    EXPECT_FALSE(graph_isRootPort(&g.graph, p));
  }
  // Handles from outside data that name no port lead nowhere.
  const uint32_t h = graph_handleFromPort(&g.graph, inner);
  // Handles are plain numbers, so each of these decodes to an offset that has to be refused: 8
  // bytes into a real port, byte 1 of the pool, and an offset far past the pool's end.
  EXPECT_EQ(graph_portFromHandle(&g.graph, h + 8), nullptr);
  EXPECT_EQ(graph_portFromHandle(&g.graph, 3), nullptr);
  EXPECT_EQ(graph_portFromHandle(&g.graph, 0xfffffff0u), nullptr);
  // Children count from one, and this subgraph has four. Index 0 stands for the port itself, which
  // is why it also works on a block.
  EXPECT_EQ(graph_childPort(g.port(0), 5), nullptr);
  EXPECT_EQ(graph_childPort(inner, 1), nullptr);  // a block has no children
  EXPECT_EQ(graph_childPort(inner, 0), inner);
}

TEST(GraphPorts, AHandleIntoTheMiddleOfAPortNamesNoPort) {
  TestGraph g;
  gi::Writer w = nestedWriter();
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  TorsaCore_Graph_Port* sub = g.port(0);
  TorsaCore_Graph_Port* inner = &static_cast<TorsaCore_Graph_Sub*>(sub->kind)->ports[1];
  // A field that happens to hold the owner's address where a shifted record
  // would keep its owner makes the shifted pointer look like a port of the
  // subgraph.
  auto* shifted = reinterpret_cast<TorsaCore_Graph_Port*>(reinterpret_cast<uint8_t*>(inner) - 16);
  // The trick rests on the field layout: 16 bytes before inner, the owner field must fall on
  // inner's memSize. If the record changes, this assertion fails instead of the test passing for
  // the wrong reason.
  ASSERT_EQ(reinterpret_cast<uint8_t*>(&shifted->owner), reinterpret_cast<uint8_t*>(&inner->memSize));
  const uint64_t saved = inner->memSize;
  inner->memSize = reinterpret_cast<uintptr_t>(sub);
  // The owner read through the shifted pointer is now the real subgraph, so an owner check alone
  // would accept it. The lookup must also see that the address is not the start of one of the
  // subgraph's ports.
  EXPECT_EQ(graph_portFromHandle(&g.graph, graph_handleFromPort(&g.graph, shifted)), nullptr);
  EXPECT_EQ(graph_portFromHandle(&g.graph, graph_handleFromPort(&g.graph, inner)), inner);
  // The field is put back before the graph is torn down, as it now holds an address where a size
  // belongs.
  inner->memSize = saved;
}

// Root: gain on 0 -> 1, and an alias port of the gain (canonical 0) on 2 -> 3.
gi::Writer aliasWriter() {
  gi::Writer w;
  w.root.channels = 4;
  w.root.ports.push_back(tg::gain(0, 1, 2.0f));
  gi::Port alias = tg::block(0, 1, 2, 1, 3);
  // canonical counts ports from zero, while graph_connectPorts counts them from one. The gain is
  // therefore 0 here and 1 in the calls that link it.
  alias.canonical = 0;
  w.root.ports.push_back(alias);
  return w;
}

TEST(GraphPorts, AnAliasRunsItsTargetOnItsOwnChannels) {
  TestGraph g;
  gi::Writer w = aliasWriter();
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  EXPECT_TRUE((graph_portFlags(g.port(1)) & GRAPH_PORT_ALIAS) != 0);
  EXPECT_EQ(g.graph.rootSub.listCount, 1u);  // no target yet, no entry
  // Linking is what gives the alias its entry. The build alone only marks the port, so until this
  // call channel 3 would get nothing.
  ASSERT_EQ(graph_connectPorts(&g.graph, &g.graph.root, 1, 2), TORSACORE_OK);
  EXPECT_EQ(g.graph.rootSub.listCount, 2u);
  EXPECT_TRUE((graph_portFlags(g.port(0)) & GRAPH_PORT_ALIASED) != 0);
  EXPECT_EQ(g.port(0)->alias, g.port(1));
  fill(g.channel(0), 1.0f);
  fill(g.channel(2), 10.0f);
  g.run();
  // Both results use the same gain of 2: (1 + 1) * 2 = 4 on the gain's own channels and (10 + 1) *
  // 2 = 22 on the alias's.
  EXPECT_FLOAT_EQ(g.channel(1)[1], 4.0f);
  EXPECT_FLOAT_EQ(g.channel(3)[1], 22.0f);
}

TEST(GraphPorts, LinkingErrors) {
  // source and alias count from one, and 0 stands for the parent port itself. change alters the
  // alias writer before the build.
  struct Case {
    const char* name;
    TorsaCore_Result expected;
    uint32_t source, alias;
    std::function<void(gi::Writer&)> change;
  };
  const Case cases[] = {
      {"index past the ports", TORSACORE_E_GRAPH_NO_PORT, 1, 3, [](gi::Writer&) {}},
      {"a port aliasing itself", TORSACORE_E_GRAPH_NO_PORT, 1, 1, [](gi::Writer&) {}},
      {"the root has no record", TORSACORE_E_GRAPH_NO_PORT, 0, 2, [](gi::Writer&) {}},
      {"output counts differ", TORSACORE_E_GRAPH_COUNTS_DIFFER, 1, 2,
       [](gi::Writer& w) { w.root.ports[1].outputCount = 2; }},
      {"input counts differ", TORSACORE_E_GRAPH_COUNTS_DIFFER, 1, 2,
       [](gi::Writer& w) { w.root.ports[1].inputCount = 0; }},
      {"alias port with a type", TORSACORE_E_GRAPH_ALIAS_TYPED, 1, 2,
       [](gi::Writer& w) { w.root.ports[1].type = TEST_BLOCK_GAIN; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGraph g;
    gi::Writer w = aliasWriter();
    c.change(w);
    // The build accepts every one of these images; the mismatch comes out only when the ports are
    // linked.
    ASSERT_EQ(g.build(w), TORSACORE_OK);
    const uint32_t entries = g.graph.rootSub.listCount;
    EXPECT_EQ(graph_connectPorts(&g.graph, &g.graph.root, c.source, c.alias), c.expected);
    // A refused link must leave no trace: the list keeps its length and the source port gets no
    // alias.
    EXPECT_EQ(g.graph.rootSub.listCount, entries);
    EXPECT_EQ(g.port(0)->alias, nullptr);
  }
}

TEST(GraphPorts, ASubgraphCannotBeAliasedFromInsideItself) {
  // Root: subgraph port reading 0, writing 1; inside it an untyped port of
  // the same counts that could stand for it.
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  w.root.ports.push_back(tg::block(gi::subgraphType(0), 1, 0, 1, 1));
  gi::Template t;
  t.channels = 2;
  gi::Port inside = tg::block(0, 1, 0, 1, 1);
  // This names the second port, counted from zero. Both inner ports are untyped, so nothing inside
  // produces sound; the test is only about which links are allowed.
  inside.canonical = 1;
  t.ports.push_back(inside);
  t.ports.push_back(tg::block(0, 1, 0, 1, 1));
  w.table.push_back(t);
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  TorsaCore_Graph_Port* sub = g.port(0);
  auto* inner = static_cast<TorsaCore_Graph_Sub*>(sub->kind);
  const uint32_t entries = inner->listCount;
  // Source 0 is the subgraph itself. Its counts match the inner port's, so the counts would not
  // stop the link, but the subgraph would then run inside itself without end.
  EXPECT_EQ(graph_connectPorts(&g.graph, sub, 0, 1), TORSACORE_E_GRAPH_NO_PORT);
  EXPECT_EQ(graph_portFlags(sub) & GRAPH_PORT_ALIASED, 0u);
  EXPECT_EQ(sub->alias, nullptr);
  EXPECT_EQ(inner->listCount, entries);
  g.run();
  // Siblings inside the subgraph still link.
  EXPECT_EQ(graph_connectPorts(&g.graph, sub, 2, 1), TORSACORE_OK);
}

TEST(GraphPorts, RetypingAPortRefreshesEveryAliasOfIt) {
  // Gain 0 -> 1 with two aliases: the first reads the last channel, the
  // second reads 4 -> 3. A sum reads two channels, so after the re-type the
  // first alias has nothing to read and must drop out of the list.
  TestGraph g;
  gi::Writer w;
  w.root.channels = TestGraph::kChannels;
  w.root.ports.push_back(tg::gain(0, 1, 2.0f));
  // One input on the very last channel is fine for a gain. The sum reads that channel and the
  // next, which does not exist.
  gi::Port last = tg::block(0, 1, TestGraph::kChannels - 1, 1, 2);
  last.canonical = 0;
  w.root.ports.push_back(last);
  gi::Port other = tg::block(0, 1, 4, 1, 3);
  other.canonical = 0;
  w.root.ports.push_back(other);
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  ASSERT_EQ(graph_connectPorts(&g.graph, &g.graph.root, 1, 2), TORSACORE_OK);
  ASSERT_EQ(graph_connectPorts(&g.graph, &g.graph.root, 1, 3), TORSACORE_OK);
  ASSERT_EQ(g.graph.rootSub.listCount, 3u);
  // The re-type goes to the gain port, yet both aliases run the same block, so their entries have
  // to be worked out again for the new channel count.
  ASSERT_EQ(graph_retypePort(&g.graph, g.port(0), TEST_BLOCK_SUM), TORSACORE_OK);
  EXPECT_EQ(g.graph.rootSub.listCount, 2u);
  // A dropped alias also has its block context emptied, so nothing is left pointing at the
  // replaced block.
  EXPECT_EQ(g.port(1)->ctx.self, nullptr);
  fill(g.channel(4), 1.0f);
  fill(g.channel(5), 10.0f);
  fill(g.channel(2), 7.0f);
  g.run();
  // The second alias now sums channels 4 and 5: sample 2 is 1 + 2 = 3 plus 10 + 2 = 12. Channel 2,
  // the dropped alias's output, keeps its filled 7 + 2 = 9.
  EXPECT_FLOAT_EQ(g.channel(3)[2], 3.0f + 12.0f);
  EXPECT_FLOAT_EQ(g.channel(2)[2], 9.0f);
}

// The release callback captures nothing, so it reaches the graph and hands back what it saw
// through these two variables.
TestGraph* g_retyped = nullptr;
// Starts at a value that is not silence, so a release that was never called cannot pass for a
// muted output.
float g_seenDuringRelease = -1.0f;

TEST(GraphPorts, ARetypedPortOutputsSilenceWhileItIsReplaced) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  w.root.ports.push_back(tg::gain(0, 1, 2.0f));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  fill(g.channel(0), 1.0f);
  g.run();
  ASSERT_FLOAT_EQ(g.channel(1)[5], 12.0f);

  // The old block's release runs while the port is muted: a run then
  // writes silence where the block wrote.
  g_retyped = &g;
  g_testBlockLog.onRelease = [](TorsaCore_Block_Ctx*) {
    g_retyped->run();
    g_seenDuringRelease = g_retyped->channel(1)[5];
  };
  ASSERT_EQ(graph_retypePort(&g.graph, g.port(0), TEST_BLOCK_SUM), TORSACORE_OK);
  // Cleared at once, so that later releases do not run the graph again or reach it through the
  // pointer after this test has ended.
  g_testBlockLog.onRelease = nullptr;
  EXPECT_EQ(g_seenDuringRelease, 0.0f);
  EXPECT_EQ(g_testBlockLog.releases, 1);
  EXPECT_EQ(graph_portFlags(g.port(0)) & GRAPH_PORT_MUTED, 0u);
  fill(g.channel(0), 1.0f);
  // The sum reads channels 0 and 1 and writes channel 1. Clearing channel 1 first leaves just
  // channel 0's 1 + 5 = 6 in the result.
  std::memset(g.channel(1), 0, TestGraph::kN * sizeof(float));
  g.run();
  EXPECT_FLOAT_EQ(g.channel(1)[5], 6.0f);  // sum of channel 0 and the channel after it

  // A re-type that fails leaves the port muted: silence from then on.
  EXPECT_EQ(graph_retypePort(&g.graph, g.port(0), 59999), TORSACORE_E_GRAPH_NO_BLOCK_TYPE);
  EXPECT_NE(graph_portFlags(g.port(0)) & GRAPH_PORT_MUTED, 0u);
  // Filled with sound so that the zero below proves the muted port writes silence and does not
  // merely leave its output alone.
  fill(g.channel(1), 7.0f);
  g.run();
  EXPECT_EQ(g.channel(1)[5], 0.0f);
  // The root is a port too, but it stands for the whole graph and has no block to replace.
  EXPECT_EQ(graph_retypePort(&g.graph, &g.graph.root, TEST_BLOCK_GAIN), TORSACORE_E_BAD_ARG);
}

TEST(GraphPorts, RetypingKeepsTheBoundProgram) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  w.root.ports.push_back(tg::gain(0, 1, 2.0f));
  w.root.ports.push_back(tg::terminal(gi::kWire, 1, 0, 1, 1));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  auto* prog = reinterpret_cast<TorsaCore_Program_Instance*>(&g);
  graph_setBoundProgram(&g.graph, g.port(0), prog);
  // Binding to a wire is ignored without an error, so the getter gives null for it.
  graph_setBoundProgram(&g.graph, g.port(1), prog);  // only block and subgraph ports keep one
  EXPECT_EQ(graph_getBoundProgram(&g.graph, g.port(1)), nullptr);
  ASSERT_EQ(graph_retypePort(&g.graph, g.port(0), TEST_BLOCK_ZERO), TORSACORE_OK);
  EXPECT_EQ(graph_getBoundProgram(&g.graph, g.port(0)), prog);
}

}  // namespace

namespace {

TEST(GraphBuild, AFailedBuildNeverRuns) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  // The first port is valid, so the build has already set up a block when the second one fails.
  // That block must not run either.
  w.root.ports.push_back(tg::gain(0, 1, 1.0f));
  w.root.ports.push_back(tg::block(59999, 0, 0, 0, 0));
  EXPECT_EQ(g.build(w), TORSACORE_E_GRAPH_NO_BLOCK_TYPE);
  g.run();
  EXPECT_EQ(g_testBlockLog.processes, 0);
  EXPECT_EQ(g.graph.running, nullptr);
}

TEST(GraphBuild, BlocksNamingOneResourceShareItsAreas) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 2;
  w.root.ports.push_back(tg::block(gi::subgraphType(0), 0, 0, 0, 0));
  gi::Template t;
  t.channels = 2;
  // The sizes are in bytes while the blocks see words of four: 40, 24 and 64 become 10, 6 and 16.
  t.resources.push_back({40, 24, 64});
  t.resources.push_back({8, 8, 8});
  for (int i = 0; i < 2; ++i) {
    gi::Port p = tg::gain(0, 1, 1.0f);
    // Resource numbers count from one, so both gains share the first entry. The third gain names
    // none and gets null for all three areas.
    p.resource = 1;
    t.ports.push_back(p);
  }
  t.ports.push_back(tg::gain(0, 1, 1.0f));
  w.table.push_back(t);
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  auto* sub = static_cast<TorsaCore_Graph_Sub*>(g.port(0)->kind);
  const TorsaCore_Block_Ctx& a = sub->ports[0].ctx;
  const TorsaCore_Block_Ctx& b = sub->ports[1].ctx;
  const TorsaCore_Block_Ctx& c = sub->ports[2].ctx;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NE(a.resource[k], nullptr);
    EXPECT_EQ(a.resource[k], b.resource[k]);
    EXPECT_EQ(c.resource[k], nullptr);
  }
  EXPECT_EQ(a.resourceWords[0], 10u);
  EXPECT_EQ(a.resourceWords[1], 6u);
  EXPECT_EQ(a.resourceWords[2], 16u);
  // The first two areas start out zeroed.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<const uint32_t*>(a.resource[0])[i], 0u);
  // Every area lies in the pool, the shared area in the shared block area.
  const uint8_t* pool = g.graph.mem.pool;
  EXPECT_TRUE(static_cast<uint8_t*>(a.coef) > pool && static_cast<uint8_t*>(a.coef) < pool + g.graph.mem.poolBytes);
  EXPECT_EQ(a.shared, g.graph.mem.shared + graph_findBlockType(&g.registry->map, TEST_BLOCK_GAIN)->sharedOffset);
  EXPECT_EQ(a.audio, &g.audio);
  EXPECT_EQ(a.self, &sub->ports[0]);
}

// When a subgraph port is the target of an alias, its terminals copy
// through the alias's channels, wherever the subgraph runs.
TEST(GraphPorts, TerminalsOfAnAliasedSubgraphUseTheAliasChannels) {
  TestGraph g;
  gi::Writer w = nestedWriter();
  w.root.channels = 4;
  gi::Port alias = tg::block(0, 1, 2, 1, 3);
  alias.canonical = 0;
  w.root.ports.push_back(alias);
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  ASSERT_EQ(graph_connectPorts(&g.graph, &g.graph.root, 1, 2), TORSACORE_OK);
  // Channel 0 is filled too, so a subgraph that still read its own input would give 6 * 3 = 18 at
  // sample 2 where the alias's input gives 6 * 12 = 72.
  fill(g.channel(0), 1.0f);
  fill(g.channel(2), 10.0f);
  std::memset(g.channel(1), 0, TestGraph::kN * sizeof(float));
  g.run();
  EXPECT_FLOAT_EQ(g.channel(3)[2], 6.0f * 12.0f);
  // The subgraph's own place in the list also copies through channels 2 and 3 once the alias is
  // linked, so channel 1 stays as cleared.
  EXPECT_EQ(g.channel(1)[2], 0.0f);
}

}  // namespace

namespace {

TEST(GraphPorts, AnImageMarkingATypedPortAsAliasKeepsItsOwnType) {
  TestGraph g;
  gi::Writer w = aliasWriter();
  // The alias mark stays in the image, but a port with a type gets its own block and list entry at
  // build, with no link needed. The gain of 3 below tells it apart from the first port's 2.
  w.root.ports[1].type = TEST_BLOCK_GAIN;
  w.root.ports[1].params.push_back({0, gi::floatWord(3.0f)});
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  EXPECT_EQ(g.graph.rootSub.listCount, 2u);
  fill(g.channel(2), 1.0f);
  g.run();
  EXPECT_FLOAT_EQ(g.channel(3)[0], 3.0f);
  EXPECT_EQ(graph_connectPorts(&g.graph, &g.graph.root, 1, 2), TORSACORE_E_GRAPH_ALIAS_TYPED);
}

TEST(GraphPorts, AnAliasWithoutTargetCannotBeRetyped) {
  TestGraph g;
  gi::Writer w = aliasWriter();
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  // The alias has no type of its own and nothing linked to pass the change on to, so there is no
  // block to replace.
  EXPECT_EQ(graph_retypePort(&g.graph, g.port(1), TEST_BLOCK_GAIN), TORSACORE_E_BAD_ARG);
  // Once linked, re-typing the alias re-types its target.
  ASSERT_EQ(graph_connectPorts(&g.graph, &g.graph.root, 1, 2), TORSACORE_OK);
  ASSERT_EQ(graph_retypePort(&g.graph, g.port(1), TEST_BLOCK_ZERO), TORSACORE_OK);
  // The new block lands in the target's record, not the alias's. Both ports then run it, each on
  // its own channels.
  EXPECT_EQ(g.port(0)->kind, graph_findBlockType(&g.registry->map, TEST_BLOCK_ZERO));
  fill(g.channel(3), 5.0f);
  g.run();
  EXPECT_EQ(g.channel(3)[4], 0.0f);  // the alias runs the zero block on its own channels
}

}  // namespace
