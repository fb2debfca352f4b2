#include "plugin/core/processor/deferred_param_changes.h"

#include <gtest/gtest.h>

#include <thread>

#include "plugin/core/params/param_values.h"

namespace {

TEST(QvDeferredParamChanges, ModelAndStructureIdsAreDeferred) {
  for (uint32_t id : {0xb00u, 0xb01u, 0xbffu, 0x2000u, 0x2500u, 0x2600u, 0x2800u, 0x2a00u, 0x2b00u, 0x400u,
                      0x500u, 0xc02u}) {
    EXPECT_TRUE(QvDeferredParamChanges::IsDeferred(id)) << std::hex << id;
  }
  for (uint32_t id : {0xa00u, 0xc01u, 0x2001u, 0x401u, 0x1b00u, 0x1fb00u}) {
    EXPECT_FALSE(QvDeferredParamChanges::IsDeferred(id)) << std::hex << id;
  }
}

TEST(QvDeferredParamChanges, TheLatestValuePerIdIsTakenOnce) {
  QvDeferredParamChanges changes;
  uint32_t id = 0;
  TorsaCore_Param_Value v{};
  EXPECT_FALSE(changes.Take(&id, &v));
  EXPECT_FALSE(changes.Keep(0x201, QvFloatValue(1.0f)));
  EXPECT_TRUE(changes.Keep(0xb00, QvIntValue(3)));
  EXPECT_TRUE(changes.Keep(0xc02, QvBoolValue(true)));
  EXPECT_TRUE(changes.Keep(0xb00, QvIntValue(9)));
  EXPECT_TRUE(changes.HasPending());
  ASSERT_TRUE(changes.Take(&id, &v));
  EXPECT_EQ(id, 0xb00u);
  EXPECT_TRUE(QvParamValueSame(v, QvIntValue(9)));
  ASSERT_TRUE(changes.Take(&id, &v));
  EXPECT_EQ(id, 0xc02u);
  EXPECT_TRUE(QvParamValueSame(v, QvBoolValue(true)));
  EXPECT_FALSE(changes.Take(&id, &v));
  EXPECT_FALSE(changes.HasPending());
}

TEST(QvDeferredParamChangesThreads, AKeptChangeWakesTheWaiter) {
  QvDeferredParamChanges changes;
  const uint32_t seen = changes.WaitForSignal(0xffffffffu);  // returns at once: the count is 0
  std::thread worker([&] {
    uint32_t now = seen;
    while (!changes.HasPending()) now = changes.WaitForSignal(now);
    uint32_t id = 0;
    TorsaCore_Param_Value v{};
    EXPECT_TRUE(changes.Take(&id, &v));
    EXPECT_EQ(id, 0x500u);
  });
  changes.Keep(0x500, QvBoolValue(true));
  worker.join();
}

}  // namespace
