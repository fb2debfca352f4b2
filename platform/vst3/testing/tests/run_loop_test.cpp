/*
 * Drives RunLoop with simulated time and hand-signalled descriptors, so no test waits on a real
 * clock or needs an open descriptor. Handlers are registered first; signalDescriptor and advance
 * then call them before returning, and Handler keeps what arrived. The loop holds a reference to
 * each registered handler, which the refCount checks rely on. The last two tests hand a loop, or
 * none, to PlugFrame and query the frame for it.
 */
#include "platform/vst3/testing/run_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/testing/plug_frame.h"

namespace Steinberg::HostKit {
namespace {

class Handler : public Hosting::KitObject<Linux::IEventHandler, Linux::ITimerHandler> {
 public:
  void onFDIsSet(Linux::FileDescriptor fd) override {
    fds.push_back(fd);
    // Runs after the call has been recorded, so a hook that unregisters the handler does not lose
    // the event that triggered it.
    if (inside) inside();
  }
  void onTimer() override {
    ++ticks;
    if (inside) inside();
  }
  std::vector<int> fds;
  int ticks = 0;
  std::function<void()> inside;
};

class RunLoopTest : public ::testing::Test {
 protected:
  InterfacePtr<RunLoop> loop_ = InterfacePtr<RunLoop>::adopt(new RunLoop);
  InterfacePtr<Handler> a_ = InterfacePtr<Handler>::adopt(new Handler);
  InterfacePtr<Handler> b_ = InterfacePtr<Handler>::adopt(new Handler);
};

TEST_F(RunLoopTest, DescriptorsReachTheirHandlerOnly) {
  ASSERT_EQ(loop_->registerEventHandler(a_.get(), 5), kResultOk);
  ASSERT_EQ(loop_->registerEventHandler(b_.get(), 6), kResultOk);
  EXPECT_TRUE(loop_->signalDescriptor(6));
  EXPECT_FALSE(loop_->signalDescriptor(7));
  EXPECT_TRUE(a_->fds.empty());
  EXPECT_EQ(b_->fds, std::vector<int>{6});
  // One reference is the fixture's own a_, the other belongs to the registration.
  EXPECT_EQ(a_->refCount(), 2u);
  ASSERT_EQ(loop_->unregisterEventHandler(a_.get()), kResultOk);
  EXPECT_EQ(a_->refCount(), 1u);
  EXPECT_FALSE(loop_->watches(5));
  EXPECT_EQ(loop_->unregisterEventHandler(a_.get()), kResultFalse);
}

TEST_F(RunLoopTest, ListsItsDescriptorsAndTheNextTimerForAPoller) {
  EXPECT_TRUE(loop_->descriptors().empty());
  EXPECT_EQ(loop_->nextTimerIn(), 0u);
  ASSERT_EQ(loop_->registerEventHandler(a_.get(), 9), kResultOk);
  ASSERT_EQ(loop_->registerEventHandler(b_.get(), 4), kResultOk);
  // Descriptors come back in registration order, not sorted.
  EXPECT_EQ(loop_->descriptors(), (std::vector<Linux::FileDescriptor>{9, 4}));
  ASSERT_EQ(loop_->registerTimer(a_.get(), 10), kResultOk);
  ASSERT_EQ(loop_->registerTimer(b_.get(), 25), kResultOk);
  loop_->advance(4);
  // After 4 ms, a_ is due in 10 - 4 = 6 and b_ in 25 - 4 = 21, and the nearer one is reported.
  EXPECT_EQ(loop_->nextTimerIn(), 6u);
  ASSERT_EQ(loop_->unregisterEventHandler(a_.get()), kResultOk);
  EXPECT_EQ(loop_->descriptors(), (std::vector<Linux::FileDescriptor>{4}));
}

TEST_F(RunLoopTest, RefusesWhatLinuxHostsRefuse) {
  ASSERT_EQ(loop_->registerEventHandler(a_.get(), 5), kResultOk);
  EXPECT_EQ(loop_->registerEventHandler(b_.get(), 5), kInvalidArgument);
  // One handler watches one descriptor: a_ already has 5. The second timer for a_ below is refused
  // in the same way.
  EXPECT_EQ(loop_->registerEventHandler(a_.get(), 8), kInvalidArgument);
  EXPECT_EQ(loop_->registerEventHandler(nullptr, 9), kInvalidArgument);
  EXPECT_EQ(loop_->registerEventHandler(b_.get(), -1), kInvalidArgument);
  EXPECT_EQ(loop_->registerTimer(a_.get(), 0), kInvalidArgument);
  ASSERT_EQ(loop_->registerTimer(a_.get(), 16), kResultOk);
  EXPECT_EQ(loop_->registerTimer(a_.get(), 10), kInvalidArgument);
  EXPECT_EQ(loop_->unregisterTimer(b_.get()), kResultFalse);
  EXPECT_EQ(loop_->eventHandlerCount(), 1);
  EXPECT_EQ(loop_->timerCount(), 1);
}

TEST_F(RunLoopTest, TimersFireOncePerIntervalInTimeOrder) {
  std::vector<char> order;
  a_->inside = [&] { order.push_back('a'); };
  b_->inside = [&] { order.push_back('b'); };
  ASSERT_EQ(loop_->registerTimer(a_.get(), 10), kResultOk);
  ASSERT_EQ(loop_->registerTimer(b_.get(), 4), kResultOk);
  EXPECT_EQ(loop_->advance(9), 2);  // b at 4 and 8
  // The clock carries on from 9, so this step covers 10 to 12.
  EXPECT_EQ(loop_->advance(3), 2);  // a at 10, b at 12
  EXPECT_EQ(order, (std::vector<char>{'b', 'b', 'a', 'b'}));
  EXPECT_EQ(loop_->now(), 12u);
}

TEST_F(RunLoopTest, HandlersMayUnregisterInsideTheirCallbacks) {
  ASSERT_EQ(loop_->registerTimer(a_.get(), 5), kResultOk);
  ASSERT_EQ(loop_->registerEventHandler(a_.get(), 3), kResultOk);
  a_->inside = [&] {
    loop_->unregisterTimer(a_.get());
    loop_->unregisterEventHandler(a_.get());
  };
  // Left registered, a 5 ms timer would fire ten times in 50 ms. The loop has to notice during
  // advance that its entry has gone.
  EXPECT_EQ(loop_->advance(50), 1);
  EXPECT_EQ(a_->ticks, 1);
  EXPECT_FALSE(loop_->signalDescriptor(3));
  EXPECT_EQ(a_->refCount(), 1u);
}

TEST_F(RunLoopTest, TheFrameHandsOutItsRunLoop) {
  auto frame = InterfacePtr<PlugFrame>::adopt(new PlugFrame(loop_.get()));
  auto found = InterfacePtr<Linux::IRunLoop>::queryFrom(frame.get());
  ASSERT_TRUE(found);
  EXPECT_EQ(found.get(), static_cast<Linux::IRunLoop*>(loop_.get()));
  // loop_, the frame and found hold one reference each.
  EXPECT_EQ(loop_->refCount(), 3u);
}

TEST(PlugFrame, OffersNoRunLoopWhenGivenNone) {
  auto frame = InterfacePtr<PlugFrame>::adopt(new PlugFrame(nullptr));
  EXPECT_FALSE(InterfacePtr<Linux::IRunLoop>::queryFrom(frame.get()));
}

}  // namespace
}  // namespace Steinberg::HostKit
