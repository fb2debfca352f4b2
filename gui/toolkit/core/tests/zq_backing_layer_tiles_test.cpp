/*
 * Checks how a layer divides its rect into tiles, numbers them, and keeps, reuses or replaces
 * their surfaces as the rect moves. The widget's width sets the number of tile columns, and the
 * layer's own size is the tile size. A typical test maps the tiles with EnsureTiles, moves the
 * layer with SetRect, then reads back indexes, rects, pending flags and dirty lists. The layer's
 * created and tilesRebuilt counters tell reuse from new work, and Settle clears earlier marks
 * where a test looks at the effect of one step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "gui/toolkit/core/tests/layer_fixture.h"

namespace {

constexpr ZqColor kGrey(90, 90, 90, 255);

// Forgets what construction and mapping marked, so that a test sees only
// what its own step does.
void Settle(ZqBackingLayer& layer) {
  for (int32_t i = 0; i < layer.GetSurfaceCount(); ++i) layer.GetSurface(i)->ClearInvalid();
}

// Copies the list into a vector so that it can be compared with an expected one in a single check;
// the order of the rects counts.
std::vector<ZqRect> Dirty(const ZqBackingSurfaceCairo* surface) {
  return std::vector<ZqRect>(surface->GetDirtyList().begin(), surface->GetDirtyList().end());
}

TEST(ZqBackingLayerTiles, ARectOverFourTilesMapsThemInIndexOrder) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(150, 60, 250, 110));
  layer.EnsureTiles();
  ASSERT_EQ(layer.GetSurfaceCount(), 4);
  // An index is row * columns + column. Tiles are 100 x 50 and the widget is 400 wide, which gives
  // 4 columns. The rect starts in column 1 of row 1, so 1 * 4 + 1 = 5, and ends in column 2 of row
  // 2, so 2 * 4 + 2 = 10.
  const int64_t indexes[] = {5, 6, 9, 10};
  const ZqRect tiles[] = {{100, 50, 200, 100}, {200, 50, 300, 100}, {100, 100, 200, 150}, {200, 100, 300, 150}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(layer.GetTileIndex(i), indexes[i]);
    EXPECT_EQ(layer.Surface(i)->GetRect(), tiles[i]);
    EXPECT_EQ(layer.Surface(i)->IsPending(), 1);
    EXPECT_EQ(Dirty(layer.Surface(i)), std::vector<ZqRect>{tiles[i]}) << "a new tile is repainted whole";
  }
  EXPECT_EQ(layer.created, 4);
  // Counts mapping passes, not tiles: four new surfaces came from one pass.
  EXPECT_EQ(layer.tilesRebuilt, 1);
  // Tiles exist now: asking again maps nothing.
  layer.EnsureTiles();
  EXPECT_EQ(layer.tilesRebuilt, 1);
}

TEST(ZqBackingLayerTiles, ABaseLayerOrAnEmptyRectGetsNoSurfaces) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer base(kZqLayerBase, nullptr, ZqRect());
  base.Flush(true);
  EXPECT_EQ(base.GetSurfaceCount(), 0);
  // The constructor leaves a zero-width rect empty, where SetRect would widen it to one pixel, so
  // Flush finds nothing to map.
  CountingLayer empty(kZqLayerRoot, &widget, ZqRect(10, 10, 10, 40));
  empty.Flush(true);
  EXPECT_EQ(empty.GetSurfaceCount(), 0);
}

TEST(ZqBackingLayerTiles, AZeroTileSizeGivesIndexZero) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect());
  // The layer's own rect is empty, so the tile size is zero and an index cannot be found by
  // dividing by it. Calling UpdateTiles directly still makes one surface, but one without a
  // bitmap.
  layer.UpdateTiles(ZqRect(30, 30, 30, 30));
  ASSERT_EQ(layer.GetSurfaceCount(), 1);
  EXPECT_EQ(layer.GetTileIndex(0), 0);
  EXPECT_EQ(layer.Surface(0)->GetBitmap(), nullptr);
  EXPECT_EQ(layer.Surface(0)->BeginDraw(), nullptr) << "no pixels, no drawing";
}

TEST(ZqBackingLayerTiles, TileIndexesOfAWideWidgetDoNotWrap) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, std::numeric_limits<int32_t>::max(), 100), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(10, 5, 11, 6));
  layer.EnsureTiles();
  ASSERT_EQ(layer.GetSurfaceCount(), 1);
  // Tiles of 1 x 1 give as many columns as the widget has pixels across. Row 5, column 10 is then
  // 5 * 2147483647 + 10 = 10737418245, which needs 64 bits.
  EXPECT_EQ(layer.GetTileIndex(0), int64_t{5} * std::numeric_limits<int32_t>::max() + 10);
  EXPECT_EQ(layer.Surface(0)->GetRect(), ZqRect(10, 5, 11, 6));
}

TEST(ZqBackingLayerTiles, ARectReachingPastTheWidgetsRightEdgeGetsFourDistinctTiles) {
  // One column by the widget's width alone: the tile right of it would
  // share its index with the first tile of the next row.
  ZqTestColorWidget widget(1, ZqRect(0, 0, 50, 200), kGrey);
  // With a single column, tile (column 1, row 0) would get 0 * 1 + 1 = 1 and tile (column 0, row
  // 1) would get 1 * 1 + 0 = 1, and the two would share a surface.
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(10, 30, 110, 80));
  layer.EnsureTiles();
  ASSERT_EQ(layer.GetSurfaceCount(), 4);
  const ZqRect tiles[] = {{0, 0, 100, 50}, {100, 0, 200, 50}, {0, 50, 100, 100}, {100, 50, 200, 100}};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(layer.Surface(i)->GetRect(), tiles[i]);
}

TEST(ZqBackingLayerTiles, AKeptSurfaceWhoseTileMovedIsRepaintedWhole) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(200, 0, 300, 50));
  layer.EnsureTiles();
  ASSERT_EQ(layer.GetTileIndex(0), 2);
  Settle(layer);
  // Two columns now: index 2 is the first tile of the second row.
  widget.SetBounds(ZqRect(0, 0, 200, 200), false);
  // Index 2 was column 2 of row 0 and is now 1 * 2 + 0, column 0 of row 1. A surface is kept by
  // its index, so without a check of its rect it would go on showing the pixels of the old place.
  layer.SetRect(ZqRect(0, 50, 100, 100), 0, 0);
  ASSERT_EQ(layer.GetSurfaceCount(), 1);
  EXPECT_EQ(layer.GetTileIndex(0), 2);
  EXPECT_EQ(layer.Surface(0)->GetRect(), ZqRect(0, 50, 100, 100));
  EXPECT_EQ(Dirty(layer.Surface(0)), std::vector<ZqRect>{ZqRect(0, 50, 100, 100)});
}

struct SetRectCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  ZqRect given;
  ZqRect stored;
};

class ZqBackingLayerSetRect : public ::testing::TestWithParam<SetRectCase> {};

TEST_P(ZqBackingLayerSetRect, StoresTheNormalisedRect) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(0, 0, 100, 50));
  layer.SetRect(GetParam().given, 0, 0);
  EXPECT_EQ(layer.GetRect(), GetParam().stored);
}

// Swapped edges are put in order, an empty side grows to one pixel and a long side is cut to 16384
// with its left or top edge kept. In the last case right + 1 would overflow, so the left edge
// moves down by one instead.
const SetRectCase kSetRectCases[] = {
    {"ReversedIsSwapped", {50, 50, 10, 10}, {10, 10, 50, 50}},
    {"ZeroWidthBecomesOne", {10, 10, 10, 50}, {10, 10, 11, 50}},
    {"ZeroHeightBecomesOne", {10, 10, 50, 10}, {10, 10, 50, 11}},
    {"LongSidesAreCutToTheLargestSurface", {0, 0, 20000, 100}, {0, 0, 16384, 100}},
    {"AtTheLimitTheEmptySideGrowsLeft",
     {std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::max(), 10},
     {std::numeric_limits<int32_t>::max() - 1, 0, std::numeric_limits<int32_t>::max(), 10}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZqBackingLayerSetRect, ::testing::ValuesIn(kSetRectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZqBackingLayerTiles, TheConstructorCutsLongSidesToo) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 40000, 40000), kGrey);
  // Each side is cut on its own: 40000 and 30000 both become 16384.
  CountingLayer layer(kZqLayerRoot, &widget, ZqRect(0, 0, 40000, 30000));
  EXPECT_EQ(layer.GetRect(), ZqRect(0, 0, 16384, 16384));
}

TEST(ZqBackingLayerTiles, SetRectClampsTheOffsets) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(0, 0, 100, 50));
  // Offsets are held to -1 to 1, so 3 becomes 1 and -7 becomes -1. SetOrigin below keeps values
  // already in that range as they are.
  layer.SetRect(ZqRect(0, 0, 100, 50), 3.0f, -7.0f);
  EXPECT_EQ(layer.GetOffsetX(), 1.0f);
  EXPECT_EQ(layer.GetOffsetY(), -1.0f);
  layer.SetOrigin(ZqPoint(5, 5), -0.25f, 0.5f);
  EXPECT_EQ(layer.GetOffsetX(), -0.25f);
  EXPECT_EQ(layer.GetOffsetY(), 0.5f);
  EXPECT_EQ(layer.GetOrigin(), ZqPoint(5, 5));
}

TEST(ZqBackingLayerTiles, AnUnchangedRectChangesNothing) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(0, 0, 100, 50));
  layer.EnsureTiles();
  Settle(layer);
  // New tiles start out pending, so without the Settle before this the check could not tell
  // whether this call marked anything.
  layer.SetRect(ZqRect(0, 0, 100, 50), 0, 0);
  EXPECT_FALSE(layer.IsPending());
}

TEST(ZqBackingLayerTiles, AMoveWithinTheSameTilesOnlyPresentsAgain) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(10, 10, 110, 60));
  layer.EnsureTiles();
  ASSERT_EQ(layer.GetSurfaceCount(), 4);
  ZqBackingSurface* before[4];
  for (int32_t i = 0; i < 4; ++i) before[i] = layer.GetSurface(i);
  Settle(layer);
  // Both rects touch columns 0 and 1 and rows 0 and 1, so the set of tiles stays 0, 1, 4 and 5.
  // The surfaces become pending with empty dirty lists: they need presenting at the new place, not
  // drawing.
  layer.SetRect(ZqRect(20, 30, 120, 80), 0, 0);
  EXPECT_EQ(layer.GetRect(), ZqRect(20, 30, 120, 80));
  EXPECT_EQ(layer.tilesRebuilt, 1) << "not remapped";
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(layer.GetSurface(i), before[i]);
    EXPECT_EQ(layer.Surface(i)->IsPending(), 1);
    EXPECT_TRUE(layer.Surface(i)->GetDirtyList().IsEmpty()) << "nothing is repainted";
  }
}

TEST(ZqBackingLayerTiles, AMoveOntoOtherTilesRepaintsOnlyTheNewOnes) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(0, 0, 100, 50));
  layer.EnsureTiles();  // tile 0
  layer.SetRect(ZqRect(0, 10, 100, 60), 0, 0);  // tiles 0 and 4
  ASSERT_EQ(layer.GetSurfaceCount(), 2);
  Settle(layer);
  ZqBackingSurface* second = layer.GetSurface(1);
  // From y = 60 to 110 the rect touches rows 1 and 2. Tile 4 stays mapped, tile 0 drops out and
  // frees its surface, and tile 8 takes that surface and is repainted whole because its pixels
  // belong to another place.
  layer.SetRect(ZqRect(0, 60, 100, 110), 0, 0);  // tiles 4 and 8
  ASSERT_EQ(layer.GetSurfaceCount(), 2);
  EXPECT_EQ(layer.GetTileIndex(0), 4);
  EXPECT_EQ(layer.GetTileIndex(1), 8);
  EXPECT_EQ(layer.GetSurface(0), second) << "tile 4 keeps its surface";
  EXPECT_TRUE(layer.Surface(0)->GetDirtyList().IsEmpty());
  EXPECT_EQ(Dirty(layer.Surface(1)), std::vector<ZqRect>{ZqRect(0, 100, 100, 150)});
  EXPECT_EQ(layer.created, 2) << "tile 8 took tile 0's surface";
  EXPECT_EQ(layer.GetSpareCount(), 0);
}

TEST(ZqBackingLayerTiles, ANewSizeRebuildsTheSurfaces) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(0, 0, 100, 50));
  // SetRect maps the tiles itself, without an earlier EnsureTiles.
  layer.SetRect(ZqRect(0, 10, 100, 60), 0, 0);
  layer.SetRect(ZqRect(0, 0, 100, 100), 0, 0);  // 0 and 4 released first
  ASSERT_EQ(layer.GetSurfaceCount(), 1);
  EXPECT_EQ(layer.Surface(0)->GetRect(), ZqRect(0, 0, 100, 100));
  EXPECT_EQ(layer.GetSpareCount(), 0);
  // Two surfaces of 100 x 50 and then one of 100 x 100. The old ones have the wrong size for the
  // new tile, so they are not kept as spares either.
  EXPECT_EQ(layer.created, 3);
}

TEST(ZqBackingLayerTiles, ScrollingAcrossThreeTileRowsAndBackCreatesNothingAfterTheFirstPass) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(0, 0, 100, 50));
  layer.EnsureTiles();
  auto pass = [&layer] {
    // At a multiple of 50 the rect fits one tile row exactly; at the steps between it touches two.
    // Each crossing therefore frees a surface and soon asks for another, which is where a missing
    // spare would show up in the created count.
    for (int32_t y = 0; y <= 150; y += 10) layer.SetRect(ZqRect(0, y, 100, y + 50), 0, 0);
    for (int32_t y = 150; y >= 0; y -= 10) layer.SetRect(ZqRect(0, y, 100, y + 50), 0, 0);
  };
  pass();
  const int32_t afterFirst = layer.created;
  EXPECT_EQ(afterFirst, 2) << "two rows show at a time";
  pass();
  pass();
  EXPECT_EQ(layer.created, afterFirst);
  // The last step ends at y = 0, where one row shows, so one surface is mapped and the other waits
  // as a spare.
  EXPECT_EQ(layer.GetSurfaceCount() + layer.GetSpareCount(), 2);
}

TEST(ZqBackingLayerTiles, RebuildMakesNewSurfacesAllPending) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(50, 0, 150, 50));
  layer.EnsureTiles();
  ASSERT_EQ(layer.created, 2);
  layer.Rebuild();
  // Rebuild does not reuse the two surfaces of columns 0 and 1 but makes two more, so the count
  // goes from 2 to 4.
  EXPECT_EQ(layer.created, 4);
  EXPECT_EQ(layer.GetSurfaceCount(), 2);
  EXPECT_TRUE(layer.Surface(0)->IsPending() && layer.Surface(1)->IsPending());
  layer.ReleaseSurfaces();
  EXPECT_EQ(layer.GetSurfaceCount(), 0);
  // Without surfaces the layer has nothing left to present, even though both were pending just
  // before.
  EXPECT_FALSE(layer.IsPending());
}

TEST(ZqBackingLayerTiles, ModeReachesEverySurfaceAndNewTiles) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kGrey);
  CountingLayer layer(kZqLayerScrolled, &widget, ZqRect(0, 0, 100, 50));
  layer.EnsureTiles();
  layer.SetMode(3);
  EXPECT_EQ(layer.GetSurface(0)->GetMode(), 3);
  // The rect now touches rows 0 and 1, so a second surface is made after SetMode ran. It has to
  // take the mode from the layer, or neighbouring tiles would differ.
  layer.SetRect(ZqRect(0, 25, 100, 75), 0, 0);
  ASSERT_EQ(layer.GetSurfaceCount(), 2);
  EXPECT_EQ(layer.GetSurface(1)->GetMode(), 3);
}

}  // namespace
