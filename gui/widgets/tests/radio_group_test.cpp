/*
 * Exercises a radio group of three buttons, where the group's value is the index of the checked
 * button and each button holds 1 or 0. Input goes in as clicks on a button or as keys to the
 * focused group, and the tests then compare both sides, since the group has to keep them in step.
 * Tests match whole lists of codes, so the fixture empties heard_ once the widgets are built.
 */
#include "gui/widgets/zq_radio_widget.h"

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/button_fixture.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

namespace {

class RadioGroup : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    // Something focusable before the group, for Tab to start from.
    first_ = new ZqPushButtonWidget(2, ZqRect(0, 0, 40, 20));
    Root().AddChild(first_, false);
    group_ = new ZqRadioWidget(8, ZqRect(100, 100, 220, 130), ZqColor(30, 30, 30));
    Root().AddChild(group_, false);
    for (int32_t i = 0; i < 3; ++i) {
      // The buttons are made with id 0 and get their real ids from the group. They stand side by
      // side in the group's own coordinates: button 1 covers x 40 to 80, which is 140 to 180 in
      // the root.
      group_->AddButton(new ZqRadioButtonWidget(0, ZqRect::FromSize(i * 40, 0, 40, 30), nullptr));
    }
    heard_.clear();
  }
  // For index 1 this gives x = 100 + 40 + 20 = 160, the middle of 140 to 180.
  ZqPoint ButtonCentre(int32_t index) const { return ZqPoint(100 + index * 40 + 20, 115); }

  ZqPushButtonWidget* first_ = nullptr;
  ZqRadioWidget* group_ = nullptr;
};

TEST_F(RadioGroup, ButtonsAreNumberedBelowZeroAndSetTheRange) {
  EXPECT_EQ(group_->GetType(), kZqTypeRadio);
  EXPECT_TRUE(group_->HasFlags(kZqFlagIgnoresMouse | kZqFlagFocusable));
  ASSERT_EQ(group_->GetButtonCount(), 3);
  EXPECT_EQ(group_->GetButton(0)->GetId(), -65536);
  EXPECT_EQ(group_->GetButton(1)->GetId(), -65535);
  EXPECT_EQ(group_->GetButton(2)->GetId(), -65534);
  EXPECT_EQ(group_->GetButton(3), nullptr);
  EXPECT_EQ(group_->GetMinimum(), 0);
  EXPECT_EQ(group_->GetMaximum(), 2);
  // The first button is checked as soon as the group is filled, without a call to SetValue.
  EXPECT_EQ(group_->GetButton(0)->GetValue(), 1);
}

TEST_F(RadioGroup, ClickingTheSecondButtonSelectsIt) {
  std::vector<std::string> buttonsHeard;
  for (int32_t i = 0; i < 3; ++i) {
    group_->GetButton(i)->SetNotifyCallback(
        [](ZqNotifyCode code, ZqWidget* sender, void*, void* list) {
          // Ids count up from -65536, so adding 65536 gives back the index: -65535 becomes "1".
          if (code == kZqNotifyProgramValueChange) {
            static_cast<std::vector<std::string>*>(list)->push_back(std::to_string(sender->GetId() + 65536));
          }
        },
        &buttonsHeard);
  }
  Click(ButtonCentre(1));
  // A click wraps the change in a begin and an end code, and all three carry the group's id, not
  // the button's.
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!avc", "!vce"}));
  for (const Heard& h : heard_) EXPECT_EQ(h.id, 8) << h.code;
  EXPECT_EQ(heard_[1].value, 1);
  // All three buttons are told in index order, even button 2, whose value was 0 and stays 0.
  EXPECT_EQ(buttonsHeard, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(group_->GetValue(), 1);
  EXPECT_EQ(group_->GetButton(0)->GetValue(), 0);
  EXPECT_EQ(group_->GetButton(1)->GetValue(), 1);
  EXPECT_EQ(group_->GetButton(2)->GetValue(), 0);
  // The checked button becomes the last child, so child order and button index differ; look
  // buttons up through GetButton.
  EXPECT_EQ(group_->GetChild(group_->GetChildCount() - 1), group_->GetButton(1));
}

TEST_F(RadioGroup, KeysMoveTheSelectionWithoutWrapping) {
  group_->SetFocus(true, false);
  Tap(kUp);
  EXPECT_EQ(group_->GetValue(), 0);
  EXPECT_TRUE(heard_.empty());
  Tap(kDown);
  Tap(kDown);
  EXPECT_EQ(group_->GetValue(), 2);
  // Keys send the bare change, without the begin and end codes of a click.
  EXPECT_EQ(Codes(), (CodeList{"!avc", "!avc"}));
  Tap(kDown);
  EXPECT_EQ(group_->GetValue(), 2);
  EXPECT_EQ(heard_.size(), 2u);
  EXPECT_EQ(group_->GetButton(2)->GetValue(), 1);
}

TEST_F(RadioGroup, AnIndexOutsideTheRangeChangesNothing) {
  // Values outside 0 to 2 are refused, not clamped: 5 does not select button 2, and nothing is
  // sent although notifying is asked for.
  group_->SetValue(5, kZqNotifyProgramValueChange, true);
  group_->SetValue(-1, kZqNotifyProgramValueChange, true);
  EXPECT_EQ(group_->GetValue(), 0);
  EXPECT_EQ(group_->GetButton(0)->GetValue(), 1);
  EXPECT_TRUE(heard_.empty());
}

TEST_F(RadioGroup, TabReachesTheGroupAndOnlyTheCheckedButtonLooksFocused) {
  first_->SetFocus(true, false);
  Tap(kTab);
  EXPECT_EQ(Root().GetFocusedWidget(), group_);
  Tap(kDown);
  EXPECT_EQ(group_->GetValue(), 1);
  EXPECT_EQ(group_->GetButton(0)->GetStateIndex(), 0);
  // State 5 is the checked button while the group has the focus; it falls back to 1 once the focus
  // leaves.
  EXPECT_EQ(group_->GetButton(1)->GetStateIndex(), 5);
  EXPECT_EQ(group_->GetButton(2)->GetStateIndex(), 0);
  EXPECT_EQ(group_->GetButton(1)->GetImageFrame(6), 5);
  EXPECT_EQ(group_->GetButton(2)->GetImageFrame(6), 0);
  first_->SetFocus(true, false);
  EXPECT_EQ(group_->GetButton(1)->GetStateIndex(), 1);
}

TEST_F(RadioGroup, CloneBringsClonesOfTheButtons) {
  group_->SetValue(2, 0, false);
  ZqWidget* clone = group_->Clone(true);
  auto* copy = dynamic_cast<ZqRadioWidget*>(clone);
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->GetButtonCount(), 3);
  // Three children, not six: the cloned buttons must not be added twice.
  EXPECT_EQ(copy->GetChildCount(), 3);
  EXPECT_TRUE(copy->GetButton(1)->IsRadio());
  EXPECT_NE(copy->GetButton(1), group_->GetButton(1));
  EXPECT_EQ(copy->GetButton(2)->GetId(), -65534);
  delete clone;
}

}  // namespace
