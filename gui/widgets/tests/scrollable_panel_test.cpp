/*
 * Builds a 200 x 150 panel over content of a chosen size, drives it through its bars, the wheel,
 * flings and press drags, and checks where the content ends up. The content lies at minus the bar
 * values, plus any border, while its viewport is the part on show in its own coordinates and can
 * lag behind under a redraw interval. Make has to run first in each test, since the accessors
 * dereference the panel it creates.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gui/widgets/tests/scroll_fixture.h"
#include "gui/widgets/zq_scrollable_panel_widget.h"

namespace {

class ScrollablePanel : public ScrollTest {
 protected:
  // A 200 x 150 panel at (20, 20).
  void Make(ZqPoint content) {
    panel_ = new ZqScrollablePanelWidget(5, ZqRect(20, 20, 220, 170), content);
    Root().AddChild(panel_, false);
    Step();
    // Drops what was heard during setup, so a test counts only what its own actions send.
    heard_.clear();
  }
  // Both bars exist even while hidden, so a test may ask either for its visibility or view size.
  ZqScrollWidget& H() { return *panel_->GetHBar(); }
  ZqScrollWidget& V() { return *panel_->GetVBar(); }
  ZqPanelWidget& Content() { return *panel_->GetContent(); }

  ZqScrollablePanelWidget* panel_ = nullptr;
};

TEST_F(ScrollablePanel, ContentOfItsOwnSizeShowsNoBarsAndIgnoresTheWheel) {
  Make(ZqPoint(200, 150));
  EXPECT_FALSE(H().IsVisibleInTree(false));
  EXPECT_FALSE(V().IsVisibleInTree(false));
  EXPECT_EQ(Content().GetViewportRect(), ZqRect(0, 0, 200, 150));
  Wheel(ZqPoint(100, 100), false);
  EXPECT_EQ(Content().GetBounds().TopLeft(), ZqPoint(0, 0));
  EXPECT_TRUE(heard_.empty());
}

struct BarsCase {
  const char* name;
  ZqPoint content;
  bool h, v;
  int32_t hView, vView;
  ZqRect viewport;  // in content coordinates
};

class ScrollablePanelBars : public ScrollablePanel, public ::testing::WithParamInterface<BarsCase> {};

TEST_P(ScrollablePanelBars, OnlyTheNeededBarsAndTheirViews) {
  const BarsCase& c = GetParam();
  Make(c.content);
  EXPECT_EQ(H().IsVisibleInTree(false), c.h);
  EXPECT_EQ(V().IsVisibleInTree(false), c.v);
  EXPECT_EQ(H().GetViewSize(), c.hView);
  EXPECT_EQ(V().GetViewSize(), c.vView);
  EXPECT_EQ(Content().GetViewportRect(), c.viewport);
}

// A bar takes 16 px. In TallerBringsBoth 160 exceeds 150, so the vertical bar leaves 200 - 16 =
// 184 of width; 200 no longer fits, and the horizontal bar leaves 150 - 16 = 134 of height. In
// TallerOnly the 180 still fits in 184. A bar that isn't needed reports a view of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollablePanelBars,
    ::testing::Values(BarsCase{"TallerOnly", ZqPoint(180, 160), false, true, 0, 150, ZqRect(0, 0, 180, 150)},
                      // The vertical bar narrows the view below the content's
                      // width: the horizontal bar comes too, and the vertical
                      // view leaves it room.
                      BarsCase{"TallerBringsBoth", ZqPoint(200, 160), true, true, 184, 134, ZqRect(0, 0, 184, 134)},
                      BarsCase{"WiderOnly", ZqPoint(300, 100), true, false, 200, 0, ZqRect(0, 0, 200, 100)}),
    [](const ::testing::TestParamInfo<BarsCase>& info) { return info.param.name; });

TEST_F(ScrollablePanel, BarMovesTheContentAtOnce) {
  Make(ZqPoint(400, 600));
  V().SetValue(70, kZqNotifyUserValueChange, true);
  EXPECT_EQ(Content().GetBounds().TopLeft(), ZqPoint(0, -70));
  EXPECT_EQ(Content().GetViewportRect().top, 70);
  EXPECT_EQ(panel_->GetScrollPosition(), ZqPoint(0, 70));
}

TEST_F(ScrollablePanel, RedrawIntervalHoldsTheViewport) {
  Make(ZqPoint(400, 600));
  panel_->SetRedrawInterval(50);
  // At 10 ms a tick this outlasts the interval, so the next change is redrawn on the tick that
  // follows it.
  Ticks(10);
  V().SetValue(30, kZqNotifyUserValueChange, true);
  EXPECT_EQ(Content().GetBounds().TopLeft(), ZqPoint(0, -30));
  EXPECT_TRUE(panel_->IsRedrawPending());
  Ticks(1);
  EXPECT_FALSE(panel_->IsRedrawPending());
  EXPECT_EQ(Content().GetViewportRect().top, 30);
  // Within 50 ms of that redraw the viewport stays behind.
  V().SetValue(60, kZqNotifyUserValueChange, true);
  EXPECT_EQ(Content().GetBounds().TopLeft(), ZqPoint(0, -60));
  // Five ticks make 50 ms and the viewport still shows 30; the sixth lets it catch up.
  Ticks(5);
  EXPECT_EQ(Content().GetViewportRect().top, 30);
  Ticks(1);
  EXPECT_EQ(Content().GetViewportRect().top, 60);
}

TEST_F(ScrollablePanel, WheelRunsTowardsTheEndForANotchAway) {
  Make(ZqPoint(400, 600));
  panel_->SetVScrollStep(12, -1);
  Wheel(ZqPoint(100, 100), false);
  EXPECT_EQ(V().GetValue(), 12);
  EXPECT_EQ(Content().GetBounds().top, -12);
}

TEST_F(ScrollablePanel, FlingDecaysToNothingInTwoSeconds) {
  // A width of 184 just fits beside the vertical bar. The range is 5000 - 150 = 4850, and even 10
  // px on each of 200 ticks would reach only 2000, so the fling ends by decay and not at the end
  // of the range.
  Make(ZqPoint(184, 5000));
  ZqGesture fling;
  fling.velocityY = -10;
  panel_->OnFling(fling);
  Ticks(1);
  const int32_t first = V().GetValue();
  EXPECT_GE(first, 9);
  EXPECT_LE(first, 10);
  Ticks(199);
  const int32_t settled = V().GetValue();
  Ticks(50);
  EXPECT_EQ(V().GetValue(), settled);
  EXPECT_EQ(panel_->GetFlingVelocity(), 0.0f);
}

TEST_F(ScrollablePanel, PressDragScrollsAlongTheLongerMove) {
  Make(ZqPoint(400, 600));
  ZqGesture g;
  g.point = ZqPoint(100, 100);
  panel_->OnPressBegin(g);
  g.point = ZqPoint(98, 80);
  panel_->OnPressMove(g);
  EXPECT_EQ(panel_->GetScrollPosition(), ZqPoint(0, 20));
  // Moves are measured from the previous point, not from the press: (98, 80) to (60, 78) is 38
  // across and 2 up, so 38 goes to the horizontal bar and the 2 is dropped.
  g.point = ZqPoint(60, 78);
  panel_->OnPressMove(g);
  EXPECT_EQ(panel_->GetScrollPosition(), ZqPoint(38, 20));
  panel_->OnPressEnd(g);
  // One pair spans the whole drag, although it moved both bars.
  EXPECT_EQ(Count("!vcb"), 1);
  EXPECT_EQ(Count("!vce"), 1);
}

TEST_F(ScrollablePanel, StepsKeepALineOfAtLeastOne) {
  Make(ZqPoint(400, 600));
  panel_->SetHScrollStep(0, 30);
  EXPECT_EQ(panel_->GetHStep(), 1);
  EXPECT_EQ(panel_->GetHPage(), 30);
  EXPECT_EQ(H().GetPageSize(), 30);
}

TEST_F(ScrollablePanel, SetContentSwapsThenDeletesTheOld) {
  Make(ZqPoint(400, 600));
  ZqPanelWidget* old = &Content();
  // Giving the panel the content it already has must leave that content in place.
  panel_->SetContent(old);
  EXPECT_EQ(&Content(), old);
  auto* fresh = new ZqPanelWidget(9, ZqRect(0, 0, 150, 900), ZqColor(1, 2, 3));
  panel_->SetContent(fresh);
  EXPECT_EQ(&Content(), fresh);
  EXPECT_EQ(fresh->GetParent(), panel_);
  EXPECT_EQ(panel_->IndexOfChild(fresh), 0);
  EXPECT_FALSE(H().IsVisibleInTree(false));
  EXPECT_EQ(V().GetContentSize(), 900);
  // One with a parent of its own stays where it is.
  auto* elsewhere = new ZqPanelWidget(10, ZqRect(0, 0, 10, 10), ZqColor(1, 2, 3));
  Root().AddChild(elsewhere, false);
  panel_->SetContent(elsewhere);
  EXPECT_EQ(&Content(), fresh);
  EXPECT_EQ(elsewhere->GetParent(), &Root());
}

// A border given while scrolled keeps the content where the bars say.
TEST_F(ScrollablePanel, BorderInsetsTheContentWhereTheBarsPutIt) {
  Make(ZqPoint(400, 600));
  V().SetValue(10, kZqNotifyUserValueChange, true);
  panel_->SetBorderColor(ZqColor(255, 255, 255), false);
  panel_->SetBorderWidth(2, false);
  EXPECT_EQ(V().GetValue(), 10);
  // The border's 2 less the bar's 10 gives -8; the border shifts the content without changing the
  // bar's value.
  EXPECT_EQ(Content().GetBounds().TopLeft(), ZqPoint(2, -8));
  V().SetValue(0, kZqNotifyUserValueChange, true);
  EXPECT_EQ(Content().GetBounds().TopLeft(), ZqPoint(2, 2));
}

TEST_F(ScrollablePanel, CloneCopiesContentAndBars) {
  Make(ZqPoint(400, 600));
  Content().AddChild(new ZqPanelWidget(11, ZqRect(5, 5, 20, 20), ZqColor(9, 9, 9)), false);
  panel_->SetVScrollStep(7, 40);
  std::unique_ptr<ZqWidget> copy(panel_->Clone(true));
  auto* clone = dynamic_cast<ZqScrollablePanelWidget*>(copy.get());
  ASSERT_NE(clone, nullptr);
  // The content and the two bars, once each.
  EXPECT_EQ(clone->GetChildCount(), 3);
  EXPECT_EQ(clone->GetContent()->GetBounds().Size(), ZqPoint(400, 600));
  EXPECT_NE(clone->GetContent()->FindWidgetById(11), nullptr);
  EXPECT_EQ(clone->GetVStep(), 7);
  EXPECT_EQ(clone->GetVBar()->GetPageSize(), 40);
}

}  // namespace
