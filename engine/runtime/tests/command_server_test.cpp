// The command server through its DSP client table: every slot, the handle
// checks, the reply ring and subscriptions.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/dsp/engine_values.h"
#include "engine/runtime/tests/server_rig.h"
#include "engine/runtime/tests/thread_gate.h"

namespace {

using namespace serverrig;

uint32_t fw(float f) { return pi::floatBits(f); }

enum : int32_t { IN_GAIN = 5, IN_HOLD = 6, IN_POST = 7, OUT_HOLD = 60, POST_CODE = 33 };

pi::Node node(uint32_t type, uint32_t outlets, uint32_t stateBytes, std::vector<pi::Arg> args = {}) {
  pi::Node n;
  n.type = type;
  n.outlets = outlets;
  n.stateBytes = stateBytes;
  n.args = std::move(args);
  return n;
}

// Inlet 5 -> holder -> sink setting parameter 0 of the bound gain port;
// inlet 6 -> a holder read back through inlet 6 and outlet 60; inlet 7 ->
// a poster of code 33 on the bound port.
pi::Writer program() {
  pi::Writer w;
  w.root.nodes = {node(10, 1, 8), node(1, 0, 16, {pi::portPath({0}), pi::word(0)}), node(10, 1, 8),
                  node(15, 0, 24, {pi::word(POST_CODE)})};
  w.root.links = {pi::Link{0, 1, 0, 0}};
  w.root.inletBindings = {pi::Binding{0, 0, IN_GAIN, 0}, pi::Binding{2, 1, IN_HOLD, 0}, pi::Binding{3, 2, IN_POST, 0}};
  w.root.outletBindings = {pi::Binding{2, 0, OUT_HOLD, 0}};
  return w;
}

// Handle 0 the root port, 1 the gain port 0 with the program, 2 the subgraph
// port, 3 the second gain port.
struct Loaded : ServerRig {
  TorsaCore_Result ok = 0;
  Loaded() {
    ok = loadGraph();
    if (ok == 0) ok = child(0, 1, 1);
    if (ok == 0) ok = child(0, 2, 2);
    if (ok == 0) ok = child(0, 4, 3);
    if (ok == 0) ok = loadProgram(1, program());
    drain();
  }
};

TEST(CommandServer, TableHasThirtySlotsWithFourEmpty) {
  static_assert(sizeof(TorsaCore_Dsp_Client) == 30 * sizeof(void*));
  const void* const* slots = reinterpret_cast<const void* const*>(&dspcmd_client);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slots[i] == nullptr, i >= 24 && i <= 27);
  }
  EXPECT_EQ(offsetof(TorsaCore_Dsp_Client, sendBatch), 28 * sizeof(void*));
  EXPECT_EQ(offsetof(TorsaCore_Dsp_Client, readReply), 14 * sizeof(void*));
}

TEST(CommandServer, GraphLoadSetsTheHandleToTheRootAndReplies) {
  ServerRig r;
  ASSERT_EQ(r.created, 0);
  gi::Writer w = progrig::graphWriter();
  w.fillSizes(testBlockSizes);
  MemStream m(w.write().words);
  ASSERT_EQ(r.c->loadGraph(r.s, m.stream(), m.bytes.size(), 4, 99), 0);
  EXPECT_EQ(r.s->handles[4].port, 1u);
  EXPECT_EQ(r.s->handles[4].ready, 1);
  Reply rep = r.read();
  EXPECT_EQ(rep.rc, 1);
  EXPECT_EQ(rep.id, 99);
  EXPECT_TRUE(rep.words.empty());
  EXPECT_EQ(r.graph()->rootSub.portCount, 4u);
  // Template 1 builds the table's first template as the root.
  MemStream again(w.write().words);
  ASSERT_EQ(r.c->loadGraphTemplate(r.s, again.stream(), again.bytes.size(), 1, 4, 3), 0);
  EXPECT_EQ(r.graph()->rootSub.tmpl[2], 4u);
  EXPECT_EQ(r.read().id, 3);
}

TEST(CommandServer, GraphLoadFailures) {
  ServerRig r;
  MemStream none;
  EXPECT_EQ(r.c->loadGraph(r.s, none.stream(), 8388608 + 1, 0, 1), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(none.reads, 0);
  MemStream shortStream(std::vector<uint32_t>(4, 0));
  EXPECT_EQ(r.c->loadGraph(r.s, shortStream.stream(), 64, 0, 1), TORSACORE_E_SHORT_READ);
  MemStream broken(std::vector<uint32_t>(4, 0));
  broken.error = TORSACORE_E_IO;
  EXPECT_EQ(r.c->loadGraph(r.s, broken.stream(), 16, 0, 1), TORSACORE_E_IO);
  MemStream garbage(std::vector<uint32_t>(20, 0xFFFFFFFF));
  EXPECT_EQ(r.c->loadGraph(r.s, garbage.stream(), 80, 0, 1), TORSACORE_E_PROG_NO_GRAPH);
  EXPECT_EQ(dspcmd_pendingReplies(r.s), 0);
}

// The read overwrites the image buffer the running graph's records live in:
// the old graph stops before it, the control step cannot run during it, and
// a read that fails leaves no graph rather than a corrupted one.
struct LockProbeStream : MemStream {
  TorsaCore_Mutex* lock = nullptr;
  bool lockedDuringRead = false;
  static int64_t probeRead(TorsaCore_Stream* s, void* buffer, uint64_t length) {
    auto* m = reinterpret_cast<LockProbeStream*>(s);
    std::thread other([m] {
      if (os_mutexTryLock(m->lock) == TORSACORE_OK) {
        os_mutexUnlock(m->lock);
      } else {
        m->lockedDuringRead = true;
      }
    });
    other.join();
    return read(s, buffer, length);
  }
  explicit LockProbeStream(const std::vector<uint32_t>& words) : MemStream(words) {
    static const TorsaCore_Stream_Ops o = {probeRead, nullptr, nullptr, nullptr};
    base.ops = &o;
  }
};

TEST(CommandServer, AGraphLoadThatFailsPartWayLeavesNoGraphRunning) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  ASSERT_NE(r.graph()->running, nullptr);
  LockProbeStream cut(std::vector<uint32_t>(8, 0xFFFFFFFF));
  cut.lock = &r.engine->program.lock;
  EXPECT_EQ(r.c->loadGraph(r.s, cut.stream(), 256, 0, 1), TORSACORE_E_SHORT_READ);
  EXPECT_TRUE(cut.lockedDuringRead);
  EXPECT_EQ(r.graph()->running, nullptr);
  EXPECT_EQ(r.graph()->image, nullptr);
  testBlocksResetLog();
  graph_runLocked(r.graph());
  EXPECT_EQ(g_testBlockLog.processes, 0);
  // Old handles reach nothing, and a good load brings a graph back.
  const uint32_t g = fw(3.0f);
  EXPECT_NE(r.c->setPortValue(r.s, 3, 0, &g), 0);
  EXPECT_EQ(g_testBlockLog.setParams, 0);
  EXPECT_EQ(dspcmd_pendingReplies(r.s), 0);
  ASSERT_EQ(r.loadGraph(), 0);
  EXPECT_NE(r.graph()->running, nullptr);
}

TEST(CommandServer, ProgramLoadBindsAndRoutesValues) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  TorsaCore_Graph_Port* gain = graph_childPort(&r.graph()->root, 1);
  EXPECT_TRUE(prog_isBuilt(graph_getBoundProgram(r.graph(), gain)));
  const uint32_t v = fw(0.25f);
  ASSERT_EQ(r.c->sendValue(r.s, 1, IN_GAIN, &v), 0);
  EXPECT_EQ(g_testBlockLog.lastParamWord, v);  // through holder and sink into the block
  Reply ack = r.read();
  EXPECT_EQ(ack.id, TORSACORE_REPLY_ACK);
  EXPECT_TRUE(ack.words.empty());
  // A port without a program takes the value itself.
  const uint32_t g = fw(3.0f);
  ASSERT_EQ(r.c->setPortValue(r.s, 3, 0, &g), 0);
  EXPECT_EQ(g_testBlockLog.lastParamWord, g);
  EXPECT_EQ(r.read().id, TORSACORE_REPLY_ACK);
  // Errors write nothing.
  EXPECT_EQ(r.c->sendValue(r.s, 1, 99, &v), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(r.loadProgram(9, program()), TORSACORE_E_BAD_HANDLE);
  pi::Writer bad = program();
  bad.extraFlags = PROG_FLAG_REFUSED;
  EXPECT_EQ(r.loadProgram(1, bad), TORSACORE_E_PROG_REFUSED);
  MemStream big;
  EXPECT_EQ(r.c->loadProgram(r.s, 1, big.stream(), 8388608 + 1, 1), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(dspcmd_pendingReplies(r.s), 0);
}

TEST(CommandServer, NewGraphImageTearsTheProgramsDown) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  // A listener node registers with the graph; a rebuild and a new graph
  // image must both take it off again.
  pi::Writer w = program();
  w.root.nodes.push_back(node(2, 1, 48, {pi::word(1), pi::portPath({0}), pi::word(POST_CODE)}));
  ASSERT_EQ(r.loadProgram(1, w), 0);
  ASSERT_EQ(r.loadProgram(1, w), 0);
  r.drain();
  TorsaCore_List_Node* head = &r.graph()->listeners;
  ASSERT_NE(head->next, head);
  EXPECT_EQ(head->next->next, head);  // one listener, not two
  ASSERT_EQ(r.loadGraph(), 0);
  EXPECT_EQ(r.engine->program.rootInUse, 0);
  EXPECT_FALSE(prog_isBuilt(r.engine->program.arenas.root));
  EXPECT_EQ(head->next, head);
  // Handle 1 still names the old layout's offset; the new port there has no
  // program, and the root can be bound again.
  ASSERT_EQ(r.child(0, 1, 1), 0);
  EXPECT_EQ(r.loadProgram(1, program()), 0);
}

TEST(CommandServer, HandleChecks) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  const uint32_t v = 0;
  EXPECT_EQ(r.c->sendValue(r.s, 1024, 0, &v), TORSACORE_E_BAD_HANDLE);
  EXPECT_EQ(r.c->sendValue(r.s, 5, 0, &v), TORSACORE_E_BAD_HANDLE);  // empty
  r.s->handles[5].port = r.s->handles[3].port;                       // named but not ready
  EXPECT_EQ(r.c->sendValue(r.s, 5, 0, &v), TORSACORE_E_NOT_READY);
  EXPECT_EQ(r.c->sendBatch(r.s, nullptr, 0), 0);
  r.drain();
  // Slot 3 makes a named handle ready before it re-types.
  ASSERT_EQ(r.child(2, 4, 6), 0);
  r.s->handles[6].ready = 0;
  EXPECT_EQ(r.c->retype(r.s, 6, TEST_BLOCK_GAIN), 0);
  EXPECT_EQ(r.s->handles[6].ready, 1);
  EXPECT_NE(graph_portFlags(graph_childPort(graph_childPort(&r.graph()->root, 2), 4)) & GRAPH_PORT_BLOCK, 0u);
  EXPECT_EQ(r.read().id, TORSACORE_REPLY_ACK);
  EXPECT_EQ(r.c->retype(r.s, 0, 5), TORSACORE_E_PROG_MISSING);  // the root takes only rebuild values
  // Reads and flags need a bound program.
  EXPECT_EQ(r.c->readInlet(r.s, 3, IN_HOLD, 1), TORSACORE_E_PROG_MISSING);
  EXPECT_EQ(r.c->setEnvFlag(r.s, 3, 0, 1), TORSACORE_E_PROG_MISSING);
  EXPECT_EQ(r.c->nodeOffset(r.s, 3, 0, 1), TORSACORE_E_PROG_MISSING);
  EXPECT_EQ(dspcmd_pendingReplies(r.s), 0);
}

TEST(CommandServer, ChildPortsAndPortLinks) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  EXPECT_EQ(r.c->childPort(r.s, 2, 0, 7, 11), 0);
  EXPECT_EQ(r.s->handles[7].port, r.s->handles[2].port);
  EXPECT_EQ(r.read().id, 11);
  EXPECT_EQ(r.c->childPort(r.s, 2, 5, 7, 11), TORSACORE_E_PROG_MISSING);
  EXPECT_EQ(r.s->handles[7].port, 0u);
  EXPECT_EQ(r.s->handles[7].ready, 0);
  EXPECT_EQ(r.c->linkPorts(r.s, 2, 1, 9, 12), TORSACORE_E_GRAPH_NO_PORT);
  EXPECT_EQ(r.c->linkPorts(r.s, 2, 1, 3, 12), TORSACORE_E_GRAPH_COUNTS_DIFFER);
  EXPECT_EQ(r.c->linkPorts(r.s, 2, 1, 2, 12), TORSACORE_E_GRAPH_ALIAS_TYPED);
  EXPECT_EQ(r.c->linkPorts(r.s, 2, 1, 4, 12), 0);
  EXPECT_EQ(r.read().id, 12);
}

TEST(CommandServer, StateReadsAndWritesThroughTheProgram) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  const uint32_t x = 0xABCD;
  ASSERT_EQ(r.c->sendValue(r.s, 1, IN_HOLD, &x), 0);
  r.drain();
  ASSERT_EQ(r.c->readInlet(r.s, 1, IN_HOLD, 21), 0);
  Reply in = r.read();
  EXPECT_EQ(in.id, 21);
  EXPECT_EQ(in.words, std::vector<uint32_t>{x});
  const uint32_t y = 0x1234;
  ASSERT_EQ(r.c->writeOutlet(r.s, 1, OUT_HOLD, &y, 1), 0);
  EXPECT_EQ(r.read().id, TORSACORE_REPLY_ACK);
  ASSERT_EQ(r.c->readOutlet(r.s, 1, OUT_HOLD, 22), 0);
  EXPECT_EQ(r.read().words, std::vector<uint32_t>{y});
  EXPECT_EQ(r.c->readOutlet(r.s, 1, 61, 22), TORSACORE_E_NOT_FOUND);

  ASSERT_EQ(r.c->setEnvFlag(r.s, 1, 32, 1), 0);
  EXPECT_EQ(graph_getBoundProgram(r.graph(), graph_childPort(&r.graph()->root, 1))->env.flags, 1u);
  r.drain();

  // Nodes by offset: holder 2, sink 1 (no state to read), poster 3 (no set-value).
  uint32_t offsets[4];
  for (uint32_t n = 0; n < 4; ++n) {
    ASSERT_EQ(r.c->nodeOffset(r.s, 1, n, 30), 0);
    Reply rep = r.read();
    ASSERT_EQ(rep.words.size(), 1u);
    offsets[n] = rep.words[0];
  }
  EXPECT_EQ(offsets[3] - offsets[0], 3 * PROG_NODE_BYTES);
  EXPECT_EQ(r.c->nodeOffset(r.s, 1, 4, 30), TORSACORE_E_PROG_MISSING);
  ASSERT_EQ(r.c->nodeReadState(r.s, offsets[2], 0, 31), 0);
  EXPECT_EQ(r.read().words, std::vector<uint32_t>{y});
  EXPECT_EQ(r.c->nodeReadState(r.s, offsets[1], 0, 31), TORSACORE_E_NOT_READY);
  EXPECT_EQ(r.c->nodeSetValue(r.s, offsets[3], 0, &x), TORSACORE_E_UNSUPPORTED);
  EXPECT_EQ(r.c->nodeSetValue(r.s, offsets[0], 0, &x), 0);
  EXPECT_EQ(r.read().id, TORSACORE_REPLY_ACK);
  EXPECT_EQ(r.c->nodeSetValue(r.s, offsets[0] + 4, 0, &x), TORSACORE_E_PROG_MISSING);
}

TEST(CommandServer, EngineValuesByCode) {
  ServerRig r;
  const int32_t one = 1;
  EXPECT_EQ(r.c->setEngineValue(r.s, TORSACORE_VALUE_IMMEDIATE, &one, 4), 0);
  EXPECT_EQ(r.engine->audio.immediateParams, 1);
  EXPECT_EQ(dspcmd_pendingReplies(r.s), 0);  // no reply
  ASSERT_EQ(r.c->getEngineValue(r.s, TORSACORE_VALUE_IMMEDIATE, 40), 0);
  Reply rep = r.read();
  EXPECT_EQ(rep.id, 40);
  EXPECT_EQ(rep.words, std::vector<uint32_t>{1});
  EXPECT_EQ(r.c->getEngineValue(r.s, TORSACORE_VALUE_TEMPO, 40), TORSACORE_E_BAD_ARG);
  const float tempo = 100.0f;
  EXPECT_EQ(r.c->setEngineValue(r.s, TORSACORE_VALUE_TEMPO, &tempo, 4), 0);
  EXPECT_FLOAT_EQ(r.engine->program.tempo, 100.0f);
  // Value data shorter than its code reads is refused before it is read.
  EXPECT_EQ(r.c->setEngineValue(r.s, TORSACORE_VALUE_IMMEDIATE, &one, 3), TORSACORE_E_TOO_LONG);
  const uint32_t ir[5] = {0, 0, 2, 0, 0};  // claims two taps, holds one
  EXPECT_EQ(r.c->setEngineValue(r.s, TORSACORE_VALUE_IR_LOAD, ir, sizeof ir), TORSACORE_E_TOO_LONG);
  // A server without an engine has no dispatch pair; an engine without a
  // value table answers -45.
  auto* set = r.s->setByCode;
  r.s->setByCode = nullptr;
  EXPECT_EQ(r.c->setEngineValue(r.s, TORSACORE_VALUE_IMMEDIATE, &one, 4), TORSACORE_E_NO_HANDLER);
  r.s->setByCode = set;
  void* values = r.engine->valueContext;
  r.engine->valueContext = nullptr;
  EXPECT_EQ(r.c->setEngineValue(r.s, TORSACORE_VALUE_IMMEDIATE, &one, 4), TORSACORE_E_UNSUPPORTED);
  r.engine->valueContext = values;
}

TEST(CommandServer, PingsBatchesAndCallback) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  int calls = 0;
  ASSERT_EQ(r.c->setReplyCallback(r.s, [](void* ctx) { ++*static_cast<int*>(ctx); }, &calls), 0);
  EXPECT_EQ(r.c->ping12(r.s, 50), 0);
  EXPECT_EQ(r.c->ping8(r.s, 51), 0);
  EXPECT_EQ(calls, 2);
  Reply a = r.read();
  EXPECT_EQ(a.id, 50);
  EXPECT_EQ(a.words, std::vector<uint32_t>(3, 0));
  Reply b = r.read();
  EXPECT_EQ(b.id, 51);
  EXPECT_EQ(b.words, std::vector<uint32_t>(2, 0));
  EXPECT_EQ(r.c->batchBegin(r.s), 0);
  EXPECT_EQ(r.c->batchCommit(r.s), 0);
  EXPECT_EQ(r.read().rc, 0);  // neither wrote anything

  // The second record's handle is bad: the first stays applied, no ack.
  const TorsaCore_Batch_Value batch[3] = {{3, 0, fw(0.5f)}, {700, 0, fw(0.75f)}, {3, 0, fw(0.125f)}};
  EXPECT_EQ(r.c->sendBatch(r.s, batch, 3), TORSACORE_E_BAD_HANDLE);
  EXPECT_EQ(g_testBlockLog.lastParamWord, fw(0.5f));
  EXPECT_EQ(dspcmd_pendingReplies(r.s), 0);
  EXPECT_EQ(r.c->sendBatch(r.s, batch, 1), 0);
  EXPECT_EQ(r.read().id, TORSACORE_REPLY_ACK);
  EXPECT_EQ(calls, 3);
}

TEST(CommandServer, SubscriptionsForwardMatchingEventsAsMessages) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  ASSERT_EQ(r.c->subscribe(r.s, 1, POST_CODE, 77), 0);
  EXPECT_EQ(r.read().id, TORSACORE_REPLY_ACK);
  const uint32_t v = fw(0.5f);
  ASSERT_EQ(r.c->sendValue(r.s, 1, IN_POST, &v), 0);  // the poster posts code 33 on its port
  r.drain();
  prog_controlStep(&r.engine->program, 10);
  Reply m = r.read();
  EXPECT_EQ(m.id, TORSACORE_REPLY_MESSAGE);
  EXPECT_EQ(m.words, (std::vector<uint32_t>{77, POST_CODE, v}));
  ASSERT_EQ(r.c->unsubscribe(r.s, 1), 0);
  r.drain();
  ASSERT_EQ(r.c->sendValue(r.s, 1, IN_POST, &v), 0);
  r.drain();
  prog_controlStep(&r.engine->program, 20);
  EXPECT_EQ(r.read().rc, 0);
}

TEST(CommandServer, The129thSubscriptionFindsNoRecord) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  for (int i = 0; i < 128; ++i) {
    ASSERT_EQ(r.c->subscribe(r.s, 3, i, i), 0);
    r.drain();
  }
  EXPECT_EQ(r.c->subscribe(r.s, 3, 128, 128), TORSACORE_E_NO_ROOM);
  // Changing the handle gives its records back.
  ASSERT_EQ(r.child(0, 4, 3), 0);
  EXPECT_EQ(r.c->subscribe(r.s, 3, 0, 0), 0);
}

TEST(CommandServer, EmptyAndOversizedReplies) {
  ServerRig r;
  ASSERT_EQ(dspcmd_writeReply(r.s, 5, nullptr, 0), 0);
  const uint32_t big[64] = {1, 2, 3};
  ASSERT_EQ(dspcmd_writeReply(r.s, 6, big, sizeof big), 0);
  ASSERT_EQ(dspcmd_writeReply(r.s, 7, big, 4), 0);
  Reply empty = r.read(0);
  EXPECT_EQ(empty.rc, 1);
  EXPECT_EQ(empty.id, 5);
  EXPECT_TRUE(empty.words.empty());
  Reply skipped = r.read(16);
  EXPECT_EQ(skipped.rc, TORSACORE_E_TOO_LONG);
  EXPECT_EQ(skipped.id, 6);
  Reply next = r.read(16);
  EXPECT_EQ(next.rc, 1);
  EXPECT_EQ(next.id, 7);
  EXPECT_EQ(next.words, std::vector<uint32_t>{1});
  EXPECT_EQ(r.read().rc, 0);
  // A payload that could never fit the ring is refused rather than waited for.
  std::vector<uint8_t> huge(TORSACORE_REPLY_MAX_PAYLOAD + 1);
  EXPECT_EQ(dspcmd_writeReply(r.s, 8, huge.data(), huge.size()), TORSACORE_E_TOO_LONG);
  // A payload of part words is padded, so the records after it stay whole.
  const uint8_t three[3] = {9, 8, 7};
  ASSERT_EQ(dspcmd_writeReply(r.s, 9, three, 3), 0);
  ASSERT_EQ(dspcmd_writeReply(r.s, 10, big, 4), 0);
  EXPECT_EQ(r.read().words, std::vector<uint32_t>{0x00070809u});
  EXPECT_EQ(r.read().id, 10);
}

TEST(CommandServerThreads, WriterWaitsOnceTheRingHolds65528Bytes) {
  ServerRig r;
  for (int i = 0; i < 65528 / 8; ++i) ASSERT_EQ(dspcmd_writeReply(r.s, i + 1, nullptr, 0), 0);
  std::atomic<bool> written{false};
  std::thread writer([&] {
    const uint32_t word = 42;
    dspcmd_writeReply(r.s, -7, &word, 4);  // 12 bytes: more than the 8 left
    written = true;
  });
  // The writer cannot finish while nothing is read; it is given a moment to
  // show that it does not.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(written.load());
  Reply first = r.read(0);
  EXPECT_EQ(first.id, 1);
  writer.join();
  EXPECT_TRUE(written.load());
  // An 8-byte reply still fits in the last 8 bytes of a ring holding 65528.
  r.drain();
  for (int i = 0; i < 65528 / 8; ++i) ASSERT_EQ(dspcmd_writeReply(r.s, 1, nullptr, 0), 0);
  EXPECT_EQ(dspcmd_writeReply(r.s, 2, nullptr, 0), 0);
  EXPECT_EQ(dspcmd_pendingReplies(r.s), 65536 / 8);
}

TEST(CommandServerThreads, SubscriptionMessagesAreDroppedWhenTheRingIsFull) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  ASSERT_EQ(r.c->subscribe(r.s, 1, POST_CODE, 1), 0);
  r.drain();
  const uint32_t v = 1;
  ASSERT_EQ(r.c->sendValue(r.s, 1, IN_POST, &v), 0);
  r.drain();
  for (int i = 0; i < 65536 / 8; ++i) ASSERT_EQ(dspcmd_writeReply(r.s, 1, nullptr, 0), 0);
  // The control step never waits on the ring.
  std::thread control([&] { prog_controlStep(&r.engine->program, 10); });
  control.join();
  EXPECT_EQ(dspcmd_droppedMessages(r.s), 1u);
  EXPECT_EQ(dspcmd_pendingReplies(r.s), 65536 / 8);
}

TEST(CommandServerThreads, CommandsControlStepsAndTheReaderRunTogether) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  ASSERT_EQ(r.c->subscribe(r.s, 1, POST_CODE, 5), 0);
  r.drain();
  constexpr int kCommands = 3000;
  std::atomic<bool> done{false};
  int acks = 0, messages = 0;
  std::thread reader([&] {
    uint32_t words[TORSACORE_READ_MAX_WORDS];
    TorsaCore_Reply_Read rec{0, 0, words, sizeof words};
    while (!done.load() || dspcmd_pendingReplies(r.s) > 0) {
      if (r.c->readReply(r.s, &rec) != 1) {
        std::this_thread::yield();
        continue;
      }
      if (rec.requestId == TORSACORE_REPLY_ACK) ++acks;
      if (rec.requestId == TORSACORE_REPLY_MESSAGE) ++messages;
    }
  });
  std::thread control([&] {
    for (uint64_t t = 0; !done.load(); t += 10) prog_controlStep(&r.engine->program, t);
  });
  for (int i = 0; i < kCommands; ++i) {
    const uint32_t v = static_cast<uint32_t>(i);
    if (r.c->sendValue(r.s, 1, IN_POST, &v) != 0) {
      ADD_FAILURE() << "command " << i << " failed";
      break;
    }
  }
  done = true;
  control.join();
  reader.join();
  EXPECT_EQ(acks, kCommands);
  EXPECT_LE(static_cast<uint64_t>(messages) + dspcmd_droppedMessages(r.s), uint64_t{kCommands});
}

// Runs work on its own thread and waits for it to come back while the
// ring or lock it must not wait for stays taken; the limit only keeps a
// thread that does wait from hanging the suite. -> true when it came back.
bool returnsWithoutWaiting(const std::function<void()>& work, const std::function<void()>& unblock) {
  std::atomic<bool> done{false};
  std::thread t([&] {
    work();
    done = true;
  });
  for (int i = 0; i < 3000 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool returned = done.load();
  unblock();
  t.join();
  return returned;
}

// A reader holding the reply lock for a moment must not cost the host a
// value: the dispatch waits for the lock, on the render's share of the
// control work as on the worker's (only a full ring drops a message).
class DispatchUnderBusyReplyLockThreads : public ::testing::TestWithParam<bool> {};

TEST_P(DispatchUnderBusyReplyLockThreads, WaitsForTheLockAndKeepsTheMessage) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  ASSERT_EQ(r.c->subscribe(r.s, 1, POST_CODE, 1), 0);
  const uint32_t v = 1;
  ASSERT_EQ(r.c->sendValue(r.s, 1, IN_POST, &v), 0);
  r.drain();
  ThreadGate held, release;
  std::thread holder([&] {
    os_mutexLock(&r.s->replyLock);
    held.open();
    release.wait();
    os_mutexUnlock(&r.s->replyLock);
  });
  held.wait();
  const bool onRender = GetParam();
  std::thread control([&] {
    const bool saved = onRender ? dsp_enterNoWait() : false;
    prog_controlStep(&r.engine->program, 10);
    if (onRender) dsp_leaveNoWait(saved);
  });
  release.open();
  control.join();
  holder.join();
  EXPECT_EQ(dspcmd_droppedMessages(r.s), 0u);
  EXPECT_EQ(dspcmd_pendingReplies(r.s), 1);
}

INSTANTIATE_TEST_SUITE_P(CommandServerThreads, DispatchUnderBusyReplyLockThreads, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OnTheRender" : "OnTheWorker");
                         });

TEST(CommandServerThreads, TheWorkerAnnouncesMessagesNotTheThreadThatDispatched) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  ASSERT_EQ(r.c->subscribe(r.s, 1, POST_CODE, 4), 0);
  const uint32_t v = 1;
  ASSERT_EQ(r.c->sendValue(r.s, 1, IN_POST, &v), 0);
  r.drain();
  struct Seen {
    std::mutex lock;
    std::vector<std::thread::id> threads;
  } seen;
  ASSERT_EQ(r.c->setReplyCallback(
                r.s,
                [](void* ctx) {
                  auto* s = static_cast<Seen*>(ctx);
                  std::lock_guard<std::mutex> hold(s->lock);
                  s->threads.push_back(std::this_thread::get_id());
                },
                &seen),
            0);
  // The render dispatches too, and must not run the host's callback.
  const bool saved = dsp_enterNoWait();
  prog_controlStep(&r.engine->program, 10);
  dsp_leaveNoWait(saved);
  EXPECT_EQ(dspcmd_pendingReplies(r.s), 1);
  {
    std::lock_guard<std::mutex> hold(seen.lock);
    EXPECT_TRUE(seen.threads.empty());
  }
  ASSERT_EQ(dsp_startEngine(r.engine.get()), 0);
  bool announced = false;
  for (int i = 0; i < 3000 && !announced; ++i) {
    {
      std::lock_guard<std::mutex> hold(seen.lock);
      announced = !seen.threads.empty();
    }
    if (!announced) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  dsp_stopEngine(r.engine.get());
  r.c->setReplyCallback(r.s, nullptr, nullptr);
  ASSERT_TRUE(announced);
  EXPECT_NE(seen.threads[0], std::this_thread::get_id());
  EXPECT_EQ(r.read().id, TORSACORE_REPLY_MESSAGE);
}

TEST(CommandServerThreads, AcknowledgementsWaitInLineRatherThanForTheRing) {
  Loaded r;
  ASSERT_EQ(r.ok, 0);
  for (int i = 0; i < 65536 / 8; ++i) ASSERT_EQ(dspcmd_writeReply(r.s, 1, nullptr, 0), 0);
  const uint32_t v = fw(0.75f);
  TorsaCore_Result acked = -1, loadAcked = -1;
  int32_t pending = 0;
  EXPECT_TRUE(returnsWithoutWaiting(
      [&] {
        acked = r.c->sendValue(r.s, 1, IN_GAIN, &v);
        loadAcked = r.c->childPort(r.s, 2, 0, 7, TORSACORE_REPLY_LOAD_ACK);
        pending = dspcmd_pendingReplies(r.s);
      },
      [] {}));
  EXPECT_EQ(acked, 0);
  EXPECT_EQ(loadAcked, 0);
  EXPECT_EQ(pending, 65536 / 8);
  EXPECT_EQ(g_testBlockLog.lastParamWord, v) << "the command itself was done";
  EXPECT_EQ(r.s->handles[7].port, r.s->handles[2].port);
  // A real reply still waits its turn; the acknowledgements come after the
  // replies that were there, once reads make room.
  std::vector<int32_t> ids;
  for (Reply rep = r.read(); rep.rc == 1; rep = r.read()) ids.push_back(rep.id);
  ASSERT_EQ(ids.size(), size_t{65536 / 8 + 2});
  EXPECT_EQ(ids[ids.size() - 2], TORSACORE_REPLY_ACK);
  EXPECT_EQ(ids[ids.size() - 1], TORSACORE_REPLY_LOAD_ACK);
  EXPECT_EQ(dspcmd_droppedMessages(r.s), 0u);
}

}  // namespace
