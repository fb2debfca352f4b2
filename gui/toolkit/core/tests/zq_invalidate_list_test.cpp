/*
 * Checks that the list of invalid rectangles stays free of overlaps while covering everything
 * added to it. The table cases feed rectangles in a fixed order and compare the final list, its
 * order included. The random case tests for overlaps after each addition and for lost pixels at
 * the end of each round. Merging takes the bounding box, so the list may cover more than was added
 * but not less.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gui/toolkit/core/tests/rect_print.h"
#include "gui/toolkit/core/zq_invalidate_list.h"

namespace {

// Copies the list into a vector, so that tests can compare it as a whole and index pairs of
// rectangles.
std::vector<ZqRect> Listed(const ZqInvalidateList& list) { return std::vector<ZqRect>(list.begin(), list.end()); }

struct MergeCase {
  const char* name;
  std::vector<ZqRect> added;  // in order
  std::vector<ZqRect> expected;
};

class ZqInvalidateListMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ZqInvalidateListMerge, EndsWithTheExpectedRectangles) {
  ZqInvalidateList list;
  for (const ZqRect& r : GetParam().added) list.Add(r);
  EXPECT_EQ(Listed(list), GetParam().expected);
  EXPECT_EQ(list.Count(), static_cast<int32_t>(GetParam().expected.size()));
}

// Right and bottom edges are exclusive, so rectangles that only touch stay apart. In
// CoalescingReachesRectanglesTheNewOneMissed, {0, 0, 4, 10} overlaps {0, 0, 10, 2} and grows it to
// {0, 0, 10, 10}. Only that grown one reaches {8, 8, 12, 12}, so merging has to go on after a
// growth, up to {0, 0, 12, 12}.
const MergeCase kMergeCases[] = {
    {"InsideAListedOneChangesNothing", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
    {"TouchingSideBySideStayApart", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
    {"TouchingAboveAndBelowStayApart", {{0, 0, 10, 10}, {0, 10, 10, 20}}, {{0, 0, 10, 10}, {0, 10, 10, 20}}},
    {"BridgeBetweenTwoMergesAll", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10}}, {{0, 0, 30, 10}}},
    {"ListedOnesInsideTheNewOneGo", {{10, 10, 20, 20}, {30, 30, 40, 40}, {0, 0, 50, 50}}, {{0, 0, 50, 50}}},
    {"OverlapGrowsTheListedOne", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
    {"RemovalAfterGrowthStillEndsMerged", {{8, 0, 20, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}}, {{0, 0, 20, 10}}},
    {"GrowthAfterRemovalIsNotAppended", {{2, 2, 4, 4}, {8, 0, 20, 10}, {0, 0, 10, 10}}, {{0, 0, 20, 10}}},
    {"GrownRectanglesCoalesceInAChain",
     {{0, 0, 10, 10}, {12, 0, 22, 10}, {24, 0, 34, 10}, {8, 0, 26, 10}},
     {{0, 0, 34, 10}}},
    {"CoalescingReachesRectanglesTheNewOneMissed", {{0, 0, 10, 2}, {8, 8, 12, 12}, {0, 0, 4, 10}}, {{0, 0, 12, 12}}},
    {"EmptyRectanglesAddNothing", {{5, 5, 5, 20}, {0, 0, 0, 0}}, {}},
    {"DisjointOnesKeepTheirOrder", {{40, 0, 50, 10}, {0, 0, 10, 10}}, {{40, 0, 50, 10}, {0, 0, 10, 10}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZqInvalidateListMerge, ::testing::ValuesIn(kMergeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After any sequence of additions no two listed rectangles share a pixel,
// and every added pixel is covered.
TEST(ZqInvalidateList, RandomAdditionsLeaveNoOverlapAndLoseNoPixel) {
  constexpr int kSide = 64;
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> position(0, kSide - 1);
  std::uniform_int_distribution<int> size(1, 12);
  for (int round = 0; round < 50; ++round) {
    ZqInvalidateList list;
    std::vector<bool> added(kSide * kSide, false);
    for (int i = 0; i < 20; ++i) {
      const int x = position(random);
      const int y = position(random);
      // Clipped to the grid, so the pixel loops stay inside added. It is not empty: x is at most
      // 63 and the size at least 1, so right is at least x + 1.
      const ZqRect r(x, y, std::min(kSide, x + size(random)), std::min(kSide, y + size(random)));
      list.Add(r);
      for (int py = r.top; py < r.bottom; ++py) {
        for (int px = r.left; px < r.right; ++px) added[py * kSide + px] = true;
      }
      // Looked at after each addition, because a later merge could swallow an overlap and hide it
      // from a check at the end.
      const std::vector<ZqRect> rects = Listed(list);
      for (size_t a = 0; a < rects.size(); ++a) {
        for (size_t b = a + 1; b < rects.size(); ++b) {
          ASSERT_FALSE(ZqRectsOverlap(rects[a], rects[b])) << "round " << round << " add " << i;
        }
      }
    }
    for (int py = 0; py < kSide; ++py) {
      for (int px = 0; px < kSide; ++px) {
        // Pixels that were not added may be covered too, as bounding boxes take in corners, so
        // only the added ones are tested.
        if (!added[py * kSide + px]) continue;
        bool covered = false;
        for (const ZqRect& r : list) covered = covered || r.Contains(ZqPoint(px, py));
        ASSERT_TRUE(covered) << px << "," << py;
      }
    }
  }
}

TEST(ZqInvalidateList, OverlapNeedsAPixelInCommon) {
  // Pixel (9, 9) is shared. In the next pair column 10 belongs to the second rectangle only.
  EXPECT_TRUE(ZqRectsOverlap(ZqRect(0, 0, 10, 10), ZqRect(9, 9, 20, 20)));
  EXPECT_FALSE(ZqRectsOverlap(ZqRect(0, 0, 10, 10), ZqRect(10, 0, 20, 10)));
  // A rectangle of no width holds no pixel, so it overlaps nothing even when it lies inside the
  // other.
  EXPECT_FALSE(ZqRectsOverlap(ZqRect(0, 0, 10, 10), ZqRect(3, 3, 3, 8)));
  // Far apart near the limits: the widths do not wrap around.
  EXPECT_FALSE(ZqRectsOverlap(ZqRect(-2000000000, 0, -1999999990, 10), ZqRect(2000000000, 0, 2000000010, 10)));
}

TEST(ZqInvalidateList, ClearEmptiesAndSwapExchanges) {
  ZqInvalidateList a, b;
  a.Add(ZqRect(0, 0, 5, 5));
  a.Swap(b);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(b.Count(), 1);
  b.Clear();
  EXPECT_TRUE(b.IsEmpty());
}

}  // namespace
