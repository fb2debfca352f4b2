#include <gtest/gtest.h>

#include <ostream>

#include "gui/toolkit/core/tests/rect_print.h"
#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/testing/test_scroll_container.h"

inline void PrintTo(const ZqPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

// root (shown) -> panel {10, 20, 310, 220} -> widget {5, 5, 45, 35},
// focusable and focused.
class GeometryTest : public RootTest {
 protected:
  void SetUp() override {
    root.SetVisible(true, false);
    root.AddChild(panel, false);
    panel->AddChild(widget, false);
    widget->SetFlags(kZqFlagFocusable, true, false);
    widget->SetFocus(true, false);
    ASSERT_TRUE(widget->HasFocus());
    widget->focusEvents.clear();
  }
  TestWidget* panel = new TestWidget(1, ZqRect(10, 20, 310, 220));
  TestWidget* widget = new TestWidget(2, ZqRect(5, 5, 45, 35));
};

TEST_F(GeometryTest, MovingAwayKeepsTheFocusAndTheWidgetShown) {
  widget->SetBounds(ZqRect(100, 100, 140, 130), true);
  EXPECT_EQ(widget->GetBounds(), ZqRect(100, 100, 140, 130));
  EXPECT_TRUE(widget->HasFocus());
  EXPECT_TRUE(widget->IsVisibleInTree(true));
  // Hidden for the move, it lost the focus and got it back.
  EXPECT_EQ(widget->focusEvents, (std::vector<bool>{false, true}));
}

TEST_F(GeometryTest, GrowingInPlaceNeitherHidesNorMovesTheFocus) {
  widget->SetBounds(ZqRect(0, 0, 100, 100), true);
  EXPECT_EQ(widget->GetBounds(), ZqRect(0, 0, 100, 100));
  EXPECT_TRUE(widget->HasFocus());
  EXPECT_TRUE(widget->focusEvents.empty());
}

TEST_F(GeometryTest, AReversedRectangleIsNormalised) {
  widget->SetBounds(ZqRect(50, 60, 10, 20), false);
  EXPECT_EQ(widget->GetBounds(), ZqRect(10, 20, 50, 60));
}

TEST_F(GeometryTest, AHiddenWidgetStaysHiddenWhenMoved) {
  widget->SetVisible(false, false);
  widget->SetBounds(ZqRect(100, 100, 110, 110), true);
  EXPECT_FALSE(widget->IsVisibleInTree(false));
  widget->MoveTo(ZqPoint(3, 4), true);
  EXPECT_FALSE(widget->IsVisibleInTree(false));
  EXPECT_EQ(widget->GetBounds(), ZqRect(3, 4, 13, 14));
}

TEST_F(GeometryTest, MoveToKeepsTheSizeTheFocusAndTheChildren) {
  auto* child = new TestWidget(3, ZqRect(1, 1, 5, 5));
  widget->AddChild(child, false);
  child->Data().layout.values[ZqLayout::kLeftMargin] = 20;  // not applied by a move
  widget->MoveTo(ZqPoint(-10, 50), true);
  EXPECT_EQ(widget->GetBounds(), ZqRect(-10, 50, 30, 80));
  EXPECT_TRUE(widget->HasFocus());
  EXPECT_TRUE(widget->IsVisibleInTree(true));
  EXPECT_EQ(child->GetBounds(), ZqRect(1, 1, 5, 5));
}

TEST_F(GeometryTest, MoveOuterToMovesTheScrollContainer) {
  ZqWidget* container = ZqTestScrollContainer::Wrap(widget);
  widget->MoveOuterTo(ZqPoint(70, 80), false);
  EXPECT_EQ(container->GetBounds(), ZqRect(70, 80, 110, 110));
  EXPECT_EQ(widget->GetBounds(), ZqRect(0, 0, 40, 30));
  EXPECT_EQ(widget->GetOuterPosition(), ZqPoint(70, 80));
  EXPECT_EQ(widget->GetOuterBoundsInParent(), ZqRect(70, 80, 110, 110));
  EXPECT_EQ(widget->GetLocalBounds(), ZqRect(0, 0, 40, 30));
  EXPECT_TRUE(container->IsVisibleInTree(true));
}

TEST_F(GeometryTest, BoundsWithAlignmentHoldTheOffsetsAndKeepTheChildren) {
  auto* child = new TestWidget(3, ZqRect(1, 1, 5, 5));
  widget->AddChild(child, false);
  child->Data().layout.values[ZqLayout::kLeftMargin] = 20;
  widget->SetBoundsWithAlignment(ZqRect(200, 10, 240, 40), 2.5f, -0.25f);
  EXPECT_EQ(widget->GetBounds(), ZqRect(200, 10, 240, 40));
  EXPECT_EQ(child->GetBounds(), ZqRect(1, 1, 5, 5));
  EXPECT_TRUE(widget->HasFocus());
  EXPECT_TRUE(widget->IsVisibleInTree(true));
}

TEST(ZqWidgetGeometry, ContentRectLosesTheBorderAndIsNormalisedWhenNarrow) {
  TestWidget w(1, ZqRect(0, 0, 40, 30));
  EXPECT_EQ(w.GetContentRect(), ZqRect(0, 0, 40, 30));  // no border colour
  w.SetBorderColor(ZqColor(1, 2, 3), false);
  w.SetBorderWidth(4, false);
  EXPECT_EQ(w.GetContentRect(), ZqRect(4, 4, 36, 26));
  w.SetBounds(ZqRect(0, 0, 6, 30), false);
  EXPECT_EQ(w.GetContentRect(), ZqRect(2, 4, 4, 26));  // {4, 4, 2, 26} swapped
}

TEST(ZqWidgetGeometry, ViewportIsCutToTheWidget) {
  TestWidget w(1, ZqRect(0, 0, 200, 100));
  EXPECT_EQ(w.GetViewportRect(), ZqRect(0, 0, 200, 100));
  w.SetViewportRect(ZqRect(-5, -5, 1000, 1000));
  EXPECT_EQ(w.Data().viewport, ZqRect(0, 0, 200, 100));
  w.SetViewportRect(ZqRect(20, 10, 60, 50));
  EXPECT_EQ(w.GetViewportRect(), ZqRect(20, 10, 60, 50));
  w.SetViewportRect(ZqRect(250, 0, 300, 50));  // wholly outside
  EXPECT_EQ(w.Data().viewport, ZqRect());
  EXPECT_EQ(w.GetViewportRect(), ZqRect(0, 0, 200, 100));
}

TEST(ZqWidgetGeometry, SizeToChildrenAlwaysHoldsTheOrigin) {
  TestWidget top(1, ZqRect(50, 50, 60, 60));
  top.AddChild(new TestWidget(2, ZqRect(10, 20, 30, 40)), false);
  top.AddChild(new TestWidget(3, ZqRect(100, 5, 120, 15)), false);
  top.SizeToChildren();
  EXPECT_EQ(top.GetBounds(), ZqRect(0, 0, 120, 40));
  top.AddChild(new TestWidget(4, ZqRect(-10, -5, 0, 0)), false);
  top.SizeToChildren();
  EXPECT_EQ(top.GetBounds(), ZqRect(-10, -5, 120, 40));
  TestWidget empty(5, ZqRect(3, 3, 9, 9));
  empty.SizeToChildren();
  EXPECT_EQ(empty.GetBounds(), ZqRect(0, 0, 0, 0));
}

TEST(ZqWidgetGeometry, SizeToChildrenLeavesAWrappedWidget) {
  TestWidget top(1, ZqRect(0, 0, 100, 100));
  auto* inner = new TestWidget(2, ZqRect(0, 0, 50, 50));
  top.AddChild(inner, false);
  ZqTestScrollContainer::Wrap(inner);
  inner->AddChild(new TestWidget(3, ZqRect(0, 0, 500, 500)), false);
  inner->SizeToChildren();
  EXPECT_EQ(inner->GetBounds(), ZqRect(0, 0, 50, 50));
}

// top {0, 0, 500, 500} -> a {10, 20, ...} -> container {5, 6, ...} of b
// (content at 0, 0) -> c {7, 8, 17, 18}; and d {100, 100, 150, 150} beside a.
class CoordinatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top.AddChild(a, false);
    a->AddChild(b, false);
    container = ZqTestScrollContainer::Wrap(b);
    b->AddChild(c, false);
    top.AddChild(d, false);
  }
  TestWidget top{1, ZqRect(0, 0, 500, 500)};
  TestWidget* a = new TestWidget(2, ZqRect(10, 20, 210, 220));
  TestWidget* b = new TestWidget(3, ZqRect(5, 6, 105, 106));
  TestWidget* c = new TestWidget(4, ZqRect(7, 8, 17, 18));
  TestWidget* d = new TestWidget(5, ZqRect(100, 100, 150, 150));
  ZqWidget* container = nullptr;
};

TEST_F(CoordinatesTest, OriginsAndRectanglesInTheRoot) {
  EXPECT_EQ(c->GetOriginInRoot(), ZqPoint(22, 34));
  EXPECT_EQ(c->GetRectInRoot(), ZqRect(22, 34, 32, 44));
  EXPECT_EQ(b->GetOriginInRoot(), ZqPoint(15, 26));
  EXPECT_EQ(b->GetOuterOriginInRoot(), ZqPoint(15, 26));
  EXPECT_EQ(b->GetOuterBounds(), ZqRect(15, 26, 115, 126));
  EXPECT_EQ(c->GetPosition(), ZqPoint(7, 8));
}

TEST_F(CoordinatesTest, RectanglesInAnAncestor) {
  EXPECT_EQ(c->GetRectInAncestor(a), ZqRect(12, 14, 22, 24));
  EXPECT_EQ(c->GetOffsetInAncestor(b), ZqPoint(7, 8));
  EXPECT_EQ(c->GetRectInAncestor(nullptr), ZqRect(22, 34, 32, 44));
  EXPECT_EQ(c->GetRectInAncestor(d), ZqRect(22, 34, 32, 44));  // not an ancestor: root coordinates
}

TEST_F(CoordinatesTest, RectanglesRelativeToAnotherWidget) {
  EXPECT_EQ(c->GetRectRelativeTo(d), ZqRect(-78, -66, -68, -56));
  EXPECT_EQ(d->GetOffsetRelativeTo(c), ZqPoint(78, 66));
  // A scrolled content: what shows of it is its container.
  b->MoveTo(ZqPoint(-30, -40), false);
  EXPECT_EQ(c->GetRectRelativeTo(b), ZqRect(-23, -32, -13, -22));
  EXPECT_EQ(c->GetOffsetRelativeTo(container), ZqPoint(-23, -32));
  EXPECT_EQ(d->GetRectRelativeTo(nullptr), ZqRect(100, 100, 150, 150));
}

}  // namespace
