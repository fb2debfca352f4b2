/*
 * Checks a condition variable that works with a recursive mutex, first on one thread and then with
 * real waiting threads. Each test gets its own mutex and condition from the fixture. Waiter
 * threads take the mutex twice, announce themselves and wait; startWaiter returns once its waiter
 * is in the list, so tests need no sleeps. A test then broadcasts, joins the threads and reads
 * what they recorded. Fields read before the join must be read with the mutex held.
 */
#include "engine/runtime/os/os_cond.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "engine/runtime/os/os_thread.h"
#include "engine/runtime/tests/thread_gate.h"

namespace {

struct CondFixture : ::testing::Test {
  TorsaCore_Mutex mutex;
  TorsaCore_Cond cond = nullptr;
  void SetUp() override {
    ASSERT_EQ(os_mutexInit(&mutex), TORSACORE_OK);
    ASSERT_EQ(os_condCreate(&cond), TORSACORE_OK);
    ASSERT_NE(cond, nullptr);
  }
  void TearDown() override {
    os_condDestroy(cond);
    os_mutexDestroy(&mutex);
  }
  // Reads the condition's internal list under the condition's own lock, which is separate from the
  // fixture's mutex, so it can be called whether or not that mutex is held.
  int32_t waiterCount() {
    pthread_mutex_lock(&cond->section);
    int32_t n = util_listCount(&cond->waiters);
    pthread_mutex_unlock(&cond->section);
    return n;
  }
};

using EngineCond = CondFixture;

TEST_F(EngineCond, CreateGivesAnEmptyWaiterList) {
  EXPECT_EQ(waiterCount(), 0);
}

TEST_F(EngineCond, BroadcastWithoutWaitersDoesNothing) {
  EXPECT_EQ(os_condBroadcast(cond), TORSACORE_OK);
  EXPECT_EQ(os_condBroadcast(cond), TORSACORE_OK);
  EXPECT_EQ(waiterCount(), 0);
}

TEST_F(EngineCond, WaitWithoutHoldingTheMutexRefusesAtOnce) {
  EXPECT_EQ(os_condWait(cond, &mutex), TORSACORE_E_NOT_READY);
  // A refused wait must leave no entry behind, or a later broadcast would find a waiter that is
  // not waiting.
  EXPECT_EQ(waiterCount(), 0);
  EXPECT_EQ(mutex.count, 0);
}

using EngineCondThreads = CondFixture;

// A waiter that announces itself under the mutex before it waits: once the
// announcer sees the announcement with the mutex in hand, the waiter has
// released the mutex, which it does only after joining the waiter list.
struct Waiter {
  CondFixture* fixture;
  TorsaCore_Cond announce;
  int32_t* arrived;
  int32_t* wakeCount;
  int32_t countBeforeWait;
  int32_t countAfterWait;
  TorsaCore_Thread* ownerAfterWait;
  TorsaCore_Result waitResult;
  bool woke;
  TorsaCore_Thread thread;
};

int waitOnce(void* arg) {
  Waiter* w = static_cast<Waiter*>(arg);
  TorsaCore_Mutex* mutex = &w->fixture->mutex;
  // Two locks make the wait give up a depth of 2 and restore it. Giving up one level would leave
  // the mutex held and block startWaiter.
  os_mutexLock(mutex);
  os_mutexLock(mutex);
  w->countBeforeWait = mutex->count;
  ++*w->arrived;
  os_condBroadcast(w->announce);
  w->waitResult = os_condWait(w->fixture->cond, mutex);
  w->countAfterWait = mutex->count;
  w->ownerAfterWait = mutex->owner;
  w->woke = true;
  // Several waiters share this counter; the mutex, held again after the wait, keeps the increments
  // apart.
  ++*w->wakeCount;
  os_mutexUnlock(mutex);
  os_mutexUnlock(mutex);
  return 0;
}

// Threads hold pointers into this object and the destructor does not join them, so a test must
// broadcast and join before the set goes out of scope.
struct WaiterSet {
  CondFixture* fixture;
  TorsaCore_Cond announce = nullptr;
  int32_t arrived = 0;  // guarded by the fixture's mutex
  int32_t wakeCount = 0;
  Waiter waiters[3]{};

  explicit WaiterSet(CondFixture* f) : fixture(f) { os_condCreate(&announce); }
  ~WaiterSet() { os_condDestroy(announce); }

  // Starts waiter i and returns once it waits on the fixture's condition.
  void startWaiter(int i, const char* name) {
    Waiter* w = &waiters[i];
    w->fixture = fixture;
    w->announce = announce;
    w->arrived = &arrived;
    w->wakeCount = &wakeCount;
    os_threadInit(&w->thread, 8, name);
    // Taken before the thread starts, so the new waiter cannot raise arrived until the wait below
    // releases the mutex. The loop tests the counter, so a wake without a new arrival just waits
    // again.
    os_mutexLock(&fixture->mutex);
    int32_t before = arrived;
    ASSERT_EQ(os_threadStart(&w->thread, waitOnce, w), TORSACORE_OK);
    while (arrived == before) ASSERT_EQ(os_condWait(announce, &fixture->mutex), TORSACORE_OK);
    os_mutexUnlock(&fixture->mutex);
  }
};

TEST_F(EngineCondThreads, WaitFreesATwiceHeldMutexAndTakesItBackTwice) {
  WaiterSet set(this);
  set.startWaiter(0, "waiter");
  Waiter& w = set.waiters[0];

  // The waiter holds the mutex twice, yet this thread can take it.
  ASSERT_EQ(os_mutexLock(&mutex), TORSACORE_OK);
  EXPECT_EQ(mutex.count, 1);
  EXPECT_EQ(mutex.owner, nullptr);  // this test thread has no token
  EXPECT_EQ(waiterCount(), 1);
  EXPECT_EQ(set.wakeCount, 0);
  // The broadcast is made with the mutex held, so the waiter cannot return from its wait before
  // the unlock below.
  EXPECT_EQ(os_condBroadcast(cond), TORSACORE_OK);
  EXPECT_EQ(os_mutexUnlock(&mutex), TORSACORE_OK);

  ASSERT_EQ(os_threadJoin(&w.thread), TORSACORE_OK);
  EXPECT_EQ(w.countBeforeWait, 2);
  EXPECT_EQ(w.waitResult, TORSACORE_OK);
  EXPECT_EQ(w.countAfterWait, 2);
  EXPECT_EQ(w.ownerAfterWait, &w.thread);
  EXPECT_EQ(mutex.count, 0);
  EXPECT_EQ(mutex.owner, nullptr);
}

// Which waiter a list node belongs to, told by the thread stack it lies on.
int waiterOwningNode(WaiterSet& set, TorsaCore_List_Node* node) {
  for (int i = 0; i < 3; ++i) {
    pthread_attr_t attr;
    if (pthread_getattr_np(set.waiters[i].thread.handle, &attr) != 0) continue;
    void* base = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attr, &base, &size);
    pthread_attr_destroy(&attr);
    uintptr_t at = reinterpret_cast<uintptr_t>(node);
    uintptr_t low = reinterpret_cast<uintptr_t>(base);
    if (at >= low && at < low + size) return i;
  }
  return -1;
}

TEST_F(EngineCondThreads, BroadcastWakesThreeWaitersInArrivalOrder) {
  WaiterSet set(this);
  set.startWaiter(0, "first");
  set.startWaiter(1, "second");
  set.startWaiter(2, "third");

  // The broadcast hands the events out from the head of this list.
  pthread_mutex_lock(&cond->section);
  int order[3] = {-1, -1, -1};
  int n = 0;
  // The limit of three keeps the walk inside order.
  for (TorsaCore_List_Node* node = cond->waiters.next; node != &cond->waiters && n < 3; node = node->next) {
    order[n++] = waiterOwningNode(set, node);
  }
  pthread_mutex_unlock(&cond->section);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(order[0], 0);
  EXPECT_EQ(order[1], 1);
  EXPECT_EQ(order[2], 2);

  EXPECT_EQ(os_condBroadcast(cond), TORSACORE_OK);
  // The list is empty as soon as the broadcast returns, before any join: the broadcast removes the
  // waiters itself.
  EXPECT_EQ(waiterCount(), 0);
  for (Waiter& w : set.waiters) {
    ASSERT_EQ(os_threadJoin(&w.thread), TORSACORE_OK);
    EXPECT_TRUE(w.woke);
    EXPECT_EQ(w.waitResult, TORSACORE_OK);
    EXPECT_EQ(w.countAfterWait, 2);
  }
  EXPECT_EQ(set.wakeCount, 3);
}

TEST_F(EngineCondThreads, AWaiterArrivingAfterABroadcastWaitsForTheNextOne) {
  WaiterSet set(this);
  set.startWaiter(0, "early");
  EXPECT_EQ(os_condBroadcast(cond), TORSACORE_OK);
  ASSERT_EQ(os_threadJoin(&set.waiters[0].thread), TORSACORE_OK);
  EXPECT_TRUE(set.waiters[0].woke);

  set.startWaiter(1, "late");
  // woke and wakeCount are written under the mutex, so they are read under it while the late
  // thread is still alive.
  os_mutexLock(&mutex);
  EXPECT_FALSE(set.waiters[1].woke);
  EXPECT_EQ(waiterCount(), 1);
  EXPECT_EQ(set.wakeCount, 1);
  os_mutexUnlock(&mutex);

  EXPECT_EQ(os_condBroadcast(cond), TORSACORE_OK);
  ASSERT_EQ(os_threadJoin(&set.waiters[1].thread), TORSACORE_OK);
  EXPECT_TRUE(set.waiters[1].woke);
  EXPECT_EQ(set.wakeCount, 2);
}

// Here the mutex is locked, but by another thread, so looking at its count alone would not be
// enough to refuse. The gates keep it held until the refusal has been checked.
TEST_F(EngineCondThreads, WaitOnAMutexAnotherThreadHoldsRefuses) {
  ThreadGate held, done;
  std::thread holder([&] {
    os_mutexLock(&mutex);
    held.open();
    done.wait();
    os_mutexUnlock(&mutex);
  });
  held.wait();
  EXPECT_EQ(os_condWait(cond, &mutex), TORSACORE_E_NOT_READY);
  EXPECT_EQ(waiterCount(), 0);
  done.open();
  holder.join();
  EXPECT_EQ(mutex.count, 0);
}

}  // namespace
