/*
 * Checks when the polled flag rises and that expiry leaves the root's list without a message to
 * the panel.
 */
#include "ui/timers/yq_throttle_timer.h"

#include "gui/toolkit/core/zq_widget_flags.h"
#include "ui/timers/tests/timer_fixture.h"

namespace {

using ThrottleTimerTest = TimerTest;

TEST_F(ThrottleTimerTest, ExpiresOnceMoreThanItsIntervalHasPassedUnregistersAndSendsNothing) {
  auto* timer = new YqThrottleTimer(panel_, 100);
  timer->Start();
  TickTo(100);
  EXPECT_FALSE(timer->IsExpired());
  TickTo(110);
  EXPECT_TRUE(timer->IsExpired());
  EXPECT_EQ(Entries(timer), 0);
  EXPECT_FALSE(timer->HasFlags(kZqFlagTimerTicks));
  TickTo(500);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(ThrottleTimerTest, StartingAgainClearsTheFlagAndCountsAfresh) {
  auto* timer = new YqThrottleTimer(panel_, 50);
  timer->Start();
  TickTo(100);
  ASSERT_TRUE(timer->IsExpired());
  timer->Start();
  EXPECT_FALSE(timer->IsExpired());
  TickTo(160);
  // The restart takes the tick at 110 as its start, so 160 is exactly 50 later and not yet enough;
  // 170 is.
  EXPECT_FALSE(timer->IsExpired());
  TickTo(170);
  EXPECT_TRUE(timer->IsExpired());
}

}  // namespace
