#include "foundation/qv_thread_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "foundation/qv_event.h"
#include "foundation/qv_thread.h"

namespace {

constexpr int32_t kPatience = 10000;

// Sets an event when the thread it lives on ends, after the pool's own last
// step on that thread.
struct ExitSignal {
  QvEvent* event = nullptr;
  bool slow = false;
  ~ExitSignal() {
    // A slow exit stands for a library freeing its per-thread state.
    if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (event != nullptr) event->Set();
  }
};

class Body : public QvThreadPool::IThreadEntry {
 public:
  explicit Body(int32_t result, bool waits = false) : result_(result) {
    if (!waits) release.Set();
  }
  int32_t Run(void* argument) override {
    thread_local ExitSignal exitSignal;
    if (tracksExit) exitSignal.event = &exited;
    exitSignal.slow = slowExit;
    sawArgument = argument;
    started.Set();
    release.Wait(kPatience);
    return result_;
  }
  QvEvent started;
  QvEvent release;
  // Only for bodies that outlive their thread's end: tests that set it wait
  // for exited before the body goes.
  bool tracksExit = false;
  bool slowExit = false;
  QvEvent exited;
  void* sawArgument = reinterpret_cast<void*>(1);

 private:
  int32_t result_;
};

// Numbers are process-wide, so the first ones are seen in a process of
// their own.
TEST(QvThreadPoolThreads, NumbersStartAtOneAlsoAfterAJoin) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QvThreadPool* pool = QvThreadPool::GetInstance();
        Body first(0);
        Body second(0);
        uint32_t one = 0;
        uint32_t two = 0;
        int code = 0;
        if (!pool->StartThread(&first, &one)) code = 10;
        if (pool->JoinThread(one, kPatience) != 0) code = 11;
        if (!pool->StartThread(&second, &two)) code = 12;
        if (pool->JoinThread(two, kPatience) != 0) code = 13;
        if (one != 1) code = 1;
        if (two != 2) code = 2;
        std::exit(code);
      },
      testing::ExitedWithCode(0), "");
}

TEST(QvThreadPoolThreads, JoinGivesTheResultOnceThenTheNumberIsUnknown) {
  QvThreadPool* pool = QvThreadPool::GetInstance();
  Body body(42);
  uint32_t number = 0;
  ASSERT_TRUE(pool->StartThread(&body, &number));
  EXPECT_NE(number, 0u);
  EXPECT_EQ(pool->JoinThread(number, kPatience), 42);
  EXPECT_EQ(body.sawArgument, nullptr);
  EXPECT_EQ(pool->JoinThread(number, kPatience), QvThreadPool::kJoinUnknown);
  EXPECT_EQ(pool->JoinThread(number, 0), -1);
  EXPECT_EQ(pool->JoinThread(0, 0), -1);

  // A finished thread is joined at once, even without waiting.
  Body quick(7);
  quick.tracksExit = true;
  uint32_t quickNumber = 0;
  ASSERT_TRUE(pool->StartThread(&quick, &quickNumber));
  ASSERT_TRUE(quick.exited.Wait(kPatience));
  EXPECT_EQ(pool->JoinThread(quickNumber, 0), 7);
  EXPECT_TRUE(pool->StartThread(&body, nullptr));  // the number may be left out
  EXPECT_EQ(pool->JoinThread(quickNumber + 1, kPatience), 42);
}

TEST(QvThreadPoolThreads, TimedOutJoinKeepsTheThreadForALaterOne) {
  QvThreadPool* pool = QvThreadPool::GetInstance();
  Body body(-5, true);
  uint32_t number = 0;
  ASSERT_TRUE(pool->StartThread(&body, &number));
  ASSERT_TRUE(body.started.Wait(kPatience));
  EXPECT_EQ(pool->JoinThread(number, 10), QvThreadPool::kJoinTimeout);
  EXPECT_EQ(pool->JoinThread(number, 0), -101);
  body.release.Set();
  EXPECT_EQ(pool->JoinThread(number, kPatience), -5);
}

TEST(QvThreadPoolThreads, SecondJoinWhileOneWaitsIsBusy) {
  QvThreadPool* pool = QvThreadPool::GetInstance();
  Body body(3, true);
  uint32_t number = 0;
  ASSERT_TRUE(pool->StartThread(&body, &number));
  int32_t firstResult = 0;
  std::thread joiner([&] {
    // Meeting one of the probes below is the same refusal the other way round.
    do firstResult = pool->JoinThread(number, -1);
    while (firstResult == QvThreadPool::kJoinBusy);
  });
  // Until the joiner is in, a look without waiting times out.
  int32_t seen = QvThreadPool::kJoinTimeout;
  for (int i = 0; i < kPatience && seen == QvThreadPool::kJoinTimeout; ++i) {
    seen = pool->JoinThread(number, 0);
    if (seen == QvThreadPool::kJoinTimeout) QvSleep(1);
  }
  EXPECT_EQ(seen, QvThreadPool::kJoinBusy);
  body.release.Set();
  joiner.join();
  EXPECT_EQ(firstResult, 3);
  EXPECT_EQ(pool->JoinThread(number, 0), QvThreadPool::kJoinUnknown);
}

// A join returns once the thread has ended, its exit handlers included: a
// process that joins its workers before it exits loses none of their
// per-thread state. The joiner and the ending thread race, so the join is
// repeated.
TEST(QvThreadPoolThreads, AJoinWaitsForTheThreadsExitHandlers) {
  QvThreadPool* pool = QvThreadPool::GetInstance();
  for (int round = 0; round < 200; ++round) {
    Body body(4);
    body.tracksExit = true;
    body.slowExit = true;
    uint32_t number = 0;
    ASSERT_TRUE(pool->StartThread(&body, &number));
    ASSERT_EQ(pool->JoinThread(number, kPatience), 4);
    ASSERT_TRUE(body.exited.Wait(0)) << "round " << round;
  }
}

// A thread forgotten while it runs still has its record to finish in.
TEST(QvThreadPoolThreads, ForgottenThreadEndsSafely) {
  QvThreadPool* pool = QvThreadPool::GetInstance();
  Body body(1, true);
  body.tracksExit = true;
  uint32_t number = 0;
  ASSERT_TRUE(pool->StartThread(&body, &number));
  pool->RemoveThread(number);
  EXPECT_EQ(pool->JoinThread(number, 0), QvThreadPool::kJoinUnknown);
  body.release.Set();
  EXPECT_TRUE(body.exited.Wait(kPatience));
}

// Destroying the pool leaves running threads to end on their own and frees
// the records of finished ones; a new pool goes on numbering.
TEST(QvThreadPoolThreads, DestroyedPoolLetsItsThreadsEnd) {
  QvThreadPool* pool = QvThreadPool::GetInstance();
  Body finished(0);
  Body running(0, true);
  finished.tracksExit = true;
  running.tracksExit = true;
  uint32_t first = 0;
  uint32_t second = 0;
  ASSERT_TRUE(pool->StartThread(&finished, &first));
  ASSERT_TRUE(pool->StartThread(&running, &second));
  ASSERT_TRUE(finished.exited.Wait(kPatience));
  QvThreadPool::DestroyInstance();
  running.release.Set();
  EXPECT_TRUE(running.exited.Wait(kPatience));

  QvThreadPool* again = QvThreadPool::GetInstance();
  Body body(9);
  uint32_t third = 0;
  ASSERT_TRUE(again->StartThread(&body, &third));
  EXPECT_GT(third, second);
  EXPECT_EQ(again->JoinThread(third, kPatience), 9);
  EXPECT_EQ(again->JoinThread(first, 0), QvThreadPool::kJoinUnknown);
}

}  // namespace
