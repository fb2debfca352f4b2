/*
 * Feeds pointer, key and timer input to a push button and compares the notification codes recorded
 * in heard_ with the expected list. SetUp builds a new button for each test and hangs it under the
 * root, so no press or repeat state carries over. A click shows up as "!bp_" and an auto-repeat
 * tick as "!br_". Tests alternate input helpers with looks at the button's flags, because much of
 * what is checked is when a report comes, not just that it comes.
 */
#include "gui/widgets/zq_push_button_widget.h"

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/button_fixture.h"

namespace {

class PushButton : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    button_ = new ZqPushButtonWidget(5, ZqRect(100, 100, 196, 128), ZqColor(60, 60, 60), "Tap", ZqFont("Arial"), 12,
                                     ZqColor(255, 255, 255));
    Root().AddChild(button_, false);
  }
  // The button spans x 100 to 196 and y 100 to 128, so this point is well within it, while
  // kOutside is past both its right and bottom edges.
  static constexpr ZqPoint kInside{140, 110};
  static constexpr ZqPoint kOutside{300, 250};
  ZqPushButtonWidget* button_ = nullptr;
};

TEST_F(PushButton, AClickReportsOnceOnReleaseInside) {
  EXPECT_EQ(button_->GetType(), kZqTypePushButton);
  Press(kInside);
  // The press alone must stay silent: the click belongs to the release.
  EXPECT_TRUE(heard_.empty());
  EXPECT_TRUE(button_->IsPressed());
  Release(kInside);
  EXPECT_EQ(Codes(), CodeList{"!bp_"});
  EXPECT_FALSE(button_->IsPressed());
  EXPECT_TRUE(button_->IsHovered());
}

TEST_F(PushButton, DraggingOutAndReleasingReportsNothing) {
  Press(kInside);
  Move(kOutside);
  // Leaving with the mouse button still held drops the pressed state, which is why the release
  // outside has nothing to report.
  EXPECT_FALSE(button_->IsPressed());
  Release(kOutside);
  EXPECT_TRUE(heard_.empty());
}

TEST_F(PushButton, DraggingOutAndBackInStillClicks) {
  Press(kInside);
  Move(kOutside);
  Move(kInside);
  EXPECT_TRUE(button_->IsPressed());
  Release(kInside);
  EXPECT_EQ(Codes(), CodeList{"!bp_"});
}

TEST_F(PushButton, AutoRepeatReleasedBeforeTheFirstTickClicksOnRelease) {
  button_->SetAutoRepeat(true);
  Press(kInside);
  Release(kInside);
  EXPECT_EQ(Codes(), CodeList{"!bp_"});
  // Thirty ticks are 300 ms. They must not bring the report that a button still held makes at its
  // first tick.
  Ticks(30);
  EXPECT_EQ(Codes(), CodeList{"!bp_"});
}

TEST_F(PushButton, AutoRepeatReportsTheFirstTickThenRepeatsAfterTheDelay) {
  button_->SetAutoRepeat(true);
  Press(kInside);
  Ticks(100);  // held 1 s
  ASSERT_GE(heard_.size(), 2u);
  EXPECT_EQ(heard_[0].code, "!bp_");
  const uint32_t first = heard_[0].ms;
  // The repeat starts on the first 10 ms tick with more than 500 ms behind it, hence 510 and not
  // 500.
  EXPECT_GT(heard_[1].ms - first, 500u);
  EXPECT_LE(heard_[1].ms - first, 510u);
  for (size_t k = 1; k < heard_.size(); ++k) {
    EXPECT_EQ(heard_[k].code, "!br_");
    if (k > 1) {
      EXPECT_EQ(heard_[k].ms - heard_[k - 1].ms, 110u);
    }
  }
  // One first report and five repeats make six; another 110 ms would give 1060 ms, beyond the
  // second held.
  EXPECT_EQ(heard_.size(), 6u);  // at 510, 620, 730, 840 and 950 ms
  const size_t count = heard_.size();
  Release(kInside);
  Ticks(20);
  // A held button that has already reported must not add a click when it is released.
  EXPECT_EQ(heard_.size(), count);
}

TEST_F(PushButton, AutoRepeatStopsWhenDraggedOutAndDoesNotRestart) {
  button_->SetAutoRepeat(true);
  Press(kInside);
  Ticks(2);
  EXPECT_EQ(Codes(), CodeList{"!bp_"});
  Move(kOutside);
  Move(kInside);
  // 800 ms is longer than the repeat delay, so a repeat restarted by moving back in would show up
  // here.
  Ticks(80);
  Release(kInside);
  EXPECT_EQ(Codes(), CodeList{"!bp_"});
}

TEST_F(PushButton, ReturnClicksOnlyAfterItWasPressed) {
  button_->SetFocus(true, false);
  // A key release with no press before it, as when Return went down while another widget had the
  // focus, must not click.
  Key(false, kReturn);
  EXPECT_TRUE(heard_.empty());
  Key(true, kReturn);
  EXPECT_TRUE(button_->IsPressed());
  EXPECT_TRUE(heard_.empty());
  Key(false, kReturn);
  EXPECT_EQ(Codes(), CodeList{"!bp_"});
}

TEST_F(PushButton, ADisabledButtonOrAncestorReportsNothing) {
  button_->SetEnabled(false, false);
  Click(kInside);
  button_->SetAutoRepeat(true);
  Press(kInside);
  // 600 ms would be enough for both the first report and a repeat if the button were enabled.
  Ticks(60);
  Release(kInside);
  EXPECT_TRUE(heard_.empty());

  button_->SetEnabled(true, false);
  button_->SetAutoRepeat(false);
  auto* panel = new ZqWidget(9, ZqRect(0, 0, 400, 300), ZqColor(), nullptr);
  Root().AddChild(panel, false);
  auto* inner = new ZqPushButtonWidget(6, ZqRect(10, 10, 60, 40));
  panel->AddChild(inner, false);
  inner->SetFocus(true, false);
  // Just the panel is disabled and inner keeps its own enabled state, so the silence below has to
  // come from looking at the ancestors.
  panel->SetEnabled(false, false);
  ASSERT_EQ(Root().GetFocusedWidget(), inner);  // Return still reaches it
  Tap(kReturn);
  Click(ZqPoint(20, 20));
  EXPECT_TRUE(heard_.empty());
  EXPECT_FALSE(inner->IsHovered());
}

TEST_F(PushButton, OnlyTheLeftButtonPresses) {
  Move(kInside);
  port_->InjectButton(true, 3, kInside);
  Step();
  port_->InjectButton(false, 3, kInside);
  Step();
  EXPECT_FALSE(button_->IsPressed());
  EXPECT_TRUE(heard_.empty());
}

TEST_F(PushButton, HoverFollowsThePointer) {
  Move(kInside);
  EXPECT_TRUE(button_->IsHovered());
  EXPECT_EQ(button_->GetStateIndex(), 3);
  Move(kOutside);
  EXPECT_FALSE(button_->IsHovered());
  EXPECT_EQ(button_->GetStateIndex(), 0);
}

TEST_F(PushButton, ConstructorsSetTheirDefaults) {
  EXPECT_TRUE(button_->HasFlags(kZqFlagFocusable | kZqFlagDoubleClickAsPress | kZqFlagPressGestures));
  EXPECT_EQ(button_->Label().GetAlignment(), kZqTextCenter | kZqTextMiddle);
  EXPECT_EQ(button_->GetPressedOffset(), ZqPoint(0, 0));
  EXPECT_STREQ(button_->Label().GetText(), "Tap");
  // The short constructor gives other defaults than the one in SetUp: a pressed offset of (1, 1)
  // and no alignment bits.
  ZqPushButtonWidget plain(3, ZqRect(0, 0, 20, 20));
  EXPECT_EQ(plain.GetPressedOffset(), ZqPoint(1, 1));
  EXPECT_EQ(plain.Label().GetAlignment(), 0);
  EXPECT_EQ(plain.GetFillColor(), ZqColor());
}

TEST_F(PushButton, CloneCopiesTheButton) {
  button_->SetAutoRepeat(true);
  button_->SetRepeatTiming(300, 50);
  button_->SetActiveState(ZqFill(ZqColor(1, 2, 3)), ZqColor(4, 5, 6), ZqColor(7, 8, 9), false);
  // 0.25 has an exact binary form, so the copy can be compared with plain equality below.
  button_->SetDisabledOpacity(0.25f);
  ZqWidget* clone = button_->Clone(false);
  auto* copy = dynamic_cast<ZqPushButtonWidget*>(clone);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->GetAutoRepeat());
  EXPECT_STREQ(copy->Label().GetText(), "Tap");
  EXPECT_EQ(copy->GetActiveState().textColor, ZqColor(4, 5, 6));
  EXPECT_EQ(copy->GetDisabledOpacity(), 0.25f);
  delete clone;
}

}  // namespace
