// Widget animations stepped by the headless port's ticks: the step limit,
// the end, refusals, the mouse while animating, sub-pixel alignment, and
// the destructor of a running animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/tests/layers/headless_root_fixture.h"
#include "gui/toolkit/core/tests/notify_recorder.h"
#include "gui/toolkit/core/tests/rect_print.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_animation.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

// Writes its calls into a log it shares with the widget's notifications.
class RecordingDelegate : public ZqWidgetAnimation::AnimationDelegate {
 public:
  explicit RecordingDelegate(std::vector<std::string>* log) : log_(log) {}
  void OnAnimationStart(ZqWidgetAnimation*) override { log_->push_back("start"); }
  void OnAnimationStep(ZqWidgetAnimation*, double progress) override {
    steps.push_back(progress);
    log_->push_back("step");
  }
  void OnAnimationStop(ZqWidgetAnimation*) override { log_->push_back("stop"); }
  std::vector<double> steps;

 private:
  std::vector<std::string>* log_;
};

class AnimationTest : public HeadlessRootTest {
 protected:
  void SetUp() override {
    HeadlessRootTest::SetUp();
    widget = new AlignedWidget(1, ZqRect(10, 20, 50, 40));
    Root().AddChild(widget, false);
    widget->SetNotifyCallback(&AnimationTest::Heard, this);
  }
  // The animation outlives the port's tree: it lets go of the widget first.
  void TearDown() override {
    animation.Stop(false);
    HeadlessRootTest::TearDown();
  }
  static void Heard(ZqNotifyCode code, ZqWidget*, void*, void* self) {
    auto* test = static_cast<AnimationTest*>(self);
    if (code == kZqNotifyAnimationStart) test->log.push_back("!as_");
    if (code == kZqNotifyAnimationEnd) test->log.push_back("!ae_");
  }
  int32_t Count(const std::string& entry) const {
    int32_t n = 0;
    for (const std::string& e : log) n += e == entry;
    return n;
  }
  bool IsTicked(const IZqTimerReceiver* receiver) {
    for (IZqTimerReceiver* entry : Root().TimerReceivers()) {
      if (entry == receiver) return true;
    }
    return false;
  }
  // A move to {110, 20, 150, 40} over duration.
  bool StartMove(uint32_t duration, ZqEasing easing = nullptr) {
    animation.SetTarget(widget);
    animation.SetEndRect(ZqRect(110, 20, 150, 40));
    return animation.Start(duration, easing, &delegate);
  }

  std::vector<std::string> log;
  RecordingDelegate delegate{&log};
  AlignedWidget* widget = nullptr;
  ZqWidgetAnimation animation;
};

TEST_F(AnimationTest, TicksCloserThanFourteenMillisecondsMakeOneStep) {
  ASSERT_TRUE(StartMove(1000));
  Tick(100);
  Tick(110);
  EXPECT_EQ(delegate.steps.size(), 1u) << "10 ms after the first step";
  Tick(124);
  ASSERT_EQ(delegate.steps.size(), 2u);
  EXPECT_DOUBLE_EQ(delegate.steps[0], 0.0) << "the first tick starts the clock";
  EXPECT_DOUBLE_EQ(delegate.steps[1], 24.0 / 1000.0) << "no easing: linear";
}

// Ticks relative to the port's start; the last one is at or after the
// duration (400 ms) from the first.
struct EndCase {
  const char* name;
  std::vector<uint32_t> ticks;
};

class AnimationEnd : public AnimationTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AnimationEnd, EndsOnTheEndRectangleWithOneEndNotificationBeforeTheStop) {
  ASSERT_TRUE(StartMove(400));
  for (uint32_t t : GetParam().ticks) Tick(t);
  EXPECT_EQ(widget->GetBounds(), ZqRect(110, 20, 150, 40));
  EXPECT_EQ(widget->AlignX(), 0.0f);
  EXPECT_FALSE(animation.IsRunning());
  EXPECT_FALSE(widget->IsAnimating());
  EXPECT_FALSE(IsTicked(&animation));
  EXPECT_EQ(Count("!ae_"), 1);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], "step");
  EXPECT_EQ(log[log.size() - 2], "!ae_");
  EXPECT_EQ(log.back(), "stop");
  EXPECT_DOUBLE_EQ(delegate.steps.back(), 1.0);
  Tick(GetParam().ticks.back() + 100);
  EXPECT_EQ(Count("!ae_"), 1) << "nothing after the end";
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, AnimationEnd,
    ::testing::Values(EndCase{"AtTheDuration", {50, 250, 450}}, EndCase{"PastTheDuration", {50, 900}},
                      EndCase{"RightAfterAnEarlyStep", {50, 60, 450}},
                      // The clock wraps between the start and the end.
                      EndCase{"AcrossTheClockWrap", {0xFFFFFF00u, 0xFFFFFF20u, 0x90u}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, TheStepLimitHoldsAcrossTheClockWrap) {
  ASSERT_TRUE(StartMove(1000));
  Tick(0xFFFFFFF6u);
  Tick(0x2u);  // 12 ms later
  EXPECT_EQ(delegate.steps.size(), 1u);
  Tick(0x10u);  // 26 ms later
  ASSERT_EQ(delegate.steps.size(), 2u);
  EXPECT_DOUBLE_EQ(delegate.steps[1], 26.0 / 1000.0);
}

enum class Refusal { kNoWidget, kAlreadyMoved, kZeroDuration, kNoRoot };

struct RefusalCase {
  const char* name;
  Refusal refusal;
};

class AnimationRefusal : public AnimationTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AnimationRefusal, StartAnswersFalseAndChangesNothing) {
  ZqWidgetAnimation other;
  AlignedWidget loose(2, ZqRect(0, 0, 10, 10));
  uint32_t duration = 300;
  ZqWidget* target = widget;
  switch (GetParam().refusal) {
    case Refusal::kNoWidget:
      target = nullptr;
      break;
    case Refusal::kAlreadyMoved:
      other.SetTarget(widget);
      ASSERT_TRUE(other.Start(500, nullptr, nullptr));
      break;
    case Refusal::kZeroDuration:
      duration = 0;
      break;
    case Refusal::kNoRoot:
      target = &loose;
      break;
  }
  const bool ignoredMouse = target && target->HasFlags(kZqFlagIgnoresMouse);
  const bool animating = target && target->IsAnimating();
  log.clear();
  animation.SetTarget(target);
  EXPECT_FALSE(animation.Start(duration, nullptr, &delegate));
  EXPECT_FALSE(animation.IsRunning());
  EXPECT_FALSE(IsTicked(&animation));
  EXPECT_TRUE(log.empty());
  if (target) {
    EXPECT_EQ(target->HasFlags(kZqFlagIgnoresMouse), ignoredMouse);
    EXPECT_EQ(target->IsAnimating(), animating);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationRefusal,
                         ::testing::Values(RefusalCase{"NoWidget", Refusal::kNoWidget},
                                           RefusalCase{"AnotherAnimationMovesIt", Refusal::kAlreadyMoved},
                                           RefusalCase{"ZeroDuration", Refusal::kZeroDuration},
                                           RefusalCase{"NoRoot", Refusal::kNoRoot}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, ARunningAnimationRefusesNewRectanglesAndTargets) {
  ASSERT_TRUE(StartMove(300));
  EXPECT_FALSE(animation.SetTarget(nullptr));
  EXPECT_FALSE(animation.SetStartRect(ZqRect()));
  EXPECT_FALSE(animation.SetEndRect(ZqRect()));
  EXPECT_FALSE(animation.Start(300, nullptr, nullptr));
  EXPECT_EQ(animation.GetEndRect(), ZqRect(110, 20, 150, 40));
}

class AnimationMouse : public AnimationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnimationMouse, TheWidgetIsNotHitWhileAnimatedAndAfterwardsAsBefore) {
  const bool ignoredBefore = GetParam();
  widget->SetFlags(kZqFlagIgnoresMouse, ignoredBefore, false);
  ASSERT_TRUE(StartMove(300));
  Tick(10);
  Tick(100);
  const ZqPoint inside = widget->GetRectInRoot().TopLeft() + ZqPoint(5, 5);
  EXPECT_NE(Root().FindWidgetAtPoint(inside, kZqMousePress), widget);
  animation.Stop(true);
  const ZqPoint after = widget->GetRectInRoot().TopLeft() + ZqPoint(5, 5);
  EXPECT_EQ(Root().FindWidgetAtPoint(after, kZqMousePress) == widget, !ignoredBefore);
  EXPECT_EQ(widget->HasFlags(kZqFlagIgnoresMouse), ignoredBefore);
}

INSTANTIATE_TEST_SUITE_P(FlagBefore, AnimationMouse, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "IgnoredMouse" : "TookMouse"; });

TEST_F(AnimationTest, AWidgetToldMidwayToKeepIgnoringTheMouseStillIgnoresItAfterTheEnd) {
  EXPECT_EQ(ZqWidgetAnimation::FindRunning(widget), nullptr);
  ASSERT_TRUE(StartMove(300));
  ZqWidgetAnimation* found = ZqWidgetAnimation::FindRunning(widget);
  ASSERT_EQ(found, &animation);
  found->KeepIgnoringMouse();
  animation.Stop(true);
  EXPECT_TRUE(widget->HasFlags(kZqFlagIgnoresMouse));
  EXPECT_EQ(ZqWidgetAnimation::FindRunning(widget), nullptr);
}

TEST_F(AnimationTest, AOnePixelMoveKeepsItsFractionAsTheAlignment) {
  animation.SetTarget(widget);
  animation.SetEndRect(ZqRect(11, 20, 51, 40));
  ASSERT_TRUE(animation.Start(1000, nullptr, nullptr));
  int32_t fractional = 0;
  for (uint32_t t = 10; t < 1010; t += 14) {
    Tick(t);
    if (!animation.IsRunning()) break;
    const float align = widget->AlignX();
    const double exact = 10.0 + (t - 10) / 1000.0;
    EXPECT_GE(align, -0.5f);
    EXPECT_LE(align, 0.5f);
    // Once rounding reaches the end rectangle the widget sits on it whole.
    if (widget->GetBounds().left == 10) {
      EXPECT_NEAR(10 + align, exact, 0.1 + 1e-6) << "at " << t;
    } else {
      EXPECT_EQ(widget->GetBounds().left, 11);
      EXPECT_EQ(align, 0.0f) << "at " << t;
    }
    if (align != 0.0f) {
      EXPECT_GE(std::abs(align), 0.1f);
      ++fractional;
    }
    EXPECT_EQ(widget->AlignY(), 0.0f);
  }
  EXPECT_GT(fractional, 0);
  EXPECT_EQ(widget->GetBounds(), ZqRect(11, 20, 51, 40));
  EXPECT_EQ(widget->AlignX(), 0.0f);
}

TEST_F(AnimationTest, AResizeMovesEachEdgeAndKeepsNoAlignment) {
  animation.SetTarget(widget);
  animation.SetEndRect(ZqRect(0, 0, 110, 80));
  ASSERT_TRUE(animation.Start(200, nullptr, nullptr));
  Tick(0 + 10);
  Tick(110);  // half way
  // Each edge moves by its share rounded half up, truncated toward zero:
  // left and top, moving back, give up their half pixel.
  EXPECT_EQ(widget->GetBounds(), ZqRect(6, 11, 80, 60));
  EXPECT_EQ(widget->AlignX(), 0.0f);
}

TEST_F(AnimationTest, AnEmptyEndRectangleOnlyReportsTheProgress) {
  animation.SetTarget(widget);
  animation.SetEndRect(ZqRect());
  ASSERT_TRUE(animation.Start(300, nullptr, &delegate));
  for (uint32_t t : {10u, 160u, 400u}) Tick(t);
  EXPECT_EQ(delegate.steps, (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(widget->GetBounds(), ZqRect(10, 20, 50, 40));
  EXPECT_FALSE(animation.IsRunning());
}

TEST_F(AnimationTest, AnUnknownCurveAnimatesLinearly) {
  ASSERT_EQ(ZqEasingFunction(31), nullptr);
  animation.SetTarget(widget);
  animation.SetEndRect(ZqRect(110, 20, 150, 40));
  ASSERT_TRUE(animation.StartWithCurve(400, 31, &delegate));
  Tick(10);
  Tick(110);
  ASSERT_EQ(delegate.steps.size(), 2u);
  EXPECT_DOUBLE_EQ(delegate.steps[1], 0.25);
  EXPECT_EQ(widget->GetBounds(), ZqRect(35, 20, 75, 40));
}

TEST_F(AnimationTest, StopWithoutTheEndRectangleLeavesTheWidgetWhereItIs) {
  ASSERT_TRUE(StartMove(400));
  Tick(10);
  Tick(110);
  const ZqRect there = widget->GetBounds();
  animation.Stop(false);
  EXPECT_EQ(widget->GetBounds(), there);
  EXPECT_EQ((std::vector<std::string>(log.end() - 2, log.end())), (std::vector<std::string>{"!ae_", "stop"}));
  EXPECT_TRUE(animation.Start(100, nullptr, nullptr)) << "an idle animation starts again";
}

TEST_F(AnimationTest, DestroyedWhileRunningItLeavesTheWidgetAsItStands) {
  widget->SetFlags(kZqFlagIgnoresMouse, false, false);
  {
    ZqWidgetAnimation running;
    running.SetTarget(widget);
    running.SetEndRect(ZqRect(110, 20, 150, 40));
    ASSERT_TRUE(running.Start(400, nullptr, &delegate));
    Tick(10);
    log.clear();
    ASSERT_TRUE(IsTicked(&running));
  }
  for (IZqTimerReceiver* entry : Root().TimerReceivers()) EXPECT_EQ(entry, nullptr);
  EXPECT_FALSE(widget->HasFlags(kZqFlagIgnoresMouse));
  EXPECT_FALSE(widget->IsAnimating());
  EXPECT_EQ(log, std::vector<std::string>{"!ae_"}) << "the delegate is not called";
  Tick(200);  // nothing left to tick
}

}  // namespace
