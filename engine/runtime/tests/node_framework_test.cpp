/*
 * Drives the node messaging layer with small hand-wired graphs and checks who is called, in which
 * order and with what result. Most tests build a Net, whose probe nodes append to one shared log,
 * link its nodes, send the same word and compare the log with an expected string. The links are
 * storage owned by the test, and a node needs its outlet table before anything can be linked from
 * it. The later tests cover link cycles, the limits that stop them, and programs that reach nodes
 * through inlet and outlet lists looked up by id or by index.
 */
#include "engine/runtime/nodes/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A node that logs its name and inlet, returns a chosen result, and can pass
// the message on through its own outlet 0.
struct Probe {
  char name;
  int32_t result = 0;
  // Shared by all probes of one Net, so a single string shows the order of calls across nodes.
  std::string* log;
  // Counts calls of probeRead, which lets a test prove that the framework refused before reaching
  // the callback.
  int32_t reads = 0;
};

// Logs before it forwards, so a parent's entry stands ahead of its children's. The result of the
// forwarded send is dropped: the sender sees this probe's own result, even when something further
// down failed.
int32_t probeReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  auto* p = static_cast<Probe*>(node->state);
  *p->log += p->name;
  *p->log += std::to_string(inlet);
  if (node->outlets != nullptr) node_send(node, 0, value);
  return p->result;
}

// Writes the index and the probe's name, so a caller can tell which node was read and at what
// index. It needs room for two words and returns -1 with less.
int32_t probeRead(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity) {
  auto* p = static_cast<Probe*>(node->state);
  ++p->reads;
  if (capacity < 2) return -1;
  out[0] = static_cast<uint32_t>(index);
  out[1] = static_cast<uint32_t>(p->name);
  return 2;
}

// Logs index, count and first word, for example "w4:3:9" for index 4 and the words 9, 8, 7. It
// reads words[0], so count must be at least 1. The 7 is an arbitrary result that shows the
// callback's return value reaches the caller.
int32_t probeWrite(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  auto* p = static_cast<Probe*>(node->state);
  *p->log += "w" + std::to_string(index) + ":" + std::to_string(count) + ":" +
             std::to_string(words[0]);
  return 7;
}

// Four probe nodes A to D and a source that only sends. The members point at each other (probes at
// log, nodes at probes and env), so a copied Net would still refer to the first one; keep it as a
// local that stays where it is.
struct Net {
  std::string log;
  Probe probes[4] = {{'A', 0, &log}, {'B', 0, &log}, {'C', 0, &log}, {'D', 0, &log}};
  TorsaCore_Node nodes[4]{};
  TorsaCore_Node_Link* heads[4]{};
  TorsaCore_Node_Link links[8]{};
  TorsaCore_Node_Env env{nullptr, 10, 0, 0, nullptr};
  TorsaCore_Node source{};
  TorsaCore_Node_Link* sourceHeads[2]{};

  Net() {
    for (int k = 0; k < 4; ++k) {
      nodes[k].state = &probes[k];
      nodes[k].env = &env;
      nodes[k].receive = probeReceive;
    }
    source.env = &env;
    source.outlets = sourceHeads;
    source.outletCount = 2;
  }
  TorsaCore_Node* node(char name) { return &nodes[name - 'A']; }
  // Nodes start without an outlet table. Call this before linking from the node; afterwards it has
  // exactly one outlet, number 0.
  void giveOutlet(char name) {
    node(name)->outlets = &heads[name - 'A'];
    node(name)->outletCount = 1;
  }
};

const uint32_t kWord = 42;

TEST(NodeFramework, TheLinkMadeLastIsCalledFirst) {
  Net net;
  node_linkOutlet(&net.source, &net.links[0], 0, net.node('A'), 3);
  node_linkOutlet(&net.source, &net.links[1], 0, net.node('B'), 5);
  // B was linked second and so stands at the head of the list: it logs "B5", then A logs "A3". The
  // digit is the inlet given when the link was made.
  EXPECT_EQ(node_send(&net.source, 0, &kWord), 0);
  EXPECT_EQ(net.log, "B5A3");
}

TEST(NodeFramework, ASendRunsTheWholeDownstreamChainBeforeTheNextLink) {
  Net net;
  // source -> A (made first), source -> B (made last); B -> C -> D.
  node_linkOutlet(&net.source, &net.links[0], 0, net.node('A'), 0);
  node_linkOutlet(&net.source, &net.links[1], 0, net.node('B'), 0);
  net.giveOutlet('B');
  net.giveOutlet('C');
  node_linkOutlet(net.node('B'), &net.links[2], 0, net.node('C'), 1);
  node_linkOutlet(net.node('C'), &net.links[3], 0, net.node('D'), 2);
  // The walk is depth first. B logs "B0" and forwards within its own receive, which gives "C1" and
  // then "D2"; only when that returns does the source's list move on to "A0".
  node_send(&net.source, 0, &kWord);
  EXPECT_EQ(net.log, "B0C1D2A0");
}

TEST(NodeFramework, TheResultIsTheLastLinkVisited) {
  Net net;
  net.probes[0].result = 11;  // A, made first, visited last
  net.probes[1].result = 22;
  node_linkOutlet(&net.source, &net.links[0], 0, net.node('A'), 0);
  node_linkOutlet(&net.source, &net.links[1], 0, net.node('B'), 0);
  // B's 22 comes first and is overwritten by A's 11. Results are neither summed nor checked on the
  // way.
  EXPECT_EQ(node_send(&net.source, 0, &kWord), 11);
  EXPECT_EQ(node_send(&net.source, 1, &kWord), 0) << "an outlet without links";
}

TEST(NodeFramework, FlaggedTargetsAreSkippedOnlyWhileTheEnvironmentSaysSo) {
  Net net;
  net.probes[0].result = 5;
  net.probes[1].result = 6;
  net.node('B')->flags = TORSACORE_NODE_SKIP;
  node_linkOutlet(&net.source, &net.links[0], 0, net.node('A'), 0);
  node_linkOutlet(&net.source, &net.links[1], 0, net.node('B'), 0);

  // The flag on B alone changes nothing, because env.flags is still 0. The result is 5 in both
  // rounds, as A is visited last, so the log is what shows whether B ran.
  EXPECT_EQ(node_send(&net.source, 0, &kWord), 5);
  EXPECT_EQ(net.log, "B0A0");

  net.log.clear();
  net.env.flags = TORSACORE_NODE_SKIP;
  EXPECT_EQ(node_send(&net.source, 0, &kWord), 5);
  EXPECT_EQ(net.log, "A0");

  // A list whose only link is skipped: nothing called, result 0.
  net.log.clear();
  // B gets a second connection here, which takes a link of its own, since links[1] already sits in
  // the list of outlet 0.
  node_linkOutlet(&net.source, &net.links[2], 1, net.node('B'), 0);
  EXPECT_EQ(node_send(&net.source, 1, &kWord), 0);
  EXPECT_EQ(net.log, "");

  // The list walkers: plain ignores the flags, filtered honours them.
  EXPECT_EQ(node_sendList(net.sourceHeads[1], &kWord), 6);
  EXPECT_EQ(net.log, "B0");
  net.log.clear();
  // The environment's flag is still set, yet node_sendList above called B. The choice between the
  // two walkers is up to the caller, and a null list counts as an empty one.
  EXPECT_EQ(node_sendFiltered(net.sourceHeads[1], &kWord), 0);
  EXPECT_EQ(node_sendFiltered(nullptr, &kWord), 0);
  EXPECT_EQ(net.log, "");
}

TEST(NodeFramework, RefusalsOfTheFramework) {
  Net net;
  TorsaCore_Node* a = net.node('A');
  // -45: no outlet table, no set-value.
  EXPECT_EQ(node_send(a, 0, &kWord), TORSACORE_E_UNSUPPORTED);
  EXPECT_EQ(node_setValue(a, 0, &kWord), TORSACORE_E_UNSUPPORTED);
  // -4: read-state without write-state, and read-state is not even called.
  uint32_t out[128];
  a->readState = probeRead;
  EXPECT_EQ(node_readState(a, 0, out), TORSACORE_E_NOT_READY);
  EXPECT_EQ(net.probes[0].reads, 0);
  a->writeState = probeWrite;
  // The 2 is probeRead's own return value. As that needs a capacity of two words, it also shows
  // that node_readState passes a capacity the caller never gave.
  EXPECT_EQ(node_readState(a, 3, out), 2);
  EXPECT_EQ(out[0], 3u);
  // destroy is optional.
  EXPECT_EQ(node_destroy(a), 0);
}

TEST(NodeFramework, AnOutletPastTheTableReachesNobody) {
  Net net;
  node_linkOutlet(&net.source, &net.links[0], 0, net.node('A'), 0);
  node_linkOutlet(&net.source, &net.links[1], 2, net.node('B'), 0);  // ignored
  // The table has two entries, so outlet 2 is the first index past it. The link must not land in
  // the neighbouring entry either.
  EXPECT_EQ(net.sourceHeads[1], nullptr);
  EXPECT_EQ(node_send(&net.source, 2, &kWord), 0);
  // Read as a signed number this index would be -1 and pass a plain upper-bound check, so the
  // index has to be compared as unsigned.
  EXPECT_EQ(node_send(&net.source, 0xFFFFFFFFu, &kWord), 0);
  EXPECT_EQ(net.log, "");
}

TEST(NodeFramework, ALinkCycleEndsWithAnErrorInsteadOfRecursingForever) {
  Net net;
  net.giveOutlet('A');
  node_linkOutlet(net.node('A'), &net.links[0], 0, net.node('A'), 0);
  node_linkOutlet(&net.source, &net.links[1], 0, net.node('A'), 0);
  node_send(&net.source, 0, &kWord);
  // Each receive logs two characters, "A0", so the length is twice the number of receives: A ran
  // once per level until the depth limit refused the next send.
  EXPECT_EQ(net.log.size(), 2u * TORSACORE_NODE_MAX_DEPTH);
  // The depth is unwound: a fresh send runs normally.
  net.log.clear();
  Net other;
  node_linkOutlet(&other.source, &other.links[0], 0, other.node('C'), 1);
  EXPECT_EQ(node_send(&other.source, 0, &kWord), 0);
  EXPECT_EQ(other.log, "C1");
}

namespace {

// Counts receives across the whole walk, as the node that owns it is entered again and again.
struct Fanout {
  int64_t receives = 0;
};

// Passes every message on; the guard only keeps an unbounded walk from
// running for the age of the universe.
int32_t fanoutReceive(TorsaCore_Node* node, int32_t, const void* value) {
  auto* f = static_cast<Fanout*>(node->state);
  if (++f->receives > 4 * int64_t{TORSACORE_NODE_RECEIVE_BUDGET}) return 0;
  // Unlike probeReceive, this returns the inner send's result, so the error raised deep in the
  // walk can travel up to the outermost call.
  return node_send(node, 0, value);
}

}  // namespace

TEST(NodeFramework, ACycleWithFanOutSpendsTheReceiveBudgetAndStops) {
  // A node linked twice to itself would take 2^depth receives.
  Fanout f;
  TorsaCore_Node_Env env{nullptr, 10, 0, 0, nullptr};
  TorsaCore_Node_Link* heads[1]{};
  TorsaCore_Node node{};
  node.state = &f;
  node.env = &env;
  node.receive = fanoutReceive;
  node.outlets = heads;
  node.outletCount = 1;
  TorsaCore_Node_Link links[3]{};
  node_linkOutlet(&node, &links[0], 0, &node, 0);
  node_linkOutlet(&node, &links[1], 0, &node, 1);
  // This link is in no outlet list. Filled by hand, it forms a list of one that starts the walk
  // from outside the node.
  links[2].target = &node;
  TorsaCore_Node_Link* entry = &links[2];
  EXPECT_EQ(node_sendList(entry, &kWord), TORSACORE_E_NO_ROOM);
  // An exact match shows that the budget ended the walk, not the guard in fanoutReceive, which
  // acts only beyond four times that number.
  EXPECT_EQ(f.receives, int64_t{TORSACORE_NODE_RECEIVE_BUDGET});
  // Each outermost send gets a fresh budget.
  Net net;
  node_linkOutlet(&net.source, &net.links[0], 0, net.node('B'), 2);
  EXPECT_EQ(node_send(&net.source, 0, &kWord), 0);
  EXPECT_EQ(net.log, "B2");
  f.receives = 0;
  EXPECT_EQ(node_sendList(entry, &kWord), TORSACORE_E_NO_ROOM);
  EXPECT_EQ(f.receives, int64_t{TORSACORE_NODE_RECEIVE_BUDGET});
}

TEST(NodeFramework, ProgramInletsAndOutletsByIdAndIndex) {
  Net net;
  TorsaCore_Node_Link* inLists[2]{};
  TorsaCore_Node_Link* outLists[2]{};
  int32_t inIds[2] = {0, 0};
  int32_t outIds[2] = {0, 0};
  TorsaCore_Node_Program prog{&net.env, inLists, outLists, inIds, outIds, 2, 2};

  // Two links under index 0 with the same id: they share one list, again with the newest first,
  // hence "B2A1" below.
  node_linkProgramInlet(&prog, 0, 100, 1, net.node('A'), &net.links[0]);
  node_linkProgramInlet(&prog, 0, 100, 2, net.node('B'), &net.links[1]);
  // The arrays hold two entries, so index 2 is dropped together with its id, and the send to id
  // 300 further down finds nothing.
  node_linkProgramInlet(&prog, 2, 300, 0, net.node('C'), &net.links[2]);  // out of range
  node_linkProgramOutlet(&prog, 1, 200, 4, net.node('D'), &net.links[3]);
  EXPECT_EQ(inIds[0], 100);
  EXPECT_EQ(outIds[1], 200);

  EXPECT_EQ(node_sendToProgramInlet(&prog, 100, &kWord), 0);
  EXPECT_EQ(net.log, "B2A1");
  EXPECT_EQ(node_sendToProgramInlet(&prog, 300, &kWord), TORSACORE_E_NOT_FOUND);
  net.log.clear();
  EXPECT_EQ(node_sendToProgramIndex(&prog, 0, &kWord), 0);
  EXPECT_EQ(node_sendToProgramIndex(&prog, 2, &kWord), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(net.log, "B2A1");

  // Filtered when the program's environment asks for it.
  net.log.clear();
  net.node('B')->flags = TORSACORE_NODE_SKIP;
  net.env.flags = TORSACORE_NODE_SKIP;
  node_sendToProgramInlet(&prog, 100, &kWord);
  EXPECT_EQ(net.log, "A1");

  // Reading and writing through the first linked node, the link's inlet as index.
  uint32_t out[128];
  TorsaCore_Node* d = net.node('D');
  EXPECT_EQ(node_readThroughOutlet(&prog, 200, out), TORSACORE_E_NOT_READY);
  d->readState = probeRead;
  d->writeState = probeWrite;
  EXPECT_EQ(node_readThroughOutlet(&prog, 200, out), 2);
  // The index handed to the node is 4, the inlet stored in the link, and not 1, the position of
  // the outlet in the program.
  EXPECT_EQ(out[0], 4u);
  EXPECT_EQ(out[1], static_cast<uint32_t>('D'));
  net.log.clear();
  const uint32_t words[3] = {9, 8, 7};
  EXPECT_EQ(node_writeThroughOutlet(&prog, 200, words, 3), 7);
  EXPECT_EQ(net.log, "w4:3:9");
  EXPECT_EQ(node_readThroughOutlet(&prog, 201, out), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(node_readThroughInlet(&prog, 999, out), TORSACORE_E_NOT_FOUND);
  // outIds[0] was never set and is still 0, so the id is found; the list behind it is empty, and
  // that counts as not found too.
  EXPECT_EQ(node_readThroughOutlet(&prog, 0, out), TORSACORE_E_NOT_FOUND) << "entry without links";
  EXPECT_EQ(node_readThroughList(outLists, 2, 1, out), 2);
  EXPECT_EQ(node_readThroughList(outLists, 2, 2, out), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(node_readThroughList(nullptr, 2, 0, out), TORSACORE_E_UNSUPPORTED);
  EXPECT_EQ(node_writeThroughList(nullptr, 2, 0, words, 3), TORSACORE_E_UNSUPPORTED);

  // A program without link lists.
  TorsaCore_Node_Program bare{&net.env, nullptr, nullptr, inIds, outIds, 2, 2};
  // Id 100 is present in inIds, so the missing list table decides the result here, not the id
  // lookup.
  EXPECT_EQ(node_sendToProgramInlet(&bare, 100, &kWord), TORSACORE_E_UNSUPPORTED);
  EXPECT_EQ(node_readThroughInlet(&bare, 100, out), TORSACORE_E_UNSUPPORTED);
  EXPECT_EQ(node_writeThroughOutlet(&bare, 200, words, 3), TORSACORE_E_UNSUPPORTED);
  node_linkProgramInlet(&bare, 0, 5, 0, net.node('A'), &net.links[4]);  // ignored
  // With no list table, the call leaves before storing the id: 100 was not replaced by 5.
  EXPECT_EQ(inIds[0], 100);

  EXPECT_EQ(node_indexOfId(inIds, 2, 100), 0);
  EXPECT_EQ(node_indexOfId(inIds, 2, 55), -1);
}

}  // namespace
