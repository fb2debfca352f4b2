/*
 * Checks the shape calls pixel by pixel: pens, outlines, rounded corners, gradients, single
 * pixels, clearing, polygons, paths, arcs and tiled fills. Some tests turn antialiasing off so
 * that a pixel is either the full colour or clear; others draw on a second context and compare
 * whole pictures. Expected positions follow from rectangles whose right and bottom edges are
 * exclusive, with outlines lying on the last row and column inside.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gui/toolkit/draw/draw_geometry.h"
#include "gui/toolkit/draw/tests/draw_fixture.h"

namespace {

class DrawShapes : public ZqDrawTest {};

TEST_F(DrawShapes, PensUnderOnePixelDrawOnePixelWide) {
  std::vector<uint32_t> first;
  // The first width sets the picture that the others must match. A pen of exactly 0 is left out
  // because it draws differently, as the next test shows.
  for (float width : {0.005f, 0.01f, 0.9f, -3.0f, NAN}) {
    auto dc = Other();
    dc->DrawLine({3, 4}, {40, 31}, kWhite, width);
    dc->DrawEllipse({5, 5, 30, 22}, kWhite, width);
    if (first.empty()) {
      first = Pixels(*dc);
    } else {
      EXPECT_EQ(Pixels(*dc), first) << "width " << width;
    }
  }
}

TEST_F(DrawShapes, PenOfZeroDrawsAliased) {
  dc_->DrawLine({3, 4}, {40, 31}, kWhite, 0);
  size_t partial = 0;
  // Counts the pixels of partial alpha, which only antialiasing leaves.
  for (uint32_t p : Pixels()) partial += (p >> 24) != 0 && (p >> 24) != 255;
  EXPECT_EQ(partial, 0u);
  // The line spans 37 columns, so an unbroken one inks more than 30 pixels.
  EXPECT_GT(Inked(), 30u);
  EXPECT_TRUE(dc_->Antialias());  // only that call
  auto smooth = Other();
  smooth->DrawLine({3, 4}, {40, 31}, kWhite, 0.9f);
  partial = 0;
  for (uint32_t p : Pixels(*smooth)) partial += (p >> 24) != 0 && (p >> 24) != 255;
  EXPECT_GT(partial, 10u);
}

TEST_F(DrawShapes, LineFromAPointToItselfWithPenZeroSetsOnePixel) {
  // A line without length still has to leave its point.
  dc_->DrawLine({7, 9}, {7, 9}, kRed, 0);
  EXPECT_EQ(Inked(), 1u);
  EXPECT_EQ(Pixel(7, 9), 0xFFFF0000u);
}

TEST_F(DrawShapes, OutlinesLieOnTheLastRowAndColumn) {
  dc_->SetAntialias(false);
  // The last column is 11 and the last row 8, so the outline is 10 x 6.
  dc_->DrawRect({2, 3, 12, 9}, kWhite, 1);
  EXPECT_EQ(Pixel(2, 3), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(11, 8), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(12, 8), 0u);
  EXPECT_EQ(Pixel(11, 9), 0u);
  EXPECT_EQ(Pixel(5, 5), 0u);
  // Two rows of 10, and two columns of the 4 pixels between them, so that no corner counts twice.
  EXPECT_EQ(Inked(), 10u * 2 + 4u * 2);
}

// The expected values fit 2 * radius - 1, held to the shorter side less 1 and to no less than 1.
// Radius 3 gives 5; radius 20 gives 39, cut to 8 by the side of 9.
TEST(RoundRectDiameter, FollowsTheCornerRule) {
  // The outline geometry of a 10 x 30 rectangle is 9 x 29.
  EXPECT_EQ(ZqRoundRectDiameter(20, 9, 29), 8);
  EXPECT_EQ(ZqRoundRectDiameter(3, 9, 29), 5);
  EXPECT_EQ(ZqRoundRectDiameter(1, 9, 29), 1);
  EXPECT_EQ(ZqRoundRectDiameter(-4, 9, 29), 1);
  EXPECT_EQ(ZqRoundRectDiameter(20, 1, 1), 1);
  // Doubling this radius does not fit 32 bits, so the limit has to hold without overflow.
  EXPECT_EQ(ZqRoundRectDiameter(INT32_MAX, 100, 100), 99);
}

TEST_F(DrawShapes, RoundRectWithoutCornersIsARectangle) {
  auto plain = Other();
  plain->DrawRect({4, 4, 30, 20}, kWhite, 2);
  dc_->DrawRoundRect({4, 4, 30, 20}, kWhite, 2, 6, 0x30);  // no low corner bit
  EXPECT_EQ(Pixels(), Pixels(*plain));
  auto zero = Other();
  // The other way to have no corners: every corner bit set, but a radius of 0.
  zero->FillRoundRect({4, 4, 30, 20}, kWhite, 0, 15);
  auto filled = Other();
  filled->FillRect({4, 4, 30, 20}, kWhite);
  EXPECT_EQ(Pixels(*zero), Pixels(*filled));
}

TEST_F(DrawShapes, RoundRectCornersFollowTheMask) {
  dc_->SetAntialias(false);
  // The two corners left out of the mask stay square and are painted to the last pixel.
  dc_->FillRoundRect({0, 0, 20, 20}, kWhite, 6, kZqCornerTopLeft | kZqCornerBottomRight);
  EXPECT_EQ(Pixel(0, 0), 0u);
  EXPECT_EQ(Pixel(19, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(0, 19), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(19, 19), 0u);
}

TEST_F(DrawShapes, GradientUsesTheFirstAndLastOfThreeColours) {
  const ZqColor colors[] = {kRed, kGreen, kBlue};
  dc_->FillRectGradient({0, 0, kWidth, 4}, {0, 0}, {kWidth, 0}, colors, nullptr, 3);
  // Green is the middle colour, so any of it would show that the middle one was used.
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ((Pixel(x, 0) >> 8) & 0xFF, 0u) << x;
  // Not 255, as a pixel is sampled a little way in from the gradient's end.
  EXPECT_GE((Pixel(0, 0) >> 16) & 0xFF, 245u);
  EXPECT_GE(Pixel(kWidth - 1, 0) & 0xFF, 245u);
}

TEST_F(DrawShapes, GradientPositionsHoldTheEndColours) {
  const ZqColor colors[] = {kRed, kBlue};
  // On an axis of 40 these lie at x = 10 and x = 30; before and after them the end colours stay
  // flat.
  const float positions[] = {0.25f, 0.75f};
  dc_->FillRectGradient({0, 0, 40, 4}, {0, 0}, {40, 0}, colors, positions, 2);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Pixel(x, 1), 0xFFFF0000u) << x;
  for (int x = 30; x < 40; ++x) EXPECT_EQ(Pixel(x, 1), 0xFF0000FFu) << x;
  EXPECT_NE(Pixel(20, 1), 0xFFFF0000u);
  EXPECT_NE(Pixel(20, 1), 0xFF0000FFu);
}

TEST_F(DrawShapes, GradientRepeatsPastItsEnds) {
  const ZqColor colors[] = {kRed, kBlue};
  dc_->FillRectGradient({0, 0, 40, 1}, {0, 0}, {10, 0}, colors, nullptr, 2);
  // The gradient is 10 long, so pixels 10 apart match, and so do 7 and 37, three lengths apart. A
  // mirrored one would pair 3 with 16 instead.
  EXPECT_EQ(Pixel(3, 0), Pixel(13, 0));
  EXPECT_EQ(Pixel(7, 0), Pixel(37, 0));
}

TEST_F(DrawShapes, SetPixelBlendsByTheWholeNumberFormula) {
  dc_->FillRect({0, 0, kWidth, kHeight}, ZqColor(10, 20, 30));
  dc_->SetPixel({5, 6}, ZqColor(200, 100, 50, 128));
  // The division cuts off the remainder: 26870 / 255 gives 105, and the other channels give 60 and
  // 40. The background is opaque, so the result is too.
  const uint32_t r = (10 * 127 + 200 * 128) / 255;
  const uint32_t g = (20 * 127 + 100 * 128) / 255;
  const uint32_t b = (30 * 127 + 50 * 128) / 255;
  EXPECT_EQ(Pixel(5, 6), 0xFF000000u | (r << 16) | (g << 8) | b);
  // Full alpha replaces the pixel.
  dc_->SetPixel({7, 6}, ZqColor(1, 2, 3, 255));
  EXPECT_EQ(Pixel(7, 6), 0xFF010203u);
}

TEST_F(DrawShapes, SetPixelFollowsTheTransformNotThePixelOffsetAndKeepsToTheClip) {
  dc_->SetOrigin({10, 10});
  dc_->SetPixelOffset(1, 1);
  dc_->SetPixel({1, 2}, kRed);
  // The origin moves (1, 2) to (11, 12); with the pixel offset added it would have been (12, 13).
  EXPECT_EQ(Pixel(11, 12), 0xFFFF0000u);
  // A clip of one pixel, which the pixel set next lies outside.
  dc_->PushClipRect({0, 0, 1, 1});
  dc_->SetPixel({3, 3}, kRed);
  dc_->PopState();
  EXPECT_EQ(Pixel(13, 13), 0u);
  dc_->SetPixel({100, 100}, kRed);  // outside the surface: nothing
  EXPECT_EQ(Inked(), 1u);
}

TEST_F(DrawShapes, ClearMakesTheRectangleTransparentWhateverTheClip) {
  dc_->FillRect({0, 0, kWidth, kHeight}, kWhite);
  // The clip does not touch the rectangle cleared below, so a clear that kept to it would change
  // nothing.
  dc_->PushClipRect({0, 0, 1, 1});
  dc_->Clear({2, 2, 6, 6});
  dc_->PopState();
  EXPECT_EQ(Pixel(2, 2), 0u);
  EXPECT_EQ(Pixel(5, 5), 0u);
  EXPECT_EQ(Pixel(6, 6), 0xFFFFFFFFu);
  // The cleared square is 4 x 4, 16 pixels.
  EXPECT_EQ(Inked(), static_cast<size_t>(kWidth * kHeight - 16));
}

TEST_F(DrawShapes, AliasedPolygonFillsCoverTheirEdges) {
  dc_->SetAntialias(false);
  const ZqPoint triangle[] = {{2, 2}, {20, 2}, {2, 20}};
  dc_->FillPolygon(triangle, 3, kWhite);
  // The corners themselves are painted, although a rectangle with these edges would stop one pixel
  // short.
  EXPECT_EQ(Pixel(20, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(2, 20), 0xFFFFFFFFu);
  // The slanted edge runs along x + y = 22: (11, 11) is on it, (13, 13) beyond it.
  EXPECT_EQ(Pixel(11, 11), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(13, 13), 0u);
  for (uint32_t p : Pixels()) EXPECT_TRUE((p >> 24) == 0 || (p >> 24) == 255);
}

TEST_F(DrawShapes, PathsStrokeAndFillTheirFigures) {
  dc_->SetAntialias(false);
  dc_->BeginPath({2, 2});
  dc_->LineTo({20, 2});
  dc_->LineTo({20, 12});
  dc_->MoveTo({30, 30});
  dc_->LineTo({40, 30});
  dc_->StrokePath(kWhite, 1, false);
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(20, 12), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(35, 30), 0xFFFFFFFFu);
  // The move broke the figure: nothing joins (20, 12) to (30, 30).
  EXPECT_EQ(Pixel(25, 21), 0u);
  // Building on a closed path is ignored; its figures stay for a fill.
  dc_->LineTo({2, 38});
  // The first figure has two lines and no closing one; the fill closes it into a triangle, which
  // holds (15, 4).
  dc_->FillPath(kRed);
  EXPECT_EQ(Pixel(15, 4), 0xFFFF0000u);
  EXPECT_EQ(Pixel(2, 30), 0u);
}

TEST_F(DrawShapes, ArcsOnEllipsesUsePolarAngles) {
  dc_->SetAntialias(false);
  // A quarter from 0 to 90 degrees on a wide ellipse ends straight below the
  // centre whatever the radii.
  dc_->DrawArc({0, 0, 41, 21}, 0, 90, kWhite, 1);
  // The outline is 40 x 20, with its centre at (20, 10) and radii of 20 and 10. Angles grow
  // clockwise, as y runs down.
  EXPECT_EQ(Pixel(40, 10), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(20, 20), 0xFFFFFFFFu);
  // In the lower left quarter, which the arc does not enter.
  EXPECT_EQ(Pixel(10, 18), 0u);
  // 45 degrees polar on this ellipse lies on the line y = x from the centre.
  auto dc = Other();
  dc->SetAntialias(false);
  // Two degrees about 45, short enough that the pixel checked below fixes the angle.
  dc->DrawArc({0, 0, 41, 21}, 44, 2, kWhite, 1);
  // Turns the polar angle into the ellipse's own parameter, about 63.4 degrees, which gives the
  // pixel (29, 19). Using 45 as the parameter would give (34, 17), off the line y = x.
  const double t = std::atan2(20 * std::sin(std::numbers::pi / 4), 10 * std::cos(std::numbers::pi / 4));
  const int x = static_cast<int>(std::lround(20 + 20 * std::cos(t)));
  const int y = static_cast<int>(std::lround(10 + 10 * std::sin(t)));
  EXPECT_EQ(x - 20, y - 10);
  EXPECT_EQ(Pixels(*dc)[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)], 0xFFFFFFFFu);
}

TEST_F(DrawShapes, NonFiniteArcsDrawNothing) {
  dc_->DrawArc({0, 0, 20, 20}, NAN, 90, kWhite, 1);
  dc_->DrawArc({0, 0, 20, 20}, 0, INFINITY, kWhite, 1);
  EXPECT_EQ(Inked(), 0u);
  // A cairo context that has met an error keeps it and draws nothing more, so bad numbers must be
  // stopped before they reach it.
  EXPECT_EQ(dc_->GetNativeContext()->lastStatus, CAIRO_STATUS_SUCCESS);
}

TEST_F(DrawShapes, TiledFillsCoverTheRectangleForAnyOffset) {
  // Six different colours, so that a shift by one pixel either way shows.
  ZqImageHandle tile = Image({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080}, 3, 2);
  ASSERT_TRUE(tile);
  // No offset, one within the tile, a negative one and one far past its size.
  for (ZqPoint offset : {ZqPoint(0, 0), ZqPoint(1, 1), ZqPoint(-2, -7), ZqPoint(3001, 4)}) {
    auto dc = Other();
    dc->FillRectTiled({5, 4, 30, 17}, tile.get(), offset);
    const std::vector<uint32_t> p = Pixels(*dc);
    size_t inked = 0;
    for (uint32_t v : p) inked += (v >> 24) != 0;
    // The rectangle is 25 x 13 and the tiles are opaque, so a gap between them would lower the
    // count.
    EXPECT_EQ(inked, 25u * 13u) << offset.x << "," << offset.y;
    // The tile's phase: pixel (5 + i, 4 + j) shows tile pixel ((i + ox) mod
    // 3, (j + oy) mod 2).
    const int ox = ((offset.x % 3) + 3) % 3;
    const int oy = ((offset.y % 2) + 2) % 2;
    for (int j = 0; j < 13; ++j) {
      for (int i = 0; i < 25; ++i) {
        const uint32_t want = tile->Pixels()[static_cast<size_t>((j + oy) % 2 * 3 + (i + ox) % 3)];
        ASSERT_EQ(p[static_cast<size_t>(4 + j) * kWidth + static_cast<size_t>(5 + i)], want) << i << "," << j;
      }
    }
  }
}

TEST_F(DrawShapes, RoundedTiledAndGradientFillsKeepInsideTheCorners) {
  ZqImageHandle tile = Image(std::vector<uint32_t>(16, 0xFF00FF00), 4, 4);
  dc_->FillRoundRectTiled({0, 0, 20, 20}, 6, kZqAllCorners, tile.get(), {0, 0});
  EXPECT_EQ(Pixel(0, 0), 0u);
  EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u);
  // Both ends are red, so the check inside does not depend on the place along the gradient.
  const ZqColor colors[] = {kRed, kRed};
  dc_->FillRoundRectGradient({22, 0, 42, 20}, 6, kZqAllCorners, {22, 0}, {42, 0}, colors, nullptr, 2);
  EXPECT_EQ(Pixel(22, 0), 0u);
  EXPECT_EQ(Pixel(32, 10), 0xFFFF0000u);
  // The rounded fills must leave no saved state behind on the context.
  EXPECT_EQ(dc_->RecordedStates(), 0);
}

}  // namespace
