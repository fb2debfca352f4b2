/*
 * Drives the non-widget timer with hand-given ticks and checks when its receiver is called and
 * whether the root still lists it. The fixture's clock moves in 10 ms steps from 0, and the
 * receiver writes down that clock and the fire count at each call. The first tick after a start
 * only records the start, so expected times count from that tick and not from the call to Start.
 */
#include "ui/timers/yq_basic_timer2.h"

#include <memory>
#include <vector>

#include "ui/timers/tests/timer_fixture.h"

namespace {

struct Receiver : YqBasicTimer2::IReceiver {
  void OnTimerFired(YqBasicTimer2* timer) override {
    at.push_back(*now);
    counts.push_back(timer->FireCount());
    if (onFire) onFire(timer);
  }
  // Points at the fixture's clock and has no initial value, so SetUp must set it before a timer
  // can fire.
  const uint32_t* now;
  std::vector<uint32_t> at;
  std::vector<uint32_t> counts;
  void (*onFire)(YqBasicTimer2*) = nullptr;
};

class BasicTimer2Test : public TimerTest {
 protected:
  void SetUp() override {
    TimerTest::SetUp();
    receiver_.now = &now_;
  }
  Receiver receiver_;
};

TEST_F(BasicTimer2Test, ARepeatingTimerFiresOnceTheWholeIntervalHasPassed) {
  YqBasicTimer2 timer(panel_, &receiver_, ZqFourCC("sdAB"), 100, false);
  timer.Start();
  TickTo(350);
  // The tick at 0 is the start and each firing becomes the next start, so no tick is lost between
  // firings.
  EXPECT_EQ(receiver_.at, (std::vector<uint32_t>{100, 200, 300}));
  EXPECT_EQ(receiver_.counts, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_TRUE(timer.IsRunning());
}

TEST_F(BasicTimer2Test, AOneShotFiresOnceAndLeavesTheRoot) {
  YqBasicTimer2 timer(panel_, &receiver_, ZqFourCC("hovr"), 50, true);
  timer.Start();
  TickTo(300);
  EXPECT_EQ(receiver_.at, (std::vector<uint32_t>{50}));
  EXPECT_FALSE(timer.IsRunning());
  // A one-shot stops itself before it calls the receiver, and Stop clears the count.
  EXPECT_EQ(timer.FireCount(), 0u);
  EXPECT_EQ(Entries(&timer), 0);
}

TEST_F(BasicTimer2Test, AOneShotStartedAgainFromItsReceiverFiresAgain) {
  YqBasicTimer2 timer(panel_, &receiver_, ZqFourCC("midi"), 50, true);
  static int left;
  // Set here because a static is initialized only once, and static because onFire is a plain
  // function pointer whose lambda cannot capture.
  left = 1;
  receiver_.onFire = [](YqBasicTimer2* t) {
    if (left-- > 0) t->Start();
  };
  timer.Start();
  TickTo(300);
  // Restarted during the tick at 50, it takes 60 as its start and fires at 60 + 50 = 110.
  EXPECT_EQ(receiver_.at, (std::vector<uint32_t>{50, 110}));
}

TEST_F(BasicTimer2Test, StartingARunningTimerRestartsItsCountWithOneEntry) {
  YqBasicTimer2 timer(panel_, &receiver_, ZqFourCC("sdAB"), 100, false);
  timer.Start();
  TickTo(70);
  timer.Start();
  EXPECT_EQ(Entries(&timer), 1);
  TickTo(250);
  // The tick at 80 is the new start; the firing after 180 would come at 280.
  EXPECT_EQ(receiver_.at, (std::vector<uint32_t>{180}));
}

TEST_F(BasicTimer2Test, StopTwiceWhenNotRunningLeavesTheArrayAlone) {
  YqBasicTimer2 other(panel_, &receiver_, ZqFourCC("othr"), 100, false);
  other.Start();
  YqBasicTimer2 timer(panel_, &receiver_, ZqFourCC("idle"), 100, false);
  timer.Stop();
  timer.Stop();
  ASSERT_EQ(root_.TimerReceivers().Count(), 1);
  EXPECT_EQ(root_.TimerReceivers()[0], &other);
}

TEST_F(BasicTimer2Test, ResetMakesARunningTimerA250MsOneShotStillRunning) {
  YqBasicTimer2 timer(panel_, &receiver_, ZqFourCC("fldr"), 1000, false);
  timer.Start();
  TickTo(30);
  timer.Reset();
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_TRUE(timer.IsOneShot());
  EXPECT_EQ(timer.Interval(), 250u);
  EXPECT_EQ(Entries(&timer), 1);
  TickTo(1000);
  // After the reset at 30 the tick at 40 is the start, giving 40 + 250 = 290.
  EXPECT_EQ(receiver_.at, (std::vector<uint32_t>{290}));
}

TEST_F(BasicTimer2Test, ResetOfAStoppedTimerLeavesItStopped) {
  YqBasicTimer2 timer(panel_, &receiver_, ZqFourCC("fldr"), 1000, false);
  timer.Reset();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(Entries(&timer), 0);
}

TEST_F(BasicTimer2Test, ATimerDestroyedWhileRunningLeavesTheRoot) {
  auto timer = std::make_unique<YqBasicTimer2>(panel_, &receiver_, ZqFourCC("gone"), 10, false);
  timer->Start();
  ASSERT_EQ(Entries(timer.get()), 1);
  // Kept only to compare addresses; it is not dereferenced once the timer is gone.
  const IZqTimerReceiver* was = timer.get();
  timer.reset();
  EXPECT_EQ(Entries(was), 0);
  TickTo(100);
  EXPECT_TRUE(receiver_.at.empty());
}

TEST_F(BasicTimer2Test, AnOwnerWithoutARootOrNoOwnerStartsButGetsNoTick) {
  ZqPanelWidget loose(ZqFourCC("lose"));
  YqBasicTimer2 timer(&loose, &receiver_, ZqFourCC("lose"), 10, false);
  YqBasicTimer2 ownerless(nullptr, &receiver_, ZqFourCC("none"), 10, false);
  timer.Start();
  ownerless.Start();
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_TRUE(ownerless.IsRunning());
  TickTo(200);
  EXPECT_EQ(root_.TimerReceivers().Count(), 0);
  EXPECT_TRUE(receiver_.at.empty());
}

TEST_F(BasicTimer2Test, WithoutAReceiverItStillCounts) {
  YqBasicTimer2 timer(panel_, nullptr, ZqFourCC("deaf"), 20, false);
  timer.Start();
  TickTo(100);
  EXPECT_EQ(timer.FireCount(), 5u);
}

}  // namespace
