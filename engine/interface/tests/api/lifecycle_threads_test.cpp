/*
 * Runs the engine entries from several threads at once, to show that creating, rendering,
 * switching modes, releasing and stopping may overlap. Worker threads call the engine in loops and
 * count unexpected results in an atomic, which the main thread checks after joining them. Where an
 * instance may vanish under a running call, TORSACORE_E_NOT_CREATED is an expected answer, and any
 * other error counts as a failure.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine_rig.h"

namespace {

using EngineLifecycleThreads = enginerig::EngineFixture;

// Stops at the first negative result and returns it, so an instance that vanished midway is seen
// by the caller. The last argument alternates between 0 and 1 to use both ways of rendering.
TorsaCore_Result renderBlocks(int32_t index, int32_t calls) {
  std::vector<float> in(2 * 64, 0.1f), out(2 * 64);
  const float* ins[2] = {in.data(), in.data() + 64};
  float* outs[2] = {out.data(), out.data() + 64};
  TorsaCore_Result r = TORSACORE_OK;
  for (int32_t i = 0; i < calls && r >= 0; ++i) r = yq_render(index, ins, outs, 64, i % 2);
  return r;
}

// Each thread works on an instance of its own, so what they share is the pool. At most four
// entries are in use at a time.
TEST_F(EngineLifecycleThreads, CreateRenderAndReleaseOnSeveralThreads) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 3;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&failures] {
      for (int round = 0; round < kRounds; ++round) {
        int32_t index = -1;
        if (yq_create(nullptr, &index) != TORSACORE_OK || index < 0) {
          ++failures;
          // There is no index to render or release, so the thread ends here.
          return;
        }
        if (renderBlocks(index, 20) != TORSACORE_OK) ++failures;
        if (yq_setIOmode(index, 1) != TORSACORE_OK) ++failures;
        if (renderBlocks(index, 5) != TORSACORE_OK) ++failures;
        if (yq_release(index) != TORSACORE_OK) ++failures;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  // An entry left filled would mean that a release got lost between the threads.
  for (int32_t i = 0; i < TORSACORE_MAX_INSTANCES; ++i) EXPECT_EQ(inst_at(i), nullptr) << i;
}

// The audio thread keeps rendering while another thread releases the
// instance: every call either renders or finds the instance gone.
TEST_F(EngineLifecycleThreads, RenderRacesRelease) {
  for (int round = 0; round < 3; ++round) {
    int32_t index = create();
    ASSERT_GE(index, 0);
    std::atomic<bool> started{false};
    std::atomic<int> odd{0};
    std::thread audio([&] {
      std::vector<float> in(2 * 64), out(2 * 64);
      const float* ins[2] = {in.data(), in.data() + 64};
      float* outs[2] = {out.data(), out.data() + 64};
      for (;;) {
        TorsaCore_Result r = yq_render(index, ins, outs, 64, 1);
        // Set after the first render has returned, so the release below meets a thread that is
        // already in its loop.
        started.store(true);
        // The only way out of the loop: if the release did not make the instance disappear for
        // this thread, the join would never return.
        if (r == TORSACORE_E_NOT_CREATED) break;
        if (r != TORSACORE_OK) ++odd;
      }
    });
    while (!started.load()) std::this_thread::yield();
    EXPECT_EQ(yq_release(index), TORSACORE_OK);
    audio.join();
    EXPECT_EQ(odd.load(), 0);
  }
}

// A shutdown while instances are in use by other threads waits for them.
TEST_F(EngineLifecycleThreads, ExitWhileEntriesRun) {
  int32_t index = create();
  ASSERT_GE(index, 0);
  std::atomic<bool> stop{false};
  std::atomic<int> odd{0};
  std::thread user([&] {
    TorsaCore_Param_Value value{};
    while (!stop.load()) {
      TorsaCore_Result r = yq_getTempo(index, &value);
      if (r != TORSACORE_OK && r != TORSACORE_E_NOT_CREATED) ++odd;
      r = renderBlocks(index, 2);
      if (r != TORSACORE_OK && r != TORSACORE_E_NOT_CREATED) ++odd;
    }
  });
  // Gives the user thread time to be inside the engine when the stop comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(yq_exit(1), TORSACORE_OK);
  // Set only after the exit has returned, so the thread may go on calling a stopped engine and
  // must get a plain error from it.
  stop.store(true);
  user.join();
  EXPECT_EQ(odd.load(), 0);
}

// The host switches the I/O mode while its audio thread renders.
TEST_F(EngineLifecycleThreads, IoModeChangesWhileRendering) {
  int32_t index = create();
  ASSERT_GE(index, 0);
  std::atomic<bool> stop{false};
  std::atomic<int> odd{0};
  std::thread audio([&] {
    while (!stop.load()) {
      if (renderBlocks(index, 4) != TORSACORE_OK) ++odd;
    }
  });
  for (int i = 0; i < 50; ++i) {
    // Cycles through modes 0, 1 and 2. The render buffers have two channels each way, which is
    // enough for all of them.
    if (yq_setIOmode(index, i % 3) != TORSACORE_OK) ++odd;
  }
  stop.store(true);
  audio.join();
  EXPECT_EQ(odd.load(), 0);
}

}  // namespace
