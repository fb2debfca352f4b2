// The UI event queue of an application object: its capacity, coalescing,
// the drain's count and stop, and when it takes posts at all.
#include <gtest/gtest.h>

#include "app/framework/tests/app_fixture.h"

namespace {

// Posts events to a fixture application and compares what its handler received, and in what order,
// with what went in. The tests start the app with Init(Params(5)) and shut it down themselves; in
// between, Deliver or ProcessUIEvents runs the drain. The handled list collects event codes, while
// onEvent lets a test read payloads or post again from inside a drain.
QvUIEvent Event(uint32_t code, int32_t value = 0) { return QvUIEvent(code, QvVariant(value)); }

class AppQueueTest : public AppTest {};

TEST_F(AppQueueTest, The4096thPostIsRefused) {
  TestApp app;
  ASSERT_TRUE(app.Init(Params(5)));
  // The values 0 to 4094 make 4095 accepted posts, so the next one is the 4096th and must be
  // refused without changing the count.
  for (int32_t i = 0; i < 4095; ++i) ASSERT_TRUE(app.PostUIEvent(Event(100, i))) << i;
  EXPECT_FALSE(app.PostUIEvent(Event(100, 4095)));
  EXPECT_EQ(app.GetQueue().GetCount(), 4095);
  Deliver(app);
  ASSERT_EQ(app.handled.size(), 4095u);
  // The drain has made room, so a refusal does not last.
  EXPECT_TRUE(app.PostUIEvent(Event(100)));
  app.Shutdown();
}

TEST_F(AppQueueTest, CoalescingOverwritesInPlace) {
  TestApp app;
  ASSERT_TRUE(app.Init(Params(5)));
  std::vector<int32_t> values;
  app.onEvent = [&](const QvUIEvent& e) { values.push_back(e.payload.ToInt32()); };
  EXPECT_TRUE(app.PostUIEvent(Event(1, 10)));            // A
  EXPECT_TRUE(app.PostUIEventCoalesced(Event(34, 21)));  // X1
  EXPECT_TRUE(app.PostUIEvent(Event(2, 30)));            // B
  EXPECT_TRUE(app.PostUIEventCoalesced(Event(34, 22)));  // X2 replaces X1 where it stood
  Deliver(app);
  // The queue holds 1, 34, 2 when the second 34 comes. It takes over the first one's place, so the
  // payload at that place is 22 and 21 is never handled.
  EXPECT_EQ(app.handled, (std::vector<uint32_t>{1, 34, 2}));
  EXPECT_EQ(values, (std::vector<int32_t>{10, 22, 30}));
  app.Shutdown();
}

TEST_F(AppQueueTest, ADrainHandlesWhatWasQueuedWhenItStarted) {
  TestApp app;
  ASSERT_TRUE(app.Init(Params(5)));
  app.onEvent = [&](const QvUIEvent& e) {
    // Codes 1 to 3 post 11 to 13 from inside the drain. The limit of 10 keeps those from posting
    // in turn.
    if (e.code < 10) app.PostUIEvent(Event(e.code + 10));
  };
  for (uint32_t c = 1; c <= 3; ++c) app.PostUIEvent(Event(c));
  app.ProcessUIEvents();
  EXPECT_EQ(app.handled, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(app.GetQueue().GetCount(), 3);
  app.ProcessUIEvents();
  EXPECT_EQ(app.handled, (std::vector<uint32_t>{1, 2, 3, 11, 12, 13}));
  app.Shutdown();
}

TEST_F(AppQueueTest, FalseFromTheHandlerStopsTheDrain) {
  TestApp app;
  ASSERT_TRUE(app.Init(Params(5)));
  app.stopAt = 2;
  for (uint32_t c = 1; c <= 4; ++c) app.PostUIEvent(Event(c));
  app.ProcessUIEvents();
  // The event that stops the drain is itself used up: 2 is not handled again, and 3 and 4 wait for
  // the next drain.
  EXPECT_EQ(app.handled, (std::vector<uint32_t>{1, 2}));
  app.stopAt = 0;
  app.ProcessUIEvents();
  EXPECT_EQ(app.handled, (std::vector<uint32_t>{1, 2, 3, 4}));
  app.Shutdown();
}

TEST_F(AppQueueTest, TheWakeUpDrainsThroughTheWindowPort) {
  TestApp app;
  ASSERT_TRUE(app.Init(Params(5)));
  EXPECT_TRUE(app.PostUIEvent(Event(7)));
  EXPECT_TRUE(app.handled.empty());
  Deliver(app);
  EXPECT_EQ(app.handled, (std::vector<uint32_t>{7}));
  // A wake-up that finds the queue empty does nothing.
  app.HandleWindowMessage(QvApp::kWakeCode, 0, nullptr);
  app.HandleWindowMessage(2, 0, nullptr);
  EXPECT_EQ(app.handled.size(), 1u);
  app.Shutdown();
}

TEST_F(AppQueueTest, PostsBeforeInitAndAfterShutdownAreRefused) {
  TestApp app;
  EXPECT_FALSE(app.PostUIEvent(Event(1)));
  EXPECT_FALSE(app.PostUIEventCoalesced(Event(1)));
  ASSERT_TRUE(app.Init(Params(5)));
  EXPECT_TRUE(app.PostUIEvent(Event(1)));
  app.Shutdown();
  EXPECT_EQ(app.GetQueue().GetCount(), 0);  // discarded unhandled
  EXPECT_FALSE(app.PostUIEvent(Event(2)));
  EXPECT_FALSE(app.PostUIEventCoalesced(Event(2)));
  EXPECT_TRUE(app.handled.empty());
}

}  // namespace
