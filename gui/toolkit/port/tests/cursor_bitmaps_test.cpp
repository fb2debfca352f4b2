/*
 * Draws both custom cursors and reads their bits back. The parameterised test checks what the two
 * have in common, the hot spot and a mask that covers the shape; the other test probes single
 * pixels that tell the designs apart.
 */
#include "gui/toolkit/port/cursor_bitmaps.h"

#include <gtest/gtest.h>

namespace {

struct CursorCase {
  const char* name;
  ZqCursorId id;
  ZqPoint hotSpot;
};

class CustomCursorTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CustomCursorTest, DrawnWithItsHotSpotOnTheShapeInsideAGrownMask) {
  ZqCursorBitmap b;
  ASSERT_TRUE(ZqDrawCustomCursor(GetParam().id, &b));
  EXPECT_EQ(b.hotSpot, GetParam().hotSpot);
  int32_t shape = 0, maskOnly = 0;
  for (int32_t y = 0; y < ZqCursorBitmap::kSide; ++y) {
    for (int32_t x = 0; x < ZqCursorBitmap::kSide; ++x) {
      const bool s = ZqCursorBitSet(b.shape, x, y), m = ZqCursorBitSet(b.mask, x, y);
      // A shape pixel outside the mask would break the outline.
      EXPECT_TRUE(!s || m) << x << "," << y;
      shape += s;
      maskOnly += m && !s;
    }
  }
  EXPECT_GT(shape, 60);
  // A mask identical to the shape would pass the loop above; this demands real growth.
  EXPECT_GT(maskOnly, 0);
}

INSTANTIATE_TEST_SUITE_P(Ids, CustomCursorTest,
                         ::testing::Values(CursorCase{"A", kZqCursorCustomA, ZqPoint(19, 12)},
                                           CursorCase{"B", kZqCursorCustomB, ZqPoint(14, 14)}),
                         [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

TEST(CustomCursorTest, TheTargetIsCentredOnItsHotSpotAndTheCircleIsOpenAtItsCentre) {
  ZqCursorBitmap a, b;
  ZqDrawCustomCursor(kZqCursorCustomA, &a);
  ZqDrawCustomCursor(kZqCursorCustomB, &b);
  EXPECT_TRUE(ZqCursorBitSet(a.shape, 19, 12));
  EXPECT_FALSE(ZqCursorBitSet(b.shape, 14, 14));
  // Both points are 9 pixels from the centre (14, 14), the ring's radius, at 270 and 90 degrees:
  // the middles of the two arcs.
  EXPECT_TRUE(ZqCursorBitSet(b.shape, 14, 5));   // top of the ring
  EXPECT_TRUE(ZqCursorBitSet(b.shape, 14, 23));  // bottom
  ZqCursorBitmap none;
  EXPECT_FALSE(ZqDrawCustomCursor(kZqCursorHand, &none));
}

}  // namespace
