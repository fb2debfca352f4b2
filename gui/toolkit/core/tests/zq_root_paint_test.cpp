// The root repainting a window rectangle through its port's draw context:
// from the deepest widget that covers the rectangle, with what lies above
// that widget's ancestors drawn over it, and nothing beyond the rectangle.
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/premultiply.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/testing/test_paint_widget.h"
#include "gui/toolkit/testing/test_window_port.h"

namespace {

constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kRed = 0xFFC82828u;
constexpr uint32_t kBlue = 0xFF2828C8u;
constexpr uint32_t kGreen = 0xFF28C828u;

// The root of a 300 x 200 window: a grey panel P {0, 0, 200, 200} holding
// a red C {20, 20, 120, 120}; the root's later child, a blue B
// {100, 100, 250, 180}, overlaps C; a hidden green H over everything.
class RootPaint : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    dc = ZqMemoryDrawContextCairo::Create(ZqPoint(300, 200));
    ASSERT_TRUE(dc);
    port = std::make_unique<ZqTestWindowPort>(300, 200);
    port->drawContext = dc.get();
    ZqRootWidget& root = port->Root();
    p = new ZqTestPaintWidget(1, ZqRect(0, 0, 200, 200), ZqColor::FromArgb(kGrey));
    c = new ZqTestPaintWidget(2, ZqRect(20, 20, 120, 120), ZqColor::FromArgb(kRed));
    b = new ZqTestPaintWidget(3, ZqRect(100, 100, 250, 180), ZqColor::FromArgb(kBlue));
    h = new ZqTestPaintWidget(4, ZqRect(0, 0, 300, 200), ZqColor::FromArgb(kGreen));
    p->AddChild(c, false);
    root.AddChild(p, false);
    root.AddChild(b, false);
    root.AddChild(h, false);
    h->SetVisible(false, false);
  }
  void TearDown() override {
    port.reset();
    dc.reset();
    GraphicsTest::TearDown();
  }
  uint32_t Pixel(int32_t x, int32_t y) const {
    cairo_surface_t* s = dc->Surface();
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return ZqUnpremultiply(reinterpret_cast<const uint32_t*>(row)[x]);
  }

  std::unique_ptr<ZqMemoryDrawContextCairo> dc;
  std::unique_ptr<ZqTestWindowPort> port;
  ZqTestPaintWidget* p = nullptr;
  ZqTestPaintWidget* c = nullptr;
  ZqTestPaintWidget* b = nullptr;
  ZqTestPaintWidget* h = nullptr;
};

TEST_F(RootPaint, DeepStartWithTheAncestorsLaterSiblingOverItWithinTheRectOnly) {
  port->Root().PaintRect(ZqRect(30, 30, 115, 115));
  EXPECT_EQ(Pixel(50, 50), kRed);
  EXPECT_EQ(Pixel(99, 99), kRed);
  EXPECT_EQ(Pixel(100, 100), kBlue);
  EXPECT_EQ(Pixel(114, 114), kBlue);
  // Beyond the rectangle nothing is touched, not even by the sibling.
  EXPECT_EQ(Pixel(115, 115), kClear);
  EXPECT_EQ(Pixel(29, 29), kClear);
  EXPECT_EQ(Pixel(150, 150), kClear);
  EXPECT_EQ(port->contextsTaken, 1);
  EXPECT_EQ(port->contextsReleased, 1);
}

TEST_F(RootPaint, RectCoveredByNoChildStartsAtTheRootsBackground) {
  port->Root().PaintRect(ZqRect(190, 50, 260, 150));
  EXPECT_EQ(Pixel(195, 60), kGrey);
  EXPECT_EQ(Pixel(210, 60), kBlack);
  EXPECT_EQ(Pixel(195, 120), kBlue);
  EXPECT_EQ(Pixel(255, 120), kBlack);
  EXPECT_EQ(Pixel(265, 120), kClear);
  EXPECT_EQ(Pixel(195, 160), kClear);
}

TEST_F(RootPaint, RectReachingOutsideTheRootStartsAtTheRoot) {
  port->Root().PaintRect(ZqRect(280, 180, 400, 400));
  EXPECT_EQ(Pixel(290, 190), kBlack);
  EXPECT_EQ(Pixel(279, 179), kClear);
}

TEST_F(RootPaint, HiddenLaterSiblingIsNotDrawn) {
  port->Root().PaintRect(ZqRect(0, 0, 300, 200));
  EXPECT_EQ(Pixel(10, 10), kGrey);
  EXPECT_EQ(Pixel(60, 60), kRed);
  EXPECT_EQ(Pixel(110, 110), kBlue);
  EXPECT_EQ(Pixel(280, 190), kBlack);
}

TEST_F(RootPaint, WithoutADrawContextNothingIsDrawnOrReleased) {
  port->drawContext = nullptr;
  port->Root().PaintRect(ZqRect(30, 30, 115, 115));
  EXPECT_EQ(port->contextsReleased, 0);
  EXPECT_EQ(Pixel(50, 50), kClear);
}

}  // namespace
