/*
 * Checks the store that keeps parameter values and controller changes until they can be applied.
 * The tests fill it through KeepValue and KeepController, then empty it through Drain, whose two
 * callbacks collect what comes out. Make must come first to give room for values.
 */
#include "plugin/aax/render_backlog.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Change = QvAaxRenderBacklog::ControllerChange;

struct Drained {
  std::vector<std::pair<uint32_t, float>> values;
  std::vector<uint8_t> controllers;
};

// Takes the backlog by reference because draining empties it.
Drained Drain(QvAaxRenderBacklog& backlog) {
  Drained d;
  backlog.Drain([&](uint32_t i, float v) { d.values.emplace_back(i, v); },
                [&](const Change& c) { d.controllers.push_back(c.controller); });
  return d;
}

// Values come out by rising index and not by arrival: index 2 was kept first but follows 0, with
// its later 0.75. Index 4 is dropped because Make(4) gives room for 0 to 3.
TEST(RenderBacklog, KeepsTheLatestValuePerIndexAndControllersInOrder) {
  QvAaxRenderBacklog backlog;
  ASSERT_TRUE(backlog.Make(4));
  backlog.KeepValue(2, 0.25f);
  backlog.KeepValue(0, 1.0f);
  backlog.KeepValue(2, 0.75f);
  backlog.KeepValue(4, 9.0f);  // outside the room
  backlog.KeepController({7, 1, false});
  backlog.KeepController({3, 2, true});
  const Drained d = Drain(backlog);
  EXPECT_EQ(d.values, (std::vector<std::pair<uint32_t, float>>{{0, 1.0f}, {2, 0.75f}}));
  EXPECT_EQ(d.controllers, (std::vector<uint8_t>{7, 3}));
  const Drained again = Drain(backlog);
  EXPECT_TRUE(again.values.empty());
  EXPECT_TRUE(again.controllers.empty());
}

TEST(RenderBacklog, AFullControllerListKeepsTheOldest) {
  QvAaxRenderBacklog backlog;
  ASSERT_TRUE(backlog.Make(1));
  for (uint32_t k = 0; k < QvAaxRenderBacklog::kControllerCapacity + 10; ++k)
    backlog.KeepController({static_cast<uint8_t>(k % 128), 0, false});
  const Drained d = Drain(backlog);
  ASSERT_EQ(d.controllers.size(), QvAaxRenderBacklog::kControllerCapacity);
  // Ten changes too many are offered. Had they pushed out the oldest, the first one would be 10
  // and not 0.
  EXPECT_EQ(d.controllers.front(), 0);
  EXPECT_EQ(d.controllers.back(), (QvAaxRenderBacklog::kControllerCapacity - 1) % 128);
}

TEST(RenderBacklog, UnmadeKeepsNoValue) {
  QvAaxRenderBacklog backlog;
  backlog.KeepValue(0, 1.0f);
  EXPECT_TRUE(Drain(backlog).values.empty());
}

}  // namespace
