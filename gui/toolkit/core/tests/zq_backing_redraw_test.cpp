/*
 * Checks which widgets are rendered, in which order and into which pixels, when dirty parts of a
 * layer are repainted. Invalidate adds to a surface's dirty list; RedrawInvalid then finds a start
 * widget for each dirty area through the painter, renders from there and adds what lies over it.
 * Three records are compared: painter.renders holds the renders the layer asked for, the draw log
 * holds the widgets that really drew, and the bitmap shows the result. New tiles are dirty as a
 * whole, so tests of a partial repaint call Settle before they invalidate anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/toolkit/core/tests/layer_fixture.h"
#include "gui/toolkit/core/tests/test_widgets.h"

namespace {

// Each widget has a colour of its own, so one pixel tells which widget drew there last.
constexpr ZqColor kRootColor(20, 20, 20, 255);
constexpr ZqColor kPanelColor(40, 80, 40, 255);
constexpr ZqColor kCColor(200, 40, 40, 255);
constexpr ZqColor kNeighbourColor(40, 40, 200, 255);
constexpr ZqColor kOverColor(220, 220, 40, 255);
constexpr ZqColor kFarColor(40, 220, 220, 255);

// These ids are what the draw log records. Widgets added by single tests take 7 and 9 to stay
// distinct from them.
enum : int32_t { kRoot = 1, kPanel = 2, kC = 3, kNeighbour = 4, kOver = 5, kFar = 6 };

// The layer widget R (400 x 200) holds panel P with C and C's neighbour,
// then S lying over P and C, then T far to the right:
//   R (0, 0, 400, 200)
//     P (0, 0, 200, 200)
//       C (20, 20, 120, 120)
//       neighbour (130, 20, 180, 60)
//     S (50, 50, 150, 150)
//     T (300, 0, 400, 50)
class ZqBackingRedraw : public GraphicsTest {
 protected:
  // The order of the AddChild calls matters: later siblings are drawn over earlier ones, which is
  // what puts S above the panel and C. EnsureTiles comes last and leaves one surface that is still
  // dirty as a whole.
  void SetUp() override {
    GraphicsTest::SetUp();
    root = new ZqTestColorWidget(kRoot, ZqRect(0, 0, 400, 200), kRootColor, &log);
    panel = new ZqTestColorWidget(kPanel, ZqRect(0, 0, 200, 200), kPanelColor, &log);
    c = new ZqTestColorWidget(kC, ZqRect(20, 20, 120, 120), kCColor, &log);
    neighbour = new ZqTestColorWidget(kNeighbour, ZqRect(130, 20, 180, 60), kNeighbourColor, &log);
    over = new ZqTestColorWidget(kOver, ZqRect(50, 50, 150, 150), kOverColor, &log);
    far = new ZqTestColorWidget(kFar, ZqRect(300, 0, 400, 50), kFarColor, &log);
    root->AddChild(panel, false);
    panel->AddChild(c, false);
    panel->AddChild(neighbour, false);
    root->AddChild(over, false);
    root->AddChild(far, false);
    layer = new CountingLayer(kZqLayerRoot, root, ZqRect(0, 0, 400, 200));
    layer->SetPainter(&painter);
    root->AdoptBackingLayer(layer);
    layer->EnsureTiles();
  }
  void TearDown() override {
    // A single delete is enough: the children were handed over through AddChild and the layer
    // through AdoptBackingLayer.
    delete root;
    GraphicsTest::TearDown();
  }
  // Draws everything once and forgets what was recorded.
  void Settle() {
    // Without this repaint the whole surface would still be dirty, and a test's own small rect
    // would be lost in it.
    layer->RedrawInvalid();
    log.clear();
    painter.renders.clear();
    painter.coveringQueries = 0;
  }
  // Reads the first surface only, which covers the whole 400 x 200 layer. As the layer starts at
  // (0, 0), positions in R and in the bitmap are the same.
  uint32_t At(int32_t x, int32_t y) const { return PixelAt(layer->Surface(0)->GetBitmap(), x, y); }
  std::vector<int32_t> DrawnIds() const {
    std::vector<int32_t> ids;
    for (const auto& record : log) ids.push_back(record.id);
    return ids;
  }

  ZqTestColorWidget::DrawLog log;
  ZqTestBackingPainter painter;
  ZqTestColorWidget* root = nullptr;
  ZqTestColorWidget* panel = nullptr;
  ZqTestColorWidget* c = nullptr;
  ZqTestColorWidget* neighbour = nullptr;
  ZqTestColorWidget* over = nullptr;
  ZqTestColorWidget* far = nullptr;
  CountingLayer* layer = nullptr;
};

TEST_F(ZqBackingRedraw, TheFirstRedrawPaintsEveryWidget) {
  layer->RedrawInvalid();
  EXPECT_EQ(painter.renders.size(), 1u);
  // A parent comes before its children, and siblings follow in the order they were added.
  EXPECT_EQ(DrawnIds(), (std::vector<int32_t>{kRoot, kPanel, kC, kNeighbour, kOver, kFar}));
  EXPECT_EQ(At(5, 5), Argb(kPanelColor));
  EXPECT_EQ(At(30, 30), Argb(kCColor));
  // This point lies in R, P, C and S at once; S was drawn last and shows.
  EXPECT_EQ(At(100, 100), Argb(kOverColor));
  EXPECT_EQ(At(250, 100), Argb(kRootColor));
  EXPECT_EQ(At(350, 10), Argb(kFarColor));
  EXPECT_TRUE(layer->IsPending()) << "redrawn, waiting to be presented";
  EXPECT_TRUE(layer->Surface(0)->GetDirtyList().IsEmpty());
}

TEST_F(ZqBackingRedraw, ADirtyRectInsideAGrandchildStartsThereThenDrawsWhatLiesOverIt) {
  Settle();
  // C contains this rect completely, so painting can start there. S begins at (50, 50) and covers
  // just a corner of it, so it is added as a second render.
  const ZqRect dirty(30, 30, 60, 60);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  ASSERT_EQ(painter.renders.size(), 2u);
  EXPECT_EQ(painter.renders[0].widget, c);
  // Render rects are in the rendered widget's own coordinates: C starts at (20, 20), so 30 becomes
  // 10 and 60 becomes 40.
  EXPECT_EQ(painter.renders[0].rect, ZqRect(10, 10, 40, 40));
  EXPECT_FALSE(painter.renders[0].respectViewports);
  EXPECT_EQ(painter.renders[1].widget, over);
  // S shares (50, 50, 60, 60) with the dirty rect, which is (0, 0, 10, 10) counted from its own
  // corner.
  EXPECT_EQ(painter.renders[1].rect, ZqRect(0, 0, 10, 10));
  EXPECT_TRUE(painter.renders[1].respectViewports);
  // Neither C's neighbour nor the panel and the root under it.
  EXPECT_EQ(DrawnIds(), (std::vector<int32_t>{kC, kOver}));
  EXPECT_EQ(At(35, 35), Argb(kCColor));
  EXPECT_EQ(At(55, 55), Argb(kOverColor));
}

TEST_F(ZqBackingRedraw, CsLaterSiblingsAreLeftToTheRenderOfC) {
  // A sibling after C that overlaps the dirty rect is drawn over C by C's
  // own render, not asked for separately.
  auto* sibling = new ZqTestColorWidget(7, ZqRect(50, 25, 70, 45), kFarColor, &log);
  panel->AddChild(sibling, false);
  Settle();
  const ZqRect dirty(30, 30, 60, 60);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  ASSERT_EQ(painter.renders.size(), 2u);
  EXPECT_EQ(painter.renders[0].widget, c);
  EXPECT_EQ(painter.renders[1].widget, over);
  // The sibling with id 7 did draw, though it has no entry in painter.renders: it came with the
  // render of C.
  EXPECT_EQ(DrawnIds(), (std::vector<int32_t>{kC, 7, kOver}));
  // At (55, 35) the sibling covers C, and S does not reach up there because it starts at y = 50.
  // At (45, 45) C lies bare, left of both.
  EXPECT_EQ(At(55, 35), Argb(kFarColor));
  EXPECT_EQ(At(45, 45), Argb(kCColor));
}

TEST_F(ZqBackingRedraw, OnlyTheDirtyPixelsChange) {
  Settle();
  // All of C has the new colour from here on, but just the invalidated square may show it.
  c->SetColor(kFarColor);
  const ZqRect dirty(30, 30, 40, 40);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  EXPECT_EQ(At(30, 30), Argb(kFarColor));
  // Right and bottom edges are exclusive: with an edge at 40, pixel 39 is the last to change.
  EXPECT_EQ(At(39, 39), Argb(kFarColor));
  EXPECT_EQ(At(40, 40), Argb(kCColor)) << "outside the dirty rect the old pixels stay";
  EXPECT_EQ(At(29, 29), Argb(kCColor));
}

TEST_F(ZqBackingRedraw, OverlappingInvalidationsAreRepaintedOnce) {
  Settle();
  // These rects lie right of the panel and below T, over bare root, so the root is the start
  // widget.
  for (const ZqRect& r : {ZqRect(210, 60, 250, 100), ZqRect(230, 80, 270, 120), ZqRect(220, 70, 260, 110)}) {
    layer->Invalidate(&r);
  }
  layer->RedrawInvalid();
  EXPECT_EQ(painter.coveringQueries, 1);
  ASSERT_EQ(painter.renders.size(), 1u);
  EXPECT_EQ(painter.renders[0].widget, root);
  // The three rects are merged into their bounding box, from the smallest corner (210, 60) to the
  // largest (270, 120). One query and one render then serve them together.
  EXPECT_EQ(painter.renders[0].rect, ZqRect(210, 60, 270, 120));
}

TEST_F(ZqBackingRedraw, ADirtyRectInAChildOfTheLayerWidgetDrawsNothingOverIt) {
  Settle();
  const ZqRect dirty(310, 10, 320, 20);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  ASSERT_EQ(painter.renders.size(), 1u);
  EXPECT_EQ(painter.renders[0].widget, far);
  // T starts at x = 300, so 310 becomes 10. It is also the last child of R, and the earlier
  // siblings are not asked for.
  EXPECT_EQ(painter.renders[0].rect, ZqRect(10, 10, 20, 20));
}

TEST_F(ZqBackingRedraw, AWidgetWithALayerOfItsOwnIsNotAStartWidget) {
  Settle();
  // From here C has its own pixels, so this layer may neither start at it nor draw it.
  c->AdoptBackingLayer(new CountingLayer(kZqLayerWidget, c, ZqRect(0, 0, 100, 100)));
  const ZqRect dirty(30, 30, 40, 40);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  ASSERT_FALSE(painter.renders.empty());
  EXPECT_EQ(painter.renders[0].widget, panel);
  // S starts at (50, 50) and the neighbour at x = 130, so neither touches the dirty rect, and the
  // panel draws alone.
  EXPECT_EQ(DrawnIds(), (std::vector<int32_t>{kPanel})) << "C draws into its own layer";
}

TEST_F(ZqBackingRedraw, HiddenWidgetsAreNeitherStartNorOver) {
  Settle();
  over->SetVisible(false, false);
  // The same rect gave two renders, C and S, while S was visible.
  const ZqRect dirty(30, 30, 60, 60);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  ASSERT_EQ(painter.renders.size(), 1u);
  EXPECT_EQ(painter.renders[0].widget, c);
}

TEST_F(ZqBackingRedraw, InvalidationsDuringTheRepaintWaitForTheNextOne) {
  Settle();
  // Invalidates another part of its layer from inside Draw, that is, while the layer is in the
  // middle of its repaint.
  class Reinvalidating : public ZqTestColorWidget {
   public:
    Reinvalidating(ZqBackingLayer* layer) : ZqTestColorWidget(9, ZqRect(0, 0, 10, 10), kCColor), layer_(layer) {}
    void Draw(ZqDrawContext& context, const ZqRect& clip) override {
      ZqTestColorWidget::Draw(context, clip);
      const ZqRect again(0, 150, 10, 160);
      layer_->Invalidate(&again);
    }
    ZqBackingLayer* layer_;
  };
  auto* widget = new Reinvalidating(layer);
  root->AddChild(widget, false);
  // Lies inside the new widget, so that its Draw runs. The rect it invalidates is far below and
  // cannot merge with this one.
  const ZqRect dirty(2, 2, 8, 8);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  // The new rect survives only if the dirty list is emptied before the rendering. Emptying it
  // afterwards would drop the rect, and that area would stay stale.
  ASSERT_EQ(layer->Surface(0)->GetDirtyList().Count(), 1);
  EXPECT_EQ(*layer->Surface(0)->GetDirtyList().begin(), ZqRect(0, 150, 10, 160));
}

// A scrolled layer repaints only the tiles it had not shown before.
TEST(ZqBackingScrolledRedraw, OnlyNewTilesAreRepainted) {
  ZqTestBackingPainter painter;
  ZqTestColorWidget content(1, ZqRect(0, 0, 100, 400), kRootColor);
  // Eight rows, each 50 high like the tiles, with ids from 10 to 17. Row i fills tile i exactly,
  // so the id of a render tells which tile was repainted.
  for (int32_t i = 0; i < 8; ++i) {
    content.AddChild(new ZqTestColorWidget(10 + i, ZqRect(0, i * 50, 100, i * 50 + 50), kCColor), false);
  }
  CountingLayer layer(kZqLayerScrolled, &content, ZqRect(0, 0, 100, 50));
  layer.SetPainter(&painter);
  layer.EnsureTiles();
  layer.RedrawInvalid();
  ASSERT_EQ(painter.renders.size(), 1u);
  painter.renders.clear();

  // The span from y = 20 to 70 crosses the border at 50, so tile 1 is added. Tile 0 has its pixels
  // already and gets no render.
  layer.SetRect(ZqRect(0, 20, 100, 70), 0, 0);  // tile 1 shows
  layer.RedrawInvalid();
  ASSERT_EQ(painter.renders.size(), 1u);
  EXPECT_EQ(painter.renders[0].widget->GetId(), 11);
  EXPECT_EQ(painter.renders[0].rect, ZqRect(0, 0, 100, 50));
  painter.renders.clear();

  // From 30 to 80 still means tiles 0 and 1, so there is nothing to paint and no third surface is
  // created.
  layer.SetRect(ZqRect(0, 30, 100, 80), 0, 0);  // the same two tiles
  layer.RedrawInvalid();
  EXPECT_TRUE(painter.renders.empty());
  EXPECT_TRUE(layer.IsPending()) << "presented again at the new place";
  EXPECT_EQ(layer.created, 2);
}

// The clear before a repaint: a see-through layer widget over a new (red)
// surface leaves transparency where nothing is drawn.
class SeeThroughRoot : public GraphicsTest {};

// Says it is opaque but draws nothing, so the pixels left afterwards show what the layer did
// before the drawing.
class ClaimsOpaque : public ZqTestColorWidget {
 public:
  ClaimsOpaque() : ZqTestColorWidget(1, ZqRect(0, 0, 60, 40), ZqColor()) {}
  bool IsOpaque() const override { return true; }
  void Draw(ZqDrawContext&, const ZqRect&) override {}
};

TEST_F(SeeThroughRoot, ANonOpaqueWidgetsRectIsClearedBeforeTheRedraw) {
  ZqTestBackingPainter painter;
  ZqTestColorWidget widget(1, ZqRect(0, 0, 60, 40), ZqColor(0, 0, 0, 0));
  auto* child = new ZqTestColorWidget(2, ZqRect(0, 0, 20, 20), ZqColor(0, 200, 0, 255));
  widget.AddChild(child, false);
  CountingLayer layer(kZqLayerRoot, &widget, ZqRect(0, 0, 60, 40));
  layer.SetPainter(&painter);
  layer.EnsureTiles();
  cairo_surface_t* bitmap = layer.Surface(0)->GetBitmap();
  // A root layer's new surface starts red, so the zero expected below must come from the clear.
  ASSERT_EQ(PixelAt(bitmap, 30, 30), kRed);
  layer.RedrawInvalid();
  EXPECT_EQ(PixelAt(bitmap, 30, 30), 0u);
  // The child's green of 200 is 0xC8, at full alpha.
  EXPECT_EQ(PixelAt(bitmap, 10, 10), 0xFF00C800u);
}

TEST_F(SeeThroughRoot, AnOpaqueWidgetsRectIsNotCleared) {
  ZqTestBackingPainter painter;
  ClaimsOpaque widget;
  CountingLayer layer(kZqLayerRoot, &widget, ZqRect(0, 0, 60, 40));
  layer.SetPainter(&painter);
  layer.EnsureTiles();
  layer.RedrawInvalid();
  // IsOpaque returned true, so no clear took place and the starting red is still there.
  EXPECT_EQ(PixelAt(layer.Surface(0)->GetBitmap(), 30, 30), kRed) << "a missed repaint stays visible";
}

}  // namespace
