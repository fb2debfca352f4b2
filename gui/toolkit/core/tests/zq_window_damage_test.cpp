// The window damage: which rectangles a paint copies from the back buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/tests/rect_print.h"
#include "gui/toolkit/core/zq_window_damage.h"

namespace {

// One scenario: own and exposed are added in that order, and copied is the exact list that Take
// must return, order included.
struct DamageCase {
  std::string name;
  std::vector<ZqRect> own;
  std::vector<ZqRect> exposed;
  std::vector<ZqRect> copied;
};

// n rectangles of 4 x 4, 10 pixels apart on one row.
std::vector<ZqRect> Row(int32_t n) {
  std::vector<ZqRect> rects;
  // The gaps of 6 pixels keep neighbours from merging. The 17th rectangle spans x from 160 to 164,
  // which is where the right edge of the bounds in the 17 case comes from.
  for (int32_t i = 0; i < n; ++i) rects.push_back(ZqRect(i * 10, 5, i * 10 + 4, 9));
  return rects;
}

class WindowDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(WindowDamage, CopiesTheExpectedRectangles) {
  const DamageCase& c = GetParam();
  ZqWindowDamage damage;
  for (const ZqRect& r : c.own) damage.AddOwn(r);
  for (const ZqRect& r : c.exposed) damage.AddExposed(r);
  // The client rectangle clips the result, so damage lying wholly outside it disappears from the
  // list.
  EXPECT_EQ(damage.Take(ZqRect(0, 0, 400, 300)), c.copied);
  // Taken once: the next paint starts afresh.
  EXPECT_TRUE(damage.IsEmpty());
  EXPECT_TRUE(damage.Take(ZqRect(0, 0, 400, 300)).empty());
}

// Up to 16 separate own rectangles are copied singly; one more, or a single exposed rectangle,
// collapses the list into one bounding rectangle. In the clipping case {390, 290, 420, 320} is cut
// to {390, 290, 400, 300}, and the rectangle starting at x = 500 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowDamage,
    ::testing::Values(
        DamageCase{"ThreeOwnCopiedOneByOne", Row(3), {}, Row(3)},
        DamageCase{"SixteenOwnStillOneByOne", Row(16), {}, Row(16)},
        DamageCase{"SeventeenOwnCopiedAsTheirBounds", Row(17), {}, {ZqRect(0, 5, 164, 9)}},
        DamageCase{"ExposeOverTwoOwnCopiesTheBounds",
                   {ZqRect(10, 10, 20, 20), ZqRect(100, 50, 120, 60)},
                   {ZqRect(200, 200, 250, 220)},
                   {ZqRect(10, 10, 250, 220)}},
        DamageCase{"ExposeAloneCopiesItsBounds",
                   {},
                   {ZqRect(0, 0, 10, 10), ZqRect(30, 30, 40, 40)},
                   {ZqRect(0, 0, 40, 40)}},
        DamageCase{"OverlappingOwnMerge",
                   {ZqRect(0, 0, 20, 20), ZqRect(10, 10, 30, 30)},
                   {},
                   {ZqRect(0, 0, 30, 30)}},
        DamageCase{"ClippedToTheClient",
                   {ZqRect(-10, -10, 5, 5), ZqRect(390, 290, 420, 320), ZqRect(500, 0, 600, 10)},
                   {},
                   {ZqRect(0, 0, 5, 5), ZqRect(390, 290, 400, 300)}},
        DamageCase{"NothingCopiesNothing", {}, {}, {}}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
