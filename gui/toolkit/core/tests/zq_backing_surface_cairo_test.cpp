/*
 * Follows the pixels of a cairo-backed surface from creation to the window: starting colour, dirty
 * list, drawing, resizing and presenting. A new surface is pending and dirty as a whole, so tests
 * of invalidation call ClearInvalid first. Pixels are drawn between BeginDraw and EndDraw, and
 * Present then copies a pending surface into the target and returns the window area it filled.
 * Presenting settles the surface, so a further copy needs something that makes it pending again,
 * such as Flush(true). The present tests share an 80 x 40 memory target with the widget at (10, 5)
 * in it, so a mistake in placing shows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/toolkit/core/tests/layer_fixture.h"
#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/draw/premultiply.h"

namespace {

constexpr ZqColor kOpaque(10, 120, 200, 255);

// One layer kind and the ARGB value that each pixel of its new surface must have.
struct StartCase {
  const char* name;
  int32_t kind;
  uint32_t pixel;
};

class ZqBackingSurfaceStart : public ::testing::TestWithParam<StartCase> {};

// The tile lies away from the content's origin, so that the whole bitmap,
// not only what maps to (0, 0), starts in the kind's colour.
TEST_P(ZqBackingSurfaceStart, NewSurfacesStartInTheirKindsColour) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 200, 100), kOpaque);
  CountingLayer layer(GetParam().kind, &widget, ZqRect(100, 50, 150, 100));
  layer.EnsureTiles();
  ASSERT_EQ(layer.GetSurfaceCount(), 1);
  cairo_surface_t* bitmap = layer.Surface(0)->GetBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(cairo_image_surface_get_format(bitmap), CAIRO_FORMAT_ARGB32);
  // The tile is 50 x 50, so 49 is the last index: these are the four corners and one inner point.
  for (const ZqPoint p : {ZqPoint(0, 0), ZqPoint(49, 0), ZqPoint(0, 49), ZqPoint(49, 49), ZqPoint(20, 30)}) {
    EXPECT_EQ(PixelAt(bitmap, p.x, p.y), GetParam().pixel) << p.x << "," << p.y;
  }
  EXPECT_TRUE(layer.Surface(0)->IsPending());
}

// The kinds that count as opaque at any opacity start red, which makes an unpainted spot visible.
// The other two start transparent, since they may let things below show through.
const StartCase kStartCases[] = {
    {"RootLayerRed", kZqLayerRoot, kRed},
    {"OverlayTransparent", kZqLayerOverlay, 0},
    {"ScrolledLayerRed", kZqLayerScrolled, kRed},
    {"WidgetLayerTransparent", kZqLayerWidget, 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ZqBackingSurfaceStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZqBackingSurface, InvalidatingOutsideDoesNothingAndLeavesItSettled) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 200, 100), kOpaque);
  CountingLayer layer(kZqLayerRoot, &widget, ZqRect(0, 0, 200, 100));
  layer.EnsureTiles();
  ZqBackingSurfaceCairo* surface = layer.Surface(0);
  // Clears the pending state along with the dirty list, so that whatever is found below comes from
  // the Invalidate calls.
  surface->ClearInvalid();
  // Starts exactly at the surface's right edge. Edges are exclusive, so the two touch without
  // sharing a pixel.
  const ZqRect outside(200, 0, 260, 50);
  surface->Invalidate(&outside);
  EXPECT_TRUE(surface->GetDirtyList().IsEmpty());
  EXPECT_EQ(surface->IsPending(), 0);
  // Overlaps the lower right corner; clipping to 200 x 100 leaves (150, 80, 200, 100).
  const ZqRect across(150, 80, 260, 150);
  surface->Invalidate(&across);
  ASSERT_EQ(surface->GetDirtyList().Count(), 1);
  EXPECT_EQ(*surface->GetDirtyList().begin(), ZqRect(150, 80, 200, 100)) << "only its own part";
  EXPECT_EQ(surface->IsPending(), 1);
}

TEST(ZqBackingSurface, ALayerInvalidationIsSharedByItsTiles) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kOpaque);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(50, 0, 150, 50));
  layer.EnsureTiles();
  ASSERT_EQ(layer.GetSurfaceCount(), 2);
  for (int32_t i = 0; i < 2; ++i) layer.GetSurface(i)->ClearInvalid();
  // Crosses the tile border at x = 100, so each tile takes a strip 10 wide. Both strips stay in
  // the widget's coordinates: the second starts at 100, not at 0.
  const ZqRect across(90, 10, 110, 20);
  layer.Invalidate(&across);
  EXPECT_EQ(*layer.Surface(0)->GetDirtyList().begin(), ZqRect(90, 10, 100, 20));
  EXPECT_EQ(*layer.Surface(1)->GetDirtyList().begin(), ZqRect(100, 10, 110, 20));
  // Left and right are both 5, so the rect has no width and must leave no entry.
  const ZqRect empty(5, 5, 5, 30);
  layer.Surface(0)->ClearInvalid();
  layer.Invalidate(&empty);
  EXPECT_TRUE(layer.Surface(0)->GetDirtyList().IsEmpty());
  layer.Invalidate(nullptr);  // the whole widget: each tile whole
  EXPECT_EQ(*layer.Surface(0)->GetDirtyList().begin(), ZqRect(0, 0, 100, 50));
}

TEST(ZqBackingSurface, ASecondBeginDrawBeforeEndDrawIsRefused) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 20, 20), kOpaque);
  CountingLayer layer(kZqLayerRoot, &widget, ZqRect(0, 0, 20, 20));
  layer.EnsureTiles();
  ZqBackingSurfaceCairo* surface = layer.Surface(0);
  ZqDrawContext* context = surface->BeginDraw();
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(surface->OwnsContext(context));
  EXPECT_EQ(surface->BeginDraw(), nullptr);
  surface->EndDraw();
  // The surface hands out the same context again once the first drawing has ended.
  EXPECT_EQ(surface->BeginDraw(), context);
  surface->EndDraw();
}

TEST(ZqBackingSurface, ResizeMakesNewPixelsAndRepaintsThemWhole) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 200, 100), kOpaque);
  CountingLayer layer(kZqLayerRoot, &widget, ZqRect(0, 0, 50, 50));
  layer.EnsureTiles();
  ZqBackingSurfaceCairo* surface = layer.Surface(0);
  // With the list empty, the dirty rect seen below can only come from Resize.
  surface->ClearInvalid();
  surface->Resize(ZqPoint(70, 30));
  // The bitmap is fetched anew after each Resize, because a pointer taken before it may refer to
  // the old pixels.
  ASSERT_NE(surface->GetBitmap(), nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(surface->GetBitmap()), 70);
  EXPECT_EQ(cairo_image_surface_get_height(surface->GetBitmap()), 30);
  EXPECT_EQ(surface->GetRect(), ZqRect(0, 0, 70, 30));
  EXPECT_EQ(*surface->GetDirtyList().begin(), ZqRect(0, 0, 70, 30));
  // Not while drawing.
  ASSERT_NE(surface->BeginDraw(), nullptr);
  // Refused without any change, so the width stays 70. The context in use draws into the bitmap
  // that a resize would replace.
  surface->Resize(ZqPoint(10, 10));
  EXPECT_EQ(cairo_image_surface_get_width(surface->GetBitmap()), 70);
  surface->EndDraw();
}

// Presenting into a window-sized memory context.
class ZqBackingPresent : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    target = ZqMemoryDrawContextCairo::Create(ZqPoint(80, 40));
    ASSERT_TRUE(target);
    holder = new ZqTestColorWidget(1, ZqRect(0, 0, 80, 40), kOpaque);
    // Placed away from the window's corner, so that window and widget coordinates cannot be mixed
    // up unnoticed.
    widget = new ZqTestColorWidget(2, ZqRect(10, 5, 50, 25), kOpaque);
    holder->AddChild(widget, false);
  }
  void TearDown() override {
    // The holder was given the widget, so the widget is not deleted separately.
    delete holder;
    target.reset();
    GraphicsTest::TearDown();
  }
  // Column x of the layer's pixels gets a colour of its own.
  static void PaintColumns(ZqBackingLayer& layer) {
    ZqDrawContext* context = layer.BeginDraw();
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_NE(context, nullptr);
    for (int32_t x = 0; x < 40; ++x) {
      // Neighbouring columns differ by 6 in red, so a shift by one pixel shows. The largest value,
      // 39 * 6 = 234, still fits into uint8_t.
      context->FillRect(ZqRect(x, 0, x + 1, 20), ZqColor(static_cast<uint8_t>(x * 6), 100, 200, 255));
    }
    layer.EndDraw();
  }
  uint32_t TargetAt(int32_t x, int32_t y) const { return PixelAt(target->Surface(), x, y); }

  std::unique_ptr<ZqMemoryDrawContextCairo> target;
  ZqTestColorWidget* holder = nullptr;
  ZqTestColorWidget* widget = nullptr;
};

struct OffsetCase {
  const char* name;
  float x;
  float y;
  ZqRect presented;  // the widget lies at (10, 5, 50, 25) in the window
};

// Takes its parameter through WithParamInterface because the base fixture already derives from the
// gtest Test class, which TestWithParam would bring in a second time.
class ZqBackingPresentOffset : public ZqBackingPresent, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(ZqBackingPresentOffset, ASubPixelOffsetGivesUpTheHalfCoveredEdge) {
  CountingLayer layer(kZqLayerRoot, widget, ZqRect(0, 0, 40, 20));
  layer.SetRect(ZqRect(0, 0, 40, 20), GetParam().x, GetParam().y);
  // Makes the tiles and marks them pending; Present returns an empty rect for a settled layer.
  layer.Flush(true);
  const ZqRect presented = layer.Present(*target);
  EXPECT_EQ(presented, GetParam().presented);
  // Nothing outside the presented area; inside, the red of a new surface
  // (blended only with itself).
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 80; ++x) {
      const uint32_t pixel = TargetAt(x, y);
      if (!presented.Contains(ZqPoint(x, y))) {
        ASSERT_EQ(pixel, 0u) << x << "," << y;
      } else {
        ASSERT_EQ(pixel, kRed) << x << "," << y;
      }
    }
  }
  EXPECT_FALSE(layer.IsPending());
}

// Moved by -0.5, the 40 columns span 9.5 to 49.5. Column 49 is half covered and given up, and the
// part left of 10 is outside the widget, which leaves 10 to 49. Moved by +0.5, column 10 is the
// half covered one and the right side is cut at 50. Rows work the same way.
const OffsetCase kOffsetCases[] = {
    {"None", 0, 0, {10, 5, 50, 25}},
    {"HalfLeft", -0.5f, 0, {10, 5, 49, 25}},
    {"HalfRight", 0.5f, 0, {11, 5, 50, 25}},
    {"HalfUp", 0, -0.5f, {10, 5, 50, 24}},
    {"HalfDown", 0, 0.5f, {10, 6, 50, 25}},
    {"HalfBothWays", -0.5f, 0.5f, {10, 6, 49, 25}},
};

INSTANTIATE_TEST_SUITE_P(Offsets, ZqBackingPresentOffset, ::testing::ValuesIn(kOffsetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZqBackingPresent, AWholePixelOffsetCopiesPixelsExactly) {
  CountingLayer layer(kZqLayerRoot, widget, ZqRect(0, 0, 40, 20));
  layer.EnsureTiles();
  PaintColumns(layer);
  cairo_surface_t* bitmap = layer.Surface(0)->GetBitmap();
  // Changes the offset and keeps the tile, so the bitmap taken above still holds the pixels that
  // are presented.
  layer.SetRect(ZqRect(0, 0, 40, 20), 1.0f, 0);
  layer.Flush(true);
  EXPECT_EQ(layer.Present(*target), ZqRect(11, 5, 50, 25));
  // Moved right by 1, the layer starts at 11 and its last column falls outside the widget, so 39
  // of 40 remain. Window row 10 is bitmap row 5, as the widget starts at y = 5.
  for (int32_t x = 0; x < 39; ++x) {
    ASSERT_EQ(TargetAt(11 + x, 10), PixelAt(bitmap, x, 5)) << x;
  }
}

TEST_F(ZqBackingPresent, NothingIsPresentedTwice) {
  CountingLayer layer(kZqLayerRoot, widget, ZqRect(0, 0, 40, 20));
  EXPECT_FALSE(layer.Present(*target).IsEmpty()) << "the first present makes the tiles";
  EXPECT_TRUE(layer.Present(*target).IsEmpty());
  // The surface keeps its own pending state and declines by itself, even when called past the
  // layer.
  EXPECT_FALSE(layer.Surface(0)->Present(*target, 0, 0, 255));
}

TEST_F(ZqBackingPresent, OpacityScalesTheSurfacesAlpha) {
  // An overlay is used here, since root and scrolled layers count as opaque whatever their opacity
  // is.
  CountingLayer layer(kZqLayerOverlay, widget, ZqRect(0, 0, 40, 20));
  layer.EnsureTiles();
  ZqDrawContext* context = layer.BeginDraw();
  ASSERT_NE(context, nullptr);
  context->FillRect(ZqRect(0, 0, 40, 20), ZqColor(255, 255, 255, 255));
  layer.EndDraw();
  layer.SetOpacity(128);
  layer.Present(*target);
  const uint32_t pixel = TargetAt(20, 10);
  // White at opacity 128 gives alpha 128, with 1 allowed for rounding. Cairo stores premultiplied
  // colour, so it is divided by alpha again before the low byte, blue, is compared with 255.
  EXPECT_NEAR(static_cast<int>(pixel >> 24), 128, 1);
  EXPECT_NEAR(static_cast<int>(ZqUnpremultiply(pixel) & 0xFF), 255, 1);
}

TEST_F(ZqBackingPresent, AWidgetLayerIsPresentedAtItsOriginInItsWindowRect) {
  CountingLayer layer(kZqLayerWidget, widget, ZqRect(0, 0, 40, 20));
  layer.EnsureTiles();
  PaintColumns(layer);
  // Differs from the widget's own place (10, 5, 50, 25), so the checks below show that a widget
  // layer goes by the rect and origin it was given.
  layer.SetWindowRect(ZqRect(30, 12, 70, 32));
  layer.SetOrigin(ZqPoint(30, 12), 0, 0);
  EXPECT_EQ(layer.Surface(0)->GetWindowPosition(), ZqPoint(30, 12));
  EXPECT_EQ(layer.Present(*target), ZqRect(30, 12, 70, 32));
  EXPECT_EQ(TargetAt(30, 12), PixelAt(layer.Surface(0)->GetBitmap(), 0, 0));
  // The last pixel on both sides: 30 + 39 = 69 and 12 + 19 = 31.
  EXPECT_EQ(TargetAt(69, 31), PixelAt(layer.Surface(0)->GetBitmap(), 39, 19));
  EXPECT_EQ(TargetAt(29, 12), 0u);
}

TEST_F(ZqBackingPresent, TilesArePlacedAtTheWidgetsOriginInTheWindow) {
  // A shown rect of 20 x 10 gives tiles of that size, and the span from 10 to 30 touches the first
  // two of them.
  CountingLayer layer(kZqLayerScrolled, widget, ZqRect(10, 0, 30, 10));
  layer.EnsureTiles();
  ASSERT_EQ(layer.GetSurfaceCount(), 2);
  // Tile (20, 0, 40, 10) of a widget at (10, 5).
  EXPECT_EQ(layer.Surface(1)->GetWindowPosition(), ZqPoint(30, 5));
  EXPECT_EQ(layer.Surface(1)->GetWindowRect(), ZqRect(30, 5, 50, 15));
  // The tiles together reach from 10 to 50 in the window, but just the shown rect, moved by the
  // widget's origin (10, 5), is presented.
  EXPECT_EQ(layer.Present(*target), ZqRect(20, 5, 40, 15));
}

}  // namespace
