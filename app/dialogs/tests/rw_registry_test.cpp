/*
 * Checks the table of open dialogs kept by owner window, first its rules on one thread, then
 * lookups from three threads while a fourth adds, marks and removes entries. The handles are small
 * numbers cast to the handle type, so no real window is needed.
 */
#include "app/dialogs/rw_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

int answersSeen = 0;

ZqNativeWindow Window(uintptr_t n) { return reinterpret_cast<ZqNativeWindow>(n); }

TEST(RwRegistry, OneEntryPerOwnerWithItsDelegate) {
  RwRegistry r;
  int record = 0;
  // Only the addresses count: two separate objects stand for two delegates.
  const int delegateA = 0, delegateB = 0;
  EXPECT_TRUE(r.Add({Window(1), &record, &delegateA, false}));
  EXPECT_FALSE(r.Add({Window(1), nullptr, &delegateB, false}));
  EXPECT_TRUE(r.Add({nullptr, nullptr, &delegateB, false}));  // the desktop is an owner too
  EXPECT_EQ(r.Find(Window(1)), &record);
  EXPECT_EQ(r.OwnersOf(&delegateA, false), (std::vector<ZqNativeWindow>{Window(1)}));
  // With true the delegate is ignored and every owner is given.
  EXPECT_EQ(r.OwnersOf(nullptr, true).size(), 2u);
  EXPECT_FALSE(r.ClosedByProgram(Window(1)));
  r.MarkClosedByProgram(Window(1));
  EXPECT_TRUE(r.ClosedByProgram(Window(1)));
  r.Remove(Window(1));
  EXPECT_FALSE(r.Has(Window(1)));
  EXPECT_TRUE(r.Has(nullptr));
}

// Other threads ask whether an owner has a box while the UI thread opens
// and closes them.
TEST(RwRegistryThreads, QuestionsFromOtherThreadsMeetOpeningAndClosing) {
  RwRegistry r;
  std::atomic<bool> stop{false};
  std::atomic<int> seen{0};
  std::vector<std::thread> askers;
  for (int t = 0; t < 3; ++t) {
    askers.emplace_back([&] {
      while (!stop.load()) {
        for (uintptr_t w = 1; w <= 8; ++w) seen += r.Has(Window(w)) ? 1 : 0;
        seen += static_cast<int>(r.OwnersOf(nullptr, true).size());
      }
    });
  }
  for (int round = 0; round < 2000; ++round) {
    // Walks through windows 1 to 8. Only every third round removes its window, so many calls to
    // Add meet an entry that is still there.
    const uintptr_t w = 1 + static_cast<uintptr_t>(round % 8);
    r.Add({Window(w), nullptr, nullptr, false});
    r.MarkClosedByProgram(Window(w));
    if (round % 3 == 0) r.Remove(Window(w));
  }
  stop = true;
  for (std::thread& t : askers) t.join();
  // The askers' answers only keep their reads alive; ThreadSanitizer judges.
  answersSeen = seen.load();
  // Windows 1, 4 and 7 were already removed in rounds 1992, 1995 and 1998, so Remove also has to
  // accept an owner without an entry.
  for (uintptr_t w = 1; w <= 8; ++w) r.Remove(Window(w));
  EXPECT_TRUE(r.OwnersOf(nullptr, true).empty());
}

}  // namespace
