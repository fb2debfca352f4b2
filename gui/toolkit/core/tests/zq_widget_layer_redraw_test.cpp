// The backing layers' repaint on the widget tree's own drawing: the default
// painter finds the covering widget and renders through the tree.
#include <gtest/gtest.h>

#include <vector>

#include "gui/toolkit/core/tests/layer_fixture.h"
#include "gui/toolkit/core/tests/test_widgets.h"

namespace {

// An alpha of 255 matters here: an opaque widget that covers the dirty area lets the redraw start
// at it and skip what lies behind.
constexpr ZqColor kRootColor(20, 20, 20, 255);
constexpr ZqColor kPanelColor(40, 80, 40, 255);
constexpr ZqColor kCColor(200, 40, 40, 255);
constexpr ZqColor kNeighbourColor(40, 40, 200, 255);
constexpr ZqColor kOverColor(220, 220, 40, 255);
constexpr ZqColor kFarColor(40, 220, 220, 255);

enum : int32_t { kRoot = 1, kPanel = 2, kC = 3, kNeighbour = 4, kOver = 5, kFar = 6 };

//   R (0, 0, 400, 200), the layer's widget
//     P (0, 0, 200, 200)
//       C (20, 20, 120, 120)
//       neighbour (130, 20, 180, 60)
//     S (50, 50, 150, 150), over P and C
//     T (300, 0, 400, 50)
class TreeRedraw : public GraphicsTest {
 protected:
  // The order of adding is the stacking order. S joins the root after P, so it is drawn later and
  // lies over P and everything in it.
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
    root->AdoptBackingLayer(layer);
    layer->EnsureTiles();
  }
  void TearDown() override {
    delete root;
    GraphicsTest::TearDown();
  }
  void Settle() {
    // A new layer starts wholly dirty. This uses up that first redraw, so the log later shows only
    // what the test itself caused.
    layer->RedrawInvalid();
    log.clear();
  }
  uint32_t At(int32_t x, int32_t y) const { return PixelAt(layer->Surface(0)->GetBitmap(), x, y); }
  // Ids in the order of drawing, so a comparison checks the stacking as well as the set of
  // widgets.
  std::vector<int32_t> DrawnIds() const {
    std::vector<int32_t> ids;
    for (const auto& record : log) ids.push_back(record.id);
    return ids;
  }

  // Each widget writes here through a pointer; the tree is deleted in TearDown, while the log
  // still exists.
  ZqTestColorWidget::DrawLog log;
  ZqTestColorWidget* root = nullptr;
  ZqTestColorWidget* panel = nullptr;
  ZqTestColorWidget* c = nullptr;
  ZqTestColorWidget* neighbour = nullptr;
  ZqTestColorWidget* over = nullptr;
  ZqTestColorWidget* far = nullptr;
  CountingLayer* layer = nullptr;
};

typedef std::vector<int32_t> Ids;

TEST_F(TreeRedraw, TheFirstRedrawPaintsEveryWidget) {
  layer->RedrawInvalid();
  // Parents come before their children, and siblings in the order they were added.
  EXPECT_EQ(DrawnIds(), (Ids{kRoot, kPanel, kC, kNeighbour, kOver, kFar}));
  EXPECT_EQ(At(5, 5), Argb(kPanelColor));
  EXPECT_EQ(At(30, 30), Argb(kCColor));
  // This point lies in P, C and S alike, and the topmost one shows.
  EXPECT_EQ(At(100, 100), Argb(kOverColor));
  EXPECT_EQ(At(250, 100), Argb(kRootColor));
  EXPECT_EQ(At(350, 10), Argb(kFarColor));
}

TEST_F(TreeRedraw, ADirtyRectInsideAGrandchildStartsThereThenDrawsWhatLiesOverIt) {
  Settle();
  // Lies wholly inside C, which is opaque, so root and panel need no drawing. S begins at (50, 50)
  // and overlaps the corner.
  const ZqRect dirty(30, 30, 60, 60);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  EXPECT_EQ(DrawnIds(), (Ids{kC, kOver}));
  ASSERT_EQ(log.size(), 2u);
  // Clips are in each widget's own coordinates. For C, 30 - 20 and 60 - 20 give 10 to 40; for S
  // the overlap from 50 to 60 becomes 0 to 10.
  EXPECT_EQ(log[0].clip, ZqRect(10, 10, 40, 40));
  EXPECT_EQ(log[1].clip, ZqRect(0, 0, 10, 10));
  EXPECT_EQ(At(35, 35), Argb(kCColor));
  EXPECT_EQ(At(55, 55), Argb(kOverColor));
}

TEST_F(TreeRedraw, ASeeThroughStartWidgetHasWhatLiesBehindItDrawnFirst) {
  // Half transparent now, so C can no longer be the first widget drawn.
  c->SetColor(ZqColor(200, 40, 40, 128));
  Settle();
  const ZqRect dirty(30, 30, 40, 40);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  // The panel is opaque: nothing behind it is needed.
  EXPECT_EQ(DrawnIds(), (Ids{kPanel, kC}));
  EXPECT_EQ(log[0].clip, ZqRect(30, 30, 40, 40));
  const uint32_t mixed = At(35, 35);
  EXPECT_EQ(mixed >> 24, 255u) << "blended over the panel, not over red";
  // Red mixes to about 200 * 128 / 255 + 40 * 127 / 255, near 120. A value of 200 would mean that
  // C had been painted without blending.
  EXPECT_LT((mixed >> 16) & 0xFF, 200u);
}

TEST_F(TreeRedraw, AWidgetWithALayerOfItsOwnIsNotAStartWidget) {
  Settle();
  // Adopted after the first redraw, so the log below holds only the new request.
  c->AdoptBackingLayer(new CountingLayer(kZqLayerWidget, c, ZqRect(0, 0, 100, 100)));
  const ZqRect dirty(30, 30, 40, 40);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  EXPECT_EQ(DrawnIds(), Ids{kPanel}) << "C draws into its own layer";
}

TEST_F(TreeRedraw, HiddenWidgetsAreNeitherStartNorOver) {
  Settle();
  // Hidden without a redraw, which leaves the rectangle below as the sole dirty area. The same
  // rectangle draws C and then S while S is visible.
  over->SetVisible(false, false);
  const ZqRect dirty(30, 30, 60, 60);
  layer->Invalidate(&dirty);
  layer->RedrawInvalid();
  EXPECT_EQ(DrawnIds(), Ids{kC});
}

TEST_F(TreeRedraw, AChangeInvalidatedInTheTreeIsRepaintedByTheLayer) {
  Settle();
  neighbour->SetColor(kFarColor);
  neighbour->Invalidate();
  layer->RedrawInvalid();
  // The neighbour covers (130, 20, 180, 60) and S starts at (50, 50), so they share x from 130 to
  // 150 and y from 50 to 60.
  EXPECT_EQ(DrawnIds(), (Ids{kNeighbour, kOver})) << "S lies over the neighbour's lower left";
  EXPECT_EQ(At(130, 20), Argb(kFarColor));
  EXPECT_EQ(At(140, 55), Argb(kOverColor));
  EXPECT_EQ(At(179, 59), Argb(kFarColor));
  // Right and bottom edges are exclusive: (179, 59) is the neighbour's last pixel and (180, 60)
  // already belongs to the panel.
  EXPECT_EQ(At(180, 60), Argb(kPanelColor));
}

TEST_F(TreeRedraw, HidingAWidgetRepaintsWhatItCovered) {
  Settle();
  // Asking for the redraw marks the area S leaves, which is then filled from below: C up to 120
  // and the panel beyond it.
  over->SetVisible(false, true);
  layer->RedrawInvalid();
  EXPECT_EQ(At(100, 100), Argb(kCColor));
  EXPECT_EQ(At(140, 140), Argb(kPanelColor));
}

}  // namespace
