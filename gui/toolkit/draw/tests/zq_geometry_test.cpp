#include <gtest/gtest.h>

#include <climits>

#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_fit_rect.h"
#include "gui/toolkit/draw/zq_rect.h"

namespace {

TEST(ZqRect, SetSwapsReversedPairs) {
  ZqRect r;
  r.Set(10, 20, 2, 5);
  EXPECT_EQ(r, ZqRect(2, 5, 10, 20));
  EXPECT_EQ(r.Width(), 8);
  EXPECT_EQ(r.Height(), 15);
}

TEST(ZqRect, EmptyIntersectionIsAllZeros) {
  const ZqRect a(0, 0, 10, 10);
  EXPECT_EQ(a.Intersect(ZqRect(10, 0, 20, 10)), ZqRect());
  EXPECT_EQ(a.Intersect(ZqRect(5, -5, 20, 5)), ZqRect(5, 0, 10, 5));
  EXPECT_TRUE(ZqRect(3, 3, 3, 9).IsEmpty());
}

TEST(ZqRect, SizesBeyondInt32AreHeld) {
  const ZqRect huge(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_EQ(huge.Width(), INT32_MAX);
  EXPECT_EQ(huge.Height(), INT32_MAX);
  EXPECT_FALSE(huge.IsEmpty());
}

TEST(ZqRect, RightAndBottomAreExclusive) {
  const ZqRect r(0, 0, 4, 4);
  EXPECT_TRUE(r.Contains({3, 3}));
  EXPECT_FALSE(r.Contains({4, 3}));
  EXPECT_FALSE(r.Contains({3, 4}));
}

TEST(ZqRect, UnionIgnoresAnEmptySide) {
  EXPECT_EQ(ZqRect(0, 0, 2, 2).Union(ZqRect(5, 5, 5, 9)), ZqRect(0, 0, 2, 2));
  EXPECT_EQ(ZqRect(0, 0, 2, 2).Union(ZqRect(5, 5, 6, 9)), ZqRect(0, 0, 6, 9));
}

TEST(ZqColor, ArgbIsAlphaRedGreenBlue) {
  const ZqColor c = ZqColor::FromArgb(0x80102030);
  EXPECT_EQ(c, ZqColor(0x10, 0x20, 0x30, 0x80));
  EXPECT_EQ(c.ToArgb(), 0x80102030u);
  EXPECT_TRUE(ZqColor().IsNone());
  EXPECT_FALSE(ZqColor(0, 0, 0, 255).IsNone());
}

struct FitCase {
  const char* name;
  ZqRect rect;
  ZqPoint size;
  ZqRect expected;
};

class ZqFitRect : public ::testing::TestWithParam<FitCase> {};

TEST_P(ZqFitRect, CentresTheLargestRectangleOfTheAspect) {
  EXPECT_EQ(ZqFitRectToSize(GetParam().rect, GetParam().size), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZqFitRect,
                         ::testing::Values(FitCase{"Wide", {0, 0, 100, 100}, {200, 100}, {0, 25, 100, 75}},
                                           FitCase{"Tall", {0, 0, 100, 100}, {50, 100}, {25, 0, 75, 100}},
                                           FitCase{"Same", {10, 10, 30, 20}, {4, 2}, {10, 10, 30, 20}},
                                           FitCase{"Rounded", {0, 0, 10, 10}, {3, 1}, {0, 3, 10, 6}},
                                           FitCase{"ZeroWidth", {1, 2, 3, 4}, {0, 5}, {1, 2, 3, 4}},
                                           FitCase{"ZeroHeight", {1, 2, 3, 4}, {5, 0}, {1, 2, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
