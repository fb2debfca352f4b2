// The bridge node types on a real graph: parameter delivery into a block or
// its bound program, listeners fed through the event ring, posters, the
// mapper, and the tempo broadcast reaching the tempo sources.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/testing/test_graph.h"
#include "engine/runtime/tests/node_rig.h"
#include "engine/runtime/nodes/timer_list.h"

namespace {

using namespace noderig;

#include "engine/runtime/tests/fixtures/node_math_reference.inc"

// A control program standing in for the one the loader binds to a port:
// program inlet ids 0..3 lead to one recorder, at node inlet = id.
struct StandInProgram {
  // Declared ahead of prog, which stores the address of this member and of the arrays below.
  // Copying the struct would leave the copy's prog pointing into the original.
  TorsaCore_Node_Env env{nullptr, 10, 0, 0, nullptr};
  TorsaCore_Node_Link* inletLists[4]{};
  int32_t inletIds[4]{};
  TorsaCore_Node_Link links[4]{};
  TorsaCore_Node recorder{};
  Recorder rec;
  // The 4 has to match the length of the inlet arrays above.
  TorsaCore_Node_Program prog{&env, inletLists, nullptr, inletIds, nullptr, 4, 0};

  StandInProgram() {
    recorder.state = &rec;
    recorder.receive = recordReceive;
    for (uint32_t k = 0; k < 4; ++k) {
      // The id is passed both as the program's inlet id and as the recorder's inlet, so a recorded
      // message shows directly which id was addressed.
      node_linkProgramInlet(&prog, k, static_cast<int32_t>(k), static_cast<int32_t>(k), &recorder,
                            &links[k]);
    }
  }
  // The result is not a real program instance, only a Node_Program under another type. It may be
  // used only through kStandInOps, whose send function casts it back.
  TorsaCore_Program_Instance* instance() {
    return reinterpret_cast<TorsaCore_Program_Instance*>(&prog);
  }
};

// Reports the program as ready whatever it is given, so binding needs no loader.
bool standInBuilt(const TorsaCore_Program_Instance*) { return true; }
TorsaCore_Result standInSend(TorsaCore_Program_Instance* program, uint32_t id, const void* value) {
  return node_sendToProgramInlet(reinterpret_cast<TorsaCore_Node_Program*>(program),
                                 static_cast<int32_t>(id), value);
}
const TorsaCore_Graph_Program_Ops kStandInOps = {standInBuilt, standInSend};

// A graph whose root holds one gain block; nodes see it through their
// environment.
struct Bench {
  // The 8 is the room in the event ring; the flood in the poster test counts on it.
  TestGraph tg{1 << 20, 8};
  uint32_t gainHandle = 0;
  StandInProgram program;

  Bench() {
    iw::graph_image::Writer w;
    w.root.channels = 2;
    w.root.ports.push_back(tg::gain(0, 1, 1.0f));
    EXPECT_EQ(tg.build(w), 0);
    gainHandle = graph_handleFromPort(&tg.graph, tg.port(0));
    // Building may already have touched the block, so the log is cleared to let the tests count
    // from zero.
    testBlocksResetLog();
  }
  void bindProgram() {
    tg.graph.programOps = &kStandInOps;
    graph_setBoundProgram(&tg.graph, tg.port(0), program.instance());
  }
  // The environment only borrows the graph, so a bench has to outlive the nodes created on it. A
  // port handle of 0 means the node's program has no port.
  void attach(Rig& rig, uint32_t portHandle = 0) {
    rig.env.graph = &tg.graph;
    rig.env.portHandle = portHandle;
  }
  // Creates a node of the rig on this graph.
  int32_t create(Rig& rig, int32_t type, std::vector<uint32_t> args, uint32_t portHandle = 0) {
    // The environment is filled in before creation, since a node may already look up its graph
    // while it is being created.
    attach(rig, portHandle);
    return rig.createArgs(type, args);
  }
};

TEST(NodeBridges, PortSinkDeliversToTheBlockOrItsProgram) {
  Bench b;
  b.bindProgram();
  Rig direct;
  // The arguments are the port handle, the parameter or inlet id, and an optional mode, which is 0
  // here by omission.
  ASSERT_EQ(b.create(direct, 1, {b.gainHandle, 0}), 16);
  EXPECT_EQ(direct.sendF(0, 0.25f), 0);
  EXPECT_EQ(g_testBlockLog.setParams, 1) << "mode 0 goes straight to set-parameter";
  EXPECT_EQ(g_testBlockLog.lastParamWord, fw(0.25f));
  EXPECT_EQ(b.program.rec.got.size(), 0u);

  Rig routed;
  ASSERT_EQ(b.create(routed, 1, {b.gainHandle, 2, 1}), 16);
  EXPECT_EQ(routed.sendF(0, 0.5f), 0);
  // Still 1 from the direct sink: a routed value goes to the program instead of the block, not to
  // both.
  EXPECT_EQ(g_testBlockLog.setParams, 1);
  ASSERT_EQ(b.program.rec.got.size(), 1u) << "mode 1 reaches the bound program's inlet";
  EXPECT_EQ(b.program.rec.got[0], (Message{2, fw(0.5f)}));
  const int32_t seven = 7;
  EXPECT_EQ(node_setValue(&routed.node, 0, &seven), 0);
  EXPECT_EQ(routed.sendF(0, 0.5f), TORSACORE_E_NOT_FOUND) << "the program has no inlet 7";

  // With the wrong argument count there is no port, and nothing is delivered.
  Rig empty;
  EXPECT_EQ(b.create(empty, 1, {b.gainHandle}), 0);
  EXPECT_EQ(empty.sendF(0, 1.0f), 0);
  EXPECT_EQ(g_testBlockLog.setParams, 1);
  Rig noPort;
  // Handle 0 is accepted at creation, unlike a missing argument; sends then succeed without
  // reaching a block.
  EXPECT_EQ(b.create(noPort, 1, {0, 0}), 16);
  EXPECT_EQ(noPort.sendF(0, 1.0f), 0);
  EXPECT_EQ(g_testBlockLog.setParams, 1);
  EXPECT_EQ(direct.sendF(1, 1.0f), -1);
}

TEST(NodeBridges, ListenersHearMatchingEventsThroughTheRing) {
  Bench b;
  TorsaCore_Graph_Port* gain = graph_portFromHandle(&b.tg.graph, b.gainHandle);
  Rig ear;
  // The arguments are event kind, port handle and event code. All three must be given, and an
  // event has to match on each of them to be heard.
  ASSERT_EQ(b.create(ear, 2, {1, b.gainHandle, 7}), 48);
  Rig deaf;
  EXPECT_EQ(b.create(deaf, 2, {1, b.gainHandle}), -1);

  const float v = 0.75f, other = 2.0f;
  EXPECT_EQ(graph_postEvent(&b.tg.graph, gain, 7, &v, 0), 0);
  EXPECT_EQ(graph_postEvent(&b.tg.graph, gain, 8, &other, 0), 0);  // other code
  // Right port and right code, but kind 2 where the listener asked for 1.
  TorsaCore_Graph_Event wrongKind{gain, 7, 2, {}, 0};
  wrongKind.value.f = other;
  EXPECT_EQ(graph_pushEvent(&b.tg.graph, &wrongKind), 0);
  TorsaCore_Graph_Event noTarget{nullptr, 7, 1, {}, 0};
  noTarget.value.f = other;
  EXPECT_EQ(graph_pushEvent(&b.tg.graph, &noTarget), 0);
  EXPECT_EQ(ear.count(), 0u) << "nothing until the control step drains the ring";
  graph_dispatchEvents(&b.tg.graph);
  // Four events were queued and only the first matches in port, code and kind.
  EXPECT_EQ(ear.on(0), std::vector<uint32_t>{fw(v)});

  // A listener without a port hears the broadcasts; one whose handle names
  // no port hears nothing.
  Rig broadcast;
  ASSERT_EQ(b.create(broadcast, 2, {1, 0, 7}), 48);
  Rig stray;
  ASSERT_EQ(b.create(stray, 2, {1, 12345, 7}), 48);
  graph_pushEvent(&b.tg.graph, &noTarget);
  graph_dispatchEvents(&b.tg.graph);
  EXPECT_EQ(broadcast.on(0), std::vector<uint32_t>{fw(other)});
  EXPECT_EQ(stray.count(), 0u);
  EXPECT_EQ(node_destroy(&stray.node), 0);
  EXPECT_EQ(node_destroy(&broadcast.node), 0);

  uint32_t out[128];
  EXPECT_EQ(node_readState(&ear.node, 0, out), 0);
  EXPECT_EQ(node_setValue(&ear.node, 0, &v), 0);

  // After destroy the listener is gone from the graph.
  EXPECT_EQ(node_destroy(&ear.node), 0);
  // The count below stays at 1, the event heard before destruction.
  graph_postEvent(&b.tg.graph, gain, 7, &v, 0);
  graph_dispatchEvents(&b.tg.graph);
  EXPECT_EQ(ear.count(), 1u);
}

TEST(NodeBridges, PostersPushEventsForTheirProgramsPort) {
  Bench b;
  Rig ear;
  ASSERT_EQ(b.create(ear, 2, {1, b.gainHandle, 9}), 48);
  for (int32_t type : {15, 16, 17}) {
    Rig poster;
    // The single argument is the event code; the port comes from the environment, which is why the
    // gain's handle is passed separately.
    ASSERT_EQ(b.create(poster, type, {9}, b.gainHandle), 24);
    EXPECT_EQ(poster.sendF(0, static_cast<float>(type)), 0);
    EXPECT_EQ(poster.sendF(1, 0), -1);
  }
  EXPECT_EQ(graph_queuedEvents(&b.tg.graph), 3u);
  graph_dispatchEvents(&b.tg.graph);
  // One ring serves all three posters, so their events arrive in posting order.
  EXPECT_EQ(ear.on(0), floats({15, 16, 17}));
  // Posting also leaves a mark on the port itself, which outlasts the drained events.
  EXPECT_NE(graph_portFlags(graph_portFromHandle(&b.tg.graph, b.gainHandle)) & GRAPH_PORT_POSTED, 0u);

  // A program without a port cannot post; a full ring refuses.
  Rig nowhere;
  // Creation succeeds with port handle 0; the missing port is reported only when something is
  // sent.
  ASSERT_EQ(b.create(nowhere, 15, {9, 1}), 24);
  EXPECT_EQ(nowhere.sendF(0, 1), TORSACORE_E_GRAPH_POST_NO_PORT);
  Rig flood;
  ASSERT_EQ(b.create(flood, 15, {9, 0}, b.gainHandle), 24);
  // The dispatch above emptied the ring, so exactly eight events fit and the ninth is refused
  // rather than overwriting an older one.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(flood.sendF(0, 1), 0);
  EXPECT_EQ(flood.sendF(0, 1), TORSACORE_E_RING_FULL);
  Rig bad;
  EXPECT_EQ(b.create(bad, 15, {}), -1);
  EXPECT_EQ(b.create(bad, 15, {1, 2, 3}), -1);
}
// Declared early because the retype test uses it ahead of its definition.
std::vector<uint32_t> addMapping(uint32_t key, int32_t group, uint32_t port, uint32_t param,
                                 uint32_t curve, uint32_t lo, uint32_t hi);

// Root port 0 is a subgraph of three gains; sinks and mappers name the last
// one by handle. Re-typing the subgraph to one gain moves every port, so
// what was the last gain is no port at all until the first template is back.
struct RetypedBench {
  TestGraph tg{1 << 20, 8};
  uint32_t lastGain = 0;

  RetypedBench() {
    iw::graph_image::Writer w;
    w.root.channels = 2;
    // Type subgraphType(0) selects the first table entry, the three gains; retype(1) selects the
    // single gain.
    w.root.ports.push_back(tg::block(iw::graph_image::subgraphType(0), 1, 0, 1, 1));
    iw::graph_image::Template three;
    three.channels = 2;
    for (int k = 0; k < 3; ++k) three.ports.push_back(tg::gain(0, 1, 1.0f));
    w.table.push_back(three);
    iw::graph_image::Template one;
    one.channels = 2;
    one.ports.push_back(tg::gain(0, 1, 1.0f));
    w.table.push_back(one);
    EXPECT_EQ(tg.build(w), 0);
    // The cast holds only while root port 0 is a subgraph. A handle is kept instead of the port's
    // address, because a retype moves the ports.
    lastGain = graph_handleFromPort(&tg.graph, &static_cast<TorsaCore_Graph_Sub*>(tg.port(0)->kind)->ports[2]);
    testBlocksResetLog();
  }
  void retype(uint32_t templ) {
    ASSERT_EQ(graph_retypePort(&tg.graph, tg.port(0), iw::graph_image::subgraphType(templ)), 0);
    // Cleared after each retype so that the tests count only what the nodes send, not what
    // rebuilding the blocks does.
    testBlocksResetLog();
  }
};

TEST(NodeBridges, SinksAndMappersFindTheirPortAgainAfterARetype) {
  RetypedBench b;
  Rig sink, mapper;
  sink.env.graph = &b.tg.graph;
  mapper.env.graph = &b.tg.graph;
  ASSERT_EQ(sink.createArgs(1, {b.lastGain, 0}), 16);
  ASSERT_EQ(mapper.createArgs(83, {}), 648);
  // Curve 1 from 0 to 1 passes the input through unchanged, so the 0.5 sent below should arrive as
  // 0.5.
  std::vector<uint32_t> add = addMapping(1, 0, b.lastGain, 0, 1, fw(0), fw(1));
  ASSERT_EQ(mapper.node.receive(&mapper.node, 1, add.data()), 0);

  b.retype(1);
  // Confirms that the handle really resolves to nothing; otherwise the silent sends below would
  // prove little.
  ASSERT_EQ(graph_portFromHandle(&b.tg.graph, b.lastGain), nullptr);
  EXPECT_EQ(sink.sendF(0, 0.25f), 0) << "a port that is gone takes nothing";
  EXPECT_EQ(mapper.sendF(0, 0.5f), 0);
  EXPECT_EQ(g_testBlockLog.setParams, 0);

  b.retype(0);
  // Neither node was told of the retype. The handle has to be resolved again for each send, since
  // a port pointer kept from before would now point at the wrong place.
  EXPECT_EQ(sink.sendF(0, 0.25f), 0);
  EXPECT_EQ(g_testBlockLog.setParams, 1);
  EXPECT_EQ(g_testBlockLog.lastParamWord, fw(0.25f));
  EXPECT_EQ(mapper.sendF(0, 0.5f), 0);
  EXPECT_EQ(g_testBlockLog.setParams, 2);
  EXPECT_EQ(g_testBlockLog.lastParamWord, fw(0.5f));
}

// Mapper command arrays: n, then n words.
std::vector<uint32_t> addMapping(uint32_t key, int32_t group, uint32_t port, uint32_t param,
                                 uint32_t curve, uint32_t lo, uint32_t hi) {
  // The leading 8 counts the words after it: operation 1 (add), key, group, port, parameter, curve
  // and the two ends of the range.
  return {8, 1, key, static_cast<uint32_t>(group), port, param, curve, lo, hi};
}

TEST(NodeBridges, MapperHoldsSixteenMappingsAndDeliversThemInOrder) {
  Bench b;
  b.bindProgram();
  std::vector<Message>& got = b.program.rec.got;
  Rig mapper;
  ASSERT_EQ(b.create(mapper, 83, {}), 648);
  // A mapper takes no arguments, as its mappings arrive later as commands on inlet 1.
  EXPECT_EQ(b.create(mapper, 83, {1}), -1);
  ASSERT_EQ(b.create(mapper, 83, {}), 648);
  auto command = [&](std::vector<uint32_t> words) {
    return mapper.node.receive(&mapper.node, 1, words.data());
  };

  for (uint32_t k = 0; k < 16; ++k) {
    // Slot k gets key 100 + k, group k % 2, inlet k % 4 and a linear range of 0 to k, so an input
    // of 0.5 should deliver k / 2.
    ASSERT_EQ(command(addMapping(100 + k, k % 2, b.gainHandle, k % 4, 1, fw(0), fw(k))), 0) << k;
  }
  EXPECT_EQ(command(addMapping(200, 0, b.gainHandle, 0, 1, fw(0), fw(1))), -1)
      << "a 17th mapping is refused";
  // Re-adding a key replaces it in place.
  EXPECT_EQ(command(addMapping(103, 1, b.gainHandle, 3, 3, fw(-1), fw(-2))), 0);
  EXPECT_EQ(mapper.sendF(0, 0.5f), 0);
  ASSERT_EQ(got.size(), 16u);
  for (uint32_t k = 0; k < 16; ++k) {
    // Slot 3 now has curve 3, which switches to the upper end at 0.5 and so sends -2.
    uint32_t want = k == 3 ? fw(-2) : fw(0.5f * k);
    EXPECT_EQ(got[k], (Message{k % 4, want})) << "slot " << k;
  }
  got.clear();

  // Removing moves the later mappings up; group sends reach one group.
  EXPECT_EQ(command({2, 2, 100}), 0);
  EXPECT_EQ(command({2, 2, 100}), -1);
  // Operation 3 carries a value and a group. Group 1 holds the eight odd keys 101 to 115, so the
  // first two messages come from keys 101 and 103.
  EXPECT_EQ(command({3, 3, fw(1.5f), 1}), 0);  // v limited to 1
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got[0], (Message{1, fw(1)}));
  EXPECT_EQ(got[1], (Message{3, fw(-2)}));
  got.clear();
  mapper.sendF(0, 1.0f);
  EXPECT_EQ(got.size(), 15u);
  EXPECT_EQ(got[0], (Message{1, fw(1)})) << "key 101 moved to the first slot";
  got.clear();

  // Commands of the wrong size or an unknown operation.
  EXPECT_EQ(command({0, 0}), -1);
  EXPECT_EQ(command({2, 0, 0}), -1);
  EXPECT_EQ(command({7, 1, 1, 1, 1, 1, 1, 1}), -1);
  EXPECT_EQ(command({1, 9}), -1);
  EXPECT_EQ(mapper.sendF(2, 0), -1);
  EXPECT_EQ(node_setValue(&mapper.node, 0, &got), -1);
  // Operation 0 on its own clears the whole table.
  EXPECT_EQ(command({1, 0}), 0);
  mapper.sendF(0, 1.0f);
  EXPECT_EQ(got.size(), 0u) << "all mappings removed";

  // A mapping without a port is kept and delivers nothing.
  EXPECT_EQ(command(addMapping(1, 0, 0, 0, 1, fw(0), fw(1))), 0);
  mapper.sendF(0, 1.0f);
  EXPECT_EQ(got.size(), 0u);
}

TEST(NodeBridges, MapperCurves) {
  // The range ends and the wanted result are raw 32-bit words, because curve 1 works on floats and
  // curve 2 on integers. For the first row, -10 + 0.25 * 20 gives -5.
  struct Row {
    uint32_t curve, lo, hi;
    float x;
    uint32_t want;
  };
  const Row rows[] = {
      {1, fw(-10), fw(10), 0.25f, fw(-5)},
      {1, fw(0), fw(1), -3.0f, fw(0)},  // x limited to 0..1
      {2, 2, 7, 0.5f, 5},               // 4.5 rounds to 5
      {2, 2, 7, 0.3f, 4},               // 3.5 rounds to 4
      {2, static_cast<uint32_t>(-8), 0, 0.5f, static_cast<uint32_t>(-3)},  // -4 + 0.5 truncates
      {3, 11, 22, 0.49f, 11},
      {4, 11, 22, 0.5f, 22},
      {9, fw(1), fw(2), 0.5f, 0},
  };
  for (const Row& r : rows) {
    // A fresh bench for each row, so the recorder holds just that row's message.
    Bench b;
    b.bindProgram();
    Rig mapper;
    ASSERT_EQ(b.create(mapper, 83, {}), 648);
    std::vector<uint32_t> add = addMapping(1, 0, b.gainHandle, 0, r.curve, r.lo, r.hi);
    ASSERT_EQ(mapper.node.receive(&mapper.node, 1, add.data()), 0);
    mapper.sendF(0, r.x);
    ASSERT_EQ(b.program.rec.got.size(), 1u);
    EXPECT_EQ(b.program.rec.got[0].word, r.want) << "curve " << r.curve << " x " << r.x;
  }
  // The columns are lower end, upper end, input and expected output for curve 5. The tolerance
  // scales with the expected value, so that value has to be positive.
  for (auto& row : kExpCurve) {
    Bench b;
    b.bindProgram();
    Rig mapper;
    ASSERT_EQ(b.create(mapper, 83, {}), 648);
    std::vector<uint32_t> add = addMapping(1, 0, b.gainHandle, 0, 5, fw(static_cast<float>(row[0])),
                                           fw(static_cast<float>(row[1])));
    ASSERT_EQ(mapper.node.receive(&mapper.node, 1, add.data()), 0);
    mapper.sendF(0, static_cast<float>(row[2]));
    ASSERT_EQ(b.program.rec.got.size(), 1u);
    EXPECT_NEAR(wf(b.program.rec.got[0].word), row[3], row[3] * 1e-5) << row[0] << " " << row[2];
  }
}

void pushTempo(TestGraph& tg, float bpm) {
  // No port is named, which makes this a broadcast. Dispatching right away means listeners have
  // reacted by the time the helper returns.
  TorsaCore_Graph_Event e{nullptr, TORSACORE_EVENT_CODE_TEMPO, TORSACORE_EVENT_KIND_TEMPO, {}, 0};
  e.value.f = bpm;
  ASSERT_EQ(graph_pushEvent(&tg.graph, &e), 0);
  graph_dispatchEvents(&tg.graph);
}

TEST(NodeBridges, TempoSourcesFollowTheTempoBroadcast) {
  Bench b;
  Rig rate;
  ASSERT_EQ(b.create(rate, 85, {}), 72);
  Rig period;
  ASSERT_EQ(b.create(period, 84, {}), 72);
  pushTempo(b.tg, 90);
  EXPECT_EQ(rate.count(), 0u) << "a free value does not follow the tempo";
  // Inlet 1 selects a division. Both sources answer from the 90 bpm sent earlier, so they remember
  // the tempo even while it does not drive their value. At 90 bpm half a beat lasts 1/3 s, a rate
  // of 3.
  rate.sendI(1, 9);
  period.sendI(1, 6);
  EXPECT_NEAR(rate.lastF(), 3.0f, 1e-5) << "half a beat at 90 bpm";
  EXPECT_NEAR(period.lastF(), 0.6666667f, 1e-6);
  rate.take();
  period.take();
  pushTempo(b.tg, 120);
  EXPECT_NEAR(rate.lastF(), 4.0f, 1e-5);
  EXPECT_NEAR(period.lastF(), 0.5f, 1e-6);
  rate.take();
  pushTempo(b.tg, 0.5f);
  EXPECT_EQ(rate.count(), 0u) << "below 1 bpm the event is ignored";
  // Asking for the division again shows which tempo is held: 4.0 is half a beat at 120 bpm, so the
  // 0.5 bpm was not stored.
  rate.sendI(1, 9);
  EXPECT_NEAR(rate.lastF(), 4.0f, 1e-5);
  rate.take();
  EXPECT_EQ(node_destroy(&rate.node), 0);
  // Only the period source is left, and one beat at 60 bpm gives it 1 s.
  pushTempo(b.tg, 60);
  EXPECT_EQ(rate.count(), 0u) << "destroyed: no longer listening";
  EXPECT_NEAR(period.lastF(), 1.0f, 1e-6);
  node_destroy(&period.node);
}

TEST(NodeBridges, SmootherAppliesAtOnceWhileTheEngineEdits) {
  Bench b;
  TorsaCore_Timer_List list;
  etimer_listInit(&list);
  b.tg.audio.immediateParams = 1;
  Rig smooth;
  // The smoother gets its steps from this list, so it must be in place before the node is created;
  // create() fills in only the graph and port.
  smooth.env.timers = &list;
  ASSERT_EQ(b.create(smooth, 58, {fw(0.8f), fw(1.0f)}), 80);
  uint32_t out[128];
  ASSERT_EQ(node_readState(&smooth.node, 0, out), 1);
  EXPECT_EQ(wf(out[0]), 0.8f) << "starts at the target";
  smooth.sendF(0, 0.3f);
  etimer_listAdvance(&list, TorsaCore_Time{0, 10});
  EXPECT_EQ(smooth.lastF(), 0.3f);
  b.tg.audio.immediateParams = 0;
  // The first flag is off again, so this one alone has to be enough to skip the glide.
  b.tg.audio.engineValue16 = 1;
  smooth.sendF(0, 0.6f);
  etimer_listAdvance(&list, TorsaCore_Time{0, 20});
  EXPECT_EQ(smooth.lastF(), 0.6f);
  b.tg.audio.engineValue16 = 0;
  // With both flags off, the next step covers only part of the way from 0.6 to the target.
  smooth.sendF(0, 1.6f);
  etimer_listAdvance(&list, TorsaCore_Time{0, 30});
  EXPECT_GT(smooth.lastF(), 0.6f);
  EXPECT_LT(smooth.lastF(), 0.7f) << "glides once the edit is over";
  // The node goes before the timer list it runs on.
  node_destroy(&smooth.node);
  etimer_listDestroy(&list);
}

TEST(NodeBridges, TempoDivisionsAt120Bpm) {
  struct Row {
    int32_t type;
    std::vector<uint32_t> args;
    int32_t division;
    float want;
  };
  // Type 85 gives a rate and type 84 a period; the arguments are the allowed range. A value
  // outside it is doubled or halved until it fits: 1/48 s is a rate of 48, which becomes 24 and
  // then 12, the first one not above 15.
  const Row rows[] = {
      {85, {}, 9, 4.0f},                       // half a beat: 0.25 s
      {85, {fw(0.1f)}, 1, 0.5f},               // four beats: 2 s
      {85, {fw(0.1f), fw(15)}, 19, 12.0f},     // 1/48 s doubled to 1/12 s
      {85, {}, 6, 2.0f},                       // one beat
      {85, {fw(1), fw(15)}, 1, 1.0f},          // 2 s halved to 1 s
      {84, {}, 6, 0.5f},
      {84, {}, 1, 2.0f},
      {84, {fw(0.02f), fw(1)}, 1, 1.0f},       // 2 s halved into 1 s
      {84, {fw(0.5f), fw(8)}, 19, 0.6666667f},  // 1/48 s doubled five times
      {84, {}, 0, 0.5f},                       // free value
      {85, {}, 0, 2.0f},
  };
  for (const Row& r : rows) {
    // No graph is attached, so no tempo ever arrives and the source works from its initial 120
    // bpm.
    Rig rig;
    std::vector<uint32_t> args = r.args;
    const TorsaCore_Node_Desc* desc = findType(r.type);
    ASSERT_NE(desc, nullptr);
    ASSERT_EQ(rig.createArgs(r.type, args), 72);
    EXPECT_EQ(rig.sendI(1, r.division), 0);
    EXPECT_NEAR(rig.lastF(), r.want, r.want * 1e-5) << r.type << " division " << r.division;
    rig.node.destroy(&rig.node);
  }

  // Free values are limited to the range; bad divisions and limits refused.
  Rig rig;
  ASSERT_EQ(rig.create(85), 72);
  rig.sendF(0, 40.0f);
  // A free value is cut off at the limit, unlike a division, which would be halved to 10.
  EXPECT_EQ(rig.lastF(), 15.0f);
  rig.take();
  // Divisions run from 0, the free value, to 19. A refused one also sends nothing, as the count
  // below shows.
  EXPECT_EQ(rig.sendI(1, 20), -1);
  EXPECT_EQ(rig.sendI(1, -1), -1);
  EXPECT_EQ(rig.count(), 0u);
  EXPECT_EQ(rig.sendI(2, 0), -1);
  // Refused are a lower limit of zero or less, an upper limit below the lower one, and more than
  // two arguments.
  for (std::vector<uint32_t> bad : {std::vector<uint32_t>{fw(0.0f)},
                                    std::vector<uint32_t>{fw(1.0f), fw(0.0f)},
                                    std::vector<uint32_t>{fw(-1.0f), fw(2.0f)},
                                    std::vector<uint32_t>{1, 2, 3}}) {
    Rig r;
    EXPECT_EQ(r.createArgs(85, bad), -1);
  }
}

}  // namespace
