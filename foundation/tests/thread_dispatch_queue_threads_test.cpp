#include "foundation/qv_thread_dispatch_queue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/qv_event.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_thread.h"
#include "foundation/qv_thread_pool.h"

namespace {

constexpr int32_t kPatience = 10000;

// The queue's owner: what its calls did, and on which thread.
struct Owner {
  QvLock lock;
  std::vector<uint32_t> ran;  // ids in the order the calls ran
  std::set<uint32_t> threads;
  QvEvent enteredBlocking;
  QvEvent releaseBlocking;
  QvEvent allRan;
  size_t expected = 0;

  void Note(uint32_t id) {
    lock.Lock();
    ran.push_back(id);
    threads.insert(QvGetCurrentThreadId());
    if (ran.size() == expected) allRan.Set();
    lock.Unlock();
  }
};

// Records the call and answers with its argument plus its id.
void Record(Owner* owner, uint32_t id, const QvVariant* argument, QvVariant* result) {
  owner->Note(id);
  *result = QvVariant(argument->ToInt32() + static_cast<int32_t>(id));
}

// Records the call, then holds the worker until the test lets it go.
void Block(Owner* owner, uint32_t id, const QvVariant*, QvVariant*) {
  owner->Note(id);
  owner->enteredBlocking.Set();
  owner->releaseBlocking.Wait(kPatience);
}

class Observer : public QvThreadDispatchQueueDelegate {
 public:
  void WillDispatch(uint32_t id, const QvVariant* argument) override {
    Add("will " + std::to_string(id) + " " + argument->ToString().CStr(), true);
  }
  void DidDispatchWhileStopping(uint32_t id, const QvVariant*) override {
    Add("stopping " + std::to_string(id), false);
  }
  void DidDispatch(uint32_t id, const QvVariant*, const QvVariant* result) override {
    Add("did " + std::to_string(id) + " " + result->ToString().CStr(), false);
  }

  std::vector<std::string> Log() {
    lock_.Lock();
    const std::vector<std::string> log = log_;
    lock_.Unlock();
    return log;
  }
  std::set<uint32_t> DidThreads() {
    lock_.Lock();
    const std::set<uint32_t> threads = didThreads_;
    lock_.Unlock();
    return threads;
  }
  uint32_t poster = 0;
  bool willOffThePoster = false;
  QvEvent told;  // set after each DidDispatch or DidDispatchWhileStopping
  size_t expectTold = 0;
  QvEvent allTold;  // set when expectTold calls have been told done

 private:
  void Add(const std::string& line, bool will) {
    lock_.Lock();
    log_.push_back(line);
    if (will && QvGetCurrentThreadId() != poster) willOffThePoster = true;
    if (!will) didThreads_.insert(QvGetCurrentThreadId());
    const bool allTold = !will && ++toldCount_ == expectTold;
    lock_.Unlock();
    if (!will) told.Set();
    if (allTold) this->allTold.Set();
  }
  QvLock lock_;
  std::vector<std::string> log_;
  std::set<uint32_t> didThreads_;
  size_t toldCount_ = 0;
};

TEST(QvThreadDispatchQueueThreads, RunsCallsInOrderOnItsWorker) {
  Owner owner;
  owner.expected = 3;
  Observer observer;
  observer.poster = QvGetCurrentThreadId();
  observer.expectTold = 3;
  {
    QvThreadDispatchQueue<Owner> queue(&owner);
    EXPECT_EQ(queue.GetThreadNumber(), 0u);
    ASSERT_TRUE(queue.Post(&Record, QvVariant(int32_t{10}), 1, &observer));
    ASSERT_TRUE(queue.Post(&Record, QvVariant(int32_t{20}), 2, &observer));
    ASSERT_TRUE(queue.Post(&Record, QvVariant(int32_t{30}), 3, &observer));
    EXPECT_NE(queue.GetThreadNumber(), 0u);
    // Told done before the stop: a stop while the last one runs would make
    // it DidDispatchWhileStopping.
    ASSERT_TRUE(observer.allTold.Wait(kPatience));
    EXPECT_TRUE(queue.Stop());
    EXPECT_EQ(queue.GetThreadNumber(), 0u);
  }
  EXPECT_EQ(owner.ran, (std::vector<uint32_t>{1, 2, 3}));
  ASSERT_EQ(owner.threads.size(), 1u);
  EXPECT_NE(*owner.threads.begin(), observer.poster);
  EXPECT_FALSE(observer.willOffThePoster);
  EXPECT_EQ(observer.DidThreads(), owner.threads);
  // Each WillDispatch comes before its own call is told done; the posts may
  // run ahead of the worker, so only that order is fixed.
  const std::vector<std::string> log = observer.Log();
  ASSERT_EQ(log.size(), 6u);
  std::vector<std::string> wills;
  std::vector<std::string> dids;
  for (const std::string& line : log) (line.rfind("will", 0) == 0 ? wills : dids).push_back(line);
  EXPECT_EQ(wills, (std::vector<std::string>{"will 1 10", "will 2 20", "will 3 30"}));
  EXPECT_EQ(dids, (std::vector<std::string>{"did 1 11", "did 2 22", "did 3 33"}));
  for (int i = 0; i < 3; ++i) {
    const std::string id = std::to_string(i + 1);
    size_t willAt = 0;
    size_t didAt = 0;
    for (size_t j = 0; j < log.size(); ++j) {
      if (log[j].rfind("will " + id, 0) == 0) willAt = j;
      if (log[j].rfind("did " + id, 0) == 0) didAt = j;
    }
    EXPECT_LT(willAt, didAt) << id;
  }
}

TEST(QvThreadDispatchQueueThreads, StopDropsPendingCallsAndTellsTheRunningOne) {
  Owner owner;
  Observer observer;
  observer.poster = QvGetCurrentThreadId();
  QvThreadDispatchQueue<Owner> queue(&owner);
  EXPECT_TRUE(queue.Stop());  // never posted to
  ASSERT_TRUE(queue.Post(&Block, QvVariant(), 100, &observer));
  ASSERT_TRUE(owner.enteredBlocking.Wait(kPatience));
  for (uint32_t id = 1; id <= 10; ++id) ASSERT_TRUE(queue.Post(&Record, QvVariant(), id, &observer));
  const uint32_t firstWorker = queue.GetThreadNumber();

  bool stopped = false;
  std::thread stopper([&] { stopped = queue.Stop(); });
  for (int i = 0; i < kPatience && !queue.IsStopping(); ++i) QvSleep(1);
  ASSERT_TRUE(queue.IsStopping());
  owner.releaseBlocking.Set();
  stopper.join();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(owner.ran, std::vector<uint32_t>{100});
  const std::vector<std::string> log = observer.Log();
  ASSERT_EQ(log.size(), 12u);
  EXPECT_EQ(log.front(), "will 100 ");
  EXPECT_EQ(log.back(), "stopping 100");  // the ten pending ones were never told

  // The stopped worker has been collected; a new post starts another.
  EXPECT_EQ(QvThreadPool::GetInstance()->JoinThread(firstWorker, 0), QvThreadPool::kJoinUnknown);
  observer.told.Reset();
  ASSERT_TRUE(queue.Post(&Record, QvVariant(int32_t{1}), 7, &observer));
  const uint32_t secondWorker = queue.GetThreadNumber();
  EXPECT_NE(secondWorker, 0u);
  EXPECT_NE(secondWorker, firstWorker);
  ASSERT_TRUE(observer.told.Wait(kPatience));
  EXPECT_EQ(owner.ran, (std::vector<uint32_t>{100, 7}));
  EXPECT_EQ(observer.Log().back(), "did 7 8");
  EXPECT_TRUE(queue.Stop());
}

TEST(QvThreadDispatchQueueThreads, RacingFirstPostsStartOneWorker) {
  constexpr int kPosters = 16;
  Owner owner;
  owner.expected = kPosters;
  QvThreadDispatchQueue<Owner> queue(&owner);
  QvEvent go;
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&, p] {
      go.Wait(kPatience);
      EXPECT_TRUE(queue.Post(&Record, QvVariant(), static_cast<uint32_t>(p), nullptr));
    });
  }
  go.Set();
  for (std::thread& t : posters) t.join();
  ASSERT_TRUE(owner.allRan.Wait(kPatience));
  EXPECT_EQ(owner.threads.size(), 1u);
  EXPECT_EQ(std::set<uint32_t>(owner.ran.begin(), owner.ran.end()).size(), static_cast<size_t>(kPosters));
  EXPECT_TRUE(queue.Stop());
}

// An owner that forgets to stop: the destructor stops the worker rather than
// leave it on a destroyed queue.
TEST(QvThreadDispatchQueueThreads, DestructorStopsAWorkerLeftRunning) {
  Owner owner;
  owner.expected = 1;
  uint32_t worker = 0;
  {
    QvThreadDispatchQueue<Owner> queue(&owner);
    ASSERT_TRUE(queue.Post(&Record, QvVariant(), 1, nullptr));
    ASSERT_TRUE(owner.allRan.Wait(kPatience));
    worker = queue.GetThreadNumber();
  }
  EXPECT_EQ(QvThreadPool::GetInstance()->JoinThread(worker, 0), QvThreadPool::kJoinUnknown);
}

}  // namespace
