#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/qv_condition.h"
#include "foundation/qv_event.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_read_write_lock.h"
#include "foundation/qv_semaphore.h"
#include "foundation/qv_thread.h"

namespace {

// Long enough that only a fault makes a wait run out.
constexpr int32_t kPatience = 10000;
constexpr int kWorkers = 4;
constexpr int kRounds = 5000;

TEST(QvLockThreads, TryLockFailsForAnotherThreadOnly) {
  QvLock lock;
  lock.Lock();
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = lock.TryLock(); }).join();
  EXPECT_FALSE(otherGotIt);
  EXPECT_TRUE(lock.TryLock());  // the holder re-enters
  lock.Unlock();
  lock.Unlock();
  std::thread([&] {
    otherGotIt = lock.TryLock();
    if (otherGotIt) lock.Unlock();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

// Both locks keep a counter exact when every worker takes them twice over.
TEST(QvLockThreads, NestedLockingGuardsSharedState) {
  QvLock lock;
  QvMutex mutex;
  int lockCount = 0;
  int mutexCount = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        lock.Lock();
        lock.Lock();
        ++lockCount;
        lock.Unlock();
        lock.Unlock();
        mutex.Lock();
        mutex.Lock();
        ++mutexCount;
        mutex.Unlock();
        mutex.Unlock();
      }
    });
  }
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(lockCount, kWorkers * kRounds);
  EXPECT_EQ(mutexCount, kWorkers * kRounds);
}

TEST(QvEventThreads, SetReleasesEveryWaiter) {
  QvEvent event;
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int w = 0; w < kWorkers; ++w) {
    waiters.emplace_back([&] {
      if (event.Wait(-1)) released.fetch_add(1);
    });
  }
  event.Set();
  for (std::thread& t : waiters) t.join();
  EXPECT_EQ(released.load(), kWorkers);
}

TEST(QvEventThreads, TimedWaitSeesASetFromAnotherThread) {
  QvEvent event;
  std::thread setter([&] { event.Set(); });
  EXPECT_TRUE(event.Wait(kPatience));
  setter.join();
}

TEST(QvSemaphoreThreads, WaitsForTheTokenAnotherThreadHolds) {
  QvSemaphore semaphore;
  ASSERT_TRUE(semaphore.Create());
  ASSERT_TRUE(semaphore.Wait(0));
  bool early = true;
  std::thread([&] { early = semaphore.Wait(10); }).join();
  EXPECT_FALSE(early);
  bool late = false;
  QvEvent waiting;
  std::thread taker([&] {
    waiting.Set();
    late = semaphore.Wait(kPatience);
  });
  ASSERT_TRUE(waiting.Wait(kPatience));
  EXPECT_TRUE(semaphore.Release());
  taker.join();
  EXPECT_TRUE(late);
}

TEST(QvSemaphoreThreads, ServesAsALock) {
  QvSemaphore semaphore;
  ASSERT_TRUE(semaphore.Create());
  int count = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        if (!semaphore.Wait(-1)) return;
        ++count;
        semaphore.Release();
      }
    });
  }
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(count, kWorkers * kRounds);
}

TEST(QvConditionThreads, SignalAndBroadcastWakeWaiters) {
  QvLock lock;
  QvCondition condition;
  int tickets = 0;
  int served = 0;
  std::vector<std::thread> waiters;
  for (int w = 0; w < kWorkers; ++w) {
    waiters.emplace_back([&] {
      lock.Lock();
      while (tickets == 0) ASSERT_TRUE(condition.Wait(lock));
      --tickets;
      ++served;
      lock.Unlock();
    });
  }
  // One ticket and one signal serve one waiter.
  lock.Lock();
  tickets = 1;
  condition.Signal();
  while (served < 1) {
    lock.Unlock();
    QvSleep(1);
    lock.Lock();
  }
  // The rest come at once and need every waiter woken.
  tickets = kWorkers - 1;
  condition.Broadcast();
  lock.Unlock();
  for (std::thread& t : waiters) t.join();
  EXPECT_EQ(served, kWorkers);
  EXPECT_EQ(tickets, 0);
}

// Reader 1 holds the lock; a writer comes and waits for it; then a second
// reader comes. The second reader must queue behind the writer rather than
// join reader 1, or a stream of readers could starve writers.
TEST(QvReadWriteLockThreads, LateReaderWaitsBehindAWaitingWriter) {
  QvReadWriteLock rw;
  QvLock logLock;
  std::string log;
  auto note = [&](const char* what) {
    logLock.Lock();
    log += what;
    logLock.Unlock();
  };

  rw.LockRead();
  std::thread writer([&] {
    rw.LockWrite();
    note("W");
    rw.UnlockWrite();
  });
  // The writer counts itself as pending before it sleeps.
  for (int i = 0; i < kPatience; ++i) {
    rw.lock.Lock();
    const bool pending = rw.writersPending > 0;
    rw.lock.Unlock();
    if (pending) break;
    QvSleep(1);
  }
  QvEvent lateIn;
  std::thread lateReader([&] {
    rw.LockRead();
    note("R");
    lateIn.Set();
    rw.UnlockRead();
  });
  // A reader-first lock lets it in beside reader 1 right away.
  EXPECT_FALSE(lateIn.Wait(100));
  rw.UnlockRead();
  writer.join();
  lateReader.join();
  EXPECT_EQ(log, "WR");
  EXPECT_EQ(rw.activeReaders, 0);
  EXPECT_EQ(rw.writersPending, 0);
  EXPECT_EQ(rw.writerActive, 0);
}

// Readers share, writers exclude: a writer never sees a reader in, and the
// written value is whole when read.
TEST(QvReadWriteLockThreads, WritersExcludeReadersAndEachOther) {
  QvReadWriteLock rw;
  int first = 0;
  int second = 0;
  std::atomic<int> readersIn{0};
  std::atomic<bool> broken{false};
  std::vector<std::thread> threads;
  for (int w = 0; w < kWorkers; ++w) {
    const bool writes = w % 2 == 0;
    threads.emplace_back([&, writes] {
      for (int i = 0; i < kRounds / 5; ++i) {
        if (writes) {
          rw.LockWrite();
          if (readersIn.load() != 0) broken = true;
          ++first;
          ++second;
          rw.UnlockWrite();
        } else {
          rw.LockRead();
          readersIn.fetch_add(1);
          if (first != second) broken = true;
          readersIn.fetch_sub(1);
          rw.UnlockRead();
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(broken.load());
  EXPECT_EQ(first, (kWorkers / 2) * (kRounds / 5));
}

}  // namespace
