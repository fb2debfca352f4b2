// The engine context: creation, the render's block cutting, latency and
// control marks.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/runtime/testing/test_engine.h"

namespace {

TEST(EngineContext, CreationFillsTheFixedConfiguration) {
  TestEngine e;
  ASSERT_EQ(e.created, TORSACORE_OK);
  TorsaCore_Dsp_Engine* d = e.engine.get();
  EXPECT_EQ(d->controlInterval, 480u);
  EXPECT_EQ(d->inputCount, 8u);
  EXPECT_EQ(d->outputCount, 8u);
  EXPECT_EQ(d->audio.sampleRate, 48000);
  EXPECT_EQ(d->audio.blockLength, 16);
  EXPECT_EQ(d->audio.scratch1Words, 1024);
  EXPECT_EQ(d->audio.graph, e.graph());
  EXPECT_EQ(d->graph.mem.signalBytes, 96u * 64u);
  EXPECT_EQ(d->graph.mem.poolBytes, 264u * 16384 + 72u * 1024 + 8388608 + 4194304 + 134217728 + 48u * 512);
  EXPECT_EQ(d->graph.capacity, 4096u);
  uint32_t latency = 0;
  EXPECT_EQ(dsp_getBlockLength(d, &latency), TORSACORE_OK);
  // The reported latency equals the block length, because a block's output can only be handed out
  // after its 16 input frames have arrived.
  EXPECT_EQ(latency, 16u);
  EXPECT_EQ(g_testBlockLog.sharedInits, 2);
  EXPECT_EQ(d->worker.desc.tag, 8);
  EXPECT_STREQ(d->worker.desc.name, "dspEngine tasks");
}

TEST(EngineContext, CreationFailsWithoutTheConvolutionType) {
  TestEngine e(false);
  EXPECT_EQ(e.created, TORSACORE_E_NOT_FOUND);
}

TEST(EngineRender, OutputIsOneBlockLate) {
  TestEngine e;
  ASSERT_EQ(e.buildGain(2.0f), TORSACORE_OK);
  std::vector<float> in(100, 0.0f), out(100, -1.0f);
  in[0] = 1.0f;
  in[37] = 0.5f;
  uint32_t done = 0;
  // The sizes add up to 100 and do not line up with the 16-frame blocks. The call of 29, for
  // example, covers frames 4 to 32 and so passes the block ends at 16 and 32.
  for (uint32_t n : {3u, 1u, 29u, 16u, 51u}) {
    e.render(in.data() + done, out.data() + done, n);
    done += n;
  }
  for (uint32_t i = 0; i < 100; ++i) {
    // Each impulse comes out doubled by the gain and 16 frames late: 1.0 at 0 becomes 2.0 at 16,
    // and 0.5 at 37 becomes 1.0 at 53.
    const float expected = i == 16 ? 2.0f : i == 53 ? 1.0f : 0.0f;
    EXPECT_EQ(out[i], expected) << "sample " << i;
  }
}

TEST(EngineRender, FiveThenElevenFramesRunTheGraphOnce) {
  TestEngine e;
  ASSERT_EQ(e.buildGain(1.0f), TORSACORE_OK);
  std::vector<float> in(16, 1.0f), out(16, -1.0f);
  const int perRun = 3;  // input, gain and output blocks
  e.render(in.data(), out.data(), 5);
  // Five frames do not fill a block, so they are only stored and blockPos remembers where the next
  // call goes on.
  EXPECT_EQ(g_testBlockLog.processes, 0);
  EXPECT_EQ(e.engine->blockPos, 5u);
  e.render(in.data() + 5, out.data() + 5, 11);
  EXPECT_EQ(g_testBlockLog.processes, perRun);
  EXPECT_EQ(e.engine->blockPos, 0u);
  for (float v : out) EXPECT_EQ(v, 0.0f);  // the block before the first run: silence
}

TEST(EngineRender, FortyFramesRunTwiceAndLeaveTheBlockPositionAtEight) {
  TestEngine e;
  ASSERT_EQ(e.buildGain(1.0f), TORSACORE_OK);
  std::vector<float> in(40, 1.0f), out(40, 0.0f);
  e.render(in.data(), out.data(), 40);
  // 40 frames are two full blocks and 8 frames over. Two runs of three blocks make 6 processes,
  // and samples counts just the 32 frames that went through the graph.
  EXPECT_EQ(g_testBlockLog.processes, 6);
  EXPECT_EQ(e.engine->blockPos, 8u);
  EXPECT_EQ(e.engine->samples, 32u);
  EXPECT_EQ(out[15], 0.0f);
  EXPECT_EQ(out[16], 1.0f);
  // Zero frames change nothing.
  e.render(in.data(), out.data(), 0);
  EXPECT_EQ(e.engine->blockPos, 8u);
  EXPECT_EQ(g_testBlockLog.processes, 6);
}

TEST(EngineRender, MissingChannelsReadAndWriteSilence) {
  TestEngine e;
  ASSERT_EQ(e.buildGain(1.0f), TORSACORE_OK);
  TorsaCore_Dsp_Engine* d = e.engine.get();
  // Marker values in the engine's own buffers show which of them the render overwrites and which
  // it passes on as they were.
  for (uint32_t c = 0; c < 8; ++c) {
    for (int i = 0; i < 16; ++i) d->inputs[c][i] = d->outputs[c][i] = 3.0f;
  }
  std::vector<float> host0(16, 1.0f);
  // The host gives two inputs, the second of them null, so engine inputs 1 to 7 have no source and
  // must be cleared instead of keeping the 3.0 marker.
  const float* ins[2] = {host0.data(), nullptr};
  // Ten host outputs are two more than the engine has. The 7.0 marker proves that outputs 8 and 9
  // are really written with zeros.
  std::vector<std::vector<float>> hostOut(10, std::vector<float>(16, 7.0f));
  float* outs[10];
  for (int i = 0; i < 10; ++i) outs[i] = hostOut[i].data();
  outs[3] = nullptr;  // skipped
  ASSERT_EQ(dsp_render(d, ins, 2, outs, 10, 16), TORSACORE_OK);
  for (uint32_t c = 1; c < 8; ++c) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(d->inputs[c][i], 0.0f) << "input " << c;
  }
  EXPECT_EQ(d->inputs[0][0], 1.0f);
  EXPECT_EQ(hostOut[1][0], 3.0f);  // engine output 1 as it was before the run
  for (int h : {8, 9}) {
    for (float v : hostOut[h]) EXPECT_EQ(v, 0.0f) << "host output " << h;
  }
}

TEST(EngineRender, ControlBecomesDueAfterThirtyBlocks) {
  TestEngine e;
  ASSERT_EQ(e.buildGain(1.0f), TORSACORE_OK);
  std::vector<float> buf(480, 0.0f), out(480, 0.0f);
  // 29 blocks are 464 frames and the next 15 bring it to 479. The single frame after that
  // completes block 30 at 480, which is the control interval.
  e.render(buf.data(), out.data(), 29 * 16);
  EXPECT_FALSE(dsp_controlDue(e.engine.get()));
  e.render(buf.data(), out.data(), 15);
  EXPECT_FALSE(dsp_controlDue(e.engine.get()));
  e.render(buf.data(), out.data(), 1);
  EXPECT_TRUE(dsp_controlDue(e.engine.get()));
  EXPECT_EQ(e.engine->lastMark, 480u);
}

struct TimerProbe {
  TorsaCore_Timer timer;
  int fired;
};

TEST(EngineRender, TheRenderRunsDueControlWorkItself) {
  TestEngine e;
  ASSERT_EQ(e.buildGain(1.0f), TORSACORE_OK);
  TorsaCore_Dsp_Engine* d = e.engine.get();
  TimerProbe probe{};
  // The callback captures nothing, so it finds its probe through the user pointer given here as
  // the last argument.
  ASSERT_EQ(etimer_init(&probe.timer, &d->program.timers,
                        [](TorsaCore_Timer* t) { ++static_cast<TimerProbe*>(t->user)->fired; }, &probe),
            TORSACORE_OK);
  ASSERT_EQ(etimer_startPeriodic(&probe.timer, TorsaCore_Time{0, 10}), TORSACORE_OK);
  os_mutexLock(&d->controlLock);
  d->running = 1;  // no worker: the render does the work
  os_mutexUnlock(&d->controlLock);
  std::vector<float> buf(480, 0.0f), out(480, 0.0f);
  e.render(buf.data(), out.data(), 480);
  EXPECT_FALSE(dsp_controlDue(d));
  EXPECT_EQ(d->program.timers.now.low, 10u);  // 480 samples are 10 ms
  EXPECT_EQ(probe.fired, 1);

  // While a control thread holds the program lock the work stays due.
  std::atomic<int> step{0};
  // The step value orders the two threads: 1 says the holder has the lock, 2 tells it to let go.
  // The render below runs in between.
  std::thread holder([&] {
    os_mutexLock(&d->program.lock);
    step = 1;
    while (step.load() != 2) std::this_thread::yield();
    os_mutexUnlock(&d->program.lock);
  });
  while (step.load() != 1) std::this_thread::yield();
  // This call must return without waiting for the program lock. The holder lets go only at step 2,
  // which is set after the render, so a waiting render would hang the test.
  e.render(buf.data(), out.data(), 480);
  EXPECT_TRUE(dsp_controlDue(d));
  step = 2;
  holder.join();
  EXPECT_EQ(dsp_pollControl(d), TORSACORE_OK);
  EXPECT_FALSE(dsp_controlDue(d));
  EXPECT_EQ(d->program.timers.now.low, 20u);
  // The probe is declared after the engine and is destroyed before it, so its timer is stopped
  // while both still exist.
  etimer_stop(&probe.timer);
  os_mutexLock(&d->controlLock);
  d->running = 0;
  os_mutexUnlock(&d->controlLock);
}

#if defined(__x86_64__) || defined(__SSE__)
TEST(EngineRender, TheCallersFloatingPointModeIsRestored) {
  TestEngine e;
  ASSERT_EQ(e.buildGain(1.0f), TORSACORE_OK);
  std::vector<float> buf(64, 0.0f), out(64, 0.0f);
  const uint32_t original = _mm_getcsr();
  // 0x8000 is flush-to-zero and 0x0040 is denormals-are-zero in the SSE control register. The
  // callers have both off, both on, and only the second on.
  for (uint32_t caller : {original & ~0x8040u, original | 0x8040u, (original & ~0x8040u) | 0x0040u}) {
    _mm_setcsr(caller);
    e.render(buf.data(), out.data(), 64);
    const uint32_t after = _mm_getcsr();
    // The thread's first mode comes back before the checks, so a failing one cannot leave a
    // changed mode behind.
    _mm_setcsr(original);
    EXPECT_EQ(after, caller);
    // Whatever the caller had set, the blocks themselves must have run with both bits on.
    EXPECT_EQ(g_testBlockLog.lastMxcsr & 0x8040u, 0x8040u);
  }
}
#endif

}  // namespace
