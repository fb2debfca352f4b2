#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/qv_string.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 20000;

// Copies of one block made, assigned and dropped on eight threads at once:
// the count must come back to the one owner, the text untouched.
TEST(QvStringThreads, SharedBlockCountsStayExact) {
  QvString source("shared between threads");
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&source, &ready, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
      }
      QvString keep;
      for (int i = 0; i < kRounds; ++i) {
        QvString copy(source);
        QvString other;
        other = copy;
        if (i % 7 == t) keep = other;
        if (i % 11 == 0) {
          other.Append("!");  // a write unshares this copy only
          EXPECT_FALSE(other.SharesBlockWith(source));
        }
        EXPECT_STREQ(copy.CStr(), "shared between threads");
      }
    });
  }
  for (std::thread& th : threads) th.join();
  // Only source holds the block now: a write may happen in place.
  const char* before = source.CStr();
  EXPECT_EQ(source.GetWritableBuffer(), before);
  EXPECT_STREQ(source.CStr(), "shared between threads");
}

// The last of many threads to drop its copy frees the block; ASan and TSan
// see any early free or unordered access.
TEST(QvStringThreads, LastDropperFreesTheBlock) {
  for (int round = 0; round < 200; ++round) {
    std::vector<QvString> copies;
    {
      QvString original;
      original.Format("round %d of a text that lives on the heap", round);
      for (int t = 0; t < kThreads; ++t) copies.push_back(original);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&copies, t] {
        EXPECT_EQ(copies[static_cast<size_t>(t)].CStr()[0], 'r');
        copies[static_cast<size_t>(t)].Release();
      });
    }
    for (std::thread& th : threads) th.join();
  }
}

}  // namespace
