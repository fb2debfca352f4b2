/*
 * Checks how an engine thread is set up, started, told to stop, joined and closed, and what a
 * running body can learn about itself. The record is initialised first, the start passes a body
 * and its argument, and the join makes what the body wrote readable to the test. Stopping is
 * cooperative: a flag in the record is set, and the body has to poll it and return. Names are
 * checked twice, in the record and in the kernel, because the two have different room.
 */
#include "engine/runtime/os/os_thread.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <cstring>
#include <string>

#include "engine/runtime/tests/thread_gate.h"

namespace {

TEST(EngineThread, InitKeepsTheDescriptorWholeAndStartsWithoutHandle) {
  TorsaCore_Thread thread;
  ASSERT_EQ(os_threadInit(&thread, 8, "dspInstance tasks"), TORSACORE_OK);
  EXPECT_EQ(thread.desc.tag, 8);
  EXPECT_STREQ(thread.desc.name, "dspInstance tasks");
  EXPECT_EQ(thread.hasHandle, 0);
  EXPECT_FALSE(os_threadShouldStop(&thread));
  // Nothing was started, so there is nothing to wait for.
  EXPECT_EQ(os_threadJoin(&thread), TORSACORE_OK);
  // Stop, join and close also succeed on a record that was never started, so cleanup code need not
  // track whether the start took place.
  EXPECT_EQ(os_threadStopJoinClose(&thread), TORSACORE_OK);
}

TEST(EngineThread, AnOverlongNameIsCutToTheRecordsRoom) {
  std::string longName(100, 'n');
  TorsaCore_Thread thread;
  os_threadInit(&thread, 8, longName.c_str());
  // Of the 100 letters, one less than the array size is kept; the last byte is for the terminator
  // that strlen relies on.
  EXPECT_EQ(std::strlen(thread.desc.name), size_t{TORSACORE_THREAD_NAME_SIZE - 1});
}

TEST(EngineThread, AThreadTheEngineDidNotStartHasNoToken) {
  EXPECT_EQ(os_threadCurrent(), nullptr);
}

struct Seen {
  TorsaCore_Thread* token;
  char kernelName[32];
  void* arg;
};

int recordWhatTheThreadSees(void* arg) {
  Seen* seen = static_cast<Seen*>(arg);
  seen->token = os_threadCurrent();
  seen->arg = arg;
  // Asked from inside the thread, while it surely exists. The buffer's 32 bytes are more than the
  // 16 that Linux uses for a thread name with its terminator.
  pthread_getname_np(pthread_self(), seen->kernelName, sizeof seen->kernelName);
  return 0;
}

TEST(EngineThreadThreads, StartedThreadCarriesItsRecordAndItsKernelName) {
  struct Case {
    const char* name;
    const char* kernelName;
  };
  const Case cases[] = {
      {"dspEngine tasks", "dspEngine tasks"},    // exactly 15 bytes
      {"dspInstance tasks", "dspInstance tas"},  // the kernel keeps 15
      {"short", "short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen{};
    TorsaCore_Thread thread;
    os_threadInit(&thread, 8, c.name);
    ASSERT_EQ(os_threadStart(&thread, recordWhatTheThreadSees, &seen), TORSACORE_OK);
    ASSERT_EQ(os_threadJoin(&thread), TORSACORE_OK);
    EXPECT_EQ(seen.token, &thread);
    EXPECT_EQ(seen.arg, &seen);
    EXPECT_STREQ(seen.kernelName, c.kernelName);
    // The record keeps the 17 characters of "dspInstance tasks" although the kernel holds 15, so
    // the cut must not reach back into the descriptor.
    EXPECT_STREQ(thread.desc.name, c.name);
  }
  // The tokens belonged to the started threads; the test's own thread still has none.
  EXPECT_EQ(os_threadCurrent(), nullptr);
}

// The body opens running when it has begun. rounds is written by that thread alone and shows
// nothing but that it was busy.
struct StopRun {
  TorsaCore_Thread* thread;
  ThreadGate running;
  int rounds;
};

int runUntilStopped(void* arg) {
  StopRun* run = static_cast<StopRun*>(arg);
  run->running.open();
  // The loop has no other way out, so a stop request that failed to reach the flag would leave the
  // join waiting forever.
  while (!os_threadShouldStop(run->thread)) {
    ++run->rounds;
    sched_yield();
  }
  return 0;
}

TEST(EngineThreadThreads, StopAndJoinEndsABodyThatPollsTheFlag) {
  TorsaCore_Thread thread;
  os_threadInit(&thread, 8, "poller");
  StopRun run{&thread, {}, 0};
  ASSERT_EQ(os_threadStart(&thread, runUntilStopped, &run), TORSACORE_OK);
  run.running.wait();
  EXPECT_EQ(os_threadStopAndJoin(&thread), TORSACORE_OK);
  // The flag stays set after the join; stopping does not reset the record.
  EXPECT_TRUE(os_threadShouldStop(&thread));
  // The thread is gone; joining again waits for nothing and does not fail.
  EXPECT_EQ(os_threadJoin(&thread), TORSACORE_OK);
  EXPECT_EQ(os_threadStopJoinClose(&thread), TORSACORE_OK);
  EXPECT_EQ(thread.hasHandle, 0);
}

TEST(EngineThreadThreads, RequestStopThenStopJoinCloseLetsGoOfTheHandle) {
  TorsaCore_Thread thread;
  os_threadInit(&thread, 8, "poller");
  StopRun run{&thread, {}, 0};
  ASSERT_EQ(os_threadStart(&thread, runUntilStopped, &run), TORSACORE_OK);
  run.running.wait();
  // The request is made twice, here and inside the next call, and the second one must do no harm.
  os_threadRequestStop(&thread);
  EXPECT_EQ(os_threadStopJoinClose(&thread), TORSACORE_OK);
  EXPECT_EQ(thread.hasHandle, 0);
  EXPECT_EQ(os_threadJoin(&thread), TORSACORE_OK);
}

struct SelfJoin {
  TorsaCore_Thread* thread;
  TorsaCore_Result result;
};

int joinItself(void* arg) {
  SelfJoin* run = static_cast<SelfJoin*>(arg);
  // A thread that waited for itself would never end, so this join has to come back with an error
  // instead of blocking.
  run->result = os_threadJoin(run->thread);
  return 0;
}

TEST(EngineThreadThreads, AJoinThatCannotWaitReportsTheFailure) {
  TorsaCore_Thread thread;
  os_threadInit(&thread, 8, "self joiner");
  SelfJoin run{&thread, TORSACORE_OK};
  ASSERT_EQ(os_threadStart(&thread, joinItself, &run), TORSACORE_OK);
  // The refused join from inside must not use up the handle: the test's thread can still wait for
  // the body to finish.
  ASSERT_EQ(os_threadJoin(&thread), TORSACORE_OK);
  EXPECT_EQ(run.result, TORSACORE_E_IO);
}

}  // namespace
