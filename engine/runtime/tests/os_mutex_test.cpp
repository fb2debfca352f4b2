#include "engine/runtime/os/os_mutex.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/runtime/os/os_thread.h"
#include "engine/runtime/tests/thread_gate.h"

namespace {

struct MutexFixture : ::testing::Test {
  TorsaCore_Mutex mutex;
  void SetUp() override { ASSERT_EQ(os_mutexInit(&mutex), TORSACORE_OK); }
  void TearDown() override { os_mutexDestroy(&mutex); }
};

using EngineMutex = MutexFixture;

TEST_F(EngineMutex, InitStartsFreeAndUncounted) {
  EXPECT_EQ(mutex.count, 0);
  EXPECT_EQ(mutex.owner, nullptr);
}

TEST_F(EngineMutex, UnlockBeyondTheLastLockFailsAndKeepsTheCountAtZero) {
  // A thread the engine did not start: its token is null.
  ASSERT_EQ(os_mutexLock(&mutex), TORSACORE_OK);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_E_NOT_READY);
  EXPECT_EQ(mutex.count, 0);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_E_NOT_READY);
  EXPECT_EQ(mutex.count, 0);
  // Still a working mutex.
  EXPECT_EQ(os_mutexLock(&mutex), TORSACORE_OK);
  EXPECT_EQ(mutex.count, 1);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);
}

TEST_F(EngineMutex, HeldCountIsTheCallersOwn) {
  EXPECT_EQ(os_mutexHeldCount(&mutex), 0);
  os_mutexLock(&mutex);
  os_mutexLock(&mutex);
  EXPECT_EQ(os_mutexHeldCount(&mutex), 2);
  EXPECT_EQ(mutex.count, 2);  // asking does not count
  os_mutexUnlock(&mutex);
  os_mutexUnlock(&mutex);
  EXPECT_EQ(os_mutexHeldCount(&mutex), 0);
}

using EngineMutexThreads = MutexFixture;

struct RecursionRun {
  TorsaCore_Mutex* mutex;
  TorsaCore_Thread* self;
  int32_t countAfterLocks[3];
  TorsaCore_Thread* ownerAfterLocks[3];
  TorsaCore_Result unlockResults[4];
  int32_t countAfterUnlocks[4];
  TorsaCore_Thread* ownerAfterUnlocks[4];
};

int lockThreeTimesThenUnlockFour(void* arg) {
  RecursionRun* run = static_cast<RecursionRun*>(arg);
  run->self = os_threadCurrent();
  for (int i = 0; i < 3; ++i) {
    if (os_mutexLock(run->mutex) != TORSACORE_OK) return 1;
    run->countAfterLocks[i] = run->mutex->count;
    run->ownerAfterLocks[i] = run->mutex->owner;
  }
  for (int i = 0; i < 4; ++i) {
    run->unlockResults[i] = os_mutexUnlock(run->mutex);
    run->countAfterUnlocks[i] = run->mutex->count;
    run->ownerAfterUnlocks[i] = run->mutex->owner;
  }
  return 0;
}

TEST_F(EngineMutexThreads, EngineThreadLocksThreeTimesUnlocksThreeAndTheFourthFails) {
  RecursionRun run{};
  run.mutex = &mutex;
  TorsaCore_Thread thread;
  os_threadInit(&thread, 8, "mutex test");
  ASSERT_EQ(os_threadStart(&thread, lockThreeTimesThenUnlockFour, &run), TORSACORE_OK);
  ASSERT_EQ(os_threadJoin(&thread), TORSACORE_OK);

  ASSERT_EQ(run.self, &thread);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(run.countAfterLocks[i], i + 1);
    EXPECT_EQ(run.ownerAfterLocks[i], &thread);
  }
  EXPECT_EQ(run.unlockResults[0], TORSACORE_OK);
  EXPECT_EQ(run.countAfterUnlocks[0], 2);
  EXPECT_EQ(run.ownerAfterUnlocks[0], &thread);
  EXPECT_EQ(run.unlockResults[1], TORSACORE_OK);
  EXPECT_EQ(run.unlockResults[2], TORSACORE_OK);
  EXPECT_EQ(run.countAfterUnlocks[2], 0);
  EXPECT_EQ(run.ownerAfterUnlocks[2], nullptr);
  EXPECT_EQ(run.unlockResults[3], TORSACORE_E_NOT_READY);
  EXPECT_EQ(run.countAfterUnlocks[3], 0);
  EXPECT_EQ(run.ownerAfterUnlocks[3], nullptr);
}

struct HolderRun {
  TorsaCore_Mutex* mutex;
  ThreadGate held;
  ThreadGate release;
  int32_t countAtRelease;
  TorsaCore_Thread* ownerAtRelease;
  TorsaCore_Result unlockResult;
};

int holdTwiceUntilReleased(void* arg) {
  HolderRun* run = static_cast<HolderRun*>(arg);
  os_mutexLock(run->mutex);
  os_mutexLock(run->mutex);
  run->held.open();
  run->release.wait();
  run->countAtRelease = run->mutex->count;
  run->ownerAtRelease = run->mutex->owner;
  TorsaCore_Result first = os_mutexUnlock(run->mutex);
  TorsaCore_Result second = os_mutexUnlock(run->mutex);
  run->unlockResult = first != TORSACORE_OK ? first : second;
  return 0;
}

struct IntruderRun {
  TorsaCore_Mutex* mutex;
  TorsaCore_Result result;
};

int unlockSomeoneElses(void* arg) {
  IntruderRun* run = static_cast<IntruderRun*>(arg);
  run->result = os_mutexUnlock(run->mutex);
  return 0;
}

TEST_F(EngineMutexThreads, UnlockOfAMutexAnotherEngineThreadHoldsFailsAndChangesNothing) {
  HolderRun holder{};
  holder.mutex = &mutex;
  TorsaCore_Thread holderThread;
  os_threadInit(&holderThread, 8, "holder");
  ASSERT_EQ(os_threadStart(&holderThread, holdTwiceUntilReleased, &holder), TORSACORE_OK);
  holder.held.wait();

  IntruderRun intruder{&mutex, TORSACORE_OK};
  TorsaCore_Thread intruderThread;
  os_threadInit(&intruderThread, 8, "intruder");
  ASSERT_EQ(os_threadStart(&intruderThread, unlockSomeoneElses, &intruder), TORSACORE_OK);
  ASSERT_EQ(os_threadJoin(&intruderThread), TORSACORE_OK);
  EXPECT_EQ(intruder.result, TORSACORE_E_NOT_READY);

  holder.release.open();
  ASSERT_EQ(os_threadJoin(&holderThread), TORSACORE_OK);
  EXPECT_EQ(holder.countAtRelease, 2);
  EXPECT_EQ(holder.ownerAtRelease, &holderThread);
  EXPECT_EQ(holder.unlockResult, TORSACORE_OK);
  EXPECT_EQ(mutex.count, 0);
  EXPECT_EQ(mutex.owner, nullptr);
}

TEST_F(EngineMutexThreads, UnlockByAnotherThreadWithoutTokenLeavesTheCountAlone) {
  // Both threads carry the null token, so only the OS mutex tells them apart.
  ASSERT_EQ(os_mutexLock(&mutex), TORSACORE_OK);
  TorsaCore_Result intruderResult = TORSACORE_OK;
  std::thread intruder([&] { intruderResult = os_mutexUnlock(&mutex); });
  intruder.join();
  EXPECT_EQ(intruderResult, TORSACORE_E_NOT_READY);
  EXPECT_EQ(mutex.count, 1);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);
  EXPECT_EQ(mutex.count, 0);

  // The OS mutex is really free again: another thread can take it at once.
  int otherTry = -1;
  std::thread other([&] {
    otherTry = pthread_mutex_trylock(&mutex.os);
    if (otherTry == 0) pthread_mutex_unlock(&mutex.os);
  });
  other.join();
  EXPECT_EQ(otherTry, 0);
}

TEST_F(EngineMutexThreads, ThreadsTakeTurnsAndTheCountStaysExact) {
  // Guards a plain counter; a lost update or a count left over shows a fault.
  int64_t shared = 0;
  auto work = [&] {
    for (int i = 0; i < 2000; ++i) {
      os_mutexLock(&mutex);
      os_mutexLock(&mutex);
      ++shared;
      os_mutexUnlock(&mutex);
      os_mutexUnlock(&mutex);
    }
  };
  std::thread a(work), b(work), c(work);
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(shared, 6000);
  EXPECT_EQ(mutex.count, 0);
  EXPECT_EQ(mutex.owner, nullptr);
}

}  // namespace

namespace {

TEST_F(EngineMutexThreads, TryLockTakesAFreeOrOwnMutexAndRefusesOneHeldElsewhere) {
  ASSERT_EQ(os_mutexTryLock(&mutex), TORSACORE_OK);
  ASSERT_EQ(os_mutexTryLock(&mutex), TORSACORE_OK);  // recursive, like a lock
  EXPECT_EQ(mutex.count, 2);

  TorsaCore_Result otherResult = TORSACORE_OK;
  std::thread other([&] { otherResult = os_mutexTryLock(&mutex); });
  other.join();
  EXPECT_EQ(otherResult, TORSACORE_E_TIMEOUT);
  EXPECT_EQ(mutex.count, 2);

  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);
  std::thread again([&] {
    otherResult = os_mutexTryLock(&mutex);
    if (otherResult == TORSACORE_OK) os_mutexUnlock(&mutex);
  });
  again.join();
  EXPECT_EQ(otherResult, TORSACORE_OK);
  EXPECT_EQ(mutex.count, 0);
}

}  // namespace
