#include "gui/widgets/zq_toggle_widget.h"

#include <algorithm>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/button_fixture.h"

namespace {

class Toggle : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    toggle_ = new ZqToggleWidget(5, ZqRect(100, 100, 140, 128), nullptr);
    Root().AddChild(toggle_, false);
  }
  static constexpr ZqPoint kInside{110, 110};
  static constexpr ZqPoint kOutside{300, 250};
  ZqToggleWidget* toggle_ = nullptr;
};

TEST_F(Toggle, EachClickFlipsTheValueInsideABracket) {
  EXPECT_EQ(toggle_->GetType(), kZqTypeToggle);
  Click(kInside);
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!avc", "!vce"}));
  EXPECT_EQ(heard_[1].value, 1);
  EXPECT_EQ(toggle_->GetValue(), 1);
  heard_.clear();
  Click(kInside);
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!avc", "!vce"}));
  EXPECT_EQ(toggle_->GetValue(), 0);
}

TEST_F(Toggle, DraggingOutKeepsTheValueButClosesTheBracket) {
  Press(kInside);
  Move(kOutside);
  EXPECT_FALSE(toggle_->IsPressed());
  Release(kOutside);
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!vce"}));
  EXPECT_EQ(toggle_->GetValue(), 0);
}

TEST_F(Toggle, SpaceFlipsWithoutABracket) {
  toggle_->SetValue(1, 0, false);
  toggle_->SetFocus(true, false);
  Key(true, kSpace);
  EXPECT_TRUE(toggle_->IsPressed());
  Key(false, kSpace);
  EXPECT_EQ(toggle_->GetValue(), 0);
  EXPECT_EQ(Codes(), CodeList{"!avc"});
  Key(false, kSpace);  // not pressed: nothing
  EXPECT_EQ(toggle_->GetValue(), 0);
}

TEST_F(Toggle, ADisabledToggleKeepsItsValue) {
  toggle_->SetEnabled(false, false);
  Click(kInside);
  EXPECT_EQ(toggle_->GetValue(), 0);
  const CodeList codes = Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "!avc"), 0);
}

TEST_F(Toggle, StateIndexFoldsOnIntoEveryLook) {
  EXPECT_EQ(toggle_->GetStateIndex(), 0);
  toggle_->SetValue(1, 0, false);
  EXPECT_EQ(toggle_->GetStateIndex(), 1);
  toggle_->SetFocus(true, false);
  EXPECT_EQ(toggle_->GetStateIndex(), 5);
  Move(kInside);
  EXPECT_EQ(toggle_->GetStateIndex(), 7);
  Press(kInside);
  EXPECT_EQ(toggle_->GetStateIndex(), 3);
  Release(kInside);  // now off; the press cleared the hover
  EXPECT_EQ(toggle_->GetStateIndex(), 4);
  Move(kOutside);
  Move(kInside);
  EXPECT_EQ(toggle_->GetStateIndex(), 6);
}

// Disabling an ancestor leaves the focus where it was: Space still reaches
// the toggle, which must not flip.
TEST_F(ButtonTest, SpaceDoesNotFlipAToggleUnderADisabledParent) {
  auto* panel = new ZqWidget(9, ZqRect(0, 0, 200, 200), ZqColor(), nullptr);
  Root().AddChild(panel, false);
  auto* toggle = new ZqToggleWidget(5, ZqRect(10, 10, 50, 40), nullptr);
  panel->AddChild(toggle, false);
  toggle->SetFocus(true, false);
  panel->SetEnabled(false, false);
  ASSERT_EQ(Root().GetFocusedWidget(), toggle);
  Tap(kSpace);
  EXPECT_EQ(toggle->GetValue(), 0);
  EXPECT_TRUE(heard_.empty());
}

class RadioButton : public ButtonTest {};

TEST_F(RadioButton, OneThatIsOnIgnoresPressesAndHover) {
  auto* radio = new ZqRadioButtonWidget(5, ZqRect(100, 100, 140, 128), nullptr);
  Root().AddChild(radio, false);
  EXPECT_EQ(radio->GetType(), kZqTypeRadioButton);
  EXPECT_TRUE(radio->IsRadio());
  EXPECT_FALSE(radio->HasFlags(kZqFlagFocusable));
  Click(ZqPoint(110, 110));
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!avc", "!vce"}));
  EXPECT_EQ(radio->GetValue(), 1);
  heard_.clear();
  Move(ZqPoint(300, 250));
  Move(ZqPoint(110, 110));
  EXPECT_FALSE(radio->IsHovered());
  Click(ZqPoint(110, 110));
  EXPECT_TRUE(heard_.empty());
  EXPECT_FALSE(radio->IsPressed());
  EXPECT_EQ(radio->GetValue(), 1);
  EXPECT_FALSE(radio->SetHover(true));
  EXPECT_FALSE(radio->SetPressed(true));
}

TEST_F(RadioButton, CloneKeepsTheRadioFlag) {
  ZqRadioButtonWidget radio(3);
  ZqWidget* clone = radio.Clone(false);
  auto* copy = dynamic_cast<ZqRadioButtonWidget*>(clone);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->IsRadio());
  delete clone;
}

}  // namespace
