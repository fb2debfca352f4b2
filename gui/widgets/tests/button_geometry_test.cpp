/*
 * Checks the arithmetic that places a box in a rectangle, an icon and label beside each other, and
 * an arrow's three corners. The cases compare results with worked numbers; the arrow drawing test
 * also goes through the fixture's context and reads back the recorded polygons and pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/widgets/tests/text_fixture.h"
#include "gui/widgets/zq_align_rect.h"
#include "gui/widgets/zq_draw_arrow.h"
#include "gui/widgets/zq_icon_label_layout.h"

namespace {

TEST(AlignRect, PlacesByBothHalvesOfTheByte) {
  const ZqRect outer(10, 20, 110, 70);
  const ZqRect box(0, 0, 20, 10);
  EXPECT_EQ(ZqAlignRect(outer, 0x00, box), ZqRect(10, 20, 30, 30));
  // The low half sets x, the high half y, and 1 centres: x = 10 + (100 - 20) / 2 = 50, y = 20 +
  // (50 - 10) / 2 = 40.
  EXPECT_EQ(ZqAlignRect(outer, 0x11, box), ZqRect(50, 40, 70, 50));
  EXPECT_EQ(ZqAlignRect(outer, 0x22, box), ZqRect(90, 60, 110, 70));
  EXPECT_EQ(ZqAlignRect(outer, 0x21, box), ZqRect(50, 60, 70, 70));
  // A 7 in either half places like 0.
  EXPECT_EQ(ZqAlignRect(outer, 0x77, box), ZqRect(10, 20, 30, 30));
  // Larger than the outer rectangle: centred, it hangs out on both sides.
  EXPECT_EQ(ZqAlignRect(ZqRect(0, 0, 10, 10), 0x11, ZqRect(0, 0, 20, 20)), ZqRect(-5, -5, 15, 15));
}

TEST(IconLabelLayout, IconLeftCentresTheLabelOnTheIcon) {
  const ZqIconLabelBoxes boxes = ZqArrangeIconAndLabel(4, 4, ZqPoint(16, 16), ZqPoint(40, 12), 3, kZqTextCenter);
  EXPECT_EQ(boxes.icon, ZqRect(0, 0, 16, 16));
  // Left is icon 16 + gap 4 = 20; the height 18 is the label's 12 plus 3 above and 3 below.
  EXPECT_EQ(boxes.label, ZqRect(20, 1, 60, 19));
  EXPECT_EQ(boxes.labelAlignment, kZqTextLeft | kZqTextMiddle);
  EXPECT_EQ(ZqArrangeIconAndLabel(-1, 4, ZqPoint(16, 16), ZqPoint(40, 12), 3, 0).label, boxes.label);
}

struct PlacementCase {
  const char* name;
  int32_t placement;
  ZqRect icon;
  ZqRect label;
  uint8_t alignment;
};

class IconLabelPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(IconLabelPlacement, BoxesAndLabelAlignment) {
  const PlacementCase& c = GetParam();
  const ZqIconLabelBoxes boxes =
      ZqArrangeIconAndLabel(c.placement, 4, ZqPoint(16, 16), ZqPoint(40, 12), 3, kZqTextMultiLine | kZqTextRight);
  EXPECT_EQ(boxes.icon, c.icon);
  EXPECT_EQ(boxes.label, c.label);
  EXPECT_EQ(boxes.labelAlignment, c.alignment);
}

// With the icon above, the label starts at y 16 + 4 = 20 and x 8 - 20 = -12, and gains the 3 at
// its bottom, ending at 35. Placement 7 puts both boxes at the origin and keeps the alignment as
// given.
INSTANTIATE_TEST_SUITE_P(
    Placements, IconLabelPlacement,
    ::testing::Values(
        PlacementCase{"Above", 1, ZqRect(0, 0, 16, 16), ZqRect(-12, 20, 28, 35), kZqTextMultiLine | kZqTextCenter},
        PlacementCase{"Right", 2, ZqRect(44, -4, 60, 12), ZqRect(0, -3, 40, 15),
                      kZqTextMultiLine | kZqTextRight | kZqTextMiddle},
        PlacementCase{"Below", 3, ZqRect(12, 16, 28, 32), ZqRect(0, -3, 40, 12),
                      kZqTextMultiLine | kZqTextCenter | kZqTextBottom},
        PlacementCase{"Other", 7, ZqRect(0, 0, 16, 16), ZqRect(0, 0, 40, 12), kZqTextMultiLine | kZqTextRight}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

using DrawArrow = TextItemTest;

// The cycle (0,1) (1,0) (2,1) (1,2) (0,1) (1,0) from the direction's
// index, scaled by size - 1, its middle (1, 1) on the centre.
TEST_F(DrawArrow, CornersFollowTheCycleScaled) {
  const ZqPoint c(50, 40);
  const std::vector<std::vector<ZqPoint>> want = {
      {{46, 40}, {50, 36}, {54, 40}},  // up
      {{50, 36}, {54, 40}, {50, 44}},  // right
      {{54, 40}, {50, 44}, {46, 40}},  // down
      {{50, 44}, {46, 40}, {50, 36}},  // left
      {{46, 40}, {50, 36}, {54, 40}},  // 7 counts as up
  };
  const int32_t directions[] = {0, 1, 2, 3, 7};
  // The recorded polygons include this origin, so the expected corners move by (3, 2): the up
  // arrow's (46, 40) is recorded as (49, 42).
  dc_->SetOrigin(ZqPoint(3, 2));
  for (int32_t direction : directions) ZqDrawArrow(*dc_, c, direction, 5, ZqColor(255, 255, 255));
  ASSERT_EQ(dc_->polygons.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    std::vector<ZqPoint> expected;
    for (ZqPoint p : want[k]) expected.push_back(ZqPoint(p.x + 3, p.y + 2));
    EXPECT_EQ(dc_->polygons[k], expected) << directions[k];
  }
  EXPECT_EQ(dc_->GetOrigin(), ZqPoint(3, 2));
  // Ink inside the down arrow, none outside it.
  EXPECT_NE(dc_->Pixel(53, 43) >> 24, 0u);
  // Moved by the origin, the lowest corner is at 44 + 2 = 46, so y 50 lies below all five arrows.
  EXPECT_EQ(dc_->Pixel(53, 50) >> 24, 0u);
}

TEST(ArrowCorners, SizesBelowTwoCountAsTwo) {
  ZqPoint small[3];
  ZqPoint two[3];
  ZqArrowCorners(ZqPoint(10, 10), 1, -3, small);
  // Size 2 scales by 1, so the corners lie one unit from the centre; a factor of 0 would collapse
  // the arrow to a point.
  ZqArrowCorners(ZqPoint(10, 10), 1, 2, two);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(small[k], two[k]);
  EXPECT_EQ(two[0], ZqPoint(10, 9));
  EXPECT_EQ(two[1], ZqPoint(11, 10));
}

}  // namespace
