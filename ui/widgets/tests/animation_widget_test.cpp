/*
 * Runs the animation widget on the port's 10 ms ticks and checks which frame it shows, when it
 * steps and whether the root has it among its timer receivers. Tests about the clock itself use a
 * widget outside any window and call OnTimer with times of their own.
 */
#include <vector>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/tests/button_fixture.h"
#include "gui/widgets/tests/strip_image.h"
#include "ui/widgets/k47_animation_widget.h"

namespace {

// Opaque, with red 20, 70, 120 and 170 for frames 0 to 3, so a single pixel tells which frame is
// drawn.
uint32_t FrameColor(int32_t frame) {
  return 0xFF000000u | static_cast<uint32_t>(frame * 50 + 20) << 16;
}

class AnimationWidgetTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    animation_ = new K47AnimationWidget(static_cast<int32_t>(ZqFourCC("thrb")));
    ZqImage* strip = ZqMakeTestStrip(4, 10, &FrameColor);
    animation_->SetImage(strip, false);
    // Drops the fixture's own reference; the widget goes on using the strip.
    strip->Release();
    animation_->SetBounds(ZqRect(20, 30, 30, 40), false);
  }
  void TearDown() override {
    // A test that added the animation to the root has given it away; only one that never joined is
    // deleted here.
    if (!animation_->GetParent()) delete animation_;
    ButtonTest::TearDown();
  }
  // Looks for the widget itself in the root's list, so the flag and the registration can be
  // checked apart.
  bool Registered() const {
    const auto& receivers = port_->GetRootWidget()->TimerReceivers();
    for (int32_t i = 0; i < receivers.Count(); ++i) {
      if (receivers[i] == animation_) return true;
    }
    return false;
  }
  // The frame after each of count ticks of 10 ms.
  std::vector<int32_t> FramesOverTicks(int32_t count) {
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < count; ++i) {
      Ticks(1);
      frames.push_back(animation_->GetValue());
    }
    return frames;
  }

  K47AnimationWidget* animation_ = nullptr;
};

TEST_F(AnimationWidgetTest, TickedEveryTenMillisecondsItStepsAtMostOncePerFrameTimeAndWraps) {
  Root().AddChild(animation_, false);
  animation_->SetAnimating(true);
  EXPECT_EQ(animation_->GetMaximum(), 3);
  // The port's clock starts at 0 with the port: the first step comes at
  // 30 ms, and from then on every third tick, as two ticks are only 20 ms.
  EXPECT_EQ(FramesOverTicks(12), (std::vector<int32_t>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0}));
  // Twelve ticks of 10 ms, with steps at 30, 60, 90 and 120 ms.
  EXPECT_EQ(animation_->GetLastStepTime(), 120u);
  // Each step is told as the program's change.
  EXPECT_EQ(Count("!pvc"), 4);
  // What the window shows is the frame the value picks.
  EXPECT_EQ(port_->Shown().PixelAt(25, 35), FrameColor(0));
}

TEST_F(AnimationWidgetTest, StoppedItNeitherTicksNorSteps) {
  Root().AddChild(animation_, false);
  animation_->SetAnimating(true);
  EXPECT_TRUE(animation_->HasFlags(kZqFlagTimerTicks));
  EXPECT_TRUE(Registered());
  // Three ticks reach 30 ms, the first step, so the stop below happens on frame 1 and a return to
  // frame 0 would show.
  Ticks(3);
  ASSERT_EQ(animation_->GetValue(), 1);
  animation_->SetAnimating(false);
  EXPECT_FALSE(animation_->IsAnimating());
  EXPECT_FALSE(animation_->HasFlags(kZqFlagTimerTicks));
  EXPECT_FALSE(Registered());
  EXPECT_EQ(FramesOverTicks(6), (std::vector<int32_t>(6, 1)));
}

// There is no root to register with when the animation starts, so joining the window has to do it.
// The frames then follow the same timing, with the first step at 30 ms.
TEST_F(AnimationWidgetTest, StartedBeforeItJoinsAWindowItTicksOnceThere) {
  animation_->SetAnimating(true);
  animation_->SetAnimating(true);
  Root().AddChild(animation_, false);
  EXPECT_TRUE(Registered());
  EXPECT_EQ(FramesOverTicks(4), (std::vector<int32_t>{0, 0, 1, 1}));
}

TEST_F(AnimationWidgetTest, AClockThatWrapsRoundStillSteps) {
  K47AnimationWidget animation(1);
  ZqImage* strip = ZqMakeTestStrip(3, 4, &FrameColor);
  animation.SetImage(strip, false);
  strip->Release();
  animation.OnTimer(0xFFFFFFF0u);
  EXPECT_EQ(animation.GetValue(), 1);
  // 21 ms after the last step across the wrap, which is too soon; the next call is 26 ms after it
  // and steps.
  animation.OnTimer(0x00000005u);
  EXPECT_EQ(animation.GetValue(), 1);
  animation.OnTimer(0x0000000Au);
  EXPECT_EQ(animation.GetValue(), 2);
}

TEST_F(AnimationWidgetTest, WithoutAStripItStaysOnFrameZero) {
  K47AnimationWidget animation(1);
  animation.OnTimer(100);
  animation.OnTimer(200);
  EXPECT_EQ(animation.GetValue(), 0);
  // The step time moves on even though there is no other frame to go to.
  EXPECT_EQ(animation.GetLastStepTime(), 200u);
}

}  // namespace
