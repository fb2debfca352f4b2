// Posting from many threads while the UI thread drains.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/framework/tests/app_fixture.h"

namespace {

// Eight threads post 500 numbered events each while the test's own thread drains the queue and
// checks them in the handler. A payload is thread * 500 + index, which lets the handler tell the
// posters apart. Only the refused count is shared with the posters, so it alone is atomic.
class AppQueueThreads : public AppTest {};

TEST_F(AppQueueThreads, EightPostersDuringDrainsEachEventOnceInItsThreadsOrder) {
  constexpr int32_t kThreads = 8;
  constexpr int32_t kEach = 500;
  TestApp app;
  ASSERT_TRUE(app.Init(Params(5)));
  std::vector<int32_t> next(kThreads, 0);
  int32_t seen = 0;
  bool inOrder = true;
  app.onEvent = [&](const QvUIEvent& e) {
    const int32_t value = e.payload.ToInt32();
    const int32_t thread = value / kEach;
    // Value 1207 is index 207 of thread 2 and must equal next[2], so a lost, doubled or overtaken
    // event clears inOrder.
    inOrder = inOrder && thread >= 0 && thread < kThreads && value % kEach == next[thread];
    if (thread >= 0 && thread < kThreads) ++next[thread];
    ++seen;
  };
  std::atomic<int32_t> refused{0};
  std::vector<std::thread> posters;
  for (int32_t t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int32_t i = 0; i < kEach; ++i) {
        if (!app.PostUIEvent(QvUIEvent(50, QvVariant(t * kEach + i)))) refused.fetch_add(1);
      }
    });
  }
  while (seen < kThreads * kEach && refused.load() == 0) Deliver(app);
  for (std::thread& p : posters) p.join();
  // A refusal can end the loop early; after the join nothing more is posted, so this picks up the
  // rest.
  Deliver(app);
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(seen, kThreads * kEach);
  EXPECT_TRUE(inOrder);
  for (int32_t t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach) << t;
  app.Shutdown();
}

}  // namespace
