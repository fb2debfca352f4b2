#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "foundation/qv_event.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_semaphore.h"
#include "foundation/qv_thread.h"
#include "foundation/qv_tick_count.h"

namespace {

TEST(QvEvent, StaysSetUntilReset) {
  QvEvent event;
  EXPECT_FALSE(event.Wait(0));
  EXPECT_FALSE(event.Wait(5));  // times out unset
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_TRUE(event.Wait(-1));  // manual reset: a wait does not consume it
  event.Reset();
  EXPECT_FALSE(event.Wait(0));
}

TEST(QvSemaphore, StartsWithOneTokenOnceCreated) {
  QvSemaphore semaphore;
  EXPECT_FALSE(semaphore.Wait(0));
  EXPECT_FALSE(semaphore.Release());
  ASSERT_TRUE(semaphore.Create());
  EXPECT_FALSE(semaphore.Create());
  EXPECT_TRUE(semaphore.Wait(0));
  EXPECT_FALSE(semaphore.Wait(5));
  EXPECT_TRUE(semaphore.Release());
  EXPECT_TRUE(semaphore.Release());  // a count, not a flag: two tokens now
  EXPECT_TRUE(semaphore.Wait(0));
  EXPECT_TRUE(semaphore.Wait(0));
  EXPECT_FALSE(semaphore.Wait(0));
}

TEST(QvLock, ReentersOnTheOwningThread) {
  QvLock lock;
  lock.Lock();
  EXPECT_TRUE(lock.TryLock());
  lock.Lock();
  lock.Unlock();
  lock.Unlock();
  lock.Unlock();
  EXPECT_TRUE(lock.TryLock());
  lock.Unlock();
  QvMutex mutex;
  mutex.Lock();
  mutex.Lock();
  mutex.Unlock();
  mutex.Unlock();
}

TEST(QvThreadHelpers, AtomicCountersReturnTheNewValue) {
  uint32_t counter = 0;
  EXPECT_EQ(QvAtomicIncrement(&counter), 1u);
  EXPECT_EQ(QvAtomicIncrement(&counter), 2u);
  EXPECT_EQ(QvAtomicDecrement(&counter), 1u);
  EXPECT_EQ(QvAtomicDecrement(&counter), 0u);
  EXPECT_EQ(QvAtomicDecrement(&counter), 0xFFFFFFFFu);  // wraps like the unsigned word it is
  EXPECT_NE(QvGetCurrentThreadId(), 0u);
}

// The timer is the monotonic clock in milliseconds, cut to 32 bits.
TEST(QvTickCount, ReadsTheMonotonicClockInMilliseconds) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  using std::chrono::steady_clock;
  const uint64_t before = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  const uint32_t tick = QvGetTickCount();
  const uint64_t after = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Unsigned differences, so the comparison holds across the wrap.
  EXPECT_LE(tick - static_cast<uint32_t>(before), static_cast<uint32_t>(after - before));
}

}  // namespace
