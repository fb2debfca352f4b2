/*
 * Tests a value widget made of two stacked arrow buttons: how they share the height, how a held
 * arrow steps and repeats, and what a clone keeps. Input goes through the fixture's port and
 * clock, and each notification lands in heard_ with its code, id, value and time. A user's change
 * is expected as a bracket, "!vcb" first, then one "!avc" per step, then "!vce". Setup empties
 * heard_ last, so the tests see their own notifications.
 */
#include "gui/widgets/zq_up_down_widget.h"

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/value_fixture.h"
#include "gui/widgets/zq_scroll_button.h"

namespace {

class UpDown : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    upDown_ = new ZqUpDownWidget(11, ZqRect(200, 100, 216, 121), ZqColor(), ZqColor(60, 60, 60),
                                 ZqColor(230, 230, 230), ZqColor(90, 90, 90), ZqColor(255, 255, 255));
    Root().AddChild(upDown_, false);
    upDown_->SetRange(0, 10, false);
    upDown_->SetValue(5, kZqNotifyProgramValueChange, false);
    heard_.clear();
  }
  // Both points are in window coordinates: 4 px and 17 px below the widget's top, inside the upper
  // button (0..10) and the lower one (10..21).
  static constexpr ZqPoint kUpArrow{208, 104};
  static constexpr ZqPoint kDownArrow{208, 117};
  ZqUpDownWidget* upDown_ = nullptr;
};

// up and down are the expected button heights; their sum may exceed height.
struct SplitCase {
  std::string name;
  bool border;
  int32_t height, up, down;
};

class UpDownSplit : public UpDown, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(UpDownSplit, TheButtonsShareTheHeight) {
  const SplitCase& c = GetParam();
  if (c.border) upDown_->SetBorderColor(ZqColor(120, 120, 120), false);
  upDown_->SetBounds(ZqRect(200, 100, 216, 100 + c.height), false);
  EXPECT_EQ(upDown_->HasBorder(), c.border);
  EXPECT_EQ(upDown_->GetUpButton()->GetBounds(), ZqRect(0, 0, 16, c.up));
  // The lower button is measured from the bottom edge. At height 21 with a border both are 11
  // high, so they cover 0..11 and 10..21 and share one pixel row; without a border they meet at
  // 10.
  EXPECT_EQ(upDown_->GetDownButton()->GetBounds(), ZqRect(0, c.height - c.down, 16, c.height));
}

INSTANTIATE_TEST_SUITE_P(Cases, UpDownSplit,
                         ::testing::Values(SplitCase{"OddPlain", false, 21, 10, 11},
                                           SplitCase{"OddBordered", true, 21, 11, 11},
                                           SplitCase{"EvenPlain", false, 20, 10, 10},
                                           SplitCase{"EvenBordered", true, 20, 10, 10}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST_F(UpDown, AHeldArrowStepsThenRepeatsAndStaysAtTheMaximum) {
  EXPECT_EQ(upDown_->GetType(), kZqTypeUpDown);
  Press(kUpArrow);
  Ticks(1);
  ASSERT_EQ(Values("!avc"), (std::vector<int32_t>{6}));
  // Entry 0 is the opening "!vcb", so entry 1 is the first step, the zero point for the times
  // below.
  const uint32_t first = heard_[1].ms;
  // 100 ticks last 1000 ms. Another repeat would fall at 950 ms, so its absence shows that
  // stepping ends at the maximum, not with the waiting time.
  Ticks(100);
  std::vector<uint32_t> at;
  for (const Heard& h : heard_) {
    if (h.code == "!avc") at.push_back(h.ms - first);
  }
  // Then after more than 500 ms, every 110 ms (the 10 ms ticks), until 10.
  EXPECT_EQ(at, (std::vector<uint32_t>{0, 510, 620, 730, 840}));
  EXPECT_EQ(upDown_->GetValue(), 10);
  Release(kUpArrow);
  EXPECT_EQ(Codes().front(), "!vcb");
  EXPECT_EQ(Codes().back(), "!vce");
  EXPECT_EQ(heard_.front().id, 11);
  EXPECT_EQ(heard_.back().id, 11);
  EXPECT_TRUE(upDown_->HasFocus());
}

TEST_F(UpDown, AClickOnTheDownArrowStepsOnceBracketed) {
  Click(kDownArrow);
  EXPECT_EQ(upDown_->GetValue(), 4);
  CodeList codes;
  // Only notifications carrying the widget's own id count here.
  for (const Heard& h : heard_) {
    if (h.id == 11) codes.push_back(h.code);
  }
  EXPECT_EQ(codes, (CodeList{"!vcb", "!avc", "!vce"}));
}

TEST_F(UpDown, ADisabledUpDownNeitherStepsNorBrackets) {
  upDown_->SetEnabled(false, false);
  Click(kUpArrow);
  Press(kDownArrow);
  // 600 ms is longer than the 500 ms delay before repeating, so this rules out the repeat as well
  // as the first step.
  Ticks(60);
  Release(kDownArrow);
  EXPECT_EQ(upDown_->GetValue(), 5);
  for (const Heard& h : heard_) EXPECT_NE(h.id, 11) << h.code;
}

TEST_F(UpDown, CloningCopiesEachButton) {
  upDown_->SetBorderColor(ZqColor(120, 120, 120), false);
  upDown_->SetArrowSize(5);
  ZqWidget* clone = upDown_->Clone(false);
  auto* copy = dynamic_cast<ZqUpDownWidget*>(clone);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetChildCount(), 2);
  EXPECT_TRUE(copy->HasBorder());
  EXPECT_EQ(copy->GetUpButton()->GetGlyphSize(), 5);
  EXPECT_EQ(copy->GetDownButton()->GetDirection(), kZqArrowDown);
  // 11 and not 10: the copied border brings the bordered split of a height of 21.
  EXPECT_EQ(copy->GetUpButton()->GetBounds(), ZqRect(0, 0, 16, 11));
  // The clone was never added to a parent, so the test deletes it.
  delete clone;
}

}  // namespace
