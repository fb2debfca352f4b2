// The event ring and its listeners.
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/testing/test_graph.h"

namespace gi = iw::graph_image;

namespace {

// Keeps a copy of each event it hears. The listener's context points back to the recorder, so a
// recorder must stay where it is once listen() has run.
struct Recorder {
  TorsaCore_Graph_Listener listener;
  int id;
  std::vector<int>* order;
  std::vector<TorsaCore_Graph_Event> seen;
};

void record(TorsaCore_Graph_Listener* l, const TorsaCore_Graph_Event* e) {
  auto* r = static_cast<Recorder*>(l->context);
  r->seen.push_back(*e);
  // order is shared between recorders to show who was called first; recorders that leave it null
  // just collect their events.
  if (r->order != nullptr) r->order->push_back(r->id);
}

// Starts from an empty listener on each call. A null target is for events that belong to no port.
void listen(TestGraph& g, Recorder& r, TorsaCore_Graph_Port* target, int32_t code, int32_t kind) {
  r.listener = {};
  r.listener.target = target;
  r.listener.code = code;
  r.listener.kind = kind;
  r.listener.callback = record;
  r.listener.context = &r;
  graph_addListener(&g.graph, &r.listener);
}

// The payload is set as an integer; block posts carry a float in the same value field.
TorsaCore_Graph_Event event(TorsaCore_Graph_Port* target, int32_t code, int32_t kind, int32_t value) {
  TorsaCore_Graph_Event e{};
  e.target = target;
  e.code = code;
  e.kind = kind;
  e.value.i = value;
  return e;
}

TEST(GraphEvents, TheRingHoldsItsCapacityAndDeliversInOrder) {
  TestGraph g(1 << 16, 4096);
  Recorder r{};
  listen(g, r, nullptr, 9, 1);
  for (int i = 0; i < 4096; ++i) {
    const TorsaCore_Graph_Event e = event(nullptr, 9, 1, i);
    ASSERT_EQ(graph_pushEvent(&g.graph, &e), TORSACORE_OK);
  }
  const TorsaCore_Graph_Event extra = event(nullptr, 9, 1, 4096);
  // The ring takes all 4096 entries, with no slot kept free. The refused event is not stored, so
  // the delivered values still end at 4095.
  EXPECT_EQ(graph_pushEvent(&g.graph, &extra), TORSACORE_E_RING_FULL);
  EXPECT_EQ(graph_queuedEvents(&g.graph), 4096u);
  EXPECT_EQ(graph_dispatchEvents(&g.graph), TORSACORE_OK);
  ASSERT_EQ(r.seen.size(), 4096u);
  for (int i = 0; i < 4096; ++i) {
    EXPECT_EQ(r.seen[i].value.i, i);
    // event() leaves the flags at zero, so the live mark is set by the push.
    EXPECT_EQ(r.seen[i].flags & TORSACORE_EVENT_LIVE, 1u);
  }
  EXPECT_EQ(graph_queuedEvents(&g.graph), 0u);
  // The ring wraps and carries on.
  for (int i = 0; i < 10; ++i) {
    const TorsaCore_Graph_Event e = event(nullptr, 9, 1, 100 + i);
    ASSERT_EQ(graph_pushEvent(&g.graph, &e), TORSACORE_OK);
  }
  graph_dispatchEvents(&g.graph);
  EXPECT_EQ(r.seen.back().value.i, 109);
}

TEST(GraphEvents, ListenersMatchTargetCodeAndKindAndAreCalledInOrder) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 1;
  w.root.ports.push_back(tg::block(TEST_BLOCK_POSTER, 1, 0, 0, 0));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  TorsaCore_Graph_Port* poster = g.port(0);
  std::vector<int> order;
  Recorder first{}, second{}, otherCode{}, otherKind{}, noTarget{};
  first.id = 1;
  second.id = 2;
  // The two matching recorders share one list, so it shows the order of the calls and not just
  // that both happened.
  first.order = second.order = &order;
  listen(g, first, poster, 1, 1);
  // Registered between the two matching listeners, so a listener that does not match must be
  // passed over without ending the search.
  listen(g, otherCode, poster, 2, 1);
  listen(g, second, poster, 1, 1);
  listen(g, otherKind, poster, 1, 2);
  listen(g, noTarget, nullptr, TORSACORE_EVENT_CODE_TEMPO, TORSACORE_EVENT_KIND_TEMPO);

  g.channel(0)[0] = 0.75f;
  g.run();  // the poster posts its first input sample
  const TorsaCore_Graph_Event tempo = event(nullptr, TORSACORE_EVENT_CODE_TEMPO, TORSACORE_EVENT_KIND_TEMPO, 0);
  ASSERT_EQ(graph_pushEvent(&g.graph, &tempo), TORSACORE_OK);
  graph_dispatchEvents(&g.graph);
  // Listeners are called in the order they were added. The tempo event has no target, so it
  // reaches noTarget and leaves this list alone.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  ASSERT_EQ(first.seen.size(), 1u);
  EXPECT_EQ(first.seen[0].value.f, 0.75f);
  EXPECT_EQ(first.seen[0].code, 1);
  EXPECT_EQ(first.seen[0].kind, 1);
  EXPECT_TRUE(otherCode.seen.empty());
  EXPECT_TRUE(otherKind.seen.empty());
  ASSERT_EQ(noTarget.seen.size(), 1u);  // the broadcast only
  EXPECT_TRUE((graph_portFlags(poster) & GRAPH_PORT_POSTED) != 0);

  // The second listener must stay linked when the one ahead of it is taken out; the next run adds
  // just its 2.
  graph_removeListener(&g.graph, &first.listener);
  g.run();
  graph_dispatchEvents(&g.graph);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST(GraphEvents, APortWithABuiltProgramPostsKindTwo) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 1;
  w.root.ports.push_back(tg::block(TEST_BLOCK_POSTER, 1, 0, 0, 0));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  static bool built = false;
  // The graph asks through this table whether a bound program is built. The lambda captures
  // nothing, so the answer sits in a static flag.
  static const TorsaCore_Graph_Program_Ops ops = {[](const TorsaCore_Program_Instance*) { return built; }, nullptr};
  g.graph.programOps = &ops;
  graph_setBoundProgram(&g.graph, g.port(0), reinterpret_cast<TorsaCore_Program_Instance*>(&g));
  Recorder one{}, two{};
  listen(g, one, g.port(0), 1, 1);
  listen(g, two, g.port(0), 1, 2);
  g.run();
  // Both posts are still queued when the flag changes. The first keeps kind 1 all the same, so the
  // kind is fixed when a block posts and not when the event is delivered.
  built = true;
  EXPECT_EQ(graph_blockEventKind(&g.port(0)->ctx), 2);
  g.run();
  graph_dispatchEvents(&g.graph);
  EXPECT_EQ(one.seen.size(), 1u);
  EXPECT_EQ(two.seen.size(), 1u);
}

TEST(GraphEvents, EventsOfAReleasedPortAreSkipped) {
  TestGraph g;
  gi::Writer w;
  w.root.channels = 1;
  w.root.ports.push_back(tg::block(TEST_BLOCK_POSTER, 1, 0, 0, 0));
  w.root.ports.push_back(tg::block(TEST_BLOCK_POSTER, 1, 0, 0, 0));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  Recorder gone{}, kept{};
  listen(g, gone, g.port(0), 1, 1);
  listen(g, kept, g.port(1), 1, 1);
  g.run();
  ASSERT_EQ(graph_queuedEvents(&g.graph), 2u);
  // The event is already in the ring when its port goes away. Dispatch has to skip it without
  // losing the event queued behind it.
  graph_releasePort(&g.graph, g.port(0));
  graph_dispatchEvents(&g.graph);
  EXPECT_TRUE(gone.seen.empty());
  EXPECT_EQ(kept.seen.size(), 1u);
}

TEST(GraphEvents, PostingNeedsAPort) {
  TestGraph g;
  const float v = 1.0f;
  // Posting an event and posting a port's value refuse a null port with different codes, so a
  // caller can tell which call failed.
  EXPECT_EQ(graph_postEvent(&g.graph, nullptr, 3, &v, 0), TORSACORE_E_GRAPH_POST_NO_PORT);
  EXPECT_EQ(graph_postPortValue(&g.graph, nullptr, 0, &v), TORSACORE_E_GRAPH_VALUE_NO_PORT);
  TorsaCore_Block_Ctx ctx{};
  graph_postBlockValue(&ctx, &v);  // no port: silently nothing
  EXPECT_EQ(graph_queuedEvents(&g.graph), 0u);
  // The root counts as a port here, so events can be posted for the graph as a whole.
  EXPECT_EQ(graph_postEvent(&g.graph, &g.graph.root, 3, &v, 6), TORSACORE_OK);
  graph_clearEvents(&g.graph);
  EXPECT_EQ(graph_queuedEvents(&g.graph), 0u);
  const TorsaCore_Graph_Event a = event(nullptr, 3, 1, 0), b = event(&g.graph.root, 3, 1, 9);
  const TorsaCore_Graph_Event c = event(nullptr, 3, 2, 0);
  // The key is code and kind. The two events differ in target and value and still match; a
  // different kind alone is enough to tell events apart.
  EXPECT_TRUE(graph_sameEventKey(&a, &b));
  EXPECT_FALSE(graph_sameEventKey(&a, &c));
}

TEST(GraphEvents, AFullRingDropsABlocksPostSilently) {
  TestGraph g(1 << 20, 2);
  gi::Writer w;
  w.root.channels = 1;
  w.root.ports.push_back(tg::block(TEST_BLOCK_POSTER, 1, 0, 0, 0));
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  // Each run posts once, so five runs offer five events to a ring of two. The first two stay and
  // the rest are dropped without the block hearing of it.
  for (int i = 0; i < 5; ++i) g.run();
  EXPECT_EQ(graph_queuedEvents(&g.graph), 2u);
}

// Events a listener pushes while older ones wait are handled in the same
// dispatch; one pushed while the last is handled waits for the next.
TEST(GraphEvents, EventsPushedByListenersWaitBehindTheLastQueuedOne) {
  TestGraph g;
  struct Echo {
    TorsaCore_Graph_Listener l;
    TorsaCore_Graph* graph;
    int calls;
  } echo{};
  echo.graph = &g.graph;
  echo.l.code = 5;
  echo.l.kind = 1;
  echo.l.context = &echo;
  echo.l.callback = [](TorsaCore_Graph_Listener* l, const TorsaCore_Graph_Event* e) {
    auto* self = static_cast<Echo*>(l->context);
    ++self->calls;
    // Only values under 3 are echoed, and an echo is at least 10, so each event gives one echo and
    // the chain ends there.
    if (e->value.i < 3) {
      TorsaCore_Graph_Event next = *e;
      next.value.i += 10;
      graph_pushEvent(self->graph, &next);
    }
  };
  graph_addListener(&g.graph, &echo.l);
  for (int i = 0; i < 2; ++i) {
    const TorsaCore_Graph_Event e = event(nullptr, 5, 1, i);
    graph_pushEvent(&g.graph, &e);
  }
  // 0 pushes 10 and 1 pushes 11, each while an older event waits; 10 and
  // 11 are then handled in the same call.
  graph_dispatchEvents(&g.graph);
  EXPECT_EQ(echo.calls, 4);
  EXPECT_EQ(graph_queuedEvents(&g.graph), 0u);
  // A lone event's echo waits for the next dispatch.
  const TorsaCore_Graph_Event lone = event(nullptr, 5, 1, 2);
  graph_pushEvent(&g.graph, &lone);
  // The event 2 pushes 12 while it is itself the last one queued, so this dispatch makes one call,
  // the fifth, and leaves 12 in the ring.
  graph_dispatchEvents(&g.graph);
  EXPECT_EQ(echo.calls, 5);
  EXPECT_EQ(graph_queuedEvents(&g.graph), 1u);
  graph_dispatchEvents(&g.graph);
  EXPECT_EQ(echo.calls, 6);
  EXPECT_EQ(graph_queuedEvents(&g.graph), 0u);
}

TEST(GraphEvents, AListenerThatEchoesEveryEventCannotHoldDispatchForever) {
  // Each event heard is posted again, so the ring never drains while older
  // events wait; one dispatch must still come back after a ring's worth.
  TestGraph g(1 << 16, 64);
  struct Echo {
    TorsaCore_Graph_Listener l;
    TorsaCore_Graph* graph;
    int calls;
  } echo{};
  echo.graph = &g.graph;
  echo.l.code = 5;
  echo.l.kind = 1;
  echo.l.context = &echo;
  echo.l.callback = [](TorsaCore_Graph_Listener* l, const TorsaCore_Graph_Event* e) {
    auto* self = static_cast<Echo*>(l->context);
    // The guard only keeps a broken dispatch from spinning the test forever.
    if (++self->calls < 100000) graph_pushEvent(self->graph, e);
  };
  graph_addListener(&g.graph, &echo.l);
  for (int i = 0; i < 2; ++i) {
    const TorsaCore_Graph_Event e = event(nullptr, 5, 1, i);
    graph_pushEvent(&g.graph, &e);
  }
  EXPECT_EQ(graph_dispatchEvents(&g.graph), TORSACORE_OK);
  EXPECT_LE(echo.calls, 64);
  // The echoes are still queued for the next dispatch, which also returns.
  EXPECT_EQ(graph_queuedEvents(&g.graph), 2u);
  const int before = echo.calls;
  EXPECT_EQ(graph_dispatchEvents(&g.graph), TORSACORE_OK);
  EXPECT_GT(echo.calls, before);
  // The limit counts per dispatch and not in total, so the second call makes progress under the
  // same bound of 64.
  EXPECT_LE(echo.calls - before, 64);
}

}  // namespace
