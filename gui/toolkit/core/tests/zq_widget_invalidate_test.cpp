/*
 * Follows a redraw request from a widget up to the backing layer that collects it. The fixture
 * builds a root with a layer, a panel and a focused widget, and each test changes one thing and
 * reads the layer's dirty rectangles. On the way up a request is moved into each parent's
 * coordinates, clipped, and dropped if something on the path is hidden. Later tests give the panel
 * or the widget a layer of its own and check that it follows bounds and viewport. Layers must
 * start clean, or old dirty areas would mix with the ones under test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/toolkit/core/tests/layer_fixture.h"
#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

// A shown root without a window, with a backing layer at the top.
class LayeredRoot : public ZqRootWidget {
 public:
  // Marked visible by hand because there is no window to show it; a hidden ancestor would swallow
  // the requests of the whole tree.
  LayeredRoot() : ZqRootWidget(nullptr, 400, 300) { data_->visible = 1; }
  void Adopt(ZqBackingLayer* layer) { data_->backingLayer = layer; }
};

// Reports a part of itself as what a value change redraws, and counts the
// questions.
class ValueRectWidget : public TestWidget {
 public:
  using TestWidget::TestWidget;
  // The fixed 10 x 5 answer is smaller than the widget, so a value redraw can be told from a full
  // one.
  ZqRect GetValueRect(int32_t, int32_t) override {
    ++asked;
    return ZqRect(0, 0, 10, 5);
  }
  int32_t asked = 0;
};

// Dirty rectangles of a layer's single surface, which starts clean.
CountingLayer* CleanLayer(int32_t kind, ZqWidget* widget, const ZqRect& rect) {
  auto* layer = new CountingLayer(kind, widget, rect);
  // The surface has to exist before its dirty list can be cleared.
  layer->EnsureTiles();
  layer->Surface(0)->ClearInvalid();
  return layer;
}

std::vector<ZqRect> DirtyOf(const CountingLayer* layer) {
  const ZqInvalidateList& list = layer->Surface(0)->GetDirtyList();
  return std::vector<ZqRect>(list.begin(), list.end());
}

// root (layer) -> panel {10, 20, 210, 170} -> widget {5, 5, 45, 35},
// focusable and focused.
class InvalidateTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    root = new LayeredRoot();
    layer = CleanLayer(kZqLayerRoot, root, ZqRect(0, 0, 400, 300));
    root->Adopt(layer);
    // Hands the layer to the root, which is why TearDown deletes the root alone.
    root->SetFlags(kZqFlagOwnsBackingLayer, true, false);
    root->AddChild(panel, false);
    panel->AddChild(widget, false);
    widget->SetFlags(kZqFlagFocusable, true, false);
    widget->SetFocus(true, false);
    // Taking the focus has been recorded by now; clearing it lets a test claim that no focus event
    // followed.
    widget->focusEvents.clear();
    Clear();
  }
  void TearDown() override {
    // The options are global, so immediate drawing set by one test would otherwise carry over into
    // the next.
    ZqSetToolkitOptions(0);
    delete root;
    GraphicsTest::TearDown();
  }
  void Clear() { layer->Surface(0)->ClearInvalid(); }
  std::vector<ZqRect> Dirty() const { return DirtyOf(layer); }

  LayeredRoot* root = nullptr;
  CountingLayer* layer = nullptr;
  // Created with the fixture and owned by the tree once SetUp has added them.
  TestWidget* panel = new TestWidget(1, ZqRect(10, 20, 210, 170));
  ValueRectWidget* widget = new ValueRectWidget(2, ZqRect(5, 5, 45, 35));
};

typedef std::vector<ZqRect> Rects;

TEST_F(InvalidateTest, ReachesTheLayerInItsCoordinates) {
  widget->Invalidate();
  // The panel's offset (10, 20) is added to the widget's bounds: 5 + 10, 5 + 20, 45 + 10, 35 + 20.
  EXPECT_EQ(Dirty(), Rects{ZqRect(15, 25, 55, 55)});
  EXPECT_TRUE(layer->IsPending());
}

TEST_F(InvalidateTest, AHiddenWidgetIsRedrawnOnlyWhileItIsBeingHidden) {
  widget->SetVisible(false, false);
  widget->Invalidate();
  EXPECT_TRUE(Dirty().empty());
  widget->SetVisible(true, false);
  widget->SetVisible(false, true);  // the area it leaves
  EXPECT_EQ(Dirty(), Rects{ZqRect(15, 25, 55, 55)});
  Clear();
  widget->SetVisible(true, false);
  // The widget itself stays visible here; only its parent is hidden.
  panel->SetVisible(false, false);
  widget->Invalidate();
  EXPECT_TRUE(Dirty().empty()) << "hidden through an ancestor";
}

TEST_F(InvalidateTest, AnEmptyRectangleIsNoRequest) {
  // Left equals right, so the width is zero although the height is 15.
  const ZqRect empty(5, 5, 5, 20);
  widget->InvalidateRect(&empty);
  EXPECT_TRUE(Dirty().empty());
}

TEST_F(InvalidateTest, ClippedToEveryAncestor) {
  widget->SetBounds(ZqRect(190, 100, 230, 160), false);
  widget->Invalidate();
  // In the layer the widget spans (200, 120, 240, 180), and the panel's right and bottom edges at
  // 210 and 170 cut it off.
  EXPECT_EQ(Dirty(), Rects{ZqRect(200, 120, 210, 170)});
  Clear();
  widget->SetBounds(ZqRect(300, 300, 310, 310), false);
  widget->Invalidate();
  EXPECT_TRUE(Dirty().empty()) << "wholly outside its parent";
}

TEST_F(InvalidateTest, ClippedToTheViewportOfAnAncestor) {
  panel->SetViewportRect(ZqRect(0, 0, 20, 20));
  const ZqRect inside(0, 0, 40, 30);
  widget->InvalidateRect(&inside);
  // The viewport lies at (10, 20, 30, 40) in the layer. Its overlap with the widget's (15, 25, 55,
  // 55) is what remains.
  EXPECT_EQ(Dirty(), Rects{ZqRect(15, 25, 30, 40)});
  Clear();
  // A widget's own viewport is its visible area.
  widget->SetViewportRect(ZqRect(2, 2, 6, 6));
  widget->InvalidateRect(nullptr);
  // With a null rectangle the request is the widget's own viewport: (2, 2, 6, 6) moved by (15,
  // 25).
  EXPECT_EQ(Dirty(), Rects{ZqRect(17, 27, 21, 31)});
}

TEST_F(InvalidateTest, TheNearestLayerEndsTheWalk) {
  CountingLayer* panelLayer = CleanLayer(kZqLayerWidget, panel, ZqRect(0, 0, 200, 150));
  panel->Data().backingLayer = panelLayer;
  widget->Invalidate();
  // The panel's layer starts at the panel's origin, so the offset (10, 20) is not added, and the
  // root's layer hears nothing.
  EXPECT_EQ(DirtyOf(panelLayer), Rects{ZqRect(5, 5, 45, 35)});
  EXPECT_TRUE(Dirty().empty());
}

TEST_F(InvalidateTest, AValueChangeRedrawsItsValueRect) {
  widget->SetValue(3, kZqNotifyProgramValueChange, true);
  EXPECT_EQ(widget->asked, 1);
  // The value rectangle (0, 0, 10, 5) moved by (15, 25).
  EXPECT_EQ(Dirty(), Rects{ZqRect(15, 25, 25, 30)});
  Clear();
  widget->SetValue(3, kZqNotifyProgramValueChange, true);
  EXPECT_TRUE(Dirty().empty()) << "unchanged";
  widget->SetValue(4, kZqNotifyProgramValueChange, false);
  EXPECT_TRUE(Dirty().empty()) << "no redraw asked";
}

TEST_F(InvalidateTest, ImmediateDrawingDrawsAtOnceInsteadOfMarkingTheLayer) {
  ZqSetToolkitOptions(kZqOptionImmediateDrawing);
  widget->SetValue(6, kZqNotifyProgramValueChange, true);
  // The value rectangle only serves to mark a layer, so this mode does not ask for it.
  EXPECT_EQ(widget->asked, 0);
  // Without a window there is no context to draw into, and no layer is
  // marked.
  widget->Invalidate();
  EXPECT_TRUE(Dirty().empty());
}

TEST_F(InvalidateTest, MovingAwayRepaintsBothPlacesAndKeepsTheFocus) {
  widget->SetBounds(ZqRect(100, 100, 140, 130), true);
  // The place left comes first, then the new one at 100 + 10 and 100 + 20. The two stay separate
  // instead of being joined into one large rectangle.
  EXPECT_EQ(Dirty(), (Rects{ZqRect(15, 25, 55, 55), ZqRect(110, 120, 150, 150)}));
  EXPECT_TRUE(widget->HasFocus());
  Clear();
  widget->MoveTo(ZqPoint(0, 0), true);
  EXPECT_EQ(Dirty(), (Rects{ZqRect(110, 120, 150, 150), ZqRect(10, 20, 50, 50)}));
  EXPECT_TRUE(widget->HasFocus());
}

TEST_F(InvalidateTest, GrowingInPlaceRepaintsTheNewAreaWithoutHiding) {
  // The new bounds contain the old (5, 5, 45, 35), so one rectangle covers both, and the focus is
  // not dropped and taken again on the way.
  widget->SetBounds(ZqRect(0, 0, 100, 100), true);
  EXPECT_EQ(Dirty(), Rects{ZqRect(10, 20, 110, 120)});
  EXPECT_TRUE(widget->focusEvents.empty());
  EXPECT_TRUE(widget->HasFocus());
}

TEST_F(InvalidateTest, BoundsWithAlignmentRepaintOnlyWhenSomethingChanged) {
  widget->SetBoundsWithAlignment(ZqRect(5, 5, 45, 35), 0, 0);
  EXPECT_TRUE(Dirty().empty());
  // The bounds are the same; the changed alignment alone causes a full repaint.
  widget->SetBoundsWithAlignment(ZqRect(5, 5, 45, 35), 0.5f, 0);
  EXPECT_EQ(Dirty(), Rects{ZqRect(15, 25, 55, 55)});
}

TEST_F(InvalidateTest, ALayerFollowsItsWidgetsSizeAndViewport) {
  CountingLayer* panelLayer = CleanLayer(kZqLayerScrolled, panel, ZqRect(0, 0, 200, 150));
  panel->Data().backingLayer = panelLayer;
  panel->SetBounds(ZqRect(10, 20, 260, 220), false);  // grows in place
  EXPECT_EQ(panelLayer->GetRect(), ZqRect(0, 0, 250, 200));
  // The layer is wholly dirty even though the call asked for no redraw, because its size has
  // changed.
  EXPECT_EQ(DirtyOf(panelLayer), Rects{ZqRect(0, 0, 250, 200)});
  panel->SetViewportRect(ZqRect(10, 10, 60, 60));
  EXPECT_EQ(panelLayer->GetRect(), ZqRect(10, 10, 60, 60));
  // An empty viewport means none, and the layer goes back to the panel's full size.
  panel->SetViewportRect(ZqRect());
  EXPECT_EQ(panelLayer->GetRect(), ZqRect(0, 0, 250, 200));
}

TEST_F(InvalidateTest, AWidgetLayerTakesItsWindowPlace) {
  CountingLayer* widgetLayer = CleanLayer(kZqLayerWidget, widget, ZqRect(0, 0, 40, 30));
  widget->Data().backingLayer = widgetLayer;
  widget->SetBounds(ZqRect(50, 60, 150, 160), false);
  EXPECT_EQ(widgetLayer->GetRect(), ZqRect(0, 0, 100, 100));
  // The layer's own rectangle stays at the origin, while its window place adds the panel's offset:
  // 50 + 10 and 60 + 20.
  EXPECT_EQ(widgetLayer->GetWindowRect(), ZqRect(60, 80, 160, 180));
  EXPECT_EQ(widgetLayer->GetOrigin(), ZqPoint(60, 80));
}

TEST_F(InvalidateTest, RefreshBackingLayerMovesTheLayerToTheViewportAndRedrawsIt) {
  CountingLayer* panelLayer = CleanLayer(kZqLayerScrolled, panel, ZqRect(0, 0, 200, 150));
  panel->Data().backingLayer = panelLayer;
  // Written straight into the data, so the layer does not learn of it until the refresh below.
  panel->Data().viewport = ZqRect(0, 50, 200, 100);
  panel->RefreshBackingLayer();
  EXPECT_EQ(panelLayer->GetRect(), ZqRect(0, 50, 200, 100));
  EXPECT_FALSE(DirtyOf(panelLayer).empty());
}

TEST_F(InvalidateTest, DrawingAWidgetWithALayerIntoAnotherContextRedrawsTheLayer) {
  CountingLayer* widgetLayer = CleanLayer(kZqLayerWidget, widget, ZqRect(0, 0, 40, 30));
  widget->Data().backingLayer = widgetLayer;
  auto other = ZqMemoryDrawContextCairo::Create(ZqPoint(40, 30));
  // Painting goes to a context other than the layer's, and the widget's own layer is marked for
  // redraw as a whole.
  widget->DrawSubtree(*other, widget->GetSizeRect(), false, false);
  EXPECT_EQ(DirtyOf(widgetLayer), Rects{ZqRect(0, 0, 40, 30)});
}

}  // namespace
