/*
 * Drives a headless port's loop by hand and checks what each pass delivers. Posting a message,
 * advancing the clock or injecting a resize or map sets up work, and RunPending then hands over
 * messages, ticks, timers and paints on the calling thread. Time stands still unless
 * ZqHeadlessAdvanceClock or RunUntil moves it, so due times can be checked to the millisecond. The
 * later tests follow a size from the window to the root and the back buffer, and read painted
 * pixels back through cairo.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/port/tests/port_fixture.h"

namespace {

using Lines = ZqTestEventLogWidget::Log;

// Handler and callback write to the same list, which makes their order relative to each other
// visible. The context is read as a C string, so it must be set to one.
struct Recorder : ZqWindowPort::IMsgHandler {
  std::vector<std::string> heard;
  void HandleWindowMessage(uint32_t code, uintptr_t parameter, void* context) override {
    heard.push_back("handler " + std::to_string(code) + " " + std::to_string(parameter) + " " +
                    static_cast<const char*>(context));
  }
};

void RecordCallback(uint32_t code, uintptr_t parameter, void* user) {
  static_cast<Recorder*>(user)->heard.push_back("callback " + std::to_string(code) + " " + std::to_string(parameter));
}

TEST_F(HeadlessPortTest, PostedMessagesArriveInTheLoopCallbackFirst) {
  Recorder r;
  char context[] = "ctx";
  port_->SetMsgHandler(&r, context);
  port_->SetMsgCallback(RecordCallback, &r);
  EXPECT_TRUE(port_->PostToHandler(1, 10));
  EXPECT_TRUE(port_->PostToHandler(2, 20));
  // Posting only queues; nothing may be heard until the loop runs.
  EXPECT_TRUE(r.heard.empty());
  port_->RunPending();
  // The order is kept per message: callback and handler both get message 1 before either gets
  // message 2.
  EXPECT_EQ(r.heard, (std::vector<std::string>{"callback 1 10", "handler 1 10 ctx", "callback 2 20",
                                               "handler 2 20 ctx"}));
  // Without a receiver a message is dropped, never held.
  port_->SetMsgHandler(nullptr, nullptr);
  port_->SetMsgCallback(nullptr, nullptr);
  EXPECT_TRUE(port_->PostToHandler(3, 0));
  port_->RunPending();
  port_->SetMsgHandler(&r, context);
  port_->RunPending();
  // Message 3 ran while no receiver was set. Had it been held, the pass after the handler came
  // back would have made a fifth entry.
  EXPECT_EQ(r.heard.size(), 4u);
}

TEST_F(HeadlessPortTest, TheWakeUpDescriptorIsReadableWhileMessagesWait) {
  const std::vector<int> fds = port_->GetFds();
  ASSERT_EQ(fds.size(), 1u);
  uint64_t count = 0;
  // With nothing posted the read must fail at once; a blocking descriptor would hang the test
  // here.
  EXPECT_LT(read(fds[0], &count, sizeof count), 0);
  port_->PostToHandler(1, 0);
  port_->PostToHandler(1, 0);
  // One read of 8 bytes takes the wake-up for both posts.
  EXPECT_EQ(read(fds[0], &count, sizeof count), static_cast<ssize_t>(sizeof count));
  EXPECT_GE(count, 1u);
}

// The code is the posting thread's index and the parameter its running number, so next[code] holds
// the number expected from that thread. The fields are plain integers because messages are handled
// inside RunPending, on the test's own thread, and not by the posting threads.
struct ThreadCounter : ZqWindowPort::IMsgHandler {
  static constexpr int32_t kThreads = 4;
  static constexpr uint32_t kPosts = 10000;
  uint32_t next[kThreads] = {};
  uint32_t total = 0;
  bool inOrder = true;
  void HandleWindowMessage(uint32_t code, uintptr_t parameter, void*) override {
    // The range test comes first and keeps next[code] inside the array. A sequence 0, 1, 3 arrives
    // with next at 2, which clears inOrder for good, then next goes on from 4.
    if (code >= kThreads || parameter != next[code]) inOrder = false;
    if (code < kThreads) next[code] = static_cast<uint32_t>(parameter) + 1;
    ++total;
  }
};


// Adds nothing but a suite name, by which a gtest filter can pick or leave out the threaded test.
class PortThreads : public HeadlessPortTest {};

TEST_F(PortThreads, FourThreadsPostingTenThousandEachAllArriveEachInOrder) {
  ThreadCounter counter;
  port_->SetMsgHandler(&counter, nullptr);
  std::vector<std::thread> threads;
  std::atomic<int32_t> failures{0};
  for (int32_t t = 0; t < ThreadCounter::kThreads; ++t) {
    threads.emplace_back([this, t, &failures] {
      for (uint32_t i = 0; i < ThreadCounter::kPosts; ++i) {
        if (!port_->PostToHandler(static_cast<uint32_t>(t), i)) failures.fetch_add(1);
      }
    });
  }
  const uint32_t expected = ThreadCounter::kThreads * ThreadCounter::kPosts;
  // Drains while the threads still post, up to 4 * 10000 = 40000 messages. A refused post never
  // arrives, so the loop also ends on a failure instead of spinning forever.
  while (counter.total < expected && failures.load() == 0) {
    port_->RunPending();
    std::this_thread::yield();
  }
  // The threads use the port and the failure count, and destroying a joinable std::thread ends the
  // process, so all are joined first. The pass after it takes what is left if the loop stopped
  // early.
  for (std::thread& t : threads) t.join();
  port_->RunPending();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(counter.total, expected);
  EXPECT_TRUE(counter.inOrder);
}

TEST_F(HeadlessPortTest, TheTickComesEveryTenMillisecondsCountedFromCreation) {
  ZqHeadlessAdvanceClock(9);
  port_->RunPending();
  EXPECT_TRUE(log_.empty());
  // At 9 ms the next tick is 1 ms away, and the timeout says so.
  EXPECT_EQ(port_->GetTimeoutMs(), 1u);
  ZqHeadlessAdvanceClock(1);
  port_->RunPending();
  port_->RunPending();
  ZqHeadlessAdvanceClock(25);
  port_->RunPending();
  // The second pass at 10 ms adds nothing, and the jump from 10 to 35 gives one tick, not one for
  // each of 20 and 30. The text carries the time of delivery.
  EXPECT_EQ(log_, (Lines{"tick 10", "tick 35"}));
}

TEST_F(HeadlessPortTest, WindowTimersRepeatUntilKilled) {
  std::vector<uint32_t> fired;
  auto record = [](ZqWindowPortBase* port, uint32_t id, void* user) {
    // Packs id and time into one number: timer 5 at 30 ms gives 5 * 1000 + 30 = 5030.
    static_cast<std::vector<uint32_t>*>(user)->push_back(id * 1000 + port->GetMilliseconds());
  };
  port_->SetTimer(5, 30, record, &fired);
  // The 10 ms tick falls due before the 30 ms timer, so the tick sets the timeout.
  EXPECT_EQ(port_->GetTimeoutMs(), 10u);
  ZqHeadlessAdvanceClock(30);
  port_->RunPending();
  ZqHeadlessAdvanceClock(30);
  port_->RunPending();
  port_->KillTimer(5);
  ZqHeadlessAdvanceClock(30);
  port_->RunPending();
  EXPECT_EQ(fired, (std::vector<uint32_t>{5030, 5060}));
}

TEST_F(HeadlessPortTest, RunUntilMovesTheClockToWhatIsDue) {
  int32_t ticks = 0;
  port_->SetTimer(1, 50, [](ZqWindowPortBase*, uint32_t, void* user) { ++*static_cast<int32_t*>(user); }, &ticks);
  // No clock call is needed: RunUntil steps to the due times 50, 100 and 150 and stops there, well
  // short of the limit of 1000.
  EXPECT_TRUE(port_->RunUntil([&] { return ticks == 3; }, 1000));
  EXPECT_EQ(port_->GetMilliseconds(), 150u);
  // A condition that never holds uses up the whole limit: 150 + 40 = 190.
  EXPECT_FALSE(port_->RunUntil([] { return false; }, 40));
  EXPECT_EQ(port_->GetMilliseconds(), 190u);
}

TEST_F(HeadlessPortTest, ASizeWhileUnmappedWaitsForTheMap) {
  port_->InjectMapped(false);
  port_->InjectResize(ZqPoint(500, 400));
  // The port keeps its old size too, not just the root, so the two agree until the map brings in
  // the new one.
  EXPECT_EQ(port_->GetClientSize(), ZqPoint(400, 300));
  EXPECT_EQ(Root().GetBounds(), ZqRect(0, 0, 400, 300));
  port_->InjectMapped(true);
  EXPECT_EQ(port_->GetClientSize(), ZqPoint(500, 400));
  EXPECT_EQ(Root().GetBounds(), ZqRect(0, 0, 500, 400));
  EXPECT_EQ(log_, (Lines{"window 80000000"}));
}

TEST_F(HeadlessPortTest, ASizeBeyondTheScreenRegrowsTheBackBuffer) {
  // The buffer starts at the size of the screen and not of the 400 x 300 window, so growing to
  // 1000 x 700 needs no new one.
  EXPECT_EQ(port_->GetBackBufferSize(), ZqPoint(1280, 800));
  port_->SetClientSize(1000, 700);
  EXPECT_EQ(port_->GetBackBufferSize(), ZqPoint(1280, 800));
  port_->SetClientSize(1600, 900);
  EXPECT_EQ(port_->GetClientSize(), ZqPoint(1600, 900));
  EXPECT_EQ(port_->GetBackBufferSize(), ZqPoint(1600, 900));
  // The draw context works on the new buffer.
  ZqDrawContext* context = port_->GetDrawContext();
  ASSERT_NE(context, nullptr);
  // The context is lent to one user at a time: a second request gets null until
  // ReleaseDrawContext.
  EXPECT_EQ(port_->GetDrawContext(), nullptr);
  port_->ReleaseDrawContext();
}

TEST_F(HeadlessPortTest, TheRootFollowsASizeAndIsTold) {
  struct Listener : ZqWidget::INotifyReceiver {
    std::vector<int32_t> resized;
    void OnNotify(ZqNotifyCode code, ZqWidget*, void* data, void*) override {
      if (code == kZqNotifyRootResized) resized.push_back(*static_cast<uint8_t*>(data));
    }
  } listener;
  Root().SetListener(&listener);
  port_->InjectResize(ZqPoint(420, 310));
  port_->InjectResize(ZqPoint(420, 310));
  // The second resize has the same size and must give neither a notice nor a log line.
  EXPECT_EQ(listener.resized, (std::vector<int32_t>{0}));
  EXPECT_EQ(log_, (Lines{"window 80000000"}));
  // The listener is a local and the root outlives this body, so it is taken off before it goes out
  // of scope.
  Root().SetListener(nullptr);
}

TEST_F(HeadlessPortTest, APaintedWindowDumpsItsClientAreaAsPng) {
  widget_->SetFillColor(ZqColor(200, 30, 60, 255), false);
  port_->InvalidateRect(nullptr);
  port_->RunPending();
  const std::string path = ::testing::TempDir() + "headless_dump.png";
  ASSERT_TRUE(port_->DumpPng(path.c_str()));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 400);
  EXPECT_EQ(cairo_image_surface_get_height(png), 300);
  const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png));
  // The pixel at x 200, y 150 in rows of 400. The fill 200, 30, 60 is c8, 1e, 3c in hex under a
  // full alpha of ff.
  EXPECT_EQ(pixels[150 * 400 + 200], 0xffc81e3cu);
  cairo_surface_destroy(png);
  std::remove(path.c_str());
}

TEST_F(HeadlessPortTest, NothingPaintsWhileUnmapped) {
  widget_->SetFillColor(ZqColor(200, 30, 60, 255), false);
  port_->InjectMapped(false);
  port_->InvalidateRect(nullptr);
  port_->RunPending();
  // Cairo needs a flush before the pixels are read directly. The pointer taken next is used again
  // after the paint, which holds as long as the back buffer is not replaced, as a size beyond the
  // screen would do.
  cairo_surface_flush(port_->BackBuffer());
  const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(port_->BackBuffer()));
  EXPECT_EQ(pixels[10], 0u);
  port_->InjectMapped(true);
  port_->RunPending();
  cairo_surface_flush(port_->BackBuffer());
  // Mapping is enough to bring the paint; the test does not invalidate a second time.
  EXPECT_EQ(pixels[10], 0xffc81e3cu);
}

}  // namespace
