/*
 * Checks how images reach the surface: which cell of a frame grid is chosen, which part of it is
 * taken, and how scaling, turning, opacity and the pixel offset place it. Most tests draw small
 * pictures of flat colours and read single pixels back, so a wrong cell shows as a wrong colour.
 * The snapshot tests go the other way, from the surface to an image. Rectangles are left, top,
 * right, bottom, with the last two exclusive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gui/toolkit/draw/draw_geometry.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/tests/draw_fixture.h"

namespace {

// Frame grids come with decoding: the pixels go through a PNG.
ZqImageHandle DecodedGrid(uint32_t rows, uint32_t columns, const std::vector<uint32_t>& pixels, uint32_t w,
                          uint32_t h) {
  const std::vector<uint8_t> png = ZqEncodePng(pixels, w, h);
  return ZqImageHandle(ZqImage::CreateFromMemory(png.data(), png.size(), rows, columns));
}

class DrawImages : public ZqDrawTest {
 protected:
  // 8 x 8 in four 4 x 4 quarters of their own colours (one frame).
  static ZqImageHandle Grid() {
    std::vector<uint32_t> p(8 * 8);
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    for (int y = 0; y < 8; ++y) {
      // The quarter's index is row * 2 + column: (5, 2) gives 0 * 2 + 1, green, and (2, 5) gives 1
      // * 2 + 0, blue.
      for (int x = 0; x < 8; ++x) p[static_cast<size_t>(y * 8 + x)] = colours[(y / 4) * 2 + x / 4];
    }
    return Image(p, 8, 8);
  }
};

struct FrameCase {
  const char* name;
  int32_t frame;
  uint32_t rows;
  uint32_t columns;
  ZqFrameCell expected;
};

class FrameSelection : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameSelection, PicksTheCellOrTheWholeImage) {
  const FrameCase& c = GetParam();
  // Two rows of five on 100 x 40 make cells of 20 x 20, so frame 7 is row 1, column 2 and starts
  // at (40, 20).
  const ZqFrameCell cell = ZqSelectFrame(100, 40, c.rows, c.columns, c.frame);
  EXPECT_EQ(cell.whole, c.expected.whole);
  EXPECT_EQ(cell.x, c.expected.x);
  EXPECT_EQ(cell.y, c.expected.y);
  EXPECT_EQ(cell.width, c.expected.width);
  EXPECT_EQ(cell.height, c.expected.height);
}

// Expected cells read x, y, width, height, whole. A frame outside the grid, a grid of one cell or
// none, and cells narrower than a pixel (100 / 200 is 0) all fall back to the whole image.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSelection,
    ::testing::Values(FrameCase{"First", 0, 2, 5, {0, 0, 20, 20, false}},
                      FrameCase{"SecondRow", 7, 2, 5, {40, 20, 20, 20, false}},
                      FrameCase{"Last", 9, 2, 5, {80, 20, 20, 20, false}},
                      FrameCase{"PastTheEnd", 10, 2, 5, {0, 0, 100, 40, true}},
                      FrameCase{"Negative", -1, 2, 5, {0, 0, 100, 40, true}},
                      FrameCase{"OneCell", 0, 1, 1, {0, 0, 100, 40, true}},
                      FrameCase{"ZeroGrid", 0, 0, 0, {0, 0, 100, 40, true}},
                      FrameCase{"CellsUnderAPixel", 3, 1, 200, {0, 0, 100, 40, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawImages, FrameFiveOfATwoByTwoGridDrawsTheWholeImage) {
  ZqImageHandle plain = Grid();
  ASSERT_TRUE(plain);
  // The colours are opaque, so they come through the PNG unchanged and the pictures can be
  // compared exactly.
  ZqImageHandle grid = DecodedGrid(2, 2, plain->Pixels(), 8, 8);
  ASSERT_TRUE(grid);
  // The grid has frames 0 to 3, so 5 must draw the same as -1 does on an image without a grid.
  dc_->DrawImage(grid.get(), {0, 0, 16, 16}, 5, 1);
  auto whole = Other();
  whole->DrawImage(plain.get(), {0, 0, 16, 16}, -1, 1);
  EXPECT_EQ(Pixels(), Pixels(*whole));
  // Frame 3 alone is the yellow cell, unscaled.
  auto frame = Other();
  // The 4 x 4 cell placed at (1, 1) covers 1 to 4 each way, which leaves (5, 5) clear.
  frame->DrawImageAt(grid.get(), {1, 1}, 3, 1);
  EXPECT_EQ(Pixels(*frame)[1 * kWidth + 1], 0xFFFFFF00u);
  EXPECT_EQ(Pixels(*frame)[4 * kWidth + 4], 0xFFFFFF00u);
  EXPECT_EQ(Pixels(*frame)[5 * kWidth + 5], 0u);
}

TEST_F(DrawImages, PartReachingPastTheImageIsRefused) {
  ZqImageHandle image = Grid();
  // The image is 8 wide, so a right edge of 9 is one too many; the part is refused as a whole, not
  // cut down to fit.
  EXPECT_FALSE(dc_->DrawImagePart(image.get(), {0, 0, 9, 8}, {0, 0, 20, 20}, -1, 1));
  EXPECT_FALSE(dc_->DrawImagePart(image.get(), {-1, 0, 4, 4}, {0, 0, 20, 20}, -1, 1));
  EXPECT_FALSE(dc_->DrawImagePart(image.get(), {2, 2, 2, 6}, {0, 0, 20, 20}, -1, 1));  // empty
  EXPECT_FALSE(dc_->DrawImagePart(nullptr, {0, 0, 1, 1}, {0, 0, 20, 20}, -1, 1));
  // A refused part leaves no ink behind.
  EXPECT_EQ(Inked(), 0u);
  // The green quarter at twice its size covers 0 to 7 each way; its right edge of 8 just touches
  // the image's and is allowed.
  EXPECT_TRUE(dc_->DrawImagePart(image.get(), {4, 0, 8, 4}, {0, 0, 8, 8}, -1, 1));
  EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(Pixel(7, 7), 0xFF00FF00u);
  EXPECT_EQ(Pixel(8, 8), 0u);
}

TEST_F(DrawImages, PartIsTakenWithinTheFramesCell) {
  ZqImageHandle plain = Grid();
  ZqImageHandle grid = DecodedGrid(2, 2, plain->Pixels(), 8, 8);
  // Frame 3's cell starts at (4, 4): (0, 0, 4, 4) within it is yellow, and
  // one pixel more reaches past the image.
  EXPECT_TRUE(dc_->DrawImagePart(grid.get(), {0, 0, 4, 4}, {0, 0, 4, 4}, 3, 1));
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFF00u);
  EXPECT_FALSE(dc_->DrawImagePart(grid.get(), {0, 0, 5, 4}, {0, 0, 4, 4}, 3, 1));
}

TEST_F(DrawImages, ScaledFramesNeverBleedIntoTheirNeighbours) {
  std::vector<uint32_t> strip(16 * 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) strip[static_cast<size_t>(y * 16 + x)] = x < 8 ? 0xFFFF0000u : 0xFF00FF00u;
  }
  ZqImageHandle image = DecodedGrid(1, 2, strip, 16, 8);
  ASSERT_TRUE(image);
  // Growing 8 x 8 to 40 x 37, and shrinking it to 3 x 5 next, makes a smoothing filter look beyond
  // the cell's edge, where the green frame begins.
  dc_->DrawImage(image.get(), {1, 2, 41, 39}, 0, 1);
  dc_->DrawImage(image.get(), {0, 0, 3, 5}, 0, 1);
  // Red and clear words both have 0 in the green byte, so the whole surface can be checked.
  for (uint32_t p : Pixels()) EXPECT_EQ((p >> 8) & 0xFF, 0u);
  // The last pixel of the larger rectangle is full red: the edge does not fade out either.
  EXPECT_EQ(Pixel(40, 38), 0xFFFF0000u);
}

TEST_F(DrawImages, TurnedImageMovesItsTopRightMarkerToTheTopLeft) {
  std::vector<uint32_t> p(10 * 6, 0xFF000080u);
  p[9] = 0xFFFF0000u;  // top-right corner
  ZqImageHandle image = Image(p, 10, 6);
  // The point (5, 3), the picture's centre, lands on (20, 20) and is what the picture turns about.
  dc_->DrawImageTransformed(image.get(), {20, 20}, {5, 3}, 90, 1);
  // Turned a quarter counter-clockwise about its centre, the 6 x 10 picture
  // covers (17..22, 15..24) and the marker is its top-left pixel.
  EXPECT_EQ(Pixel(17, 15), 0xFFFF0000u);
  EXPECT_EQ(Pixel(22, 24), 0xFF000080u);
  EXPECT_EQ(Pixel(23, 15), 0u);
  EXPECT_EQ(Pixel(17, 25), 0u);
  // As many as the picture's 10 x 6 pixels, so the turn leaves no half-covered fringe.
  EXPECT_EQ(Inked(), 60u);
}

TEST_F(DrawImages, OpacityIsClampedAndNotANumberDrawsNothing) {
  ZqImageHandle image = Image(std::vector<uint32_t>(4, 0xFF204060u), 2, 2);
  // Not a number passes through a plain clamp, as its comparisons are false, so it needs a case of
  // its own beside -1.
  dc_->DrawImageAt(image.get(), {0, 0}, -1, NAN);
  dc_->DrawImageAt(image.get(), {2, 0}, -1, -1);
  EXPECT_EQ(Inked(), 0u);
  // 7 counts as 1, so the colour arrives unchanged.
  dc_->DrawImageAt(image.get(), {0, 0}, -1, 7);
  EXPECT_EQ(Pixel(1, 1), 0xFF204060u);
  dc_->DrawImageAt(image.get(), {4, 0}, -1, 0.5f);
  // Half of 255 is 127.5, rounded up.
  EXPECT_EQ(Pixel(4, 0) >> 24, 128u);
}

TEST_F(DrawImages, ImagesFollowThePixelOffsetOnWholeEdges) {
  ZqImageHandle image = Image(std::vector<uint32_t>(4, 0xFFFFFFFFu), 2, 2);
  dc_->SetPixelOffset(1, 1);
  dc_->DrawImageAt(image.get(), {0, 0}, -1, 1);
  EXPECT_EQ(Pixel(0, 0), 0u);
  EXPECT_EQ(Pixel(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFFFu);
  // Four whole pixels, moved by one each way; a blurred edge would ink more.
  EXPECT_EQ(Inked(), 4u);
}

TEST_F(DrawImages, SnapshotHasAlphaUnlessEveryPixelIsOpaque) {
  dc_->FillRect({0, 0, kWidth, kHeight}, ZqColor(10, 20, 30));
  ZqImageHandle opaque(dc_->CreateSnapshotImage());
  ASSERT_TRUE(opaque);
  EXPECT_FALSE(opaque->HasAlpha());
  EXPECT_EQ(opaque->PixelSize(), ZqPoint(kWidth, kHeight));
  // 10, 20 and 30 are 0x0A, 0x14 and 0x1E.
  EXPECT_EQ(opaque->Pixels()[0], 0xFF0A141Eu);
  // A single cleared pixel is enough to give the snapshot alpha.
  dc_->Clear({3, 3, 4, 4});
  ZqImageHandle cleared(dc_->CreateSnapshotImage());
  ASSERT_TRUE(cleared);
  EXPECT_TRUE(cleared->HasAlpha());
  EXPECT_EQ(cleared->Pixels()[3 * kWidth + 3], 0u);
  // Straight values come back from premultiplied ones, rounded.
  dc_->FillRect({0, 0, kWidth, kHeight}, ZqColor(0, 0, 0, 0));
  // Empties the surface, so that the faint pixel below lies on nothing and keeps its own alpha of
  // 77.
  dc_->Clear({0, 0, kWidth, kHeight});
  dc_->FillRect({0, 0, 1, 1}, ZqColor(200, 100, 51, 77));
  ZqImageHandle faint(dc_->CreateSnapshotImage());
  const uint32_t p = faint->Pixels()[0];
  EXPECT_EQ(p >> 24, 77u);
  // At alpha 77 one premultiplied step is worth about 3.3 straight ones, so a value can come back
  // up to 2 off: 200 is held as 60 and returns as 199.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 2);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 100, 2);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 51, 2);
}

TEST(ZqDrawContextBase, SnapshotOfAContextWithoutPixelsIsNull) {
  // Built directly, without a surface. Callers must expect null here, not an empty image.
  ZqDrawContextCairo dc;
  EXPECT_EQ(static_cast<ZqDrawContext&>(dc).CreateSnapshotImage(), nullptr);
}

}  // namespace
