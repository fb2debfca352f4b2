#include "gui/widgets/zq_text_menu_widget.h"

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/value_fixture.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_up_down_widget.h"

namespace {

class TextMenu : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    ZqScrollContainerWidget::Register();
    menu_ = new ZqTextMenuWidget(31, ZqRect(100, 100, 220, 124), ZqFont("Liberation Sans"), 12, ZqColor(0, 0, 0),
                                 ZqColor(255, 255, 255));
    Root().AddChild(menu_, false);
  }
  void TearDown() override {
    ZqSetScrollContainerCreator(nullptr);
    ValueTest::TearDown();
  }
  // Clean (10), Crunch (20), Lead (30), Clean selected.
  void AddItems() {
    const char* names[] = {"Clean", "Crunch", "Lead"};
    for (int32_t i = 0; i < 3; ++i) menu_->GetMenu().InsertItem(i, names[i], nullptr, 0, 10 * (i + 1), 0);
    menu_->SetValue(10, kZqNotifyProgramValueChange, false);
    heard_.clear();
  }
  ZqTextMenuWidget* menu_ = nullptr;
};

TEST_F(TextMenu, WithoutItemsItDoesNotOpen) {
  EXPECT_EQ(menu_->GetType(), kZqTypeTextMenu);
  EXPECT_FALSE(menu_->OpenMenu());
  Click(ZqPoint(150, 112));
  Tap(kReturn);
  EXPECT_FALSE(menu_->IsMenuOpen());
  EXPECT_FALSE(menu_->GetMenu().IsOpen());
}

TEST_F(TextMenu, AClickDropsTheMenuDownAndAChoiceBecomesTheValue) {
  AddItems();
  Click(ZqPoint(150, 112));
  ASSERT_TRUE(menu_->IsMenuOpen());
  ASSERT_TRUE(menu_->GetMenu().IsOpen());
  // Stepping waits while the menu is open.
  menu_->OnKeyDown(kZqKeyDown, 0, false);
  EXPECT_EQ(menu_->GetValue(), 10);
  Tap(kDown);
  Tap(kReturn);
  EXPECT_FALSE(menu_->IsMenuOpen());
  EXPECT_EQ(menu_->GetValue(), 20);
  EXPECT_STREQ(menu_->GetText(), "Crunch");
  EXPECT_EQ(Values("!avc"), (std::vector<int32_t>{20}));
  EXPECT_TRUE(menu_->GetMenu().FindItemById(20)->flags & ZqPopupMenuWidget::kItemChecked);
  EXPECT_FALSE(menu_->GetMenu().FindItemById(10)->flags & ZqPopupMenuWidget::kItemChecked);
}

TEST_F(TextMenu, ReturnOpensItAndEscapeCancels) {
  AddItems();
  menu_->SetFocus(true, false);
  Tap(kReturn);
  ASSERT_TRUE(menu_->IsMenuOpen());
  port_->InjectKey(true, 0xff1b, 0);
  Step();
  port_->InjectKey(false, 0xff1b, 0);
  Step();
  EXPECT_FALSE(menu_->IsMenuOpen());
  EXPECT_EQ(menu_->GetValue(), 10);
  EXPECT_EQ(Count("!avc"), 0);
}

TEST_F(TextMenu, AValueNoItemHasShowsNothingAndIsKept) {
  AddItems();
  EXPECT_STREQ(menu_->GetText(), "Clean");
  menu_->SetValue(99, kZqNotifyProgramValueChange, false);
  EXPECT_EQ(menu_->GetValue(), 99);
  EXPECT_STREQ(menu_->GetText(), "");
  EXPECT_FALSE(menu_->GetMenu().FindItemById(10)->flags & ZqPopupMenuWidget::kItemChecked);
  menu_->SetValue(30, kZqNotifyProgramValueChange, false);
  EXPECT_STREQ(menu_->GetText(), "Lead");
}

struct StepCase {
  const char* name;
  bool natural;
  ZqKeyCode key;  // kZqKeyNoKey: the wheel by delta
  int32_t delta;
  int32_t value;
};

class TextMenuSteps : public TextMenu, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TextMenuSteps, MoveThroughTheItems) {
  const StepCase& c = GetParam();
  AddItems();
  menu_->SetValue(20, kZqNotifyProgramValueChange, false);
  menu_->SetNaturalDirection(c.natural);
  if (c.key == kZqKeyNoKey) {
    menu_->OnMouseWheel(ZqPoint(10, 10), c.delta, 0);
  } else {
    menu_->OnKeyDown(c.key, 0, false);
  }
  EXPECT_EQ(menu_->GetValue(), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TextMenuSteps,
    ::testing::Values(StepCase{"Down", true, kZqKeyDown, 0, 30}, StepCase{"Up", true, kZqKeyUp, 0, 10},
                      StepCase{"PageDown", true, kZqKeyPageDown, 0, 30}, StepCase{"Minus", true, kZqKeyMinus, 0, 10},
                      StepCase{"DownReversed", false, kZqKeyDown, 0, 10},
                      StepCase{"RightReversed", false, kZqKeyRight, 0, 10},
                      StepCase{"WheelTowards", true, kZqKeyNoKey, -1, 30},
                      StepCase{"WheelAway", true, kZqKeyNoKey, 1, 10},
                      StepCase{"WheelTowardsReversed", false, kZqKeyNoKey, -1, 10},
                      StepCase{"WheelNothing", true, kZqKeyNoKey, 0, 20}, StepCase{"OtherKey", true, kZqKeyA, 0, 20}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(TextMenu, WithNoItemSelectedAStepTakesTheFirstOrTheLast) {
  AddItems();
  menu_->SetValue(99, kZqNotifyProgramValueChange, false);
  menu_->OnKeyDown(kZqKeyDown, 0, false);
  EXPECT_EQ(menu_->GetValue(), 10);
  menu_->SetValue(99, kZqNotifyProgramValueChange, false);
  menu_->OnKeyDown(kZqKeyUp, 0, false);
  EXPECT_EQ(menu_->GetValue(), 30);
}

TEST_F(TextMenu, TheUpDownStepsTheMenuAndOnlyItsValueIsHeard) {
  AddItems();
  menu_->SetButtonWidth(16);
  ASSERT_TRUE(menu_->GetUpDown()->IsVisibleInTree(false));
  EXPECT_EQ(menu_->GetUpDown()->GetBounds(), ZqRect(0, 0, 16, 24));
  Click(ZqPoint(108, 120));  // the down button: the next item
  Ticks(1);
  EXPECT_EQ(menu_->GetValue(), 20);
  Click(ZqPoint(108, 104));
  Ticks(1);
  EXPECT_EQ(menu_->GetValue(), 10);
  for (const Heard& h : heard_) EXPECT_EQ(h.id, 31) << h.code;
  EXPECT_EQ(Values("!avc"), (std::vector<int32_t>{20, 10}));
  EXPECT_FALSE(menu_->IsMenuOpen());
}

TEST_F(TextMenu, TheTextStopsBeforeTheChevronAndBesideTheUpDown) {
  const ZqRect content = menu_->GetContentRect();
  // No image: the chevron size (-1, automatic) with the margin and 2.
  EXPECT_EQ(menu_->GetTextRect(), ZqRect(content.left, content.top, content.right - 11, content.bottom));
  menu_->SetButtonWidth(16);
  EXPECT_EQ(menu_->GetTextRect().left, 16);
  menu_->SetChevron(6, 8);
  EXPECT_EQ(menu_->GetTextRect().right, content.right - 16);
}

TEST_F(TextMenu, ACloneHasTheItemsAndTheLayout) {
  AddItems();
  menu_->SetButtonWidth(12);
  menu_->SetButtonPosition(2);
  std::unique_ptr<ZqWidget> copy(menu_->Clone(true));
  auto* other = dynamic_cast<ZqTextMenuWidget*>(copy.get());
  ASSERT_TRUE(other);
  EXPECT_EQ(other->GetMenu().GetItemCount(), 3);
  EXPECT_EQ(other->GetChildCount(), 1);
  EXPECT_EQ(other->GetUpDown()->GetBounds(), ZqRect(108, 0, 120, 24));
  EXPECT_STREQ(other->GetText(), "Clean");
}

}  // namespace
