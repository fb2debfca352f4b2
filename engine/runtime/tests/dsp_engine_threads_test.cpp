// The worker thread, and the render running while control threads change
// parameters, features, block types and impulse responses.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/dsp/engine_values.h"
#include "engine/runtime/testing/test_engine.h"

namespace gi = iw::graph_image;

namespace {

// Waits generously for a condition another thread brings about.
template <typename F>
bool eventually(F done) {
  // Allows at least five seconds in steps of a millisecond but returns as soon as the condition
  // holds. The check after the loop covers a change during the last sleep.
  for (int i = 0; i < 5000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// The fields are atomic because the callback can run on the worker while the test thread polls
// them.
struct TempoListener {
  TorsaCore_Graph_Listener l;
  std::atomic<int> calls{0};
  std::atomic<float> tempo{0.0f};
};

TEST(EngineWorkerThreads, TheWorkerServesEventsTheRenderLeftToIt) {
  TestEngine e;
  ASSERT_EQ(e.created, TORSACORE_OK);
  ASSERT_EQ(e.buildGain(1.0f), TORSACORE_OK);
  TorsaCore_Dsp_Engine* d = e.engine.get();
  TempoListener t;
  t.l = {};
  t.l.code = TORSACORE_EVENT_CODE_TEMPO;
  t.l.kind = TORSACORE_EVENT_KIND_TEMPO;
  t.l.context = &t;
  t.l.callback = [](TorsaCore_Graph_Listener* l, const TorsaCore_Graph_Event* ev) {
    auto* self = static_cast<TempoListener*>(l->context);
    // The tempo is stored before the count goes up, so a thread that sees the new count also reads
    // the new tempo.
    self->tempo = ev->value.f;
    self->calls.fetch_add(1);
  };
  graph_addListener(e.graph(), &t.l);
  ASSERT_EQ(dsp_startEngine(d), TORSACORE_OK);

  // The program is busy when the render gets to the control work, so the
  // worker does it once the lock is free.
  os_mutexLock(&d->program.lock);
  const float bpm = 140.0f;
  ASSERT_EQ(d->valueOps->setByCode(d->valueContext, 132, &bpm), TORSACORE_OK);
  std::vector<float> buf(480, 0.0f), out(480, 0.0f);
  std::thread audio([&] { e.render(buf.data(), out.data(), 480); });
  audio.join();
  // The render has returned while the program lock is still held here, so the event must not have
  // been delivered yet.
  EXPECT_EQ(t.calls.load(), 0);
  os_mutexUnlock(&d->program.lock);
  EXPECT_TRUE(eventually([&] { return t.calls.load() == 1; }));
  EXPECT_EQ(t.tempo.load(), 140.0f);
  EXPECT_TRUE(eventually([&] { return !dsp_controlDue(d); }));

  EXPECT_EQ(dsp_stopEngine(d), TORSACORE_OK);  // returns once the waiting worker has ended
  graph_removeListener(e.graph(), &t.l);
}

TEST(EngineWorkerThreads, FreeingARunningEngineStopsItsWorker) {
  auto e = std::make_unique<TestEngine>();
  ASSERT_EQ(dsp_startEngine(e->engine.get()), TORSACORE_OK);
  e.reset();  // dsp_freeEngine joins the waiting worker
  SUCCEED();
}

TEST(EngineWorkerThreads, RenderingWhileControlThreadsChangeTheGraph) {
  TestEngine e;
  ASSERT_EQ(e.created, TORSACORE_OK);
  // Input, gain, convolution and output form a chain over channels 0, 1 and 2. The spare block
  // writes channel 3, which no port reads, so changing its type does not alter the chain.
  gi::Writer w;
  w.root.channels = 4;
  gi::Port in;
  in.type = TEST_BLOCK_INPUT;
  in.outputCount = 1;
  gi::Port gain = gi::Port{};
  gain.type = TEST_BLOCK_GAIN;
  gain.inputCount = 1;
  gain.outputCount = 1;
  gain.firstOutput = 1;
  gi::Port conv;
  conv.type = TEST_BLOCK_CONVOLUTION;
  conv.inputCount = 1;
  conv.firstInput = 1;
  conv.outputCount = 1;
  conv.firstOutput = 2;
  // The clause names value 4, the same value the control thread switches below, so the
  // convolution's condition changes during the render.
  conv.clauses.push_back(gi::Clause{false, {gi::Term{4, false}}});
  gi::Port spare = gi::Port{};
  spare.type = TEST_BLOCK_ZERO;
  spare.outputCount = 1;
  spare.firstOutput = 3;
  gi::Port out;
  out.type = TEST_BLOCK_OUTPUT;
  out.inputCount = 1;
  out.firstInput = 2;
  w.root.ports = {in, gain, conv, spare, out};
  ASSERT_EQ(e.build(w), TORSACORE_OK);
  TorsaCore_Dsp_Engine* d = e.engine.get();
  auto* values = static_cast<TorsaCore_Engine_Values*>(d->valueContext);
  // Gain is the second entry of root.ports and spare the fourth, hence the 2 and 4.
  TorsaCore_Graph_Port* gainPort = graph_childPort(&d->graph.root, 2);
  TorsaCore_Graph_Port* sparePort = graph_childPort(&d->graph.root, 4);
  ASSERT_EQ(dsp_startEngine(d), TORSACORE_OK);

  std::atomic<bool> stop{false};
  std::thread control([&] {
    std::vector<float> a(2048, 0.5f), b(2048, 0.25f);
    for (int i = 0; !stop.load(); ++i) {
      // The gain steps through 0 to 0.75, all exact in a float. The other changes repeat at
      // periods of 2, 3 and 50 passes, so their combinations keep shifting.
      const float g = (i % 7) * 0.125f;
      graph_sendToPort(&d->graph, gainPort, 0, &g);
      dspval_loadImpulse(values, 0, (i & 1) ? a.data() : b.data(), 2048);
      const uint32_t on = i % 3 != 0;
      graph_setPortValue(&d->graph, &d->graph.root, 4, &on);
      graph_retypePort(&d->graph, sparePort, (i & 1) ? TEST_BLOCK_SUM : TEST_BLOCK_ZERO);
      const float bpm = 100.0f + i % 50;
      d->valueOps->setByCode(d->valueContext, 132, &bpm);
      std::this_thread::yield();
    }
  });
  std::vector<float> x(4096, 1.0f), y(4096, 0.0f);
  for (int round = 0; round < 40; ++round) {
    uint32_t done = 0;
    // The sizes go 1, 8, 15 and so on up to 64, then 10, 17, so the calls begin at changing places
    // in a block. The last one is cut to what is left of the buffer.
    for (uint32_t n = 1; done < x.size(); done += n, n = n % 61 + 7) {
      if (n > x.size() - done) n = static_cast<uint32_t>(x.size() - done);
      e.render(x.data() + done, y.data() + done, n);
    }
  }
  // The control thread uses the engine and locals of this test, so it is joined before the engine
  // stops.
  stop = true;
  control.join();
  EXPECT_EQ(dsp_stopEngine(d), TORSACORE_OK);
  // The output depends on how the threads interleave and is not compared. The test rests on the
  // blocks having seen no torn parameter reads.
  EXPECT_EQ(g_testBlockLog.tornReads, 0);
  EXPECT_GT(g_testBlockLog.processes, 0);
}

}  // namespace
