/*
 * Checks that the engine's recursive mutex counts its levels, knows its holder and refuses an
 * unlock from a thread that does not hold it. The tests compare three views of one lock: the
 * result codes, the count and owner fields, and the OS mutex beneath, probed from a second thread.
 * Thread bodies write what they see into a run record, and the test's thread reads the record
 * after the join, so the records need no lock of their own. Where a hold must overlap another
 * thread's call, one gate reports that the mutex is held and a second one tells the holder to let
 * go.
 */
#include "engine/runtime/os/os_mutex.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/runtime/os/os_thread.h"
#include "engine/runtime/tests/thread_gate.h"

namespace {

// The OS mutex under the engine's is really free: another thread takes it at once.
bool OsMutexFreeForAnotherThread(TorsaCore_Mutex* mutex) {
  // Starts at -1, which pthread_mutex_trylock does not return, so the answer can be 0 only if the
  // other thread really took the mutex. The raw pthread call goes past the engine's count and
  // owner, which may look right while the OS mutex is still held.
  int otherTry = -1;
  std::thread other([&] {
    otherTry = pthread_mutex_trylock(&mutex->os);
    // The thread that took it must give it back, since a pthread mutex is unlocked by its holder.
    // The probe thus leaves the mutex as it found it.
    if (otherTry == 0) pthread_mutex_unlock(&mutex->os);
  });
  other.join();
  return otherTry == 0;
}

// Gives each test a fresh mutex. A failed ASSERT in SetUp makes gtest skip the test body, so the
// bodies can rely on an initialised mutex.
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
  // The refusal has to come before the count is lowered; otherwise the count would go from 0 to
  // -1.
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_E_NOT_READY);
  EXPECT_EQ(mutex.count, 0);
  // Asked twice, because a refused unlock must not change anything that would let the next one
  // through.
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_E_NOT_READY);
  EXPECT_EQ(mutex.count, 0);
  // Still a working mutex.
  EXPECT_EQ(os_mutexLock(&mutex), TORSACORE_OK);
  // A count of 1 shows that the two refused unlocks left no debt: had each lowered the count, this
  // lock would have ended at -1.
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
  // With both levels given back the answer returns to 0, so it follows the unlocks as well as the
  // locks.
  EXPECT_EQ(os_mutexHeldCount(&mutex), 0);
}

using EngineMutexThreads = MutexFixture;

// Written by the engine thread and read by the test after the join. The slots follow the order of
// the calls: slot 0 holds the state after the first lock or the first unlock.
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
    // Leaves at the first failed lock. The remaining slots then keep the zeros of run{}, which the
    // test's count and owner checks do not accept.
    if (os_mutexLock(run->mutex) != TORSACORE_OK) return 1;
    run->countAfterLocks[i] = run->mutex->count;
    run->ownerAfterLocks[i] = run->mutex->owner;
  }
  for (int i = 0; i < 4; ++i) {
    // The round with i = 3 is the unlock without a matching lock. Reading count and owner after
    // the mutex is free is sound here because no other thread uses it during this run.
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

  // The owner checks below compare with &thread, so the token the thread saw for itself must be
  // that same address first.
  ASSERT_EQ(run.self, &thread);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(run.countAfterLocks[i], i + 1);
    EXPECT_EQ(run.ownerAfterLocks[i], &thread);
  }
  EXPECT_EQ(run.unlockResults[0], TORSACORE_OK);
  // The count goes 3, 2, 1, 0 over the three good unlocks, and the owner stays in place until the
  // count reaches 0.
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

// The thread opens held once it has both levels; the test opens release when the holder may let
// go. The other fields are valid after the join.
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
  // Read after the release gate but before the first unlock, so these values show what the other
  // thread's unlock did to a mutex that is still held twice.
  run->countAtRelease = run->mutex->count;
  run->ownerAtRelease = run->mutex->owner;
  TorsaCore_Result first = os_mutexUnlock(run->mutex);
  TorsaCore_Result second = os_mutexUnlock(run->mutex);
  // Keeps the first failure, so a good second unlock cannot hide a bad first one.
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
  // Without this wait the intruder could meet a free mutex and get the same error for a different
  // reason, and the test would prove nothing about a held one.
  holder.held.wait();

  // The result starts as OK, so the expected error can come only from the intruder's own call.
  IntruderRun intruder{&mutex, TORSACORE_OK};
  TorsaCore_Thread intruderThread;
  os_threadInit(&intruderThread, 8, "intruder");
  ASSERT_EQ(os_threadStart(&intruderThread, unlockSomeoneElses, &intruder), TORSACORE_OK);
  // The intruder is joined before release is opened, which places its unlock wholly within the
  // holder's two levels.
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
  // The calling thread still holds its one level here, so it can read the count without a race.
  EXPECT_EQ(mutex.count, 1);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);
  EXPECT_EQ(mutex.count, 0);

  EXPECT_TRUE(OsMutexFreeForAnotherThread(&mutex));
}

TEST_F(EngineMutexThreads, ThreadsTakeTurnsAndTheCountStaysExact) {
  // Guards a plain counter; a lost update or a count left over shows a fault.
  int64_t shared = 0;
  // Each round takes two levels and raises the counter at the inner one. If the inner unlock freed
  // the OS mutex, another thread could enter before the outer unlock.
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
  // Three threads with 2000 rounds each give 6000; two threads raising the counter at the same
  // time could lose a step and end lower.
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
  // A try on a mutex held elsewhere returns at once with the timeout code, not with the code an
  // unlock gives to a thread that does not hold it.
  EXPECT_EQ(otherResult, TORSACORE_E_TIMEOUT);
  EXPECT_EQ(mutex.count, 2);

  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);
  // otherResult still holds the timeout from the first try, so OK must come from this one. The
  // thread unlocks before it ends because the level it took is its own.
  std::thread again([&] {
    otherResult = os_mutexTryLock(&mutex);
    if (otherResult == TORSACORE_OK) os_mutexUnlock(&mutex);
  });
  again.join();
  EXPECT_EQ(otherResult, TORSACORE_OK);
  EXPECT_EQ(mutex.count, 0);
}

}  // namespace

namespace {

// Who else holds the mutex when a thread that does not hold it unlocks it
// and asks how often it holds it.
enum class Holder { Nobody, AnotherThreadWithoutToken, AnEngineThread, TheNextThreadAfterTheCaller };

struct StrangerCase {
  const char* name;
  Holder holder;
  int32_t levels;  // the holder's levels
};

class StrangerUnlockThreads : public ::testing::TestWithParam<StrangerCase> {};

// The record for a holder with a variable number of levels. countAtRelease starts at -1, which
// matches no case's level count, so a holder that never got that far is noticed.
struct LevelHolder {
  TorsaCore_Mutex* mutex;
  int32_t levels;
  ThreadGate held;
  ThreadGate release;
  TorsaCore_Result unlocks = TORSACORE_OK;
  int32_t countAtRelease = -1;
};

// Runs as the body of an engine thread or is called directly from a std::thread; the second way
// gives a holder without a token.
int holdLevelsUntilReleased(void* arg) {
  auto* run = static_cast<LevelHolder*>(arg);
  for (int32_t i = 0; i < run->levels; ++i) os_mutexLock(run->mutex);
  run->held.open();
  run->release.wait();
  run->countAtRelease = run->mutex->count;
  for (int32_t i = 0; i < run->levels; ++i) {
    const TorsaCore_Result rc = os_mutexUnlock(run->mutex);
    // Overwrites the result only on failure, so a later good unlock does not clear an earlier
    // error.
    if (rc != TORSACORE_OK) run->unlocks = rc;
  }
  return 0;
}

TEST_P(StrangerUnlockThreads, FailsAndChangesNothingWhoeverHoldsIt) {
  const StrangerCase& c = GetParam();
  TorsaCore_Mutex mutex;
  ASSERT_EQ(os_mutexInit(&mutex), TORSACORE_OK);

  // The caller: an engine thread, so that its token is its own.
  struct Caller {
    TorsaCore_Mutex* mutex;
    Holder holder;
    ThreadGate* heldElsewhere;  // opened when the other holder has it
    ThreadGate ownTurnDone;
    ThreadGate probe;
    TorsaCore_Result unlock = TORSACORE_OK;
    // Starts at -1 because 0 is the expected answer and must come from the call itself.
    int32_t heldCount = -1;
  } caller{&mutex, c.holder, nullptr, {}, {}};

  LevelHolder holder{&mutex, c.levels, {}, {}};
  caller.heldElsewhere = &holder.held;
  auto body = [](void* arg) -> int {
    auto* me = static_cast<Caller*>(arg);
    // The caller has been the holder twice over before someone else takes the mutex. Whatever its
    // own turn left behind must not make it pass for the present holder.
    if (me->holder == Holder::TheNextThreadAfterTheCaller) {
      // Held and let go before the other thread takes it.
      os_mutexLock(me->mutex);
      os_mutexLock(me->mutex);
      os_mutexUnlock(me->mutex);
      os_mutexUnlock(me->mutex);
      me->ownTurnDone.open();
    }
    me->probe.wait();
    me->unlock = os_mutexUnlock(me->mutex);
    me->heldCount = os_mutexHeldCount(me->mutex);
    return 0;
  };
  TorsaCore_Thread callerThread;
  os_threadInit(&callerThread, 8, "stranger");
  ASSERT_EQ(os_threadStart(&callerThread, body, &caller), TORSACORE_OK);
  // The holder may start only after the caller has let go. If it took the mutex first, the caller
  // would block in its lock, the test would wait in the caller's join, and the release gate that
  // ends the hold would never be reached.
  if (c.holder == Holder::TheNextThreadAfterTheCaller) caller.ownTurnDone.wait();

  TorsaCore_Thread holderThread;
  std::thread plainHolder;
  if (c.holder == Holder::AnEngineThread || c.holder == Holder::TheNextThreadAfterTheCaller) {
    os_threadInit(&holderThread, 8, "holder");
    ASSERT_EQ(os_threadStart(&holderThread, holdLevelsUntilReleased, &holder), TORSACORE_OK);
    holder.held.wait();
  } else if (c.holder == Holder::AnotherThreadWithoutToken) {
    plainHolder = std::thread([&] { holdLevelsUntilReleased(&holder); });
    holder.held.wait();
  }

  caller.probe.open();
  // The caller is joined before the holder is released, so both of its answers were given while
  // the mutex was held, or free in the Nobody case.
  ASSERT_EQ(os_threadJoin(&callerThread), TORSACORE_OK);
  EXPECT_EQ(caller.unlock, TORSACORE_E_NOT_READY);
  EXPECT_EQ(caller.heldCount, 0);

  if (c.holder == Holder::Nobody) {
    EXPECT_EQ(mutex.count, 0);
    EXPECT_EQ(mutex.owner, nullptr);
  } else {
    holder.release.open();
    // plainHolder is joinable only in the case that started a std::thread; in the other two held
    // cases the holder is an engine thread and is joined through its record.
    if (plainHolder.joinable()) {
      plainHolder.join();
    } else {
      ASSERT_EQ(os_threadJoin(&holderThread), TORSACORE_OK);
    }
    // The holder finds its full level count after the stranger's attempt, and its own unlocks must
    // then all succeed.
    EXPECT_EQ(holder.countAtRelease, c.levels);
    EXPECT_EQ(holder.unlocks, TORSACORE_OK);
  }
  // Free again for anyone, at once.
  EXPECT_EQ(mutex.count, 0);
  EXPECT_TRUE(OsMutexFreeForAnotherThread(&mutex));
  os_mutexDestroy(&mutex);
}

const StrangerCase kStrangerCases[] = {
    {"FreeMutex", Holder::Nobody, 0},
    {"HeldOnceByAThreadWithoutToken", Holder::AnotherThreadWithoutToken, 1},
    {"HeldThreeTimesByAnEngineThread", Holder::AnEngineThread, 3},
    {"TakenByTheNextAfterTheCallerLetItGo", Holder::TheNextThreadAfterTheCaller, 2},
};

// The case's name becomes part of the test's name, so gtest needs it to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Holders, StrangerUnlockThreads, ::testing::ValuesIn(kStrangerCases),
                         [](const ::testing::TestParamInfo<StrangerCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(EngineMutexThreads, OnlyTheLastLevelFreesTheOsMutex) {
  // While the caller holds the mutex, the OS mutex is taken once: the other
  // levels are counted, so a second thread's try fails throughout and the
  // last unlock alone frees it.
  ASSERT_EQ(os_mutexLock(&mutex), TORSACORE_OK);
  ASSERT_EQ(os_mutexTryLock(&mutex), TORSACORE_OK);
  ASSERT_EQ(os_mutexLock(&mutex), TORSACORE_OK);
  EXPECT_EQ(mutex.count, 3);
  // Returns the raw trylock result: 0 if the OS mutex was free, an error number if not. It runs on
  // its own thread because the question is what someone other than the holder sees.
  auto othersTry = [&] {
    int rc = -1;
    std::thread other([&] {
      rc = pthread_mutex_trylock(&mutex.os);
      if (rc == 0) pthread_mutex_unlock(&mutex.os);
    });
    other.join();
    return rc;
  };
  // Probes at levels 3 and 2 and gives back one level after each probe, which leaves one level for
  // the checks below the loop.
  for (int level = 3; level > 1; --level) {
    EXPECT_NE(othersTry(), 0) << level;
    EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);
  }
  EXPECT_NE(othersTry(), 0);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);
  EXPECT_EQ(othersTry(), 0);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_E_NOT_READY);
}

}  // namespace
