/*
 * Checks how a child's bounds follow from its ten layout values and its parent's size. A table of
 * cases writes the values directly and runs the layout once. The other tests go through the
 * setters, a resize of the parent, copying and replacing, where the layout runs as a side effect.
 * With a scroll container in between, the container takes the place of the wrapped widget, both as
 * the one laid out and as the parent to measure against.
 */
#include <gtest/gtest.h>

#include <limits>

#include "gui/toolkit/core/tests/rect_print.h"
#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

// One child in a 300 x 200 parent, the child starting at {5, 6, 45, 36}.
struct LayoutCase {
  const char* name;
  // {index, value} pairs, -1 index ends the list.
  int32_t values[10][2];
  ZqRect expected;
};

class ZqWidgetApplyLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ZqWidgetApplyLayout, FollowsTheParent) {
  const LayoutCase& c = GetParam();
  TestWidget parent(1, ZqRect(0, 0, 300, 200));
  auto* child = new TestWidget(2, ZqRect(5, 6, 45, 36));
  parent.AddChild(child, false);
  for (const auto& pair : c.values) {
    // Unlisted rows are filled with zeros, which would read as a top margin of 0, so the loop has
    // to stop at the -1.
    if (pair[0] < 0) break;
    // Goes around the setters, which limit percentages, so that negative and huge values reach the
    // layout itself.
    child->Data().layout.values[pair[0]] = pair[1];
  }
  child->ApplyLayout(false);
  EXPECT_EQ(child->GetBounds(), c.expected);
}

// A percentage this large of 300 or 200 does not fit in 32 bits, so the edges must stop at the
// maximum instead of wrapping round.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Indexes 0 to 3 are the top, right, bottom and left margins, 4 and 5 the x and y position, 6 and
// 7 the width and height in percent, 8 and 9 the x and y anchors. Centred at 50 with a width of 20
// percent, the child is 60 wide around 150, so 120 to 180. A right margin of 5 alone keeps the
// width of 40 and ends at 295. Two margins of 200 would put the right edge at 100, so it is held
// at the left edge and the width is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZqWidgetApplyLayout,
    ::testing::Values(
        LayoutCase{"NothingSetKeepsTheBounds", {{-1}}, {5, 6, 45, 36}},
        LayoutCase{"XCentredWidthPercent", {{4, 50}, {8, 1}, {6, 20}, {-1}}, {120, 6, 180, 36}},
        LayoutCase{"XStartAnchor", {{4, 50}, {8, 0}, {-1}}, {150, 6, 190, 36}},
        LayoutCase{"XEndAnchor", {{4, 50}, {8, 2}, {-1}}, {110, 6, 150, 36}},
        LayoutCase{"YCentredHeightPercent", {{5, 50}, {9, 1}, {7, 10}, {-1}}, {5, 90, 45, 110}},
        LayoutCase{"OppositeMarginsStretchWhateverThePercentages",
                   {{3, 10}, {1, 10}, {4, 90}, {6, 5}, {-1}},
                   {10, 6, 290, 36}},
        LayoutCase{"RightMarginAlone", {{1, 5}, {-1}}, {255, 6, 295, 36}},
        LayoutCase{"LeftMarginAlone", {{3, 7}, {4, 50}, {-1}}, {7, 6, 47, 36}},
        LayoutCase{"BottomMarginAlone", {{2, 4}, {-1}}, {5, 166, 45, 196}},
        LayoutCase{"TopAndBottomMargins", {{0, 20}, {2, 30}, {-1}}, {5, 20, 45, 170}},
        LayoutCase{"MarginsWiderThanTheParentLeaveNoWidth", {{3, 200}, {1, 200}, {-1}}, {200, 6, 200, 36}},
        LayoutCase{"AnyNegativeValueIsUnset", {{4, -7}, {6, -100}, {1, -3}, {-1}}, {5, 6, 45, 36}},
        LayoutCase{"HugePercentagesStayInInt32", {{6, kMax}, {7, kMax}, {-1}}, {5, 6, kMax, kMax}},
        LayoutCase{"HugeMarginsStayInInt32", {{3, kMax}, {1, kMax}, {0, kMax}, {-1}}, {kMax, kMax, kMax, kMax}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZqWidgetLayout, PercentSettersHoldTo100AndSetLayoutValueStoresAnything) {
  TestWidget parent(1, ZqRect(0, 0, 300, 200));
  auto* child = new TestWidget(2);
  parent.AddChild(child, false);
  child->SetWidthPercent(150);
  EXPECT_EQ(child->GetWidthPercent(), 100);
  EXPECT_EQ(child->GetBounds().Width(), 300);
  // The general setter has no limit: 150 percent of 300 gives the 450 below, where SetWidthPercent
  // stopped at 100.
  child->SetLayoutValue(ZqLayout::kWidthPercent, 150, false);
  EXPECT_EQ(child->GetLayoutValue(ZqLayout::kWidthPercent), 150);
  EXPECT_EQ(child->GetBounds().Width(), 450);
  child->SetXPosition(250, 0, false);
  int32_t anchor = -9;
  EXPECT_EQ(child->GetXPosition(&anchor), 100);
  EXPECT_EQ(anchor, 0);
  child->SetHeightPercent(120);
  EXPECT_EQ(child->GetHeightPercent(), 100);
  child->SetYPosition(40, 2, false);
  EXPECT_EQ(child->GetYPosition(&anchor), 40);
  EXPECT_EQ(anchor, 2);
  // The x position of 100 percent puts the left edge at 300, and 450 more gives 750. In y the end
  // anchor puts the bottom at 40 percent of 200, which is 80, and the full height of 200 puts the
  // top at -120.
  EXPECT_EQ(child->GetBounds(), ZqRect(300, -120, 750, 80));
  // The last valid index is 9. Reading past it answers as if unset, and the writes below are
  // dropped.
  EXPECT_EQ(child->GetLayoutValue(10), -1);
  child->SetLayoutValue(10, 5, false);  // ignored
  child->SetLayoutValue(-1, 5, false);
}

TEST(ZqWidgetLayout, LayoutValuesOfAWrappedWidgetBelongToItsContainer) {
  TestWidget parent(1, ZqRect(0, 0, 300, 200));
  auto* child = new TestWidget(2, ZqRect(0, 0, 60, 60));
  parent.AddChild(child, false);
  ZqWidget* container = ZqTestScrollContainer::Wrap(child);
  // Called on the child but stored in the container, which then moves: 150 less half of 60 gives
  // 120. The child keeps its place inside.
  child->SetXPosition(50, 1, false);
  EXPECT_EQ(container->GetXPosition(), 50);
  EXPECT_EQ(container->GetBounds(), ZqRect(120, 0, 180, 60));
  EXPECT_EQ(child->GetBounds(), ZqRect(0, 0, 60, 60));
  child->ApplyLayout(false);  // never laid out itself
  EXPECT_EQ(child->GetBounds(), ZqRect(0, 0, 60, 60));
}

TEST(ZqWidgetLayout, ChildrenOfAScrollableWidgetFollowItsContainer) {
  TestWidget parent(1, ZqRect(0, 0, 300, 200));
  auto* content = new TestWidget(2, ZqRect(0, 0, 100, 50));
  parent.AddChild(content, false);
  ZqWidget* container = ZqTestScrollContainer::Wrap(content);
  content->MoveResize(ZqRect(0, 0, 1000, 800), false);  // the content grows inside
  EXPECT_EQ(container->GetBounds(), ZqRect(0, 0, 100, 50));
  auto* child = new TestWidget(3);
  // Set before the child is added, so that joining the content already lays it out.
  child->Data().layout.values[ZqLayout::kRightMargin] = 0;
  child->Data().layout.values[ZqLayout::kLeftMargin] = 0;
  content->AddChild(child, false);
  // Both margins are 0, so the child stretches over its reference width. That is the container's
  // 100, not the content's 1000.
  EXPECT_EQ(child->GetBounds().Width(), 100);
}

TEST(ZqWidgetLayout, ResizingLaysTheChildrenOutAgainAndEqualBoundsToo) {
  TestWidget parent(1, ZqRect(0, 0, 100, 100));
  auto* child = new TestWidget(2);
  parent.AddChild(child, false);
  child->SetLayoutValue(ZqLayout::kRightMargin, 0, false);
  EXPECT_EQ(child->GetBounds(), ZqRect(90, 0, 100, 10));
  parent.SetBounds(ZqRect(0, 0, 200, 100), false);
  EXPECT_EQ(child->GetBounds(), ZqRect(190, 0, 200, 10));
  // Changed behind the setter's back, so nothing moves until the parent is given bounds again,
  // even the same ones: 200 - 20 puts the right edge at 180.
  child->Data().layout.values[ZqLayout::kRightMargin] = 20;
  parent.SetBounds(ZqRect(0, 0, 200, 100), false);
  EXPECT_EQ(child->GetBounds(), ZqRect(170, 0, 180, 10));
}

TEST(ZqWidgetLayout, CopyLayoutFromGoesThroughTheSettersAndClearLayoutKeepsAnchors) {
  TestWidget parent(1, ZqRect(0, 0, 300, 200));
  auto* source = new TestWidget(2);
  auto* target = new TestWidget(3);
  parent.AddChild(source, false);
  parent.AddChild(target, false);
  // The 150 is the width percentage, the one value out of its setter's range, so it arrives as 100
  // in the list below.
  const int32_t values[ZqLayout::kCount] = {1, 2, 3, 4, 30, 40, 150, 20, 0, 2};
  for (int32_t i = 0; i < ZqLayout::kCount; ++i) source->Data().layout.values[i] = values[i];
  target->CopyLayoutFrom(source);
  const int32_t expected[ZqLayout::kCount] = {1, 2, 3, 4, 30, 40, 100, 20, 0, 2};
  for (int32_t i = 0; i < ZqLayout::kCount; ++i) EXPECT_EQ(target->GetLayoutValue(i), expected[i]) << i;
  // Margins 1, 2, 3 and 4 win over the percentages: left 4, top 1, right 300 - 2, bottom 200 - 3.
  EXPECT_EQ(target->GetBounds(), ZqRect(4, 1, 298, 197));  // laid out by the margins
  target->ClearLayout();
  // Margins, positions and percentages are unset; only the two anchors at 8 and 9 survive.
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(target->GetLayoutValue(i), -1) << i;
  EXPECT_EQ(target->GetLayoutValue(ZqLayout::kXAnchor), 0);
  EXPECT_EQ(target->GetLayoutValue(ZqLayout::kYAnchor), 2);
  EXPECT_EQ(target->GetBounds(), ZqRect(4, 1, 298, 197));  // not laid out
}

TEST(ZqWidgetLayout, ReplaceChildTakesTheOldChildsLayout) {
  TestWidget parent(1, ZqRect(0, 0, 300, 200));
  auto* old = new TestWidget(2);
  parent.AddChild(old, false);
  old->SetLayoutValue(ZqLayout::kRightMargin, 10, false);
  old->SetLayoutValue(ZqLayout::kHeightPercent, 50, false);
  auto* replacement = new TestWidget(3, ZqRect(0, 0, 40, 40));
  ASSERT_TRUE(parent.ReplaceChild(old, replacement, false));
  EXPECT_EQ(replacement->GetLayoutValue(ZqLayout::kRightMargin), 10);
  EXPECT_EQ(replacement->GetLayoutValue(ZqLayout::kHeightPercent), 50);
  // The right edge is 300 - 10 and the height half of 200. The width of 10 is the old child's, not
  // the replacement's 40, so the old bounds are taken over before the layout runs.
  EXPECT_EQ(replacement->GetBounds(), ZqRect(280, 0, 290, 100));
  // The parent gives up the replaced child, and the caller has to delete it.
  delete old;
}

}  // namespace
