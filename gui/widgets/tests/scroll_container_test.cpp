/*
 * Checks a panel made scrollable, which puts a container with two bars in the panel's place.
 * Scrolling enters through the panel's own calls, the wheel, the bars, flings and press drags, and
 * ends in a position that moves the content the opposite way. Three records are compared: hooks_
 * for what the panel was told, heard_ for the codes sent, and the state of container and bars.
 * Animated scrolls advance with the port's clock, so those tests must run enough ticks before they
 * look at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/tests/scroll_fixture.h"

namespace {

// A panel that writes down the hooks its container calls, with the port's
// clock, and may answer element boundaries of its own.
class HookPanel : public ZqPanelWidget {
 public:
  HookPanel(const ZqRect& rect, std::vector<std::string>* log)
      : ZqPanelWidget(7, rect, ZqColor(40, 60, 80)), log_(log) {}
  void OnScrollBegin() override { log_->push_back("begin"); }
  void OnScrolled(ZqPoint p) override {
    log_->push_back("scrolled " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void OnScrollEnd() override { log_->push_back("end"); }
  void OnContentResized(ZqPoint s) override {
    log_->push_back("resized " + std::to_string(s.x) + "," + std::to_string(s.y));
  }
  // The default of -1 means the panel has no boundary of its own, which leaves snapping to the
  // step grid.
  int32_t GetVSnapPosition(int32_t) override { return vSnap; }

  int32_t vSnap = -1;

 private:
  std::vector<std::string>* log_;
};

class ScrollContainer : public ScrollTest {
 protected:
  // A 200 x 150 panel at (20, 20) scrolling 400 x 600 of content: with both
  // bars the viewport is 184 x 134, the range 216 across and 466 down.
  void SetUp() override {
    ScrollTest::SetUp();
    Wrap(ZqPoint(400, 600), 0);
  }
  // The panel joins the root before MakeScrollable, since the container takes over its bounds and
  // its place among the root's children. FitWidth calls this again with other flags after taking
  // the first panel out.
  void Wrap(ZqPoint size, uint32_t flags) {
    content_ = new HookPanel(ZqRect(20, 20, 220, 170), &hooks_);
    Root().AddChild(content_, false);
    ASSERT_TRUE(content_->MakeScrollable(size, flags));
    container_ = dynamic_cast<ZqScrollContainerWidget*>(content_->GetScrollContainer());
    ASSERT_NE(container_, nullptr);
    Step();
    // Drops whatever was recorded during the set-up, so tests can compare complete lists.
    Clear();
  }
  void Clear() {
    heard_.clear();
    hooks_.clear();
  }
  ZqPoint Position() const { return content_->GetScrollPosition(); }

  std::vector<std::string> hooks_;
  HookPanel* content_ = nullptr;
  ZqScrollContainerWidget* container_ = nullptr;
};

TEST_F(ScrollContainer, TakesThePlaceAndLaysOutTwoBars) {
  EXPECT_EQ(Root().GetChildAt(0), container_);
  EXPECT_EQ(container_->GetBounds(), ZqRect(20, 20, 220, 170));
  // The panel still names the root as its parent, although the container now stands in the root's
  // child list.
  EXPECT_EQ(content_->GetParent(), &Root());
  EXPECT_TRUE(content_->HasFlags(kZqFlagOwnsBackingLayer));
  // A scrolled layer, which follows the content as it moves.
  ASSERT_NE(content_->GetBackingLayer(), nullptr);
  EXPECT_EQ(content_->GetBackingLayer()->GetKind(), kZqLayerScrolled);
  EXPECT_EQ(content_->GetBounds(), ZqRect(0, 0, 400, 600));
  // Each bar takes 16 pixels, leaving 200 - 16 = 184 by 150 - 16 = 134. The ranges follow as 400 -
  // 184 = 216 and 600 - 134 = 466.
  EXPECT_EQ(container_->GetContentRect(), ZqRect(0, 0, 184, 134));
  // The horizontal bar ends at the vertical bar's left edge.
  EXPECT_EQ(container_->GetVScrollBar()->GetBounds(), ZqRect(184, 0, 200, 150));
  EXPECT_EQ(container_->GetHScrollBar()->GetBounds(), ZqRect(0, 134, 184, 150));
  EXPECT_EQ(container_->GetHScrollBar()->GetMaximum(), 216);
  EXPECT_EQ(container_->GetVScrollBar()->GetMaximum(), 466);
  EXPECT_EQ(container_->GetFillColor(), ZqColor(40, 60, 80));
  EXPECT_EQ(content_->GetScrollAnimationTime(), 1000);
}

TEST_F(ScrollContainer, ReleasingGivesThePlaceBack) {
  content_->MakeUnscrollable();
  EXPECT_EQ(Root().GetChildAt(0), content_);
  // The panel gets back the container's bounds, not the 400 x 600 it had as content.
  EXPECT_EQ(content_->GetBounds(), ZqRect(20, 20, 220, 170));
  EXPECT_FALSE(content_->HasFlags(kZqFlagOwnsBackingLayer));
  EXPECT_FALSE(content_->IsScrollable());
}

TEST_F(ScrollContainer, ImmediateScrollReportsOnceWithHooksPerAxis) {
  content_->SetScrollPosition(ZqPoint(30, 40), 0);
  EXPECT_EQ(Position(), ZqPoint(30, 40));
  EXPECT_EQ(content_->GetBounds().TopLeft(), ZqPoint(-30, -40));
  // Both axes begin before either reports a move, and both moves already carry the final position.
  // The code "!sxc" is nevertheless sent once for the pair.
  EXPECT_EQ(hooks_, (std::vector<std::string>{"begin", "begin", "scrolled 30,40", "scrolled 30,40", "end", "end"}));
  EXPECT_EQ(Count("!sxc"), 1);
  EXPECT_EQ(container_->GetHScrollBar()->GetValue(), 30);
  EXPECT_EQ(container_->GetVScrollBar()->GetValue(), 40);
  // Sent as the content's own.
  for (const Heard& h : heard_) {
    if (h.code == "!sxc") {
      EXPECT_EQ(h.id, 7);
    }
  }
  // The visible part in content coordinates: from (30, 40), 184 wide and 134 high.
  EXPECT_EQ(content_->GetViewportRect(), ZqRect(30, 40, 214, 174));
}

TEST_F(ScrollContainer, PositionsAreClampedToTheRanges) {
  content_->SetScrollPosition(ZqPoint(-50, 9999), 0);
  EXPECT_EQ(Position(), ZqPoint(0, 466));
}

TEST_F(ScrollContainer, AnimationStepsLandExactlyThenEnds) {
  std::vector<uint32_t> times;
  content_->SetScrollPosition(ZqPoint(0, 300), 1000);
  // An animated scroll begins at once but does not move until the clock does. One axis changes, so
  // there is one begin.
  EXPECT_EQ(hooks_, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(Position(), ZqPoint(0, 0));
  hooks_.clear();
  int32_t last = 0;
  // The limit of 120 ticks, 1.2 s, ends the loop even if the animation never finishes.
  for (int32_t i = 0; i < 120 && container_->IsAnimatingScroll(); ++i) {
    Ticks(1);
    if (Position().y != last) {
      EXPECT_GT(Position().y, last);
      last = Position().y;
      times.push_back(port_->GetMilliseconds());
    }
  }
  EXPECT_FALSE(container_->IsAnimatingScroll());
  EXPECT_EQ(Position(), ZqPoint(0, 300));
  ASSERT_GE(times.size(), 10u);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 10u);
  // The 10 % faster start lands before the time is up.
  EXPECT_LT(times.back() - times.front(), 1000u);
  ASSERT_FALSE(hooks_.empty());
  EXPECT_EQ(hooks_.back(), "end");
  EXPECT_EQ(std::count(hooks_.begin(), hooks_.end(), "end"), 1);
}

// The layer is offset by the step's sub-pixel rest against the scroll: a
// position a fraction further down shows the content a fraction higher.
TEST_F(ScrollContainer, SubPixelRestMovesTheLayerAgainstTheScroll) {
  content_->SetScrollPosition(ZqPoint(0, 300), 1000);
  Ticks(1);
  const ZqEasing ease = ZqEasingFunction(kZqEasingCubicOut);
  // Works out the first 10 ms step anew: the starting speed, slowed by the curve at 10 / 1000 =
  // 0.01 of the time, times 10 ms. If d were 3.4, the position would be 3 and the layer offset 3 -
  // 3.4 = -0.4.
  const double d = (1.0 - ease(0.01)) * ZqScrollAnimationSpeed(300, 1000, ease) * 10;
  ASSERT_EQ(Position().y, std::lround(d));
  const ZqBackingLayer* layer = content_->GetBackingLayer();
  EXPECT_NEAR(layer->GetOffsetY(), std::lround(d) - d, 1e-6);
  EXPECT_EQ(layer->GetOffsetX(), 0.0f);
}

TEST(ScrollFlingDistance, HeldToWhatAPositionHolds) {
  const ZqEasing ease = ZqEasingFunction(kZqEasingCubicOut);
  // A distance too large for 32 bits stops at the limit with the sign of the speed. A speed of
  // 1000.0 or a time of 0 gives no distance.
  EXPECT_EQ(ZqScrollFlingDistance(999.0, 10000000, ease), INT32_MAX);
  EXPECT_EQ(ZqScrollFlingDistance(-999.0, 10000000, ease), INT32_MIN);
  EXPECT_EQ(ZqScrollFlingDistance(1000.0, 2000, ease), 0);
  EXPECT_EQ(ZqScrollFlingDistance(5.0, 0, ease), 0);
}

TEST_F(ScrollContainer, UnknownCurveScrollsAtOnce) {
  // No curve has this number, so the time of 1000 ms below is ignored and the scroll lands in one
  // go.
  content_->SetScrollEasing(99);
  content_->SetScrollPosition(ZqPoint(0, 300), 1000);
  EXPECT_EQ(Position(), ZqPoint(0, 300));
  EXPECT_FALSE(container_->IsAnimatingScroll());
}

TEST_F(ScrollContainer, LessThanHalfAStepSendsNoStepChange) {
  content_->SetVLineStep(20, false);
  // 9 of a 20-pixel step still rounds to step 0, so the position change is sent without a step
  // change. One more pixel makes 10, which rounds up to step 1.
  content_->ScrollVBy(9, 0);
  EXPECT_EQ(Count("!sxc"), 1);
  EXPECT_EQ(Count("!sec"), 0);
  content_->ScrollVBy(1, 0);
  EXPECT_EQ(Count("!sec"), 1);
  EXPECT_EQ(content_->GetVStepIndex(), 1);
}

TEST_F(ScrollContainer, PageSnapRoundsHalfUp) {
  // With pages of 100, 149 goes back to 100 and 150 goes on to 200, which is still within the
  // range of 216.
  content_->SetHScrollStep(0, 100, ZqScrollContainerWidget::kSnapPage, false);
  content_->SetScrollPosition(ZqPoint(149, 0), 0);
  EXPECT_EQ(Position().x, 100);
  content_->SetScrollPosition(ZqPoint(150, 0), 0);
  EXPECT_EQ(Position().x, 200);
  EXPECT_EQ(content_->GetHPageIndex(), 2);
}

struct ElementSnapCase {
  const char* name;
  int32_t y;
  int32_t hook;
  int32_t snapped;
};

class ScrollContainerElementSnap : public ScrollContainer, public ::testing::WithParamInterface<ElementSnapCase> {};

TEST_P(ScrollContainerElementSnap, ToTheGridFromTheOrigin) {
  const ElementSnapCase& c = GetParam();
  content_->SetVScrollStep(20, 0, ZqScrollContainerWidget::kSnapElement, false);
  // Moves the grid to 5, 25, 45 and so on, instead of 0, 20, 40.
  content_->SetSnapOrigin(0, 5);
  content_->vSnap = c.hook;
  content_->SetVScrollPosition(c.y, 0);
  EXPECT_EQ(Position().y, c.snapped);
}

// 34 is 9 from 25 and 11 from 45, so it goes to 25; 35 is 10 from both and goes up. A boundary
// given by the panel wins over the grid. A position before the origin goes to 0, even though 5 is
// nearer to 3.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollContainerElementSnap,
                         ::testing::Values(ElementSnapCase{"Nearest", 34, -1, 25},
                                           ElementSnapCase{"TieGoesUp", 35, -1, 45},
                                           ElementSnapCase{"ContentBoundary", 34, 30, 30},
                                           ElementSnapCase{"BeforeTheOrigin", 3, -1, 0}),
                         [](const ::testing::TestParamInfo<ElementSnapCase>& info) { return info.param.name; });

TEST_F(ScrollContainer, WheelStepsDownAtOnce) {
  content_->SetVLineStep(25, false);
  Wheel(ZqPoint(100, 80), true);
  EXPECT_EQ(Position(), ZqPoint(0, 25));
  // The wheel skips the animation, although the panel's default scroll time is 1000 ms.
  EXPECT_FALSE(container_->IsAnimatingScroll());
  Wheel(ZqPoint(100, 80), false);
  EXPECT_EQ(Position(), ZqPoint(0, 0));
}

TEST_F(ScrollContainer, WheelDoesNothingWithTheVerticalBarDisabled) {
  // 100 is less than the 134-pixel viewport, so there is nothing to scroll down to.
  ZqPoint size(400, 100);
  content_->SetContentSize(size, false);
  ASSERT_FALSE(container_->GetVScrollBar()->IsEnabledInTree(false));
  Clear();
  Wheel(ZqPoint(100, 80), true);
  EXPECT_EQ(Position(), ZqPoint(0, 0));
  EXPECT_EQ(Count("!sxc"), 0);
}

struct SmallContentCase {
  const char* name;
  int32_t mode;
  bool visible;
  ZqPoint size;  // stretched to the viewport
};

class ScrollContainerSmallContent : public ScrollContainer,
                                    public ::testing::WithParamInterface<SmallContentCase> {};

TEST_P(ScrollContainerSmallContent, StretchedBarsDisabled) {
  const SmallContentCase& c = GetParam();
  content_->SetHScrollBarMode(c.mode, false);
  content_->SetVScrollBarMode(c.mode, false);
  // A named variable, because SetContentSize writes the size it settled on back into it. Bars that
  // always show keep their 16 pixels, so 50 x 40 becomes 184 x 134; hidden ones leave all of 200 x
  // 150.
  ZqPoint size(50, 40);
  content_->SetContentSize(size, false);
  EXPECT_EQ(size, c.size);
  EXPECT_EQ(content_->GetBounds().Size(), c.size);
  for (ZqScrollWidget* bar : {container_->GetHScrollBar(), container_->GetVScrollBar()}) {
    EXPECT_FALSE(bar->IsEnabledInTree(false));
    EXPECT_EQ(bar->IsVisibleInTree(false), c.visible);
  }
  EXPECT_EQ(hooks_.back(), "resized " + std::to_string(c.size.x) + "," + std::to_string(c.size.y));
}

INSTANTIATE_TEST_SUITE_P(Modes, ScrollContainerSmallContent,
                         ::testing::Values(SmallContentCase{"Always", 1, true, ZqPoint(184, 134)},
                                           SmallContentCase{"AutoHide", 2, false, ZqPoint(200, 150)}),
                         [](const ::testing::TestParamInfo<SmallContentCase>& info) { return info.param.name; });

TEST_F(ScrollContainer, ContentSizeReturnsToTheOrigin) {
  content_->SetScrollPosition(ZqPoint(10, 20), 0);
  // The same size as before: setting it returns to the origin even when nothing changes.
  ZqPoint size(400, 600);
  content_->SetContentSize(size, false);
  EXPECT_EQ(Position(), ZqPoint(0, 0));
}

TEST_F(ScrollContainer, AutoHideShowsOnlyTheNeededBar) {
  content_->SetHScrollBarMode(2, false);
  content_->SetVScrollBarMode(2, false);
  ZqPoint size(200, 300);  // as wide as the container, taller
  content_->SetContentSize(size, false);
  EXPECT_TRUE(container_->GetVScrollBar()->IsVisibleInTree(false));
  // The vertical bar narrows the view below the content's width.
  EXPECT_TRUE(container_->GetHScrollBar()->IsVisibleInTree(false));
  EXPECT_EQ(container_->GetContentRect(), ZqRect(0, 0, 184, 134));
  // 150 fits into the 184 left beside the vertical bar, so the horizontal bar goes and the view
  // gets its full height of 150 back.
  size = ZqPoint(150, 300);
  content_->SetContentSize(size, false);
  EXPECT_FALSE(container_->GetHScrollBar()->IsVisibleInTree(false));
  EXPECT_EQ(container_->GetContentRect(), ZqRect(0, 0, 184, 150));
}

TEST_F(ScrollContainer, TrackPressLeavesTheValueToTheContainer) {
  ZqScrollWidget* bar = container_->GetVScrollBar();
  // Below the thumb: root (20 + 192, 20 + 120).
  Press(ZqPoint(212, 140));
  // There is no "!avc" here, unlike for a bar on its own: the bar asks for a page and keeps its
  // value, and the container animates to it. The bar's value follows as the content moves.
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "pgdn"}));
  EXPECT_EQ(bar->GetValue(), 0);
  EXPECT_TRUE(container_->IsAnimatingScroll());
  EXPECT_EQ(container_->GetAnimationTarget().y, 134);
  Release(ZqPoint(212, 140));
  // 1.1 s, just over the default animation time of 1000 ms.
  Ticks(110);
  EXPECT_EQ(Position().y, 134);
  EXPECT_EQ(bar->GetValue(), 134);
}

TEST_F(ScrollContainer, ArrowClickStepsAnimated) {
  content_->SetVLineStep(30, false);
  ZqScrollWidget* bar = container_->GetVScrollBar();
  // Button bounds are relative to the bar, so the press point is taken in root coordinates and
  // moved 4 pixels in from the corner.
  const ZqPoint down = bar->GetDownButton()->GetRectInRoot().TopLeft() + ZqPoint(4, 4);
  Press(down);
  Ticks(1);
  Release(down);
  EXPECT_EQ(Count("endn"), 1);
  Ticks(110);
  EXPECT_EQ(Position().y, 30);
}

TEST_F(ScrollContainer, ThumbDragScrollsThenSnapsOnRelease) {
  content_->SetVScrollStep(20, 0, ZqScrollContainerWidget::kSnapElement, false);
  ZqScrollWidget* bar = container_->GetVScrollBar();
  // The thumb's rectangle is in the bar's coordinates, so the bar's corner in the root is added.
  const ZqPoint thumb = bar->GetThumbRect().TopLeft() + bar->GetRectInRoot().TopLeft() + ZqPoint(5, 5);
  Press(thumb);
  Move(thumb + ZqPoint(0, 10));
  const int32_t dragged = Position().y;
  EXPECT_GT(dragged, 0);
  // During the drag the position follows the thumb unsnapped; the move to a multiple of 20 waits
  // for the release.
  EXPECT_EQ(dragged, bar->GetValue());
  Release(thumb + ZqPoint(0, 10));
  Ticks(110);
  EXPECT_EQ(Position().y % 20, 0);
  EXPECT_EQ(hooks_.front(), "begin");
  EXPECT_EQ(hooks_.back(), "end");
}

TEST_F(ScrollContainer, FitWidthNeverScrollsAcrossAndResizeReturnsHome) {
  // Undoes the fixture's set-up in order: give the place back, leave the root, then delete, so
  // that Wrap can start over with the fit-width flag.
  content_->MakeUnscrollable();
  Root().RemoveChild(content_, false);
  delete content_;
  Wrap(ZqPoint(400, 600), kZqScrollFitWidth);
  EXPECT_EQ(content_->GetBounds().Width(), 184);
  EXPECT_FALSE(container_->IsHScrollable());
  content_->SetScrollPosition(ZqPoint(50, 60), 0);
  EXPECT_EQ(Position(), ZqPoint(0, 60));
  Clear();
  container_->SetBounds(ZqRect(20, 20, 260, 170), false);
  // The new width of 240 less the 16-pixel bar. The resize also drops the scroll position of 60.
  EXPECT_EQ(content_->GetBounds().Width(), 224);
  EXPECT_EQ(Position(), ZqPoint(0, 0));
  EXPECT_EQ(hooks_.back(), "resized 224,600");
}

TEST_F(ScrollContainer, FlingGlidesWithStretchAndBounce) {
  ZqGesture fling;
  fling.velocityY = -1000;  // upwards: the content scrolls down
  container_->OnFling(fling);
  const int32_t distance = ZqScrollFlingDistance(60.0, 2000, ZqEasingFunction(kZqEasingCubicOut));
  EXPECT_EQ(container_->GetAnimationTarget().y, distance);
  EXPECT_TRUE(container_->IsStretchAllowed());
  EXPECT_TRUE(container_->IsBounceBack());
  // Four seconds cover the 2000 ms glide and the return from the stretch; the content must rest at
  // 466, the end of its range.
  Ticks(400);
  EXPECT_FALSE(container_->IsAnimatingScroll());
  EXPECT_EQ(Position().y, 466);
}

TEST_F(ScrollContainer, PressDragStretchesThenSettlesBack) {
  content_->SetScrollStretch(20, 20);
  ZqGesture g;
  g.point = ZqPoint(50, 50);
  container_->OnPressBegin(g);
  EXPECT_EQ(Codes(), (CodeList{"!vcb"}));
  // Three pixels down from the start give position -3, which the bar shows as overscroll.
  g.point = ZqPoint(50, 53);  // pulled down at the top
  container_->OnPressMove(g);
  EXPECT_EQ(Position().y, -3);
  EXPECT_EQ(container_->GetVScrollBar()->GetOverscroll(), -3);
  // A pull of 40 pixels is held at the stretch of 20 set above.
  g.point = ZqPoint(50, 90);  // no further than the stretch
  container_->OnPressMove(g);
  EXPECT_EQ(Position().y, -20);
  container_->OnPressEnd(g);
  Ticks(110);
  EXPECT_EQ(Position().y, 0);
  EXPECT_EQ(container_->GetVScrollBar()->GetOverscroll(), 0);
}

TEST_F(ScrollContainer, ContentDeletedAloneLeavesTheContainerSafe) {
  // The panel is deleted directly while the container stays in the tree. The ticks that follow
  // must find the container without content and at position (0, 0).
  delete content_;
  content_ = nullptr;
  Ticks(3);
  EXPECT_EQ(container_->GetContent(), nullptr);
  EXPECT_EQ(container_->GetScrollPosition(), ZqPoint(0, 0));
}

TEST_F(ScrollContainer, CopyGetsItsOwnContainerWithTheSettings) {
  content_->SetVScrollStep(20, 60, ZqScrollContainerWidget::kSnapElement, false);
  content_->SetHScrollBarMode(0, false);
  HookPanel copy(ZqRect(0, 0, 200, 150), &hooks_);
  // The copy is a local outside the root's tree, and copying from a scrollable panel gives it a
  // container of its own with the same steps and bar modes.
  copy.CopyFrom(content_, false);
  auto* other = dynamic_cast<ZqScrollContainerWidget*>(copy.GetScrollContainer());
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, container_);
  EXPECT_EQ(copy.GetVLineStep(), 20);
  EXPECT_EQ(copy.GetVPageSize(), 60);
  EXPECT_EQ(copy.GetHScrollBarMode(), 0);
  // Releases the copy's container while the panel is still whole, before it goes out of scope.
  copy.MakeUnscrollable();
}

}  // namespace
