// The tap button on a headless port, its taps timed by the core's clock
// pointed at the port's: tapped tempi become the value as the user's, a
// value set from outside is what the next tap is compared with.
#include "ui/widgets/k47_tap_tempo_button.h"

#include <gtest/gtest.h>

#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/tests/port_fixture.h"
#include "plugin/core/base/core_clock.h"

namespace {

const ZqPoint kAt(60, 30);

class TapTempoButtonTest : public PortTest {
 protected:
  TapTempoButtonTest() : PortTest({ZqFourCC("!avc"), ZqFourCC("!bp_")}) {}
  void SetUp() override {
    PortTest::SetUp();
    previous_ = g_qvCoreClock.exchange(&ZqHeadlessClock);
    button_ = new K47TapTempoButton(static_cast<int32_t>(ZqFourCC("TAPB")));
    button_->SetBounds(ZqRect(20, 20, 100, 40), false);
    Root().AddChild(button_, false);
  }
  void TearDown() override {
    g_qvCoreClock.store(previous_);
    PortTest::TearDown();
  }
  // Presses and releases ms after the last tap.
  void TapAfter(uint32_t ms) {
    ZqHeadlessAdvanceClock(ms);
    Click(kAt);
  }
  std::vector<int32_t> Values() const {
    std::vector<int32_t> values;
    for (const Heard& h : heard_) {
      if (h.code == "!avc") values.push_back(h.value);
    }
    return values;
  }

  K47TapTempoButton* button_ = nullptr;
  QvCoreClockFn previous_ = nullptr;
};

TEST_F(TapTempoButtonTest, StartsWithTenthsOfABpmAndNoTempo) {
  EXPECT_EQ(button_->GetMinimum(), 200);
  EXPECT_EQ(button_->GetMaximum(), 2400);
  EXPECT_EQ(button_->GetEstimator().GetTempo(), 0.0f);
  EXPECT_TRUE(button_->HasFlags(kZqFlagDoubleClickAsPress));
}

TEST_F(TapTempoButtonTest, TapsEveryHalfSecondSet120AsTheUsersValue) {
  TapAfter(0);
  EXPECT_TRUE(Values().empty());
  for (int32_t i = 0; i < 4; ++i) TapAfter(500);
  // Told once: the later taps leave the value as it is.
  EXPECT_EQ(Values(), (std::vector<int32_t>{1200}));
  EXPECT_EQ(button_->GetValue(), 1200);
  // Each tap is still a press of the button.
  EXPECT_EQ(Count("!bp_"), 5);
}

TEST_F(TapTempoButtonTest, QuickTapsInsideTheDoubleClickTimeAllCount) {
  TapAfter(0);
  TapAfter(250);
  TapAfter(250);
  EXPECT_EQ(Values(), (std::vector<int32_t>{2400}));
  EXPECT_EQ(button_->GetEstimator().GetCount(), 2u);
}

TEST_F(TapTempoButtonTest, AnOutlierOrALongPauseRestartsAndLeavesTheValue) {
  TapAfter(0);
  TapAfter(500);
  TapAfter(500);
  TapAfter(350);  // 171.4 BPM
  EXPECT_EQ(Values(), (std::vector<int32_t>{1200}));
  EXPECT_EQ(button_->GetValue(), 1200);
  // The series began anew: the next interval stands alone.
  TapAfter(400);
  EXPECT_EQ(Values(), (std::vector<int32_t>{1200, 1500}));
  TapAfter(4001);
  EXPECT_EQ(button_->GetValue(), 1500);
  TapAfter(600);
  EXPECT_EQ(Values(), (std::vector<int32_t>{1200, 1500, 1000}));
}

TEST_F(TapTempoButtonTest, AValueFromOutsideIsTheTempoTheNextTapIsComparedWith) {
  TapAfter(0);
  TapAfter(500);
  button_->SetValue(900, ZqFourCC("!pvc"), false);
  EXPECT_FLOAT_EQ(button_->GetEstimator().GetTempo(), 90.0f);
  TapAfter(500);  // 120 is 30 from 90
  EXPECT_EQ(Values(), (std::vector<int32_t>{1200}));
  EXPECT_EQ(button_->GetValue(), 900);
}

TEST_F(TapTempoButtonTest, TheEndsOfItsRangeInBpmHoldTheTempo) {
  button_->SetDisplayMapper(&ZqLinearValueMapper, 60.0f, 100.0f);
  button_->SetRange(600, 1000, false);
  TapAfter(0);
  TapAfter(500);
  EXPECT_EQ(Values(), (std::vector<int32_t>{1000}));
  EXPECT_FLOAT_EQ(button_->GetEstimator().GetMaximum(), 100.0f);
}

TEST_F(TapTempoButtonTest, OtherButtonsDoNotTap) {
  TapAfter(0);
  ZqHeadlessAdvanceClock(500);
  port_->InjectButton(true, 3, kAt);
  port_->InjectButton(false, 3, kAt);
  Step();
  TapAfter(500);
  EXPECT_EQ(Values(), (std::vector<int32_t>{600}));
}

}  // namespace
