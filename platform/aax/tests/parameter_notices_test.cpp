// The ring through which plug-in changes reach the host.
#include "platform/aax/parameter_notices.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(ParameterNotices, TakesInPostedOrderAndRefusesWhenFull) {
  auto ring = std::make_unique<AAX_CParameterNotices>();
  AAX_CParameterNotices::Notice n{};
  EXPECT_FALSE(ring->Take(&n));
  for (uint32_t k = 0; k < AAX_CParameterNotices::kCapacity; ++k) ASSERT_TRUE(ring->Post(k, k / 2.0));
  EXPECT_FALSE(ring->Post(9999, 0.0));
  for (uint32_t k = 0; k < AAX_CParameterNotices::kCapacity; ++k) {
    ASSERT_TRUE(ring->Take(&n));
    EXPECT_EQ(n.index, k);
    EXPECT_EQ(n.normalizedValue, k / 2.0);
  }
  EXPECT_FALSE(ring->Take(&n));
  EXPECT_TRUE(ring->Post(1, 0.5));  // room again after wrapping
  EXPECT_EQ(ring->GetChangeCount(), static_cast<int32_t>(AAX_CParameterNotices::kCapacity) + 2);
}

// A render thread and a main thread post while the host takes: every
// notice arrives once, each poster's in its order.
TEST(ParameterNoticesThreads, TwoPostersOneTaker) {
  auto ring = std::make_unique<AAX_CParameterNotices>();
  constexpr uint32_t kEach = 20000;
  std::vector<uint32_t> next(2, 0);
  std::thread taker([&] {
    AAX_CParameterNotices::Notice n{};
    for (uint32_t taken = 0; taken < 2 * kEach;) {
      if (!ring->Take(&n)) continue;
      const uint32_t poster = n.index >> 24;
      EXPECT_EQ(n.index & 0xffffff, next[poster]);
      next[poster] = (n.index & 0xffffff) + 1;
      ++taken;
    }
  });
  auto post = [&](uint32_t poster) {
    for (uint32_t k = 0; k < kEach;)
      if (ring->Post(poster << 24 | k, 0.0)) ++k;
  };
  std::thread a(post, 0u), b(post, 1u);
  a.join();
  b.join();
  taker.join();
  EXPECT_EQ(next[0], kEach);
  EXPECT_EQ(next[1], kEach);
}

}  // namespace
