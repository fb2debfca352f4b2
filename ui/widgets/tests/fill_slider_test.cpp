/*
 * Checks where the slider's fill starts and ends, from the rectangle it reports and from painted
 * pixels. The expected edges are worked out from the thumb's own rectangles, so the tests follow
 * the slider's geometry. One group fills from the minimum, the other from an origin of 0 in the
 * middle of the range.
 */
#include "ui/widgets/k47_fill_slider_widget.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "ui/widgets/k47_product_colors.h"
#include "ui/widgets/tests/draw_fixture.h"

namespace {

using FillSliderTest = DrawTest;

// A 110 x 10 horizontal slider whose 10 x 10 thumb travels 100 pixels.
std::unique_ptr<K47FillSliderWidget> Slider(const char (&id)[5], int32_t origin, int32_t low, int32_t high) {
  // The 100 pixels of travel make one pixel a step on 0..100, and half a pixel a step on
  // -100..100, where 60 is 30 pixels from the middle.
  auto slider = std::make_unique<K47FillSliderWidget>(static_cast<int32_t>(ZqFourCC(id)), origin);
  slider->SetBounds(ZqRect(0, 0, 110, 10), false);
  slider->SetThumbGeometry(ZqPoint{10, 10}, ZqPoint{5, 5});
  slider->SetTrack(ZqPoint{5, 5}, 100, false);
  slider->SetThumbColor(ZqColor(255, 255, 255, 255));
  slider->SetRange(low, high, false);
  return slider;
}

TEST_F(FillSliderTest, AtItsMinimumADcslDrawsNoFill) {
  auto slider = Slider("dcsl", K47FillSliderWidget::kFromMinimum, 0, 100);
  slider->SetValue(0, 0, false);
  EXPECT_TRUE(slider->GetFillRect().IsEmpty());
  Paint(*slider);
  // Starts at 10, just past the thumb resting at the left end.
  for (int32_t x = 10; x < 110; x += 7) EXPECT_EQ(At(x, 5).a, 0) << x;
}

TEST_F(FillSliderTest, FromTheMinimumTheFillRunsFromTheTrackEndToTheThumbsMiddle) {
  auto slider = Slider("thsl", K47FillSliderWidget::kFromMinimum, 0, 100);
  slider->SetValue(50, 0, false);
  const ZqRect thumb = slider->GetThumbRect(50);
  const ZqRect fill = slider->GetFillRect();
  // The fill starts at the left edge of the thumb's place at the minimum, not at its middle, so
  // the bar reaches the slider's end.
  EXPECT_EQ(fill.left, slider->GetThumbRect(0).left);
  EXPECT_EQ(fill.right, (thumb.left + thumb.right) / 2);
  EXPECT_EQ(fill.top, thumb.top);
  EXPECT_EQ(fill.bottom, thumb.bottom);
  Paint(*slider);
  // Column 20 is well inside the fill and clear of the thumb, so it shows the plain bar colour.
  ExpectNear(At(20, 5), {0x46, 0x3A, 0x33, 255});
  // The rounded corner leaves the very corner of the bar unfilled.
  EXPECT_LT(At(fill.left, fill.top).a, 255);
}

TEST_F(FillSliderTest, ACpinFillsFromTheMiddleTowardsTheThumbEitherSide) {
  auto slider = Slider("cpin", 0, -100, 100);
  const ZqRect zero = slider->GetThumbRect(0);
  const int32_t middle = (zero.left + zero.right) / 2;
  // The same distance on both sides; min and max below put the edges in order when the thumb is
  // left of the middle.
  for (int32_t value : {60, -60}) {
    slider->SetValue(value, 0, false);
    const ZqRect thumb = slider->GetThumbRect(value);
    const int32_t thumbMiddle = (thumb.left + thumb.right) / 2;
    const ZqRect fill = slider->GetFillRect();
    EXPECT_EQ(fill.left, std::min(middle, thumbMiddle)) << value;
    EXPECT_EQ(fill.right, std::max(middle, thumbMiddle)) << value;
    Paint(*slider);
    // Plain corners: the bar's first column is filled to its top.
    const int32_t inBar = value > 0 ? middle : middle - 1;
    ExpectNear(At(inBar, thumb.top), {0x46, 0x3A, 0x33, 255});
    // Nothing on the far side of the middle.
    EXPECT_EQ(At(value > 0 ? middle - 3 : middle + 3, 5).a, 0) << value;
  }
}

// Start and end fall on the same column here, so the rectangle is empty, although the value is not
// the minimum.
TEST_F(FillSliderTest, AtItsOriginACpinDrawsNoFill) {
  auto slider = Slider("cpin", 0, -100, 100);
  slider->SetValue(0, 0, false);
  EXPECT_TRUE(slider->GetFillRect().IsEmpty());
}

TEST_F(FillSliderTest, TheThumbStaysOnTopOfTheFill) {
  auto slider = Slider("cpin", 0, -100, 100);
  slider->SetValue(80, 0, false);
  const ZqRect thumb = slider->GetThumbRect(80);
  Paint(*slider);
  // The fill runs to the thumb's middle and so lies under its left half; this pixel would have the
  // fill's colour if the thumb were drawn first.
  ExpectNear(At(thumb.left + 1, 5), {255, 255, 255, 255});
}

}  // namespace
