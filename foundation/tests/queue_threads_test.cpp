#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "foundation/qv_queue.h"

namespace {

struct Item {
  int32_t producer;
  int32_t sequence;
};

// Producers post under the ring's lock while one consumer pops; every item
// arrives once and in its producer's order.
TEST(QvQueueThreads, ProducersAndOneConsumer) {
  constexpr int kProducers = 4;
  constexpr int kItems = 5000;
  QvQueue<Item> queue(16);
  std::atomic<int> done{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&queue, &done, p] {
      for (int i = 0; i < kItems; ++i) {
        while (!queue.Post({p, i})) std::this_thread::yield();
      }
      done.fetch_add(1);
    });
  }
  std::vector<int> next(kProducers, 0);
  int received = 0;
  while (received < kProducers * kItems) {
    Item item;
    if (!queue.Pop(item)) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(item.sequence, next[item.producer]);
    ++next[item.producer];
    ++received;
  }
  for (std::thread& t : producers) t.join();
  EXPECT_EQ(done.load(), kProducers);
  EXPECT_EQ(queue.GetCount(), 0);
}

// Racing posters of the same item: the search and the post happen under one
// hold, so the item is queued once however the posts interleave.
TEST(QvQueueThreads, RacingUniquePostsQueueTheItemOnce) {
  constexpr int kPosters = 8;
  for (int round = 0; round < 200; ++round) {
    QvQueue<Item> queue(32);
    std::atomic<bool> go{false};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
      posters.emplace_back([&queue, &go, p] {
        while (!go.load()) std::this_thread::yield();
        queue.PostUnique({7, p}, nullptr, false);
      });
    }
    go.store(true);
    for (std::thread& t : posters) t.join();
    ASSERT_EQ(queue.GetCount(), 1) << "round " << round;
  }
}

}  // namespace
