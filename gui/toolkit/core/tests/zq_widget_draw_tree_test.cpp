#include <gtest/gtest.h>

#include <vector>

#include "gui/toolkit/core/tests/layer_fixture.h"
#include "gui/toolkit/core/tests/paint_fixture.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/testing/test_color_widget.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

constexpr ZqColor kTopColor(20, 20, 20, 255);
constexpr ZqColor kAColor(200, 40, 40, 255);
constexpr ZqColor kBColor(40, 40, 200, 255);
constexpr ZqColor kChildColor(40, 200, 40, 255);

// Logs its overlay drawing next to its draws.
class OverlayWidget : public ZqTestColorWidget {
 public:
  OverlayWidget(int32_t id, const ZqRect& rect, ZqColor color, DrawLog* log)
      : ZqTestColorWidget(id, rect, color, log) {}
  void DrawOverlay(ZqDrawContext&) override { overlays.push_back(GetId()); }
  static std::vector<int32_t> overlays;
};
std::vector<int32_t> OverlayWidget::overlays;

// top {0, 0, 200, 200} -> a {10, 10, 110, 110} -> child {20, 20, 60, 60};
// top -> b {80, 80, 180, 180}, drawn after a.
class DrawTreeTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    OverlayWidget::overlays.clear();
    top.AddChild(a, false);
    a->AddChild(child, false);
    top.AddChild(b, false);
  }
  std::vector<int32_t> Drawn() const {
    std::vector<int32_t> ids;
    for (const auto& r : log) ids.push_back(r.id);
    return ids;
  }
  ZqTestColorWidget::DrawLog log;
  OverlayWidget top{1, ZqRect(0, 0, 200, 200), kTopColor, &log};
  OverlayWidget* a = new OverlayWidget(2, ZqRect(10, 10, 110, 110), kAColor, &log);
  OverlayWidget* child = new OverlayWidget(3, ZqRect(20, 20, 60, 60), kChildColor, &log);
  OverlayWidget* b = new OverlayWidget(4, ZqRect(80, 80, 180, 180), kBColor, &log);
};

TEST_F(DrawTreeTest, ChildrenInOrderLaterOnTopThenTheOverlays) {
  top.DrawSubtree(*dc, top.GetSizeRect(), false, false);
  EXPECT_EQ(Drawn(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(OverlayWidget::overlays, (std::vector<int32_t>{3, 2, 4, 1}));
  EXPECT_EQ(Pixel(5, 5), kTopColor.ToArgb());
  EXPECT_EQ(Pixel(40, 40), kChildColor.ToArgb());
  EXPECT_EQ(Pixel(90, 90), kBColor.ToArgb()) << "b over a";
  EXPECT_EQ(Pixel(200, 200), 0u);
}

TEST_F(DrawTreeTest, OnlyWhatTheClipReaches) {
  top.DrawSubtree(*dc, ZqRect(150, 0, 200, 50), false, false);
  EXPECT_EQ(Drawn(), std::vector<int32_t>{1});
  log.clear();
  top.DrawSubtree(*dc, ZqRect(0, 0, 50, 50), false, false);
  ASSERT_EQ(Drawn(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(log[1].clip, ZqRect(0, 0, 40, 40)) << "the clip in a's coordinates";
  EXPECT_EQ(log[2].clip, ZqRect(0, 0, 20, 20));
  EXPECT_EQ(Pixel(50, 50), 0u);
}

TEST_F(DrawTreeTest, HiddenWidgetsAreNotDrawn) {
  a->SetVisible(false, false);
  top.DrawSubtree(*dc, top.GetSizeRect(), false, false);
  EXPECT_EQ(Drawn(), (std::vector<int32_t>{1, 4}));
}

TEST_F(DrawTreeTest, LaterSiblingsStayOnTop) {
  dc->SetOrigin(ZqPoint(10, 10));
  a->DrawSubtree(*dc, a->GetSizeRect(), true, false);
  EXPECT_EQ(Drawn(), (std::vector<int32_t>{2, 3, 4}));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].clip, ZqRect(0, 0, 30, 30)) << "b only where it overlaps a";
  EXPECT_EQ(Pixel(100, 100), kBColor.ToArgb());
  EXPECT_EQ(Pixel(111, 111), 0u);
}

TEST_F(DrawTreeTest, ViewportsLimitWhatIsDrawn) {
  a->SetViewportRect(ZqRect(0, 0, 30, 30));
  top.DrawSubtree(*dc, top.GetSizeRect(), false, true);
  // Child reaches into a's viewport; pixels outside it stay empty.
  EXPECT_EQ(Drawn(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Pixel(35, 35), kChildColor.ToArgb());
  EXPECT_EQ(Pixel(45, 45), kTopColor.ToArgb());
  log.clear();
  child->SetBounds(ZqRect(40, 40, 60, 60), false);  // outside a's viewport
  top.DrawSubtree(*dc, top.GetSizeRect(), false, true);
  EXPECT_EQ(Drawn(), (std::vector<int32_t>{1, 2, 4}));
  log.clear();
  child->DrawSubtree(*dc, child->GetSizeRect(), false, true);
  EXPECT_TRUE(log.empty()) << "a widget outside an ancestor's viewport draws nothing";
  child->DrawSubtree(*dc, child->GetSizeRect(), false, false);
  EXPECT_EQ(Drawn(), std::vector<int32_t>{3});
}

TEST_F(DrawTreeTest, AnAnimatedWidgetIsDrawnAtItsSubPixelOffsetPastItsBounds) {
  ZqTestPaintWidget moving(9, ZqRect(0, 0, 20, 20), kAColor);
  moving.SetAnimating(true);
  moving.SetAlignment(0.5f, 0);
  moving.DrawSubtree(*dc, ZqRect(0, 0, 20, 20), false, false);
  EXPECT_EQ(Pixel(10, 10), kAColor.ToArgb());
  EXPECT_GT(Pixel(20, 10) >> 24, 0u) << "the clip reaches one pixel further";
  EXPECT_EQ(Pixel(10, 20), 0u) << "no offset in y: no wider clip there";
  Fresh();
  moving.SetAnimating(false);
  moving.DrawSubtree(*dc, ZqRect(0, 0, 20, 20), false, false);
  EXPECT_EQ(Pixel(20, 10), 0u) << "at rest: neither offset nor wider clip";
  EXPECT_EQ(Pixel(19, 10), kAColor.ToArgb());
}

TEST_F(DrawTreeTest, RenderImmediateDrawsWhatShowsThroughAndWhatLiesOver) {
  // A see-through a: top shows behind it; b lies over it; the ancestors'
  // overlays come last.
  a->SetColor(ZqColor(200, 40, 40, 128));
  a->RenderImmediate(dc.get(), nullptr, true);
  EXPECT_EQ(Drawn(), (std::vector<int32_t>{1, 2, 3, 4}));
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].clip, ZqRect(10, 10, 110, 110)) << "top only behind a";
  EXPECT_EQ(OverlayWidget::overlays, (std::vector<int32_t>{3, 2, 4, 1}));
  const uint32_t mixed = Pixel(15, 15);
  EXPECT_EQ(mixed >> 24, 255u);
  EXPECT_GT((mixed >> 16) & 0xFF, 100u);
  EXPECT_LT((mixed >> 16) & 0xFF, 200u);
  EXPECT_EQ(Pixel(5, 5), 0u) << "outside a";
  EXPECT_EQ(Pixel(100, 100), kBColor.ToArgb());
}

TEST_F(DrawTreeTest, RenderImmediateOfAnOpaqueWidgetDrawsNothingBehind) {
  child->RenderImmediate(dc.get(), nullptr, true);
  EXPECT_EQ(Drawn(), std::vector<int32_t>{3});
  EXPECT_EQ(Pixel(40, 40), kChildColor.ToArgb()) << "placed at its origin in the root";
  EXPECT_EQ(OverlayWidget::overlays, (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(DrawTreeTest, RenderImmediateOfAHiddenWidgetDrawsWhatItLeaves) {
  child->SetVisible(false, false);
  const ZqRect part(0, 0, 10, 10);
  child->RenderImmediate(dc.get(), &part, true);
  EXPECT_EQ(Drawn(), std::vector<int32_t>{2});
  EXPECT_EQ(Pixel(35, 35), kAColor.ToArgb());
  EXPECT_EQ(Pixel(45, 45), 0u);
}

TEST_F(DrawTreeTest, FindCoveringWidgetGoesAsDeepAsItCan) {
  EXPECT_EQ(top.FindCoveringWidget(top.GetSizeRect()), &top);
  EXPECT_EQ(top.FindCoveringWidget(ZqRect(190, 190, 210, 210)), nullptr);
  EXPECT_EQ(top.FindCoveringWidget(ZqRect(35, 35, 45, 45)), child);
  EXPECT_EQ(top.FindCoveringWidget(ZqRect(95, 95, 100, 100)), b) << "the topmost first";
  EXPECT_EQ(top.FindCoveringWidget(ZqRect(5, 5, 50, 50)), &top);
  b->SetVisible(false, false);
  EXPECT_EQ(top.FindCoveringWidget(ZqRect(95, 95, 100, 100)), a);
  child->AdoptBackingLayer(new CountingLayer(kZqLayerWidget, child, ZqRect(0, 0, 40, 40)));
  EXPECT_EQ(top.FindCoveringWidget(ZqRect(35, 35, 45, 45)), a) << "a widget with its own layer";
}

// What shows of content: a scrollable widget's container, a scrollable
// panel's viewport, each moved by the scroll position.
class ScrolledPanel : public ZqTestColorWidget {
 public:
  ScrolledPanel() : ZqTestColorWidget(1, ZqRect(0, 0, 100, 80), kTopColor) {}
  ZqWidgetType GetType() const override { return kZqTypeScrollablePanel; }
  ZqPoint GetScrollPosition() const override { return ZqPoint(7, 9); }
};

TEST(ZqWidgetVisibleContent, FromTheScrollContainerOrTheScrollablePanel) {
  ScrolledPanel panel;
  auto* content = new TestWidget(2, ZqRect(0, 0, 400, 400));
  panel.AddChild(content, false);
  panel.SetViewportRect(ZqRect(0, 0, 84, 64));
  EXPECT_EQ(content->GetVisibleContentRect(), ZqRect(7, 9, 91, 73));
  EXPECT_EQ(panel.GetVisibleContentRect(), ZqRect());

  TestWidget top(3, ZqRect(0, 0, 300, 300));
  auto* scrolled = new TestWidget(4, ZqRect(0, 0, 120, 90));
  top.AddChild(scrolled, false);
  ZqTestScrollContainer::Wrap(scrolled);
  EXPECT_EQ(scrolled->GetVisibleContentRect(), ZqRect(0, 0, 120, 90));
}

}  // namespace
