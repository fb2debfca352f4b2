// A nested subgraph's trimmed list against its list as built: two graphs of
// one image, one running its lists as built, take the same input block
// after block, and every channel outside the subgraph must match to the
// bit; the trimmed list must also be as short as the case says (so the
// trimming did happen).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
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

// Every outer channel of the trimmed graph holds the bits of the one run as
// built.
void expectOuterAlike(TestGraph& trimmed, TestGraph& built, int32_t round) {
  for (uint32_t ch = 0; ch < kOuter; ++ch) {
    EXPECT_EQ(std::memcmp(trimmed.channel(ch), built.channel(ch), TestGraph::kN * sizeof(float)), 0)
        << "outer " << ch << " in round " << round;
  }
}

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

// The same ports built twice: `trimmed` plays its lists as trimmed, `built`
// as they were built, the reference every trim is held to.
void buildBoth(gi::Writer a, gi::Writer b, TestGraph* trimmed, TestGraph* built) {
  ASSERT_EQ(trimmed->build(a), TORSACORE_OK);
  ASSERT_EQ(built->build(b), TORSACORE_OK);
  graph_selectTrim(&built->graph, false);
}

const TorsaCore_Graph_Sub* nested(TestGraph& g) { return static_cast<const TorsaCore_Graph_Sub*>(g.port(0)->kind); }

class GraphTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(GraphTrim, PlaysWhatTheListAsBuiltPlays) {
  const TrimCase& c = GetParam();
  TestGraph trimmed, built;
  ASSERT_NO_FATAL_FAILURE(buildBoth(writer(c), writer(c), &trimmed, &built));
  EXPECT_EQ(nested(trimmed)->listCount, c.trimmedEntries);
  EXPECT_EQ(nested(built)->listCount, nested(built)->builtCount);
  for (int32_t round = 0; round < 4; ++round) {
    for (TestGraph* g : {&trimmed, &built}) {
      for (uint32_t ch = 0; ch < 3; ++ch) {
        for (uint32_t i = 0; i < TestGraph::kN; ++i) g->channel(ch)[i] = 1.0f + 10.0f * ch + i + 100.0f * round;
      }
      g->run();
    }
    expectOuterAlike(trimmed, built, round);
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
                 1, 2, 4},
        // The second wire makes again what the first made, nothing written
        // between: it goes.
        TrimCase{"ACopyMadeAgain", {in(1, 0), wire(1, 0, 2), tg::gain(2, 3, 2.0f), wire(1, 0, 2), out(2, 2)}, 1, 2, 3},
        // A gain writes the wires' destination between them: both stay.
        TrimCase{"ACopyMadeAgainOverANewValue",
                 {in(1, 0), wire(1, 0, 2), tg::gain(2, 3, 2.0f), tg::gain(0, 2, 3.0f), wire(1, 0, 2), out(2, 2)}, 1, 2, 6},
        // A block without process: what it reads and writes cannot be told,
        // so the list runs as built.
        TrimCase{"ABlockWithoutProcess", {in(1, 0), tg::block(TEST_BLOCK_SILENT, 1, 0, 1, 1), wire(1, 0, 2), out(1, 2)},
                 1, 1, 4}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

// As GraphTrim, and on after the trim is switched off again: every block
// then reads its own channels.
class GraphTrimOnAndOff : public ::testing::TestWithParam<TrimCase> {};

TEST_P(GraphTrimOnAndOff, PlaysWhatTheListAsBuiltPlays) {
  const TrimCase& c = GetParam();
  TestGraph trimmed, built;
  ASSERT_NO_FATAL_FAILURE(buildBoth(writer(c), writer(c), &trimmed, &built));
  EXPECT_EQ(nested(trimmed)->listCount, c.trimmedEntries);
  for (int32_t round = 0; round < 6; ++round) {
    if (round == 3) graph_selectTrim(&trimmed.graph, false);
    for (TestGraph* g : {&trimmed, &built}) {
      for (uint32_t ch = 0; ch < 3; ++ch) {
        for (uint32_t i = 0; i < TestGraph::kN; ++i) g->channel(ch)[i] = 1.0f + 10.0f * ch + i + 100.0f * round;
      }
      g->run();
    }
    expectOuterAlike(trimmed, built, round);
  }
  const TorsaCore_Graph_Sub* sub = nested(trimmed);
  for (uint32_t k = 0; k < sub->portCount; ++k) {
    const TorsaCore_Graph_Port& port = sub->ports[k];
    if ((port.flags & GRAPH_PORT_BLOCK) != 0) {
      EXPECT_EQ(port.ctx.input, port.input) << "port " << k;
    }
  }
}

gi::Port readerGain(uint32_t from, uint32_t to, float g) {
  gi::Port p = tg::gain(from, to, g);
  p.type = TEST_BLOCK_READER_GAIN;
  return p;
}
gi::Port passingGain(uint32_t from, uint32_t to, float g) {
  gi::Port p = tg::gain(from, to, g);
  p.type = TEST_BLOCK_PASSING_GAIN;
  return p;
}

gi::Port readerSum(uint32_t from, uint32_t to) { return tg::block(TEST_BLOCK_READER_SUM, 2, from, 1, to); }
// A port without type or channels: room in the list for split copies.
gi::Port room() { return tg::block(0, 0, 0, 0, 0); }

// Blocks that only read their input read a copy's source in place, so the
// copy can go.
INSTANTIATE_TEST_SUITE_P(
    InPlace, GraphTrimOnAndOff,
    ::testing::Values(
        // Both gains read the owner's channels: the input's copy goes.
        TrimCase{"ReadersOfTheInput", {in(2, 0), readerGain(0, 2, 3.0f), readerGain(1, 3, 0.5f), out(2, 2)}, 2, 2, 3},
        // A sum of two channels out of a copy of three.
        TrimCase{"TwoChannelsOfAWiderCopy", {in(3, 0), readerSum(1, 4), out(1, 4)}, 3, 1, 2},
        // The wire's source (inner 3) is doubled after the wire: the gain
        // must still read the wire's copy.
        TrimCase{"TheSourceChangesAfterTheCopy",
                 {in(1, 0), tg::gain(0, 3, 1.5f), wire(1, 3, 1), tg::gain(3, 3, 2.0f), readerGain(1, 2, 3.0f), out(1, 2)},
                 1, 1, 6},
        // The gain would write the very channel it would read.
        TrimCase{"TheOutputOnTheSource", {in(1, 0), tg::gain(0, 3, 1.5f), wire(1, 3, 1), readerGain(1, 3, 3.0f), out(1, 3)},
                 1, 1, 5},
        // The sum's two channels come from two copies: it reads them where
        // they were put.
        TrimCase{"FilledByTwoCopies", {in(2, 0), wire(1, 1, 3), wire(1, 0, 4), readerSum(3, 5), out(1, 5)}, 2, 1, 4},
        // A plain gain says nothing about its input: the copy stays.
        TrimCase{"ABlockThatMayWriteItsInput", {in(1, 0), tg::gain(0, 1, 3.0f), out(1, 1)}, 1, 1, 3},
        // Two unity gains fill the sum's pair from inner 1 and 2, one channel
        // each; inner 1 is written after its copy: the sum must read the
        // pair the gains filled.
        TrimCase{"APairFilledChannelByChannelWrittenSince",
                 {in(1, 0), tg::gain(0, 1, 2.0f), tg::gain(0, 2, 3.0f), passingGain(1, 3, 1.0f), passingGain(2, 4, 1.0f),
                  tg::gain(0, 1, 5.0f), readerSum(3, 5), out(1, 5)},
                 1, 1, 7}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

// A copy of channels that several copies filled reads each where its filler
// read it, one copy per run, when the whole trim then leaves fewer entries.
INSTANTIATE_TEST_SUITE_P(
    Pieces, GraphTrimOnAndOff,
    ::testing::Values(
        // Both wires go; the output takes outer 1 and outer 0 apart.
        TrimCase{"TwoFillersGo", {in(2, 0), wire(1, 1, 3), wire(1, 0, 4), out(2, 3)}, 2, 2, 2},
        // The sum still reads what the wires wrote: three pieces would
        // only add entries, so the output stays one copy.
        TrimCase{"TheFillersAreStillRead",
                 {in(2, 0), wire(1, 1, 3), wire(1, 0, 4), tg::block(TEST_BLOCK_SUM, 2, 3, 1, 5), out(3, 3), room(), room()},
                 2, 3, 4},
        // Inner 1 is tripled after the first wire read it: that channel
        // must come from the wire's copy, whatever the other one does.
        TrimCase{"ASourceChangesAfterItsFiller",
                 {in(1, 0), tg::gain(0, 1, 2.0f), wire(1, 1, 3), wire(1, 0, 4), tg::gain(1, 1, 3.0f), out(2, 3), room()},
                 1, 2, 6},
        // Two unity gains move the owner's pair one channel at a time, the
        // wire moves both on: the output takes outer 0..1 in one copy.
        TrimCase{"APairMovedChannelByChannel",
                 {in(2, 0), passingGain(1, 3, 1.0f), passingGain(0, 2, 1.0f), wire(2, 2, 4), out(2, 4)}, 2, 2, 1},
        // As there, from two gains' outputs, and inner 1 is written after
        // its copy: the wire must read the copies.
        TrimCase{"APairMovedChannelByChannelWrittenSince",
                 {in(1, 0), tg::gain(0, 0, 3.0f), tg::gain(0, 1, 2.0f), passingGain(1, 3, 1.0f), passingGain(0, 2, 1.0f),
                  tg::gain(1, 1, 5.0f), wire(2, 2, 4), out(2, 4)},
                 1, 2, 7}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

// A block that passes its input as it stands runs as a copy of its
// channels, which then goes the way of any copy.
INSTANTIATE_TEST_SUITE_P(
    Passing, GraphTrimOnAndOff,
    ::testing::Values(
        // The gain's copy and the input's go: the output reads outer 0.
        TrimCase{"AUnityGain", {in(1, 0), passingGain(0, 1, 1.0f), out(1, 1)}, 1, 1, 1},
        // Any other gain runs, reading the owner's channel in place.
        TrimCase{"AGainOfTwo", {in(1, 0), passingGain(0, 1, 2.0f), out(1, 1)}, 1, 1, 2},
        // In place, it is a copy onto itself: nothing.
        TrimCase{"AUnityGainInPlace", {in(1, 0), passingGain(0, 0, 1.0f), out(1, 0)}, 1, 1, 1},
        // A plain gain between two unity gains must read what the first
        // passed on, and the second must pass on what the plain one wrote.
        TrimCase{"AroundAPlainGain",
                 {in(1, 0), passingGain(0, 1, 1.0f), tg::gain(1, 2, 3.0f), passingGain(2, 3, 1.0f), out(1, 3)},
                 1, 1, 3},
        // The sum's two channels come from the owner through the two unity
        // gains, one copy each: the sum reads the owner's pair in place,
        // and the output copies it.
        TrimCase{"IntoASum",
                 {in(2, 0), passingGain(0, 2, 1.0f), passingGain(1, 3, 1.0f), readerSum(2, 4), out(1, 4)}, 2, 1, 2}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

gi::Port plainSum(uint32_t from, uint32_t to) { return tg::block(TEST_BLOCK_PLAIN_SUM, 2, from, 1, to); }
// A port without a type: a clear of its outputs.
gi::Port clear(uint32_t count, uint32_t first) { return tg::block(0, 0, 0, count, first); }

// A sum beside channels known to hold +0.0 is the other one plus +0.0, or
// a clear; a channel written after its clear is not known to be silent.
INSTANTIATE_TEST_SUITE_P(
    Sums, GraphTrimOnAndOff,
    ::testing::Values(
        // Inner 1 is cleared, the sum adds it to the input: outer 0 plus
        // +0.0, which the output's copy then adds itself, into outer 5.
        TrimCase{"BesideAClear", {clear(1, 1), in(1, 0), plainSum(0, 3), out(1, 3)}, 1, 1, 1},
        // A copy of a clear is a clear too.
        TrimCase{"BesideACopyOfAClear", {clear(1, 1), wire(1, 1, 4), in(1, 0), wire(1, 0, 3), plainSum(3, 5), out(1, 5)},
                 1, 1, 1},
        // Both inputs silent: the sum is a clear, and the output copies it.
        TrimCase{"OfClearsOnly", {clear(2, 0), plainSum(0, 2), out(1, 2)}, 1, 1, 2},
        // The input's copy writes inner 1 after its clear: the sum runs.
        TrimCase{"AClearWrittenAgain", {clear(1, 1), in(2, 0), plainSum(0, 2), out(1, 2)}, 2, 1, 3},
        // A block writes inner 1 after the clear: the sum runs.
        TrimCase{"AClearWrittenByABlock", {clear(1, 1), in(1, 0), tg::gain(0, 1, 2.0f), plainSum(0, 2), out(1, 2)},
                 1, 1, 4}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

// A subgraph (template 0, run from the root) whose list runs a nested one
// (template 1, a join of two channels into one): the nested list is told
// which of the channels it reads its parent left holding +0.0.
struct NestedCase {
  const char* name;
  std::vector<gi::Port> outer;  // the middle subgraph's ports; nested(2, 0, 1, 3) runs the join
  std::vector<gi::Port> join;   // the join's ports
  uint32_t joinEntries;         // the join's trimmed list
  uint32_t middleEntries = 0;   // the middle subgraph's trimmed list, when checked
  // When not -1: the middle port at aliasAt is linked as an alias of the
  // one at aliasOf once both graphs are built.
  int32_t aliasOf = -1;
  int32_t aliasAt = -1;
};

void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }

gi::Port nestedJoin(uint32_t from, uint32_t to) { return tg::block(gi::subgraphType(1), 2, from, 1, to); }
// A port its condition leaves off (feature 7 starts on).
gi::Port offPort(gi::Port p) {
  p.clauses.push_back(gi::Clause{false, {gi::Term{7, true}}});
  return p;
}
// An untyped port that a link makes an alias.
gi::Port aliasPort(uint32_t in, uint32_t from, uint32_t out, uint32_t to) { return tg::block(0, in, from, out, to); }

gi::Writer nestedWriter(const NestedCase& c) {
  gi::Writer w;
  w.root.channels = kOuter;
  w.root.ports.push_back(tg::block(gi::subgraphType(0), 2, 0, 1, 5));
  gi::Template middle, join;
  middle.channels = 6;
  middle.ports = c.outer;
  join.channels = 4;
  join.ports = c.join;
  w.table.push_back(middle);
  w.table.push_back(join);
  return w;
}

const TorsaCore_Graph_Sub* joinOf(TestGraph& g) {
  const TorsaCore_Graph_Sub* middle = nested(g);
  for (uint32_t k = 0; k < middle->portCount; ++k) {
    if ((middle->ports[k].flags & GRAPH_PORT_SUBGRAPH) != 0) return static_cast<const TorsaCore_Graph_Sub*>(middle->ports[k].kind);
  }
  return nullptr;
}

// Rounds of input against the lists as built, with the trim switched off
// after three and on again after six: every channel outside both
// subgraphs matches to the bit.
class GraphTrimNested : public ::testing::TestWithParam<NestedCase> {};

TEST_P(GraphTrimNested, PlaysWhatTheListsAsBuiltPlay) {
  const NestedCase& c = GetParam();
  TestGraph trimmed, built;
  gi::Writer a = nestedWriter(c), b = nestedWriter(c);
  ASSERT_EQ(trimmed.build(a), TORSACORE_OK);
  ASSERT_EQ(built.build(b), TORSACORE_OK);
  if (c.aliasOf >= 0) {
    for (TestGraph* g : {&trimmed, &built}) {
      ASSERT_EQ(graph_connectPorts(&g->graph, g->port(0), c.aliasOf + 1, c.aliasAt + 1), TORSACORE_OK);
    }
  }
  graph_selectTrim(&built.graph, false);
  ASSERT_NE(joinOf(trimmed), nullptr);
  EXPECT_EQ(joinOf(trimmed)->listCount, c.joinEntries);
  if (c.middleEntries != 0) {
    EXPECT_EQ(nested(trimmed)->listCount, c.middleEntries);
  }
  for (int32_t round = 0; round < 9; ++round) {
    if (round == 3) graph_selectTrim(&trimmed.graph, false);
    if (round == 6) {
      graph_selectTrim(&trimmed.graph, true);
      EXPECT_EQ(joinOf(trimmed)->listCount, c.joinEntries);
    }
    for (TestGraph* g : {&trimmed, &built}) {
      for (uint32_t ch = 0; ch < 2; ++ch) {
        for (uint32_t i = 0; i < TestGraph::kN; ++i) g->channel(ch)[i] = -0.0f + (1.0f + 10.0f * ch + i) * (round - 4);
      }
      g->run();
    }
    expectOuterAlike(trimmed, built, round);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cleared, GraphTrimNested,
    ::testing::Values(
        // Middle 1 is cleared before the join runs: the join is its input
        // 0 plus +0.0 (round 4 feeds -0.0, which must come out +0.0), made
        // where the output's copy put it.
        NestedCase{"OnePathCleared",
                   {in(1, 0), clear(1, 1), nestedJoin(0, 3), out(1, 3)},
                   {in(2, 0), plainSum(0, 2), out(1, 2)},
                   1},
        // Both cleared: the join clears its output, and copies it out.
        NestedCase{"BothPathsCleared",
                   {clear(2, 0), nestedJoin(0, 3), out(1, 3)},
                   {in(2, 0), plainSum(0, 2), out(1, 2)},
                   2},
        // A gain writes middle 1 after its clear: the join copies its
        // inputs in, sums and copies out.
        NestedCase{"AClearWrittenAgain",
                   {in(1, 0), clear(1, 1), tg::gain(0, 1, 2.0f), nestedJoin(0, 3), out(1, 3)},
                   {in(2, 0), plainSum(0, 2), out(1, 2)},
                   3},
        // Nothing cleared: the join sums what it is given.
        NestedCase{"NothingCleared",
                   {in(2, 0), nestedJoin(0, 3), out(1, 3)},
                   {in(2, 0), plainSum(0, 2), out(1, 2)},
                   3}),
    [](const ::testing::TestParamInfo<NestedCase>& info) { return std::string(info.param.name); });

// A copy the middle list makes, its source not written since, is read by
// the join at its source: the middle's copy then goes when nothing else
// reads it.
INSTANTIATE_TEST_SUITE_P(
    Copied, GraphTrimNested,
    ::testing::Values(
        // The join's input copy reads outer 0..1: the middle's input copy
        // goes, leaving the join and the output's copy.
        NestedCase{"TheParentsCopy",
                   {in(2, 0), nestedJoin(0, 3), out(1, 3)},
                   {in(2, 0), plainSum(0, 2), out(1, 2)},
                   3, 2},
        // A chain of two copies in the middle: the join reads where the
        // first one read.
        NestedCase{"ACopyOfACopy",
                   {in(2, 0), wire(2, 0, 4), nestedJoin(4, 3), out(1, 3)},
                   {in(2, 0), plainSum(0, 2), out(1, 2)},
                   3, 2},
        // Middle 2 is written after the wire copied it on: the join must
        // read the wire's copy.
        NestedCase{"TheSourceWrittenAfterTheCopy",
                   {in(2, 0), tg::gain(0, 2, 3.0f), tg::gain(1, 3, 3.0f), wire(2, 2, 4), tg::gain(0, 2, 5.0f),
                    nestedJoin(4, 0), out(1, 0)},
                   {in(2, 0), plainSum(0, 2), out(1, 2)},
                   3},
        // The join writes middle 2 (its last run's sum) before it copies
        // its inputs in: it must read the wire's copy.
        NestedCase{"TheSourceWrittenByTheJoin",
                   {in(2, 0), tg::gain(0, 2, 3.0f), tg::gain(1, 3, 3.0f), wire(2, 2, 4), nestedJoin(4, 2), out(1, 2)},
                   {out(1, 2), in(2, 0), plainSum(0, 2)},
                   3},
        // Only the first of the two channels the middle hands the join is
        // a copy, and the join reads only that one: its copy in, cut to one
        // channel, reads outer 0, and the wire goes.
        NestedCase{"HalfAPairCopied",
                   {in(2, 0), wire(1, 0, 4), nestedJoin(4, 3), out(1, 3)},
                   {in(2, 0), tg::gain(0, 2, 3.0f), out(1, 2)},
                   3, 2},
        // The join's gain only reads its input: it reads outer 0 in place,
        // where the middle's wire read it, and both copies go.
        NestedCase{"AReaderOfHalfAPairCopied",
                   {in(2, 0), wire(1, 0, 4), nestedJoin(4, 3), out(1, 3)},
                   {in(2, 0), readerGain(0, 2, 3.0f), out(1, 2)},
                   2, 2},
        // The join writes middle 2 before its gain reads the copy of it:
        // the gain must read middle 4.
        NestedCase{"AReaderOfACopyWhoseSourceTheJoinWrote",
                   {in(2, 0), tg::gain(0, 2, 3.0f), tg::gain(1, 3, 3.0f), wire(2, 2, 4), nestedJoin(4, 2), out(1, 2)},
                   {out(1, 2), in(2, 0), readerGain(0, 2, 3.0f)},
                   2},
        // The join writes middle 4 itself before its gain reads it: the
        // gain must read it, not where the wire read it.
        NestedCase{"AReaderOfACopyTheJoinWrote",
                   {in(2, 0), tg::gain(0, 2, 3.0f), tg::gain(1, 3, 3.0f), wire(2, 2, 4), nestedJoin(4, 4), out(1, 4)},
                   {out(1, 2), in(2, 0), readerGain(0, 2, 3.0f)},
                   2},
        // The join runs through an alias on middle 2..3, its own port off:
        // the middle's list alone runs it, once, so it is told, and its
        // copy in reads outer 0 where the wire read it.
        NestedCase{"RunThroughAnAlias",
                   {in(2, 0), wire(1, 0, 2), offPort(nestedJoin(0, 5)), aliasPort(2, 2, 1, 3), out(1, 3)},
                   {in(2, 0), tg::gain(0, 2, 3.0f), out(1, 2)},
                   3, 2, 2, 3},
        // Its own port runs it too, before the wire, and what it wrote
        // there is read: told what holds at the alias, that run would read
        // outer 0 where middle 2 still holds the last round's.
        NestedCase{"RunThroughAnAliasAndItsOwnPort",
                   {in(2, 0), nestedJoin(0, 5), wire(1, 3, 5), wire(1, 0, 2), aliasPort(2, 2, 1, 3), out(1, 5)},
                   {in(2, 0), tg::gain(0, 2, 3.0f), out(1, 2)},
                   3, 5, 1, 4}),
    [](const ::testing::TestParamInfo<NestedCase>& info) { return std::string(info.param.name); });

gi::Port quietGain(uint32_t from, uint32_t to, float g) {
  gi::Port p = tg::gain(from, to, g);
  p.type = TEST_BLOCK_QUIET_GAIN;
  return p;
}

// A block that is quiet on inputs known to hold +0.0 is a clear, which then
// goes the way of any clear.
INSTANTIATE_TEST_SUITE_P(
    Quiet, GraphTrimOnAndOff,
    ::testing::Values(
        // The gain of a cleared channel is silent: the sum beside it is
        // outer 0 plus +0.0, made where the output's copy put it.
        TrimCase{"AGainOfAClear", {clear(1, 2), quietGain(2, 1, 3.0f), in(1, 0), plainSum(0, 3), out(1, 3)}, 1, 1, 1},
        // Inverted, the gain turns +0.0 into -0.0: it runs, and the sum.
        TrimCase{"AnInvertedGainOfAClear", {clear(1, 2), quietGain(2, 1, -3.0f), in(1, 0), plainSum(0, 3), out(1, 3)},
                 1, 1, 5},
        // The gain hears the input: the input's copy, the gain, and the
        // sum's stand-in made where the output's copy put it.
        TrimCase{"AGainOfTheInput", {clear(1, 1), in(1, 0), quietGain(0, 2, 3.0f), plainSum(1, 3), out(1, 3)}, 1, 1, 3}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

// A gain run as a clear that a parameter inverts runs again: -0.0 in comes
// out as the sum of -0.0 and -0.0 in the list as built, which a clear
// beside it would turn into +0.0. A parameter that leaves it quiet keeps
// the clear; once it runs, it runs until the list is trimmed again.
TEST(GraphTrimQuiet, AGainThatStopsBeingQuietRunsAgain) {
  const TrimCase c{"", {clear(1, 2), quietGain(2, 1, 3.0f), in(1, 0), plainSum(0, 3), out(1, 3)}, 1, 1, 0};
  TestGraph trimmed, built;
  ASSERT_NO_FATAL_FAILURE(buildBoth(writer(c), writer(c), &trimmed, &built));
  const float gains[] = {3.0f, -2.0f, 0.5f, -0.0f, 0.0f};
  for (int32_t r = 0; r < static_cast<int32_t>(std::size(gains)); ++r) {
    for (TestGraph* t : {&trimmed, &built}) {
      TorsaCore_Graph_Sub* sub = const_cast<TorsaCore_Graph_Sub*>(nested(*t));
      ASSERT_EQ(graph_setPortValue(&t->graph, &sub->ports[1], 0, &gains[r]), TORSACORE_OK);
    }
    const bool silenced = (graph_portFlags(&nested(trimmed)->ports[1]) & GRAPH_PORT_SILENCED) != 0;
    EXPECT_EQ(silenced, r == 0) << "round " << r;
    for (TestGraph* g : {&trimmed, &built}) {
      for (uint32_t i = 0; i < TestGraph::kN; ++i) g->channel(0)[i] = i % 2 == 0 ? -0.0f : 1.0f + i + 100.0f * r;
      g->run();
    }
    expectOuterAlike(trimmed, built, r);
  }
}

// The sum's stand-in adds +0.0 as the sum did: a -0.0 comes out +0.0, and
// every other value as the sum left it.
TEST(GraphTrimSums, OddValuesComeOutAsTheSumMadeThem) {
  const TrimCase c{"", {clear(1, 1), in(1, 0), plainSum(0, 3), out(1, 3)}, 1, 1, 0};
  TestGraph trimmed, built;
  ASSERT_NO_FATAL_FAILURE(buildBoth(writer(c), writer(c), &trimmed, &built));
  ASSERT_LT(nested(trimmed)->listCount, nested(built)->listCount);
  const float odd[] = {-0.0f, 0.0f, -1e-40f, 1e-40f, -1.5f, INFINITY, -INFINITY, NAN};
  for (TestGraph* g : {&trimmed, &built}) {
    for (uint32_t i = 0; i < TestGraph::kN; ++i) g->channel(0)[i] = odd[i % std::size(odd)];
    g->run();
  }
  EXPECT_EQ(std::memcmp(trimmed.channel(5), built.channel(5), TestGraph::kN * sizeof(float)), 0);
  EXPECT_FALSE(std::signbit(trimmed.channel(5)[0]));
}

// A move reads the channel that has held the same value longest: a value
// plus +0.0 is the same value when +0.0 is added to it again, and a channel
// written since holds another. Odd values in (-0.0 must come out +0.0).
class GraphTrimValues : public ::testing::TestWithParam<TrimCase> {};

TEST_P(GraphTrimValues, PlaysWhatTheListAsBuiltPlays) {
  const TrimCase& c = GetParam();
  TestGraph trimmed, built;
  ASSERT_NO_FATAL_FAILURE(buildBoth(writer(c), writer(c), &trimmed, &built));
  EXPECT_EQ(nested(trimmed)->listCount, c.trimmedEntries);
  const float odd[] = {-0.0f, 0.0f, -1e-40f, 1e-40f, -1.5f, INFINITY, -INFINITY, NAN};
  for (int32_t round = 0; round < 3; ++round) {
    for (TestGraph* g : {&trimmed, &built}) {
      for (uint32_t i = 0; i < TestGraph::kN; ++i) {
        g->channel(0)[i] = odd[(i + round) % std::size(odd)];
        g->channel(1)[i] = odd[(i + round + 3) % std::size(odd)];
      }
      g->run();
    }
    expectOuterAlike(trimmed, built, round);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, GraphTrimValues,
    ::testing::Values(
        // Inner 3 holds the input plus +0.0, inner 0 that plus +0.0 again:
        // the second add goes, and the output adds +0.0 to the input itself.
        TrimCase{"AnAddedZeroAddedToAgain",
                 {clear(1, 1), clear(1, 4), in(1, 0), plainSum(0, 3), plainSum(3, 0), out(1, 0)}, 1, 1, 1},
        // A gain writes inner 3 after the second add: the output copies
        // inner 0.
        TrimCase{"TheOlderChannelWrittenSince",
                 {clear(1, 1), clear(1, 4), in(1, 0), plainSum(0, 3), plainSum(3, 0), tg::gain(0, 3, 2.0f), out(1, 0)},
                 1, 1, 4},
        // Inner 4..5 hold outer 0..1 plus +0.0, summed apart: the output's
        // copy of the pair adds +0.0 to outer 0..1 itself.
        TrimCase{"APairAddedToApart",
                 {in(2, 0), wire(1, 1, 2), clear(1, 1), clear(1, 3), plainSum(0, 4), plainSum(2, 5), out(2, 4)}, 2, 2, 1},
        // Inner 5 holds outer 1 itself: outer 6 must not be given +0.0
        // (a -0.0 there stays -0.0).
        TrimCase{"APairHalfAddedTo",
                 {in(2, 0), wire(1, 1, 2), clear(1, 1), plainSum(0, 4), wire(1, 2, 5), out(2, 4), room()}, 2, 2, 2},
        // The gain's output that inner 4 holds plus +0.0 is written again
        // before the output's copy: the copy stays a copy of inner 4.
        TrimCase{"TheAddedValueWrittenSince",
                 {clear(1, 3), in(1, 0), tg::gain(0, 2, 3.0f), plainSum(2, 4), tg::gain(0, 2, 5.0f), out(1, 4)}, 1, 1,
                 5}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

// A parameter that takes a passing gain off unity, or back, trims the list
// again: it plays what the list as built plays, with the same parameters,
// round after round.
TEST(GraphTrimPassing, AGainLeavingAndComingBackToUnityPlaysAsBuilt) {
  const TrimCase c{"", {in(2, 0), passingGain(0, 2, 1.0f), passingGain(1, 3, 1.0f), readerSum(2, 4), out(1, 4)},
                   2, 1, 0};
  TestGraph trimmed, built;
  ASSERT_NO_FATAL_FAILURE(buildBoth(writer(c), writer(c), &trimmed, &built));
  const auto setGain = [&](uint32_t port, float g) {
    for (TestGraph* t : {&trimmed, &built}) {
      TorsaCore_Graph_Sub* sub = const_cast<TorsaCore_Graph_Sub*>(nested(*t));
      ASSERT_EQ(graph_setPortValue(&t->graph, &sub->ports[port], 0, &g), TORSACORE_OK);
    }
  };
  // Per round: the gain set before it (none when 0), and which of the two
  // gains the trimmed list then runs as a copy.
  struct Round {
    uint32_t port;
    float gain;
    bool firstPasses, secondPasses;
  };
  const Round rounds[] = {{0, 0.0f, true, true},  {2, 0.5f, true, false}, {0, 0.0f, true, false},
                          {1, 1.0f, true, false}, {2, 1.0f, true, true},  {1, 3.0f, false, true},
                          {1, 1.0f, true, true},  {0, 0.0f, true, true}};
  const auto passing = [&](uint32_t port) {
    return (graph_portFlags(&nested(trimmed)->ports[port]) & GRAPH_PORT_PASSING) != 0;
  };
  for (int32_t r = 0; r < static_cast<int32_t>(std::size(rounds)); ++r) {
    if (rounds[r].port != 0) setGain(rounds[r].port, rounds[r].gain);
    EXPECT_EQ(passing(1), rounds[r].firstPasses) << "round " << r;
    EXPECT_EQ(passing(2), rounds[r].secondPasses) << "round " << r;
    for (TestGraph* g : {&trimmed, &built}) {
      for (uint32_t ch = 0; ch < 2; ++ch) {
        for (uint32_t i = 0; i < TestGraph::kN; ++i) g->channel(ch)[i] = 1.0f + 10.0f * ch + i + 100.0f * r;
      }
      g->run();
    }
    expectOuterAlike(trimmed, built, r);
  }
}

gi::Port glideGain(uint32_t from, uint32_t to) { return tg::block(TEST_BLOCK_GLIDE_GAIN, 1, from, 1, to); }

// Gains that glide while the lists are made, and settle later: a list is
// trimmed again for them only when graph_retrimSettled runs (the engine's
// worker calls it). The middle subgraph runs a source (template 1: a
// gliding gain of middle 1, written back there) and then a join (template
// 2: middle 0 plus a gliding gain of middle 1).
struct SettleCase {
  const char* name;
  float source[3], join[3];  // targets set before rounds 0, 4 and 8
  // Once they settled, by rounds 3, 7 and 11: the join's list, and what its
  // gain runs as (GRAPH_PORT_SILENCED, _PASSING, _SHUT or 0 for itself).
  uint32_t joinEntries[3];
  uint32_t joinGainAs[3];
};

void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

gi::Writer settleWriter() {
  gi::Writer w;
  w.root.channels = kOuter;
  w.root.ports.push_back(tg::block(gi::subgraphType(0), 2, 0, 1, 5));
  gi::Template middle, source, join;
  middle.channels = 6;
  middle.ports = {in(2, 0), tg::block(gi::subgraphType(1), 1, 1, 1, 1), tg::block(gi::subgraphType(2), 2, 0, 1, 3),
                  out(1, 3)};
  source.channels = 2;
  source.ports = {in(1, 0), glideGain(0, 1), out(1, 1)};
  join.channels = 5;
  join.ports = {in(2, 0), glideGain(1, 3), wire(1, 0, 2), plainSum(2, 4), out(1, 4)};
  w.table = {middle, source, join};
  return w;
}

// The subgraph a middle port holds.
TorsaCore_Graph_Sub* middleSub(TestGraph& g, uint32_t port) {
  return static_cast<TorsaCore_Graph_Sub*>(nested(g)->ports[port].kind);
}

class GraphTrimSettle : public ::testing::TestWithParam<SettleCase> {};

TEST_P(GraphTrimSettle, PlaysWhatTheListsAsBuiltPlay) {
  const SettleCase& c = GetParam();
  TestGraph trimmed, built;
  ASSERT_NO_FATAL_FAILURE(buildBoth(settleWriter(), settleWriter(), &trimmed, &built));
  const auto setTarget = [&](uint32_t middlePort, float target) {
    for (TestGraph* t : {&trimmed, &built}) {
      TorsaCore_Graph_Sub* sub = middleSub(*t, middlePort);
      ASSERT_EQ(graph_setPortValue(&t->graph, &sub->ports[1], 0, &target), TORSACORE_OK);
    }
  };
  for (int32_t round = 0; round < 12; ++round) {
    if (round % 4 == 0) {
      setTarget(1, c.source[round / 4]);
      setTarget(2, c.join[round / 4]);
    }
    for (TestGraph* g : {&trimmed, &built}) {
      for (uint32_t ch = 0; ch < 2; ++ch) {
        for (uint32_t i = 0; i < TestGraph::kN; ++i) g->channel(ch)[i] = -0.0f + (1.0f + 10.0f * ch + i) * (round - 5);
      }
      g->run();
    }
    expectOuterAlike(trimmed, built, round);
    if (graph_settledDue(&trimmed.graph)) graph_retrimSettled(&trimmed.graph);
    EXPECT_FALSE(graph_settledDue(&trimmed.graph));
    if (round % 4 == 3) {
      const TorsaCore_Graph_Sub* join = middleSub(trimmed, 2);
      EXPECT_EQ(join->listCount, c.joinEntries[round / 4]) << "round " << round;
      const uint32_t standIns = GRAPH_PORT_SILENCED | GRAPH_PORT_PASSING | GRAPH_PORT_SHUT;
      EXPECT_EQ(graph_portFlags(&join->ports[1]) & standIns, c.joinGainAs[round / 4]) << "round " << round;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Glides, GraphTrimSettle,
    ::testing::Values(
        // The source shuts: the join's gain settles on the silence it leaves
        // and is a clear, the sum middle 0 plus +0.0. Then the source opens
        // and the join's gain must run again; then it glides to unity and
        // passes.
        SettleCase{"ASourceShutThenOpened",
                   {0.0f, 2.0f, 2.0f}, {0.5f, 0.5f, 1.0f}, {1, 4, 4}, {GRAPH_PORT_SILENCED, 0, GRAPH_PORT_PASSING}},
        // The join's gain glides to unity (a copy), then shuts (a clear),
        // then opens again.
        SettleCase{"AJoinGainToUnityThenShut",
                   {2.0f, 3.0f, 3.0f}, {1.0f, 0.0f, 3.0f}, {4, 1, 4}, {GRAPH_PORT_PASSING, GRAPH_PORT_SHUT, 0}},
        // An inverted gain turns +0.0 into -0.0: it runs, whatever it hears.
        SettleCase{"AnInvertedJoinGain", {0.0f, 0.0f, 2.0f}, {-1.0f, 0.5f, -0.5f}, {4, 1, 4}, {0, GRAPH_PORT_SILENCED, 0}}),
    [](const ::testing::TestParamInfo<SettleCase>& info) { return std::string(info.param.name); });

}  // namespace
