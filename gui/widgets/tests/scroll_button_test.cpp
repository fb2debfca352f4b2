/*
 * Checks the arrow button of a scroll bar: how large its arrow is, what a clone keeps, and where
 * and in which colour the arrow is drawn. The size tests need no window and ask the button
 * directly. The drawing test calls Draw on a recording context, then compares the noted polygon
 * and one pixel.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/text_fixture.h"
#include "gui/widgets/zq_scroll_button.h"

namespace {

struct ArrowSizeCase {
  const char* name;
  int32_t width;
  int32_t height;
  int32_t direction;
  int32_t glyph;
  int32_t size;
};

class ScrollButtonArrowSize : public ::testing::TestWithParam<ArrowSizeCase> {};

TEST_P(ScrollButtonArrowSize, FromTheGlyphOrTheButton) {
  const ArrowSizeCase& c = GetParam();
  ZqScrollButton button(1, ZqRect(0, 0, c.width, c.height), c.direction);
  // A glyph size of -1 leaves the size to be worked out from the button.
  button.SetGlyphSize(c.glyph, false);
  EXPECT_EQ(button.GetArrowSize(), c.size);
}

// The size is the smaller of a third of the side across the arrow and half of the side along it,
// plus 1, and at least 4. Down at 30 x 8 gives min(10, 4) + 1 = 5, and 3 x 3 gives 2, raised to 4.
// A given glyph size is used as it is, even below 4.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScrollButtonArrowSize,
    ::testing::Values(ArrowSizeCase{"UpThirdOfWidth", 15, 16, kZqArrowUp, -1, 6},
                      ArrowSizeCase{"DownHalfOfHeight", 30, 8, kZqArrowDown, -1, 5},
                      ArrowSizeCase{"RightThirdOfHeight", 16, 15, kZqArrowRight, -1, 6},
                      ArrowSizeCase{"LeftHalfOfWidth", 8, 30, kZqArrowLeft, -1, 5},
                      ArrowSizeCase{"TinyAtLeastFour", 3, 3, kZqArrowUp, -1, 4},
                      ArrowSizeCase{"GlyphWins", 40, 40, kZqArrowLeft, 3, 3}),
    [](const ::testing::TestParamInfo<ArrowSizeCase>& info) { return info.param.name; });

TEST(ScrollButton, NeverFocusableAndClonesItsArrow) {
  ZqScrollButton button(7, ZqRect(0, 0, 14, 14), ZqColor(10, 20, 30), ZqColor(200, 0, 0), kZqArrowRight);
  EXPECT_FALSE(button.HasFlags(kZqFlagFocusable));
  EXPECT_EQ(button.GetType(), kZqTypeScrollButton);
  EXPECT_EQ(button.GetArrowColor(), ZqColor(200, 0, 0));
  button.SetGlyphSize(5, false);
  std::unique_ptr<ZqWidget> copy(button.Clone(false));
  auto* clone = dynamic_cast<ZqScrollButton*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetDirection(), kZqArrowRight);
  EXPECT_EQ(clone->GetGlyphSize(), 5);
  EXPECT_FALSE(clone->HasFlags(kZqFlagFocusable));
}

using ScrollButtonDraw = TextItemTest;

// The arrow is centred and takes the pressed style's text colour while
// pressed.
TEST_F(ScrollButtonDraw, CentredArrowInThePressedColour) {
  ZqScrollButton button(1, ZqRect(0, 0, 16, 16), ZqColor(0, 0, 0), ZqColor(255, 255, 255), kZqArrowDown);
  // The pressed red differs from the white arrow colour given above, so the checks below can tell
  // which was used.
  button.SetActiveState(ZqFill(ZqColor(0, 0, 0)), ZqColor(255, 0, 0), ZqColor(), false);
  button.SetPressed(true);
  EXPECT_EQ(button.GetArrowColor(), ZqColor(255, 0, 0));
  button.Draw(*dc_, button.GetSizeRect());
  ASSERT_EQ(dc_->polygons.size(), 1u);
  // Size max(4, min(16 / 3, 16 / 2) + 1) = 6: a scale of 5 about (8, 8).
  const std::vector<ZqPoint> want = {{13, 8}, {8, 13}, {3, 8}};
  EXPECT_EQ(dc_->polygons[0], want);
  // This point is inside the triangle, two rows below its top edge, and must be opaque red.
  EXPECT_EQ(dc_->Pixel(8, 10), 0xffff0000u);
}

}  // namespace
