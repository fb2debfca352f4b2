/*
 * Checks two ways of stepping a value by presses: a button that counts up and wraps, and a
 * three-way step that walks back and forth in an order that depends on the control's id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_four_cc.h"
#include "ui/widgets/k47_cycle_push_button.h"
#include "ui/widgets/k47_three_way_step.h"

namespace {

TEST(CyclePushButton, EachPressStepsTheValueAndWrapsToTheMinimum) {
  K47CyclePushButton button(static_cast<int32_t>(ZqFourCC("CYCL")));
  button.SetRange(0, 3, false);
  std::vector<int32_t> seen{button.GetValue()};
  for (int i = 0; i < 4; ++i) {
    // The button hears its own press notification, so no mouse event or window is needed.
    button.SendNotification(ZqFourCC("!bp_"), nullptr);
    seen.push_back(button.GetValue());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 0}));
}

TEST(CyclePushButton, IgnoresOtherCodesAndOtherSenders) {
  K47CyclePushButton button(static_cast<int32_t>(ZqFourCC("CYCL")));
  K47CyclePushButton other(static_cast<int32_t>(ZqFourCC("CYCL")));
  button.SetRange(0, 3, false);
  button.SendNotification(ZqFourCC("!lc_"), nullptr);
  // The other button has the same id, so the sender must be told by object, not by id.
  button.OnNotify(ZqFourCC("!bp_"), &other, nullptr, nullptr);
  EXPECT_EQ(button.GetValue(), 0);
}

struct Walk {
  const char* name;
  const char* id;
  int32_t start;
  std::vector<int32_t> expected;
};

class ThreeWayStepTest : public ::testing::TestWithParam<Walk> {};

TEST_P(ThreeWayStepTest, WalksItsValues) {
  const Walk& w = GetParam();
  // Kept across the whole walk: from a middle value both neighbours are possible, and this
  // remembers which way it was going.
  bool direction = false;
  int32_t value = w.start;
  std::vector<int32_t> seen;
  for (size_t i = 0; i < w.expected.size(); ++i) {
    // ZqFourCC takes an array of five chars, so the pointer is cast back to one; every id in the
    // table must be four characters and the closing zero.
    value = K47ThreeWayStep(ZqFourCC(*reinterpret_cast<const char(*)[5]>(w.id)), value, 0, 2, &direction);
    seen.push_back(value);
  }
  EXPECT_EQ(seen, w.expected);
}

// MODE and RMSZ bounce along 0, 1, 2. CHSL bounces along 1, 2, 0, so 2 comes between the other
// two: from 1 it goes 2, 0, 2, 1.
INSTANTIATE_TEST_SUITE_P(
    Walks, ThreeWayStepTest,
    ::testing::Values(Walk{"MODEFrom0", "MODE", 0, {1, 2, 1, 0, 1}},
                      Walk{"MODEFrom2", "MODE", 2, {1, 0, 1, 2}},
                      Walk{"RMSZFromTheMiddleGoesUpFirst", "RMSZ", 1, {2, 1, 0, 1, 2}},
                      Walk{"CHSLFrom1", "CHSL", 1, {2, 0, 2, 1, 2, 0, 2}},
                      Walk{"CHSLFrom0", "CHSL", 0, {2, 1, 2, 0}},
                      Walk{"CHSLFrom2", "CHSL", 2, {0, 2, 1, 2}}),
    [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

TEST(ThreeWayStep, AnEmptyRangeStaysPut) {
  bool direction = false;
  EXPECT_EQ(K47ThreeWayStep(ZqFourCC("MODE"), 0, 0, 0, &direction), 0);
}

}  // namespace
