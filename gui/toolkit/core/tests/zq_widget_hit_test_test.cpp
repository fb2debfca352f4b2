#include <gtest/gtest.h>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

// top {0, 0, 300, 200} holds, in drawing order:
//   under {10, 10, 110, 110}, flag 0x20 (takes the wheel)
//   over  {50, 50, 150, 150}, which holds inner {10, 10, 30, 30}
class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top.AddChild(under, false);
    top.AddChild(over, false);
    over->AddChild(inner, false);
    under->SetFlags(kZqFlagTakesWheel, true, false);
  }
  TestWidget top{1, ZqRect(0, 0, 300, 200)};
  TestWidget* under = new TestWidget(2, ZqRect(10, 10, 110, 110));
  TestWidget* over = new TestWidget(3, ZqRect(50, 50, 150, 150));
  TestWidget* inner = new TestWidget(4, ZqRect(10, 10, 30, 30));
};

TEST_F(HitTest, TheTopmostDeepestWidgetUnderThePoint) {
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(65, 65), kZqMousePress, false), inner);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(100, 100), kZqMousePress, false), over);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(20, 20), kZqMouseMove, false), under);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(250, 20), kZqMousePress, false), &top);
}

TEST_F(HitTest, RightAndBottomEdgesAreOutside) {
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(80, 65), kZqMousePress, false), over);  // inner's right edge
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(65, 80), kZqMousePress, false), over);  // inner's bottom edge
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(79, 79), kZqMousePress, false), inner);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(60, 60), kZqMousePress, false), inner);  // left and top are inside
}

TEST_F(HitTest, HiddenChildrenAreNotHit) {
  over->SetVisible(false, false);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(65, 65), kZqMousePress, false), under);
}

TEST_F(HitTest, TheWheelFallsBackToEarlierSiblingsThenAncestors) {
  // Over 'over', which does not take the wheel: under lies below it.
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(100, 100), kZqMouseWheel, false), under);
  // Outside under: up the tree, where nobody takes it.
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(140, 140), kZqMouseWheel, false), nullptr);
  top.SetFlags(kZqFlagTakesWheel, true, false);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(140, 140), kZqMouseWheel, false), &top);
  // Inner has no earlier siblings: its ancestors are asked.
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(65, 65), kZqMouseWheel, false), &top);
  over->SetFlags(kZqFlagTakesWheel, true, false);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(65, 65), kZqMouseWheel, false), over);
  // A disabled widget takes presses but not the wheel.
  under->SetEnabled(false, false);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(20, 20), kZqMousePress, false), under);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(20, 20), kZqMouseWheel, false), &top);
}

TEST_F(HitTest, IgnoringTheMouseStillTakesDrops) {
  inner->SetFlags(kZqFlagIgnoresMouse | kZqFlagDropTarget, true, false);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(65, 65), kZqMousePress, false), over);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(65, 65), kZqMouseMove, true), inner);
  // Drops need the flag and an enabled chain; without, the search moves on.
  inner->SetEnabled(false, false);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(65, 65), kZqMouseMove, true), nullptr);
  under->SetFlags(kZqFlagDropTarget, true, false);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(100, 100), kZqMouseMove, true), under);
}

TEST_F(HitTest, AScrollContainerIsLookedInto) {
  ZqWidget* container = ZqTestScrollContainer::Wrap(over);
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(65, 65), kZqMousePress, false), inner);
  // The vertical bar lies over the content's right edge.
  EXPECT_EQ(top.FindWidgetAtPoint(ZqPoint(140, 60), kZqMousePress, false)->GetDirectParent(), container);
}

TEST_F(HitTest, PressTargetsNeedTheirFlagAndContinueInsideASibling) {
  EXPECT_EQ(top.FindPressTarget(ZqPoint(100, 100), 1), nullptr);
  under->SetFlags(kZqFlagPressGestures, true, false);
  EXPECT_EQ(top.FindPressTarget(ZqPoint(100, 100), 1), under);
  auto* deep = new TestWidget(5, ZqRect(80, 80, 95, 95));
  under->AddChild(deep, false);
  deep->SetFlags(kZqFlagPressGestures, true, false);
  EXPECT_EQ(top.FindPressTarget(ZqPoint(100, 100), 1), deep);
  over->SetFlags(kZqFlagPressGestures, true, false);
  EXPECT_EQ(top.FindPressTarget(ZqPoint(100, 100), 1), over);
}

TEST_F(HitTest, GestureTargetsReturnTheSiblingItself) {
  EXPECT_EQ(top.FindGestureTarget(ZqPoint(100, 100), 1), nullptr);
  under->SetFlags(kZqFlagOtherGestures, true, false);
  auto* deep = new TestWidget(5, ZqRect(80, 80, 95, 95));
  under->AddChild(deep, false);
  deep->SetFlags(kZqFlagOtherGestures, true, false);
  EXPECT_EQ(top.FindGestureTarget(ZqPoint(100, 100), 1), under);
  EXPECT_EQ(top.FindGestureTarget(ZqPoint(15, 15), 1), under);
  EXPECT_EQ(top.FindGestureTarget(ZqPoint(250, 20), 1), nullptr);
}

}  // namespace
