/*
 * Checks the widget timer through what its panel hears and through the root's receiver list. Each
 * timer is added to its parent as a child, so the tests never delete one directly. The first tick
 * sets the start and the timer fires only when strictly more than the interval has passed, which
 * with 10 ms ticks adds one tick; a repeating timer then takes the following tick as its new
 * start.
 */
#include "ui/timers/yq_basic_timer.h"

#include <vector>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "ui/timers/tests/timer_fixture.h"

namespace {

// Repeats the value of YqBasicTimer::kDefaultMessage, so changing only one of them fails these
// tests.
constexpr ZqNotifyCode kDefault = ZqFourCC("!cu0");

using BasicTimerTest = TimerTest;

TEST_F(BasicTimerTest, ARepeatingTimerFiresOnceMoreThanItsIntervalHasPassedThenCountsFromTheNextTick) {
  auto* timer = new YqBasicTimer(panel_, 100, true);
  timer->Start();
  TickTo(400);
  // From the start at 0, 100 is not more than 100, so 110 fires; the next start is 120, which
  // gives 230, and then 240, which gives 350.
  EXPECT_EQ(SentAt(kDefault), (std::vector<uint32_t>{110, 230, 350}));
  EXPECT_FALSE(timer->IsStopped());
}

TEST_F(BasicTimerTest, IsHiddenAndDoesNotStartOnItsOwn) {
  auto* timer = new YqBasicTimer(panel_, 100, true);
  EXPECT_FALSE(timer->IsVisibleInTree(false));
  EXPECT_TRUE(timer->IsStopped());
  EXPECT_EQ(Entries(timer), 0);
  TickTo(300);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(BasicTimerTest, AOneShotSendsItsMessageOnceAndStops) {
  auto* timer = new YqBasicTimer(panel_, 20, false);
  timer->SetMessage(static_cast<int32_t>(ZqFourCC("tun!")));
  timer->Start();
  TickTo(200);
  EXPECT_EQ(SentAt(ZqFourCC("tun!")), (std::vector<uint32_t>{30}));
  EXPECT_TRUE(timer->IsStopped());
  EXPECT_EQ(Entries(timer), 0);
  EXPECT_FALSE(timer->HasFlags(kZqFlagTimerTicks));
}

// The owner may start a one-shot again from its own expiry.
TEST_F(BasicTimerTest, AOneShotRearmedFromItsOwnMessageFiresAgain) {
  auto* timer = new YqBasicTimer(panel_, 20, false);
  // The callback captures nothing, so its state travels through the context pointer and must live
  // as long as the ticks below.
  struct Again {
    YqBasicTimer* timer;
    int32_t left;
  } again{timer, 1};
  timer->SetNotifyCallback(
      [](ZqNotifyCode, ZqWidget*, void*, void* context) {
        auto* a = static_cast<Again*>(context);
        if (a->left-- > 0) a->timer->Rearm();
      },
      &again);
  timer->Start();
  TickTo(200);
  // The one-shot has already stopped when it sends, so Rearm goes through Start; the tick at 40 is
  // the start and 70 is the first one past 60.
  EXPECT_EQ(SentAt(kDefault), (std::vector<uint32_t>{30, 70}));
  EXPECT_TRUE(timer->IsStopped());
}

TEST_F(BasicTimerTest, RearmWhileRunningRestartsTheCountWithTheDefaultCodeAndOneEntry) {
  auto* timer = new YqBasicTimer(panel_, 100, true);
  timer->SetMessage(static_cast<int32_t>(ZqFourCC("tun!")));
  timer->Start();
  TickTo(80);
  timer->Rearm();
  EXPECT_EQ(timer->Message(), -1);
  EXPECT_EQ(Entries(timer), 1);
  TickTo(300);
  // Counted again from the tick at 90.
  EXPECT_EQ(SentAt(kDefault).front(), 200u);
  EXPECT_TRUE(SentAt(ZqFourCC("tun!")).empty());
}

TEST_F(BasicTimerTest, RearmWhenStoppedStarts) {
  auto* timer = new YqBasicTimer(panel_, 50, false);
  timer->Rearm();
  EXPECT_FALSE(timer->IsStopped());
  EXPECT_EQ(Entries(timer), 1);
  TickTo(100);
  // The start is 0, and 60 is the first tick more than 50 later.
  EXPECT_EQ(SentAt(kDefault), (std::vector<uint32_t>{60}));
}

TEST_F(BasicTimerTest, SetIntervalOnARunningTimerRestartsTheCount) {
  auto* timer = new YqBasicTimer(panel_, 100, true);
  timer->Start();
  TickTo(90);
  timer->SetInterval(50);
  TickTo(200);
  // The count starts again at 100, the first tick after the change.
  EXPECT_EQ(SentAt(kDefault).front(), 160u);
}

TEST_F(BasicTimerTest, SetIntervalOnAStoppedTimerOnlyStoresIt) {
  auto* timer = new YqBasicTimer(panel_, 100, true);
  timer->SetInterval(50);
  EXPECT_EQ(timer->Interval(), 50u);
  EXPECT_TRUE(timer->IsStopped());
  EXPECT_EQ(Entries(timer), 0);
}

TEST_F(BasicTimerTest, StopWhenNotRegisteredTwiceLeavesTheReceiverArrayAlone) {
  auto* other = new YqBasicTimer(panel_, 100, true);
  other->Start();
  auto* timer = new YqBasicTimer(panel_, 100, true);
  timer->Stop();
  timer->Stop();
  ASSERT_EQ(root_.TimerReceivers().Count(), 1);
  EXPECT_EQ(root_.TimerReceivers()[0], other);
}

TEST_F(BasicTimerTest, StopKeepsTheArrayLengthAndTheEmptyEntryIsReused) {
  auto* first = new YqBasicTimer(panel_, 100, true);
  auto* second = new YqBasicTimer(panel_, 100, true);
  first->Start();
  second->Start();
  first->Stop();
  ASSERT_EQ(root_.TimerReceivers().Count(), 2);
  // Stop empties the slot instead of closing the gap, so the second timer keeps index 1.
  EXPECT_EQ(root_.TimerReceivers()[0], nullptr);
  auto* third = new YqBasicTimer(panel_, 100, true);
  third->Start();
  EXPECT_EQ(root_.TimerReceivers()[0], third);
}

TEST_F(BasicTimerTest, AnOwnerWithoutARootStartsButGetsNoTick) {
  ZqPanelWidget loose(ZqFourCC("lose"));
  auto* timer = new YqBasicTimer(&loose, 10, true);
  timer->Start();
  // Running says only that Start was called; without a root nothing delivers ticks.
  EXPECT_FALSE(timer->IsStopped());
  TickTo(200);
  EXPECT_EQ(root_.TimerReceivers().Count(), 0);
}

TEST_F(BasicTimerTest, ATimerDeletedWithItsParentLeavesTheRoot) {
  auto* page = new ZqPanelWidget(ZqFourCC("page"));
  panel_->AddChild(page, false);
  auto* timer = new YqBasicTimer(page, 10, true);
  timer->Start();
  ASSERT_EQ(Entries(timer), 1);
  panel_->RemoveChild(page, false);
  delete page;
  // The timer is gone here, so only its address is compared; the ticks that follow would reach a
  // leftover entry.
  EXPECT_EQ(Entries(timer), 0);
  TickTo(100);
}

}  // namespace
