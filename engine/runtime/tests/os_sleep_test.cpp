#include "engine/runtime/os/os_sleep.h"

#include <gtest/gtest.h>

namespace {

int g_hookCalls = 0;
void countHook() {
  ++g_hookCalls;
}

TEST(EngineSleep, SettleSleepGoesThroughTheHookWhenOneIsSet) {
  g_hookCalls = 0;
  os_setSettleSleepHook(countHook);
  EXPECT_EQ(os_sleepSettle(), TORSACORE_OK);
  EXPECT_EQ(os_sleepSettle(), TORSACORE_OK);
  os_setSettleSleepHook(nullptr);
  EXPECT_EQ(g_hookCalls, 2);

  // Without the hook the real sleep runs (its length is not measured here).
  EXPECT_EQ(os_sleepSettle(), TORSACORE_OK);
  EXPECT_EQ(g_hookCalls, 2);
}

}  // namespace
