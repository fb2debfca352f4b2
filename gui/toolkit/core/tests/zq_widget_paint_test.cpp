/*
 * Sets up widgets with a fill, image, border or corner radius, draws them into the fixture's
 * context and reads single pixels back. DrawBackground takes a flag that adds the border and a
 * clip rectangle; DrawBorder draws the border alone. A pixel that nothing has painted reads 0, so
 * the tests probe both sides of an edge to pin down where it lies. Drawings on one context add up
 * until Fresh clears them, while the widget keeps its settings across that call. IsOpaque is
 * checked against the same settings without drawing.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/core/tests/paint_fixture.h"
#include "gui/toolkit/core/zq_fill.h"

namespace {

// Each colour is kept twice: as the packed word that Pixel answers and as the ZqColor handed to
// the setters. The full alpha byte keeps a painted pixel apart from an unpainted one, which reads
// 0.
constexpr uint32_t kFillArgb = 0xFF2060A0u;
constexpr ZqColor kFill = ZqColor::FromArgb(kFillArgb);
constexpr uint32_t kBorderArgb = 0xFFD04010u;
constexpr ZqColor kBorder = ZqColor::FromArgb(kBorderArgb);

// One row of settings with the expected answer. A missing image is marked by -1 because 0 is
// itself a valid alpha.
struct OpaqueCase {
  const char* name;
  int32_t fillKind;
  uint8_t alpha;       // of the first colour
  int32_t tileAlpha;   // tiled fill: -1 no image, else the tile's alpha
  int32_t imageAlpha;  // -1: no image
  int32_t cornerRadius;
  // The radius matters only when a bit is set here: radius 4 with mask 1 is not opaque, while
  // radius 4 with mask 0 is.
  uint8_t cornerMask;
  bool opaque;
};

class ZqWidgetIsOpaque : public GraphicsTest, public ::testing::WithParamInterface<OpaqueCase> {};

// An image decides by its own alpha: 255 is opaque even over a transparent fill and with radius 6,
// and 100 is not opaque even over a solid fill. Without an image the fill decides: a solid fill
// needs alpha 255, a tiled one needs an opaque tile, and a gradient counts as opaque whatever its
// colours' alpha. Rounded corners then make the fill not opaque.
TEST_P(ZqWidgetIsOpaque, FollowsTheImageOrTheFill) {
  const OpaqueCase& c = GetParam();
  // The alpha is shifted into the top byte of the packed colour: 100 gives 0x64102030.
  ImageRef image(c.imageAlpha < 0 ? nullptr : SolidImage(4, 4, (uint32_t(c.imageAlpha) << 24) | 0x102030));
  ZqTestPaintWidget w(1, ZqRect(0, 0, 20, 20), ZqColor(10, 20, 30, c.alpha), image.image);
  ZqFill fill = w.GetFill();
  fill.kind = c.fillKind;
  ImageRef tile(c.tileAlpha < 0 ? nullptr : SolidImage(4, 4, (uint32_t(c.tileAlpha) << 24) | 0x405060));
  if (c.fillKind == kZqFillTiled) fill.SetTiled(tile.image);
  // Set again after SetTiled, so that the row's kind stands whatever that call leaves in the
  // field.
  fill.kind = c.fillKind;
  w.SetFill(fill, false);
  w.SetCornerRadius(c.cornerRadius, false);
  w.SetCornerMask(c.cornerMask);
  EXPECT_EQ(w.IsOpaque(), c.opaque);
}

// The last argument names each test after its row. GoogleTest requires such names to be unique and
// to consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZqWidgetIsOpaque,
    ::testing::Values(OpaqueCase{"SolidFull", kZqFillSolid, 255, -1, -1, 0, 15, true},
                      OpaqueCase{"SolidAlpha254", kZqFillSolid, 254, -1, -1, 0, 15, false},
                      OpaqueCase{"GradientOfTransparentColours", kZqFillGradient, 0, -1, -1, 0, 15, true},
                      OpaqueCase{"TiledOpaqueImage", kZqFillTiled, 0, 255, -1, 0, 15, true},
                      OpaqueCase{"TiledImageWithAlpha", kZqFillTiled, 255, 128, -1, 0, 15, false},
                      OpaqueCase{"TiledWithoutImage", kZqFillTiled, 255, -1, -1, 0, 15, false},
                      OpaqueCase{"UnknownFillKind", 7, 255, -1, -1, 0, 15, false},
                      OpaqueCase{"RoundedSolid", kZqFillSolid, 255, -1, -1, 4, 15, false},
                      OpaqueCase{"RoundedGradient", kZqFillGradient, 255, -1, -1, 4, 1, false},
                      OpaqueCase{"RadiusWithoutCornerBits", kZqFillSolid, 255, -1, -1, 4, 0, true},
                      OpaqueCase{"OpaqueImageOverATransparentFill", kZqFillSolid, 0, -1, 255, 0, 15, true},
                      OpaqueCase{"OpaqueImageWithRoundedCorners", kZqFillSolid, 0, -1, 255, 6, 15, true},
                      OpaqueCase{"ImageWithAlpha", kZqFillSolid, 255, -1, 100, 0, 15, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, AGradientOfNoColoursIsNotOpaque) {
  // It draws nothing, so what lies behind has to be drawn.
  ZqTestPaintWidget w(1, ZqRect(0, 0, 20, 20), ZqColor(10, 20, 30, 255), nullptr);
  ZqFill fill;
  fill.kind = kZqFillGradient;
  fill.colorCount = 0;
  w.SetFill(fill, false);
  EXPECT_FALSE(w.IsOpaque());
  // One colour is enough to cover the widget, so the limit lies between 0 and 1.
  fill.colorCount = 1;
  w.SetFill(fill, false);
  EXPECT_TRUE(w.IsOpaque());
}

TEST_F(PaintTest, FittedImageIsCentredKeepingItsAspect) {
  // A 100 x 50 frame in a 200 x 200 widget fills the width.
  ImageRef image(SolidImage(100, 50, kFillArgb));
  ZqTestPaintWidget w(1, ZqRect(0, 0, 200, 200), ZqColor(), image.image);
  w.SetImageScaleMode(kZqImageFitted, false);
  w.DrawBackground(*dc, false, w.GetSizeRect());
  // The scale is the smaller of 200/100 and 200/50, so 2. The picture becomes 200 x 100 and starts
  // at (200 - 100) / 2 = 50, covering rows 50 to 149.
  EXPECT_EQ(Pixel(100, 49), 0u);
  EXPECT_EQ(Pixel(100, 50), kFillArgb);
  EXPECT_EQ(Pixel(0, 100), kFillArgb);
  EXPECT_EQ(Pixel(199, 149), kFillArgb);
  EXPECT_EQ(Pixel(100, 150), 0u);
}

TEST_F(PaintTest, FittedTallFrameFillsTheHeight) {
  // 25 x 50 into 200 x 100: 50 x 100, centred at 75..125.
  ImageRef image(SolidImage(25, 50, kFillArgb));
  ZqTestPaintWidget w(1, ZqRect(0, 0, 200, 100), ZqColor(), image.image);
  w.SetImageScaleMode(kZqImageFitted, false);
  w.DrawBackground(*dc, false, w.GetSizeRect());
  // The right edge is exclusive: columns 75 to 124 are painted, 74 and 125 are not.
  EXPECT_EQ(Pixel(74, 50), 0u);
  EXPECT_EQ(Pixel(75, 0), kFillArgb);
  EXPECT_EQ(Pixel(124, 99), kFillArgb);
  EXPECT_EQ(Pixel(125, 50), 0u);
}

TEST_F(PaintTest, NaturalImageDrawsTheClippedPartAndStretchedFillsTheWidget) {
  ImageRef image(SolidImage(30, 30, kFillArgb));
  ZqTestPaintWidget w(1, ZqRect(0, 0, 100, 100), ZqColor(), image.image);
  w.DrawBackground(*dc, false, ZqRect(10, 10, 20, 20));
  // The clip's right and bottom are exclusive, so 10 to 19 is painted and 20 is not.
  EXPECT_EQ(Pixel(10, 10), kFillArgb);
  EXPECT_EQ(Pixel(9, 9), 0u) << "outside the clip";
  EXPECT_EQ(Pixel(20, 20), 0u);
  // A clip beyond the picture: the picture is drawn whole at the origin.
  w.DrawBackground(*dc, false, ZqRect(20, 20, 60, 60));
  // The first call reached no pixel outside 10 to 19, so these two can come only from the second.
  EXPECT_EQ(Pixel(0, 0), kFillArgb);
  EXPECT_EQ(Pixel(29, 29), kFillArgb);
  EXPECT_EQ(Pixel(35, 35), 0u);

  // Clears the natural-size drawing, so that its pixels cannot count for the stretched one.
  Fresh();
  w.SetImageScaleMode(kZqImageStretched, false);
  w.DrawBackground(*dc, false, w.GetSizeRect());
  EXPECT_EQ(Pixel(99, 99), kFillArgb);
  EXPECT_EQ(Pixel(100, 100), 0u);
}

TEST_F(PaintTest, AnImageHidesTheFillAndAnUnknownScaleModeDrawsOnlyTheBorder) {
  ImageRef image(SolidImage(8, 8, kFillArgb));
  ZqTestPaintWidget w(1, ZqRect(0, 0, 40, 40), kBorder, image.image);
  // The mode matches no known one, so the picture is not drawn. The fill has the border's colour,
  // so if it showed through, the centre would read kBorderArgb instead of 0.
  w.SetImageScaleMode(9, false);
  w.SetBorderColor(kBorder, false);
  w.SetBorderWidth(1, false);
  w.DrawBackground(*dc, true, w.GetSizeRect());
  EXPECT_EQ(Pixel(0, 0), kBorderArgb);
  EXPECT_EQ(Pixel(20, 20), 0u);
}

TEST_F(PaintTest, SquareBorderIsARingOfItsWidth) {
  ZqTestPaintWidget w(1, ZqRect(0, 0, 40, 30), kFill);
  w.SetBorderColor(kBorder, false);
  w.SetBorderWidth(2, false);
  w.DrawBackground(*dc, true, w.GetSizeRect());
  // The ring lies inside the bounds: for 40 x 30 and width 2 it takes columns 0, 1, 38, 39 and
  // rows 0, 1, 28, 29. The fill therefore shows from (2, 2) to (37, 27).
  for (const ZqPoint p : {ZqPoint(0, 0), ZqPoint(1, 1), ZqPoint(39, 29), ZqPoint(38, 28), ZqPoint(20, 1)}) {
    EXPECT_EQ(Pixel(p.x, p.y), kBorderArgb) << p.x << "," << p.y;
  }
  for (const ZqPoint p : {ZqPoint(2, 2), ZqPoint(37, 27), ZqPoint(20, 15)}) {
    EXPECT_EQ(Pixel(p.x, p.y), kFillArgb) << p.x << "," << p.y;
  }
  EXPECT_EQ(Pixel(40, 15), 0u);
}

TEST_F(PaintTest, ABorderWiderThanHalfTheWidgetCoversIt) {
  ZqTestPaintWidget w(1, ZqRect(0, 0, 6, 30), kFill);
  w.SetBorderColor(kBorder, false);
  w.SetBorderWidth(4, false);
  // The bands from the left and right, 4 wide each, overlap in a widget 6 wide. The fill is not
  // drawn here, so a gap in the middle would read 0.
  w.DrawBorder(*dc);
  EXPECT_EQ(Pixel(3, 15), kBorderArgb);
}

TEST_F(PaintTest, NoBorderWithoutAlphaOrWidth) {
  ZqTestPaintWidget w(1, ZqRect(0, 0, 20, 20), ZqColor());
  // A transparent colour with a width, then a visible colour without one: either is enough to
  // suppress the border. Both calls draw on the same surface, so one pixel answers for both.
  w.SetBorderColor(ZqColor(200, 0, 0, 0), false);
  w.SetBorderWidth(3, false);
  w.DrawBorder(*dc);
  w.SetBorderColor(kBorder, false);
  w.SetBorderWidth(0, false);
  w.DrawBorder(*dc);
  EXPECT_EQ(Pixel(0, 0), 0u);
}

TEST_F(PaintTest, RoundedCornersLeaveTheCornerPixelsAndInsetTheFillInsideAWideBorder) {
  ZqTestPaintWidget w(1, ZqRect(0, 0, 60, 40), kFill);
  w.SetCornerRadius(10, false);
  w.DrawBackground(*dc, false, w.GetSizeRect());
  EXPECT_EQ(Pixel(0, 0), 0u);
  // Only the alpha byte is compared, since a smoothed edge need not show the exact colour.
  EXPECT_NE(Pixel(30, 0) >> 24, 0u);
  EXPECT_EQ(Pixel(30, 20), kFillArgb);

  Fresh();
  w.SetBorderColor(ZqColor(0, 0, 0, 0), false);  // no border: nothing inset
  w.SetBorderWidth(3, false);
  w.DrawBackground(*dc, false, w.GetSizeRect());
  EXPECT_NE(Pixel(30, 0) >> 24, 0u);
  Fresh();
  // The width of 3 still holds from above. Making the colour visible is what moves the fill in,
  // leaving row 0 empty and row 1 covered until DrawBorder fills the edge.
  w.SetBorderColor(kBorder, false);
  w.DrawBackground(*dc, false, w.GetSizeRect());  // the fill alone, inset by one
  EXPECT_EQ(Pixel(30, 0), 0u);
  EXPECT_NE(Pixel(30, 1) >> 24, 0u);
  w.DrawBorder(*dc);
  EXPECT_NE(Pixel(30, 0) >> 24, 0u) << "the border's band reaches the edge";
  EXPECT_EQ(Pixel(30, 20), kFillArgb);
}

// A two-colour gradient whose stops leave each end solid, so that the
// corners show the exact colours.
ZqFill Gradient(int32_t angle) {
  ZqFill fill;
  fill.kind = kZqFillGradient;
  fill.colorCount = 2;
  fill.colors[0] = ZqColor(250, 20, 20);
  fill.colors[1] = ZqColor(20, 20, 250);
  fill.stops[0] = 0.2f;
  fill.stops[1] = 0.8f;
  fill.angle = angle;
  return fill;
}

struct GradientCase {
  const char* name;
  int32_t angle;
  ZqPoint first;  // shows the first colour
  ZqPoint last;   // shows the last
};

class ZqWidgetGradient : public PaintTest, public ::testing::WithParamInterface<GradientCase> {};

// The two probed corners lie in different halves: for angle 0 the first call paints (0, 0) and the
// second paints (99, 99).
TEST_P(ZqWidgetGradient, RunsFromItsStartCornerAcrossTheWholeWidget) {
  const GradientCase& c = GetParam();
  ZqTestPaintWidget w(1, ZqRect(0, 0, 100, 100), ZqColor());
  w.SetFill(Gradient(c.angle), false);
  // Drawn in two halves: the line belongs to the widget, not to the clip.
  w.DrawBackground(*dc, false, ZqRect(0, 0, 100, 50));
  w.DrawBackground(*dc, false, ZqRect(0, 50, 100, 100));
  // 250 is 0xFA and 20 is 0x14; a ZqColor made from three values has full alpha.
  EXPECT_EQ(Pixel(c.first.x, c.first.y), 0xFFFA1414u);
  EXPECT_EQ(Pixel(c.last.x, c.last.y), 0xFF1414FAu);
}

// The start corner moves clockwise with each quarter turn, and 135 still starts at the corner of
// 90.
INSTANTIATE_TEST_SUITE_P(Cases, ZqWidgetGradient,
                         ::testing::Values(GradientCase{"Angle0", 0, {0, 0}, {99, 99}},
                                           GradientCase{"Angle90", 90, {99, 0}, {0, 99}},
                                           GradientCase{"Angle135", 135, {99, 0}, {0, 99}},
                                           GradientCase{"Angle180", 180, {99, 99}, {0, 0}},
                                           GradientCase{"Angle270", 270, {0, 99}, {99, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, TilesKeepTheirPlaceInTheWidgetWhateverTheClip) {
  // A 2 x 2 tile of four colours.
  ImageRef tile(ZqImage::CreateFromPixels({0xFF100000u, 0xFF200000u, 0xFF300000u, 0xFF400000u}, ZqPoint(2, 2)));
  ZqTestPaintWidget w(1, ZqRect(0, 0, 20, 20), ZqColor());
  ZqFill fill;
  fill.SetTiled(tile.image);
  fill.kind = kZqFillTiled;
  w.SetFill(fill, false);
  w.DrawBackground(*dc, false, ZqRect(3, 3, 9, 9));
  // The tile is counted from the widget's origin: (3, 3) is column 1, row 1 of the tile, so its
  // fourth pixel. Counted from the clip's corner it would be the first, 0xFF100000.
  EXPECT_EQ(Pixel(3, 3), 0xFF400000u);
  EXPECT_EQ(Pixel(4, 3), 0xFF300000u);
  EXPECT_EQ(Pixel(4, 4), 0xFF100000u);
  EXPECT_EQ(Pixel(2, 2), 0u);
}

}  // namespace
