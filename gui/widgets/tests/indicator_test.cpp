/*
 * Checks two display widgets, one that shows a frame of an image strip and one that fills a bar in
 * proportion to its value. The widgets are plain local objects without a parent and are drawn
 * straight into the fixture's recording context. Pictures, clips and pixels recorded there show
 * which frame or how much of the bar was drawn. The strips are built in memory with a known colour
 * for each frame, so a single pixel tells the frames apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/widgets/tests/text_fixture.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_status_bar_widget.h"

namespace {

constexpr int32_t kSide = 10;

// The red part carries the frame: frame 3 gives 3 * 40 + 30 = 150, so 0xFF962050. Up to frame 5,
// with 230, red fits its byte.
uint32_t FrameColor(int32_t frame) { return 0xFF000000u | static_cast<uint32_t>(frame * 40 + 30) << 16 | 0x2050u; }

// A vertical strip of solid frames, kSide square.
ZqImage* MakeStrip(int32_t frames) {
  std::vector<uint32_t> pixels;
  for (int32_t f = 0; f < frames; ++f) pixels.insert(pixels.end(), kSide * kSide, FrameColor(f));
  // Goes through real PNG bytes, so decoding is exercised too. The image is 10 wide and 10 *
  // frames high and is read as that many rows in one column. The caller releases the result.
  const std::vector<uint8_t> png = ZqEncodePng(pixels, kSide, static_cast<uint32_t>(kSide * frames));
  return ZqImage::CreateFromMemory(png.data(), png.size(), static_cast<uint32_t>(frames), 1);
}

using ImageWidget = TextItemTest;

TEST_F(ImageWidget, ValueIsTheFrameHeldToTheStrip) {
  ZqImage* strip = MakeStrip(4);
  ZqImageWidget image(1, ZqRect(0, 0, kSide, kSide), 1.0f, kZqImageNatural);
  image.SetImage(strip, false);
  // The widget draws the strip after this, so it must keep a reference of its own.
  strip->Release();
  EXPECT_EQ(image.GetMaximum(), 3);
  // Four frames make the range 0 to 3, and 7 is held to 3.
  image.SetValue(7, 0, false);
  EXPECT_EQ(image.GetValue(), 3);
  image.Draw(*dc_, image.GetSizeRect());
  ASSERT_EQ(dc_->pictures.size(), 1u);
  EXPECT_EQ(dc_->pictures[0].frame, 3);
  EXPECT_EQ(dc_->Pixel(5, 5), FrameColor(3));
  EXPECT_EQ(image.GetType(), kZqTypeImage);
}

// A subclass whose frame lies outside the strip.
class FarFrame : public ZqImageWidget {
 public:
  using ZqImageWidget::ZqImageWidget;
  // Bypasses the value, which the widget would hold to the strip, so the drawing code itself meets
  // a bad frame.
  int32_t GetFrameIndex() const override { return 9; }
};

TEST_F(ImageWidget, FrameOutOfRangeDrawsFrameZero) {
  ZqImage* strip = MakeStrip(4);
  FarFrame image(ZqPoint(2, 3), strip, 1.0f);
  strip->Release();
  // This constructor takes a position only; the size comes from one frame, not from the whole 10 x
  // 40 strip.
  EXPECT_EQ(image.GetBounds(), ZqRect(2, 3, 2 + kSide, 3 + kSide));
  // A frame beyond the strip falls back to 0, whereas a value beyond it is held to the last frame.
  EXPECT_EQ(image.GetDrawnFrame(), 0);
}

TEST_F(ImageWidget, DisabledDrawsAtHalfTheOpacity) {
  ZqImage* strip = MakeStrip(2);
  ZqImageWidget image(ZqPoint(0, 0), strip, 1.0f);
  strip->Release();
  image.SetEnabled(false, false);
  image.Draw(*dc_, image.GetSizeRect());
  ASSERT_EQ(dc_->pictures.size(), 1u);
  // The disabled state multiplies the set opacity by one half: 1.0 gives 0.5, and 0.5 below gives
  // 0.25.
  EXPECT_FLOAT_EQ(dc_->pictures[0].opacity, 0.5f);
  image.SetOpacity(0.5f);
  EXPECT_FLOAT_EQ(image.GetDrawOpacity(), 0.25f);
  EXPECT_FALSE(image.IsOpaque());
}

TEST_F(ImageWidget, FittedKeepsTheAspectCentred) {
  ZqImage* strip = MakeStrip(1);
  ZqImageWidget image(1, ZqRect(0, 0, 41, 20), 1.0f, kZqImageFitted);
  image.SetImage(strip, false);
  strip->Release();
  image.Draw(*dc_, image.GetSizeRect());
  ASSERT_EQ(dc_->pictures.size(), 1u);
  // 20 x 20 in 41 x 20: 21 px to share, 10.5 rounded up to 11 on the left.
  EXPECT_EQ(dc_->pictures[0].dest, ZqRect(11, 0, 31, 20));
}

TEST_F(ImageWidget, NoImageDrawsNothingAndHasOneValue) {
  ZqImageWidget image(1, ZqRect(0, 0, 10, 10), 1.0f, kZqImageStretched);
  // Without an image the range shrinks to the single value 0, so 3 cannot be kept.
  image.SetValue(3, 0, false);
  EXPECT_EQ(image.GetValue(), 0);
  image.Draw(*dc_, image.GetSizeRect());
  EXPECT_TRUE(dc_->pictures.empty());
}

TEST_F(ImageWidget, CloneKeepsOpacityAndScaleMode) {
  ZqImageWidget image(1, ZqRect(0, 0, 10, 10), 0.75f, kZqImageFitted);
  std::unique_ptr<ZqWidget> copy(image.Clone(false));
  // The cast shows that the copy has the derived type and is not a bare base widget; the
  // unique_ptr deletes it.
  auto* clone = dynamic_cast<ZqImageWidget*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_FLOAT_EQ(clone->GetOpacity(), 0.75f);
  EXPECT_EQ(clone->GetImageScaleMode(), kZqImageFitted);
}

// A range, a value and a bar width, with the number of pixels that must be filled.
struct FillCase {
  const char* name;
  int32_t minimum, maximum, value, width;
  int32_t filled;
};

class StatusBarFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(StatusBarFill, ProportionalRounded) {
  const FillCase& c = GetParam();
  ZqStatusBarWidget bar(1);
  bar.SetBounds(ZqRect(0, 0, c.width, 12), false);
  bar.SetBarRect(ZqRect(0, 0, c.width, 12));
  bar.SetRange(c.minimum, c.maximum, false);
  bar.SetValue(c.value, 0, false);
  EXPECT_EQ(bar.GetFilledWidth(), c.filled);
}

// Filled is the value's share of the range times the width: 1 of 3 in 200 pixels is 66.67 and
// becomes 67.
INSTANTIATE_TEST_SUITE_P(Cases, StatusBarFill,
                         ::testing::Values(FillCase{"Half", 0, 100, 50, 200, 100}, FillCase{"Empty", 0, 100, 0, 200, 0},
                                           FillCase{"Full", 0, 100, 100, 200, 200},
                                           FillCase{"RoundsToNearest", 0, 3, 1, 200, 67},
                                           // No division by zero: no bar.
                                           FillCase{"EmptyRange", 5, 5, 5, 200, 0}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

using StatusBar = TextItemTest;

TEST_F(StatusBar, ColourFillsTheGrownPartOnly) {
  ZqStatusBarWidget bar(1);
  bar.SetBounds(ZqRect(0, 0, 200, 20), false);
  // Leaves 4 pixels free above and below the bar, which the check at y = 2 uses.
  bar.SetBarRect(ZqRect(0, 4, 200, 16));
  bar.SetBarColor(ZqColor(0, 200, 0));
  bar.SetRange(0, 100, false);
  bar.SetValue(50, 0, false);
  bar.Draw(*dc_, bar.GetSizeRect());
  // Half of 200 fills columns 0 to 99. Column 100 is the first one left transparent.
  EXPECT_EQ(dc_->Pixel(99, 10), 0xFF00C800u);
  EXPECT_EQ(dc_->Pixel(100, 10) >> 24, 0u);
  EXPECT_EQ(dc_->Pixel(50, 2) >> 24, 0u);
  EXPECT_EQ(dc_->depth, 0);
}

TEST_F(StatusBar, ZeroDrawsNoBar) {
  ZqStatusBarWidget bar(1);
  bar.SetBounds(ZqRect(0, 0, 200, 20), false);
  bar.SetBarColor(ZqColor(0, 200, 0));
  bar.SetRange(0, 100, false);
  // The value has not been set and lies at the minimum, so not even a clip is opened.
  bar.Draw(*dc_, bar.GetSizeRect());
  EXPECT_TRUE(dc_->clips.empty());
  EXPECT_FALSE(dc_->ColumnInked(0));
}

TEST_F(StatusBar, TiledImageRepeatsAndTheClipCutsTheLast) {
  ZqImage* tile = ZqImage::CreateFromPixels(std::vector<uint32_t>(30 * 8, 0xFF3060C0u), ZqPoint(30, 8));
  ZqStatusBarWidget bar(1);
  bar.SetBounds(ZqRect(0, 0, 200, 8), false);
  bar.SetBarRect(ZqRect());  // the whole widget
  bar.SetBarImage(tile, true);
  tile->Release();
  bar.SetRange(0, 200, false);
  bar.SetValue(100, 0, false);
  // The area the bar can grow in stays the full widget; the value shows in the clip alone.
  EXPECT_EQ(bar.GetGrowRect(), ZqRect(0, 0, 200, 8));
  bar.Draw(*dc_, bar.GetSizeRect());
  // 100 pixels need four tiles of 30, starting at 0, 30, 60 and 90. The last would run to 120 and
  // is cut at 100 by the clip instead of being scaled.
  ASSERT_EQ(dc_->pictures.size(), 4u);
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(dc_->pictures[k].dest.TopLeft(), ZqPoint(30 * k, 0));
  ASSERT_EQ(dc_->clips.size(), 1u);
  EXPECT_EQ(dc_->clips[0], ZqRect(0, 0, 100, 8));
  EXPECT_EQ(dc_->Pixel(99, 4), 0xFF3060C0u);
  EXPECT_EQ(dc_->Pixel(100, 4) >> 24, 0u);
}

TEST_F(StatusBar, CopyKeepsTheBar) {
  ZqImage* tile = ZqImage::CreateFromPixels(std::vector<uint32_t>(4, 0xFF000000u), ZqPoint(2, 2));
  ZqStatusBarWidget bar(1);
  bar.SetBarImage(tile, false);
  bar.SetBarRect(ZqRect(1, 2, 3, 4));
  tile->Release();
  std::unique_ptr<ZqWidget> copy(bar.Clone(false));
  auto* clone = dynamic_cast<ZqStatusBarWidget*>(copy.get());
  ASSERT_NE(clone, nullptr);
  // The copy points to the same image object; the pixels are not duplicated.
  EXPECT_EQ(clone->GetBarImage(), bar.GetBarImage());
  EXPECT_EQ(clone->GetBarRect(), ZqRect(1, 2, 3, 4));
  EXPECT_EQ(clone->GetType(), kZqTypeStatusBar);
}

}  // namespace
