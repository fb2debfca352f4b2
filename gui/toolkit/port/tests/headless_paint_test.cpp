// The headless port's paint in its loop: once per pass after the events,
// nothing while unmapped, exposed areas copied back from the back buffer,
// and layers and captures made through the port.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/tests/rect_print.h"
#include "gui/toolkit/core/zq_backing_layer_cairo.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/testing/test_color_widget.h"

namespace {

constexpr ZqColor kRed(200, 40, 40, 255);
constexpr ZqColor kGreen(40, 200, 40, 255);
constexpr ZqColor kBlue(30, 30, 220, 255);

// Naming the member through the derived struct gives access to a protected field, while the
// pointer formed has the type of a ZqWidget member and so works on any widget. No DataAccess
// object is ever made.
struct DataAccess : ZqWidget {
  static ZqWidgetData& Of(ZqWidget& widget) { return *(widget.*(&DataAccess::data_)); }
};

// A 400 x 300 headless port: a red A {20, 20, 120, 80} and a green B
// {200, 100, 300, 200}, drawn once already.
class HeadlessPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    ZqToolkitInit(0);
    // The clock is set before the port is made, so each test starts from the same time.
    ZqHeadlessSetClock(1000);
    port = ZqWindowPortHeadless::Create(400, 300);
    ASSERT_TRUE(port);
    Root().SetVisible(true, false);
    a = new ZqTestColorWidget(1, ZqRect(20, 20, 120, 80), kRed, &log);
    b = new ZqTestColorWidget(2, ZqRect(200, 100, 300, 200), kGreen, &log);
    Root().AddChild(a, false);
    Root().AddChild(b, false);
    // The first full paint happens here; clearing the log and the copies afterwards leaves a test
    // with just what it causes itself.
    Root().Invalidate();
    port->RunPending();
    log.clear();
    port->ForgetCopies();
  }
  void TearDown() override {
    // The overlay goes while the port that made its layer still exists, and the port goes before
    // the toolkit shuts down.
    overlay.reset();
    port.reset();
    ZqToolkitShutdown();
  }
  ZqRootWidget& Root() { return *port->GetRootWidget(); }
  int32_t Paints() const { return port->Painter().PaintCount(); }

  ZqTestColorWidget::DrawLog log;
  std::unique_ptr<ZqWindowPortHeadless> port;
  ZqTestColorWidget* a = nullptr;
  ZqTestColorWidget* b = nullptr;
  std::unique_ptr<ZqTestColorWidget> overlay;
};

TEST_F(HeadlessPaint, InvalidationsBetweenTwoPassesMakeOnePaint) {
  const int32_t paints = Paints();
  for (int i = 0; i < 5; ++i) a->Invalidate();
  EXPECT_EQ(Paints(), paints) << "nothing paints before the pass";
  port->RunPending();
  EXPECT_EQ(Paints(), paints + 1);
  // One entry with id 1: B is not drawn again, and the area copied is just that of A.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].id, 1);
  EXPECT_EQ(port->Shown().copies, std::vector<ZqRect>{ZqRect(20, 20, 120, 80)});
  EXPECT_EQ(port->Shown().PixelAt(50, 50), kRed.ToArgb());
  port->RunPending();
  EXPECT_EQ(Paints(), paints + 1) << "an idle pass paints nothing";
}

// The flag says whether one copy of the common bounds is expected instead of one copy per widget.
struct CopyCase {
  const char* name;
  int32_t widgets;
  bool bounding;
};

class HeadlessCopies : public HeadlessPaint, public ::testing::WithParamInterface<CopyCase> {};

// n small widgets apart from one another, each invalidated once.
TEST_P(HeadlessCopies, FewRectanglesOneByOneManyAsTheirBounds) {
  const CopyCase& c = GetParam();
  std::vector<ZqRect> rects;
  for (int32_t i = 0; i < c.widgets; ++i) {
    // Squares of 20 x 20, nine to a row, with gaps between them and all below B. Number 0 is {10,
    // 220, 30, 240} and number 9 starts the second row at {10, 250, 30, 270}.
    const ZqRect r(10 + (i % 9) * 40, 220 + (i / 9) * 30, 30 + (i % 9) * 40, 240 + (i / 9) * 30);
    auto* w = new ZqTestColorWidget(100 + i, r, kBlue, &log);
    Root().AddChild(w, false);
    rects.push_back(r);
  }
  // A and B are children 0 and 1, so the new widgets start at index 2.
  for (int32_t i = 0; i < c.widgets; ++i) Root().GetChildAt(2 + i)->Invalidate();
  port->RunPending();
  EXPECT_EQ(static_cast<int32_t>(log.size()), c.widgets);
  if (c.bounding) {
    // The seventeen squares together span {10, 220, 350, 270}.
    ZqRect bounds;
    for (const ZqRect& r : rects) bounds = bounds.Union(r);
    EXPECT_EQ(port->Shown().copies, std::vector<ZqRect>{bounds});
  } else {
    // Compared in order: the copies come in the order of invalidation.
    EXPECT_EQ(port->Shown().copies, rects);
  }
}

// Sixteen and seventeen stand on either side of the limit: sixteen rectangles are still copied
// singly, one more turns them into a single copy.
INSTANTIATE_TEST_SUITE_P(Counts, HeadlessCopies,
                         ::testing::Values(CopyCase{"Three", 3, false}, CopyCase{"Sixteen", 16, false},
                                           CopyCase{"Seventeen", 17, true}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST_F(HeadlessPaint, ExposeIsCopiedFromTheBackBufferWithoutDrawing) {
  port->InjectExpose(ZqRect(0, 0, 250, 150));
  port->RunPending();
  // The exposed area covers A and part of B, yet neither draws, since the back buffer already
  // holds them.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(port->Shown().copies, std::vector<ZqRect>{ZqRect(0, 0, 250, 150)});
}

TEST_F(HeadlessPaint, NothingPaintsWhileUnmapped) {
  port->InjectMapped(false);
  const int32_t paints = Paints();
  a->Invalidate();
  port->InjectExpose(ZqRect(0, 0, 50, 50));
  port->RunPending();
  EXPECT_EQ(Paints(), paints);
  EXPECT_TRUE(log.empty());
  // The skipped pass must keep its work pending, or the window would come up stale once mapped.
  EXPECT_TRUE(port->Painter().NeedsPaint());
  port->InjectMapped(true);
  port->RunPending();
  // The invalidation and the expose made while unmapped end in one paint.
  EXPECT_EQ(Paints(), paints + 1);
  EXPECT_EQ(port->Shown().PixelAt(50, 50), kRed.ToArgb());
}

TEST_F(HeadlessPaint, LayersAndCapturesThroughThePort) {
  ZqBackingLayer* rootLayer = port->CreateBackingLayer(kZqLayerRoot, &Root(), nullptr);
  ASSERT_NE(dynamic_cast<ZqBackingLayerCairo*>(rootLayer), nullptr);
  // The layer is set straight into the widget's data, whereas the overlay below takes its layer
  // through AdoptBackingLayer.
  DataAccess::Of(Root()).backingLayer = rootLayer;
  rootLayer->EnsureTiles();
  Root().GetBaseLayer()->AddChild(rootLayer);
  // The overlay is not a child of the root and reaches the screen through its layer alone, so the
  // fixture owns it. Its own fill is fully transparent; just the blue child shows.
  overlay = std::make_unique<ZqTestColorWidget>(10, ZqRect(0, 0, 400, 300), ZqColor(0, 0, 0, 0));
  overlay->AddChild(new ZqTestColorWidget(11, ZqRect(50, 50, 150, 150), kBlue), false);
  ZqBackingLayer* overlayLayer = port->CreateBackingLayer(kZqLayerOverlay, overlay.get(), nullptr);
  overlay->AdoptBackingLayer(overlayLayer);
  overlayLayer->EnsureTiles();
  // 128 of 255 is about half, which lets red A show through the blue.
  overlayLayer->SetOpacity(128);
  rootLayer->AddChild(overlayLayer);
  Root().Invalidate();
  port->RunPending();

  ZqImage* image = port->CaptureRect(ZqRect(40, 40, 160, 160));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->PixelSize(), ZqPoint(120, 120));
  // (60, 60) of the window: the blue overlay half over red A.
  const uint32_t captured = image->Pixels()[20 * 120 + 20];
  // The capture starts at (40, 40), so window point (60, 60) is its (20, 20), index 20 * 120 + 20
  // = 2420. That point lies in both A and the blue child, so the colour must match the screen and
  // be neither pure red nor pure blue.
  EXPECT_EQ(captured, port->Shown().PixelAt(60, 60));
  EXPECT_NE(captured, kRed.ToArgb());
  EXPECT_NE(captured, kBlue.ToArgb());
  // The caller holds the captured image and has to release it.
  image->Release();
}

}  // namespace
