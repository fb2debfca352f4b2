// The tap-tempo button on a headless port: taps on the port's clock, the
// wheel, the hold and the right click that open its number field, and the
// '!cu0' tempos it sends upward.
#include "standalone/dialogs/yq_tap_tempo_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "standalone/dialogs/plugin_host_app_widget_factory.h"
#include "ui/timers/yq_basic_timer.h"

namespace {

// The middle of the button's rectangle, which runs from 20 to 100 across and from 20 to 40 down.
const ZqPoint kAt(60, 30);

// Tests drive the button with injected input or direct calls and read the outcome from its label,
// its field and sent_, where Record collects the tempos in the order they were sent.
class TapTempoButton : public ::testing::Test {
 protected:
  void SetUp() override {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(200, 100);
    ASSERT_TRUE(port_);
    ZqRootWidget& root = *port_->GetRootWidget();
    root.SetVisible(true, false);
    root.SetNotifyCallback(&Record, this);
    button_ = new YqTapTempoButton();
    button_->SetBounds(ZqRect(20, 20, 100, 40), false);
    root.AddChild(button_, false);
    // Sent by hand because this event creates the field and the hold timer. Without it GetField()
    // would be null and FieldOpen() would dereference it.
    button_->OnWindowEvent(kZqWindowEventSkinBuilt);
  }
  void TearDown() override {
    // Detached first, so nothing sent during teardown reaches the fixture.
    port_->GetRootWidget()->SetNotifyCallback(nullptr, nullptr);
    port_.reset();
    ZqToolkitShutdown();
  }
  static void Record(ZqNotifyCode code, ZqWidget* sender, void* data, void* self) {
    auto* test = static_cast<TapTempoButton*>(self);
    if (code != YqTapTempoButton::kTempoChanged) return;
    // The hold timer's own '!cu0' carries nothing; none may escape.
    ASSERT_EQ(sender, test->button_);
    ASSERT_NE(data, nullptr);
    test->sent_.push_back(*static_cast<const float*>(data));
  }
  void Step() { port_->RunPending(); }
  void Press(int32_t button = 1) {
    port_->InjectMotion(kAt);
    port_->InjectButton(true, button, kAt);
    Step();
  }
  void Release(int32_t button = 1) {
    port_->InjectButton(false, button, kAt);
    Step();
  }
  // Presses and releases after waiting ms on the port's clock.
  void TapAfter(uint32_t ms) {
    // Time moves only before the press, so in a run of these calls each press comes exactly ms
    // after the one before.
    ZqHeadlessAdvanceClock(ms);
    Press();
    Release();
  }
  // The port ticks every 10 ms.
  void Hold(uint32_t ms) {
    // Small steps let the hold timer expire on the way: Hold(600) makes 60 passes and crosses the
    // 500 ms limit.
    for (uint32_t t = 0; t < ms; t += 10) {
      ZqHeadlessAdvanceClock(10);
      Step();
    }
  }
  std::string Text() const { return button_->Label().GetText() ? button_->Label().GetText() : ""; }
  // Enabled stands for open, as the button enables the field when it shows it and disables it when
  // it hides it.
  bool FieldOpen() const { return button_->GetField()->IsEffectivelyEnabled(); }

  std::unique_ptr<ZqWindowPortHeadless> port_;
  YqTapTempoButton* button_ = nullptr;
  std::vector<float> sent_;
};

TEST_F(TapTempoButton, StartsWithoutATempoAndAClosedField) {
  EXPECT_EQ(Text(), "--.--");
  EXPECT_FALSE(FieldOpen());
  EXPECT_EQ(button_->GetField()->GetId(), YqTapTempoButton::kFieldId);
  EXPECT_EQ(button_->GetHoldTimer()->Interval(), 500u);
  EXPECT_FALSE(button_->GetHoldTimer()->IsRepeating());
}

TEST_F(TapTempoButton, TapsEveryHalfSecondGive120FromTheSecondTapOn) {
  TapAfter(0);
  EXPECT_TRUE(sent_.empty());
  // The interval is 500 ms and 60000 / 500 = 120, so five further taps send 120 five times.
  for (int32_t i = 0; i < 5; ++i) TapAfter(500);
  EXPECT_EQ(sent_, std::vector<float>(5, 120.0f));
  EXPECT_EQ(Text(), "120.0");
}

TEST_F(TapTempoButton, AnOutlierTapRestartsTheCountAndSendsNothing) {
  TapAfter(0);
  TapAfter(500);
  TapAfter(500);
  ASSERT_EQ(sent_.size(), 2u);
  TapAfter(250);  // 240 BPM, far from 120
  EXPECT_EQ(sent_.size(), 2u);
  EXPECT_EQ(Text(), "120.0");
  // The outlier began a new sequence: the next interval stands alone.
  TapAfter(300);
  ASSERT_EQ(sent_.size(), 3u);
  // 60000 / 300 = 200: neither the rejected 250 ms interval nor the earlier 120 has a share in it.
  EXPECT_FLOAT_EQ(sent_.back(), 200.0f);
}

struct PauseCase {
  uint32_t pauseMs;
  bool counts;
};

class TapTempoPause : public TapTempoButton, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(TapTempoPause, APauseAbove4SecondsRestartsTheSequence) {
  // Direct calls set the times exactly and bypass the port's clock. A pause of 4000 ms still
  // counts, one millisecond more does not.
  button_->Tap(10000);
  button_->Tap(10000 + GetParam().pauseMs);
  if (GetParam().counts) {
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_FLOAT_EQ(sent_[0], 20.0f);  // 15 BPM held to the minimum
  } else {
    EXPECT_TRUE(sent_.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Pauses, TapTempoPause, ::testing::Values(PauseCase{4001, false}, PauseCase{4000, true}),
                         [](const auto& info) { return "Pause" + std::to_string(info.param.pauseMs); });

TEST_F(TapTempoButton, TwoTapsInOneMillisecondMeasureNothing) {
  button_->Tap(5000);
  button_->Tap(5000);
  EXPECT_TRUE(sent_.empty());
  // The two equal times give a zero interval, which is skipped. This tap is measured from 5000, so
  // 60000 / 500 = 120.
  button_->Tap(5500);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_FLOAT_EQ(sent_[0], 120.0f);
}

TEST_F(TapTempoButton, TheWheelStepsByATenthWithinTheRange) {
  // SetTempo itself notifies no one, so the counts below are the wheel's alone.
  button_->SetTempo(false, 240.0f, false);
  port_->InjectMotion(kAt);
  // X reports a wheel notch up as button 4 pressed and released. At the maximum the step is cut
  // back to 240 but is still sent.
  port_->InjectButton(true, 4, kAt);
  port_->InjectButton(false, 4, kAt);
  Step();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_FLOAT_EQ(sent_[0], 240.0f);
  button_->SetTempo(false, 120.0f, false);
  port_->InjectButton(true, 4, kAt);
  port_->InjectButton(false, 4, kAt);
  Step();
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(Text(), "120.1");
}

TEST_F(TapTempoButton, HoldingHalfASecondOpensTheFieldAndAShortPressDoesNot) {
  Press();
  Hold(300);
  // The release at 300 ms stops the timer. If it still ran, the 600 ms that follow would open the
  // field.
  Release();
  Hold(600);
  EXPECT_FALSE(FieldOpen());
  ZqHeadlessAdvanceClock(5000);  // a new sequence: the press measures nothing
  Press();
  Hold(600);
  EXPECT_TRUE(FieldOpen());
  Release();
  EXPECT_TRUE(sent_.empty());
}

TEST_F(TapTempoButton, ARightClickOpensTheField) {
  button_->SetTempo(false, 96.0f, false);
  Press(3);
  Release(3);
  ASSERT_TRUE(FieldOpen());
  // The field counts in tenths, so 96.0 BPM is 960.
  EXPECT_EQ(button_->GetField()->GetValue(), 960);
}

TEST_F(TapTempoButton, TypedTempoIsHeldToTheRangeAndEndingTheEditClosesTheField) {
  Press(3);
  Release(3);
  ASSERT_TRUE(FieldOpen());
  // Typed text is in BPM, not in tenths: 300 lies above the limit, so 240 is sent and shown.
  button_->GetField()->CommitText("300");
  ASSERT_FALSE(sent_.empty());
  EXPECT_FLOAT_EQ(sent_.back(), 240.0f);
  EXPECT_EQ(Text(), "240.0");
  button_->GetField()->EndEdit(0);
  EXPECT_FALSE(FieldOpen());
}

TEST_F(TapTempoButton, TheFactoryMakesOnlyTheTapButton) {
  PluginHostAppWidgetFactory factory("/nowhere");
  std::unique_ptr<ZqWidget> tap(factory.CreatePushButton(YqTapTempoButton::kId, 0));
  ASSERT_NE(dynamic_cast<YqTapTempoButton*>(tap.get()), nullptr);
  EXPECT_EQ(factory.CreatePushButton(ZqFourCC("okay"), 0), nullptr);
  EXPECT_EQ(factory.CreateToggle(ZqFourCC("tmpo"), 0), nullptr);
}

}  // namespace
