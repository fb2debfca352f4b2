// A window's paint: invalidations collected between two passes, repainted
// once, the backing layers composited into the back buffer in tree order
// with their opacity, and only the damaged rectangles copied to the window.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gui/toolkit/core/tests/painting_port.h"
#include "gui/toolkit/core/tests/rect_print.h"
#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_backing_layer_cairo.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/testing/test_color_widget.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

// Full alpha makes a colour's premultiplied word equal to its straight one, so buffer pixels can
// be compared directly with ToArgb().
constexpr ZqColor kRed(200, 40, 40, 255);
constexpr ZqColor kGreen(40, 200, 40, 255);
constexpr ZqColor kBlue(30, 30, 220, 255);
constexpr ZqColor kClear(0, 0, 0, 0);

uint32_t BufferPixel(const ZqBackBuffer& buffer, int32_t x, int32_t y) {
  cairo_surface_t* s = buffer.Surface();
  // Cairo requires a flush before the pixel memory is read directly, or drawing still pending
  // could be missing. Rows are then found by the stride, which is in bytes and may exceed four
  // times the width.
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

int32_t Channel(uint32_t argb, int shift) { return static_cast<int32_t>((argb >> shift) & 0xFF); }

// top at opacity over an opaque bottom, as straight alpha blends it.
uint32_t Blend(ZqColor top, uint8_t opacity, ZqColor bottom) {
  // Blue over red at opacity 128 gives a red channel of 30 * 0.502 + 200 * 0.498 + 0.5, which
  // truncates to 115.
  const double a = opacity / 255.0;
  auto mix = [a](uint8_t t, uint8_t b) { return static_cast<uint32_t>(t * a + b * (1 - a) + 0.5); };
  return 0xFF000000u | mix(top.r, bottom.r) << 16 | mix(top.g, bottom.g) << 8 | mix(top.b, bottom.b);
}

void ExpectNear(uint32_t actual, uint32_t expected, const char* where) {
  // Each channel may differ by 1, because the blending under test may round its intermediate
  // results differently from Blend.
  for (int shift : {0, 8, 16, 24}) {
    EXPECT_LE(std::abs(Channel(actual, shift) - Channel(expected, shift)), 1)
        << where << ": " << std::hex << actual << " against " << expected;
  }
}

int32_t DrawsOf(const ZqTestColorWidget::DrawLog& log, int32_t id) {
  int32_t n = 0;
  for (const auto& record : log) n += record.id == id ? 1 : 0;
  return n;
}

// A 400 x 300 window: a red A {20, 20, 120, 80} and a green B
// {200, 100, 300, 200} on the root's black; draws are logged.
class WindowPainting : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // The port brings the window, the painter and the root widget, so it has to exist before
    // children can be added.
    port = std::make_unique<PaintingPort>(400, 300, ZqPoint(400, 300));
    a = new ZqTestColorWidget(1, ZqRect(20, 20, 120, 80), kRed, &log);
    b = new ZqTestColorWidget(2, ZqRect(200, 100, 300, 200), kGreen, &log);
    Root().AddChild(a, false);
    Root().AddChild(b, false);
  }
  void TearDown() override {
    // The overlay is not a child of the root, so the port does not clean it up. It goes first,
    // while the port that created its layer still exists.
    overlay.reset();
    port.reset();
    GraphicsTest::TearDown();
  }
  ZqRootWidget& Root() { return port->Root(); }
  ZqBackingLayer* Base() { return Root().GetBaseLayer(); }

  // The root draws through a layer of its own.
  ZqBackingLayer* LayerTheRoot() {
    ZqBackingLayer* layer = port->CreateBackingLayer(kZqLayerRoot, &Root(), nullptr);
    // The layer is put into the root's data by hand, and the flag records that the root owns it.
    // It is then hung under the base layer so that a paint reaches it.
    WidgetDataAccess::Of(Root()).backingLayer = layer;
    WidgetDataAccess::Of(Root()).flags |= kZqFlagOwnsBackingLayer;
    layer->EnsureTiles();
    Base()->AddChild(layer);
    return layer;
  }
  // A see-through overlay over the whole window holding a blue panel
  // {50, 50, 150, 150}, at opacity.
  ZqBackingLayer* AddOverlay(ZqBackingLayer* rootLayer, uint8_t opacity) {
    // The overlay is a tree of its own, joined to the window only through its layer. Neither it
    // nor the panel gets the log, so their draws do not disturb the counts taken for a and b.
    overlay = std::make_unique<ZqTestColorWidget>(10, ZqRect(0, 0, 400, 300), kClear);
    overlay->AddChild(new ZqTestColorWidget(11, ZqRect(50, 50, 150, 150), kBlue), false);
    ZqBackingLayer* layer = port->CreateBackingLayer(kZqLayerOverlay, overlay.get(), nullptr);
    overlay->AdoptBackingLayer(layer);
    layer->EnsureTiles();
    layer->SetOpacity(opacity);
    rootLayer->AddChild(layer);
    return layer;
  }
  void PaintAll() {
    // Brings buffer and window to a settled state, then empties both records so that a test sees
    // only what it causes itself.
    Root().Invalidate();
    port->Pass();
    log.clear();
    port->window.ClearRecord();
  }

  // Declared before the port and the overlay, so it is destroyed after them; the widgets keep a
  // pointer to it.
  ZqTestColorWidget::DrawLog log;
  std::unique_ptr<PaintingPort> port;
  ZqTestColorWidget* a = nullptr;
  ZqTestColorWidget* b = nullptr;
  std::unique_ptr<ZqTestColorWidget> overlay;
};

// The parameter decides whether the root draws through a layer of its own (true) or straight into
// the back buffer (false). Both ways must give the same draws and copies.
class WindowPaintingModes : public WindowPainting, public ::testing::WithParamInterface<bool> {};

TEST_P(WindowPaintingModes, FiveInvalidationsBetweenPassesDrawTheWidgetOnce) {
  if (GetParam()) LayerTheRoot();
  PaintAll();
  // PaintAll has already painted, so the test compares with this count and not with zero.
  const int32_t paints = port->painter.PaintCount();
  for (int i = 0; i < 5; ++i) a->Invalidate();
  port->Pass();
  EXPECT_EQ(port->painter.PaintCount(), paints + 1);
  EXPECT_EQ(DrawsOf(log, 1), 1);
  EXPECT_EQ(DrawsOf(log, 2), 0);
  EXPECT_EQ(port->window.copies, std::vector<ZqRect>{a->GetRectInRoot()});
  EXPECT_EQ(port->window.PixelAt(60, 50), kRed.ToArgb());
  // Nothing is left over for another pass.
  EXPECT_FALSE(port->painter.NeedsPaint());
}

INSTANTIATE_TEST_SUITE_P(Trees, WindowPaintingModes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "RootLayer" : "BackBufferOnly");
                         });

TEST_F(WindowPainting, ExposedAreaIsRestoredFromTheBackBufferWithoutDrawing) {
  PaintAll();
  // The window lost its pixels under another window.
  port->window.Resize(ZqPoint(400, 300));
  // Resizing emptied the window but left the back buffer intact, so a copy is enough and no widget
  // has to draw. The point (150, 60) checked below lies between A and B and shows the root's
  // black.
  port->painter.AddExposed(ZqRect(50, 30, 250, 150));
  port->Pass();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(port->window.copies, std::vector<ZqRect>{ZqRect(50, 30, 250, 150)});
  EXPECT_EQ(port->window.PixelAt(60, 50), kRed.ToArgb());
  EXPECT_EQ(port->window.PixelAt(220, 120), kGreen.ToArgb());
  EXPECT_EQ(port->window.PixelAt(150, 60), 0xFF000000u);
}

TEST_F(WindowPainting, ExposeAmongOwnRectanglesCopiesTheirBounds) {
  PaintAll();
  a->Invalidate();
  b->Invalidate();
  port->painter.AddExposed(ZqRect(350, 250, 360, 260));
  port->Pass();
  // These are the bounds of A, B and the exposed square. The wider copy does not widen the
  // drawing.
  EXPECT_EQ(port->window.copies, std::vector<ZqRect>{ZqRect(20, 20, 360, 260)});
  // Only the invalidated widgets were drawn.
  EXPECT_EQ(DrawsOf(log, 1), 1);
  EXPECT_EQ(DrawsOf(log, 2), 1);
}

TEST_F(WindowPainting, TranslucentOverlayIsBlendedOverThePresentedRoot) {
  constexpr uint8_t kOpacity = 128;
  ZqBackingLayer* rootLayer = LayerTheRoot();
  AddOverlay(rootLayer, kOpacity);
  PaintAll();
  const ZqBackBuffer& buffer = port->painter.BackBuffer();
  // The three points cover the cases: (60, 60) lies in both A and the panel, (140, 140) in the
  // panel alone, and (30, 30) in A outside the panel.
  ExpectNear(BufferPixel(buffer, 60, 60), Blend(kBlue, kOpacity, kRed), "over A");
  ExpectNear(BufferPixel(buffer, 140, 140), Blend(kBlue, kOpacity, ZqColor(0, 0, 0, 255)), "over the root");
  EXPECT_EQ(BufferPixel(buffer, 30, 30), kRed.ToArgb()) << "the overlay is clear there";
  EXPECT_EQ(port->window.PixelAt(60, 60), BufferPixel(buffer, 60, 60) | 0xFF000000u);

  // The root changes under the overlay: the overlay goes over it again,
  // blended once, however many passes run.
  a->SetColor(kGreen);
  // Blending the overlay onto its own earlier result would let the colour drift: the green channel
  // would be 115 after one pass and about 72 after a second. The root therefore has to be put down
  // again before the overlay.
  for (int i = 0; i < 3; ++i) {
    a->Invalidate();
    port->Pass();
  }
  ExpectNear(BufferPixel(buffer, 60, 60), Blend(kBlue, kOpacity, kGreen), "over the changed A");
  ExpectNear(port->window.PixelAt(60, 60), Blend(kBlue, kOpacity, kGreen), "in the window");
  EXPECT_FALSE(port->painter.NeedsPaint());
}

TEST_F(WindowPainting, TranslucentWidgetLayerIsBlendedOnceAfterRepeatedRepaints) {
  ZqBackingLayer* rootLayer = LayerTheRoot();
  // Here the translucency comes from the widget's own colour and not from the opacity of its
  // layer, so a repaint that did not clear the old pixels first would build up alpha.
  constexpr ZqColor kHalfBlue(30, 30, 220, 128);
  auto* glass = new ZqTestColorWidget(3, ZqRect(60, 40, 160, 90), kHalfBlue, &log);
  Root().AddChild(glass, false);
  ZqBackingLayer* layer = port->CreateBackingLayer(kZqLayerWidget, glass, nullptr);
  glass->AdoptBackingLayer(layer);
  // The window rectangle and the origin both come from the widget's place in the root, so that its
  // drawing lands in the layer where the window shows it.
  layer->SetWindowRect(glass->GetRectInRoot());
  layer->SetOrigin(glass->GetRectInRoot().TopLeft(), 0, 0);
  rootLayer->AddChild(layer);
  PaintAll();
  const uint32_t first = BufferPixel(port->painter.BackBuffer(), 80, 60);
  ExpectNear(first, Blend(ZqColor(30, 30, 220, 255), 128, kRed), "first paint");
  for (int i = 0; i < 3; ++i) {
    glass->Invalidate();
    port->Pass();
  }
  // Compared exactly and without tolerance, since repeating the same paint must reproduce the same
  // pixel.
  EXPECT_EQ(BufferPixel(port->painter.BackBuffer(), 80, 60), first);
}

TEST_F(WindowPainting, HiddenLayerIsNotPresented) {
  ZqBackingLayer* rootLayer = LayerTheRoot();
  ZqBackingLayer* layer = AddOverlay(rootLayer, 255);
  overlay->SetVisible(false, false);
  // The layer keeps a hidden state of its own, which has to be brought in line after the widget's
  // visibility changes. The assertion below checks this before the pixels are judged.
  overlay->SyncLayerVisibility();
  ASSERT_TRUE(static_cast<ZqBackingLayerCairo*>(layer)->IsHidden());
  PaintAll();
  // At opacity 255 a presented overlay would turn this point plain blue.
  EXPECT_EQ(port->window.PixelAt(140, 140), 0xFF000000u);
  EXPECT_EQ(port->window.PixelAt(60, 60), kRed.ToArgb());
}

TEST_F(WindowPainting, SecondDrawContextBeforeReleaseIsNull) {
  ZqDrawContext* first = port->GetDrawContext();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(port->GetDrawContext(), nullptr);
  // The root cannot draw into it either while it is taken.
  EXPECT_EQ(Root().AcquireWindowDrawContext(), nullptr);
  // Leaves a changed origin behind on purpose, to see whether the next user inherits it.
  first->SetOrigin(ZqPoint(30, 40));
  port->ReleaseDrawContext();
  ZqDrawContext* again = port->GetDrawContext();
  // The same object comes back because the buffer keeps its context attached between uses and just
  // resets its state.
  ASSERT_EQ(again, first);
  EXPECT_EQ(again->GetOrigin(), ZqPoint()) << "the transform is reset";
  port->ReleaseDrawContext();
}

TEST_F(WindowPainting, CaptureIsOpaqueAndEqualsTheBackBuffer) {
  PaintAll();
  // A see-through corner in the buffer: the window shows it black.
  ZqDrawContext* context = port->GetDrawContext();
  ASSERT_NE(context, nullptr);
  // Drawing goes straight into the back buffer between passes, which leaves pixels with zero alpha
  // there for the capture to make opaque.
  context->Clear(ZqRect(0, 0, 10, 10));
  context->FillRect(ZqRect(10, 0, 20, 10), ZqColor(255, 255, 255, 100));
  port->ReleaseDrawContext();

  const ZqRect area(0, 0, 130, 90);
  ZqImage* image = port->CaptureRect(area);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->Size(), ZqPoint(130, 90));
  const std::vector<uint32_t>& pixels = image->Pixels();
  // The results are gathered in two flags so that a mismatch is reported once, not for up to 11700
  // pixels.
  bool allOpaque = true;
  bool allEqual = true;
  for (int32_t y = 0; y < 90; ++y) {
    for (int32_t x = 0; x < 130; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y) * 130 + static_cast<size_t>(x)];
      allOpaque = allOpaque && (pixel >> 24) == 0xFF;
      allEqual = allEqual && pixel == (BufferPixel(port->painter.BackBuffer(), x, y) | 0xFF000000u);
    }
  }
  EXPECT_TRUE(allOpaque);
  EXPECT_TRUE(allEqual);
  // Index 5 is the pixel (5, 0) in the cleared corner: the word 0 made opaque is black. Index 50 *
  // 130 + 60 is (60, 50) inside A.
  EXPECT_EQ(pixels[5], 0xFF000000u);
  EXPECT_EQ(pixels[50 * 130 + 60], kRed.ToArgb());
  image->Release();

  // Beyond the client: cut to it; wholly outside: none.
  ZqImage* cut = port->CaptureRect(ZqRect(380, 290, 500, 400));
  ASSERT_NE(cut, nullptr);
  // The client ends at 400 x 300, which leaves 400 - 380 = 20 by 300 - 290 = 10 pixels.
  EXPECT_EQ(cut->Size(), ZqPoint(20, 10));
  cut->Release();
  // Right edges are exclusive, so a rectangle starting at x = 400 has nothing in common with the
  // client.
  EXPECT_EQ(port->CaptureRect(ZqRect(400, 0, 450, 50)), nullptr);
}

TEST_F(WindowPainting, ClientGrowingPastTheBackBufferGetsANewOneAndACompletePaint) {
  // Lies wholly outside the first client of 400 x 300, so it can appear only once the window has
  // grown.
  auto* far = new ZqTestColorWidget(5, ZqRect(500, 300, 550, 340), kBlue);
  Root().AddChild(far, false);
  PaintAll();
  port->Resize(600, 350);
  EXPECT_EQ(port->painter.BackBuffer().Size(), ZqPoint(600, 350));
  port->Pass();
  ASSERT_EQ(port->window.copies.size(), 1u);
  // A new buffer keeps nothing of the old one, so the whole client has to be drawn and copied, A
  // included.
  EXPECT_EQ(port->window.copies[0], ZqRect(0, 0, 600, 350));
  EXPECT_EQ(port->window.PixelAt(520, 320), kBlue.ToArgb());
  EXPECT_EQ(port->window.PixelAt(60, 50), kRed.ToArgb());
  // Shrinking keeps the larger buffer.
  port->Resize(300, 200);
  EXPECT_EQ(port->painter.BackBuffer().Size(), ZqPoint(600, 350));
}

TEST_F(WindowPainting, ImmediateDrawingKeepsNoPendingList) {
  // The options are shared by the whole process. They are put back as soon as the pass is over, or
  // later tests would draw immediately too.
  const uint32_t saved = ZqGetToolkitOptions();
  PaintAll();
  ZqSetToolkitOptions(saved | kZqOptionImmediateDrawing);
  a->Invalidate();
  // Drawn into the back buffer at once, only marked in the window.
  EXPECT_EQ(DrawsOf(log, 1), 1);
  EXPECT_TRUE(port->painter.PendingPaints().IsEmpty());
  EXPECT_TRUE(port->painter.NeedsPaint());
  // The colour changes after the drawing and without an invalidation. If the pass drew A again,
  // the window would show green instead of red.
  a->SetColor(kGreen);
  port->Pass();
  ZqSetToolkitOptions(saved);
  // The paint drew nothing from a list: it copied what was drawn.
  EXPECT_EQ(DrawsOf(log, 1), 1);
  EXPECT_EQ(port->window.copies, std::vector<ZqRect>{a->GetRectInRoot()});
  EXPECT_EQ(port->window.PixelAt(60, 50), kRed.ToArgb());
}

struct LayerCase {
  std::string name;
  bool widgetVisible;
  bool parentVisible;
  bool wrapped;  // in a scroll container that is hidden
  bool hidden;
};

class PortBackingLayers : public WindowPainting, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PortBackingLayers, StartHiddenWhenTheWidgetIsNotShown) {
  const LayerCase& c = GetParam();
  a->SetVisible(c.parentVisible, false);
  auto* inner = new ZqTestColorWidget(7, ZqRect(5, 5, 45, 35), kBlue);
  a->AddChild(inner, false);
  inner->SetVisible(c.widgetVisible, false);
  // The widget and its parent both stay visible here. The container placed between them is what
  // hides the layer, so the whole chain of ancestors has to be looked at.
  if (c.wrapped) ZqTestScrollContainer::Wrap(inner)->SetVisible(false, false);
  // No widget adopts this layer, so the test owns it and deletes it.
  std::unique_ptr<ZqBackingLayer> layer(port->CreateBackingLayer(kZqLayerWidget, inner, nullptr));
  auto* cairoLayer = dynamic_cast<ZqBackingLayerCairo*>(layer.get());
  ASSERT_NE(cairoLayer, nullptr);
  EXPECT_EQ(cairoLayer->IsHidden(), c.hidden);
  EXPECT_EQ(cairoLayer->GetWindowPort(), port.get());
  EXPECT_EQ(layer->GetKind(), kZqLayerWidget);
  // Without a given rectangle the layer takes the widget's size at origin zero: {5, 5, 45, 35}
  // becomes {0, 0, 40, 30}. The second layer below uses the rectangle it is given unchanged.
  EXPECT_EQ(layer->GetRect(), ZqRect(0, 0, 40, 30));
  const ZqRect part(10, 10, 20, 20);
  std::unique_ptr<ZqBackingLayer> given(port->CreateBackingLayer(kZqLayerScrolled, inner, &part));
  EXPECT_EQ(given->GetRect(), part);
}

INSTANTIATE_TEST_SUITE_P(Visibility, PortBackingLayers,
                         ::testing::Values(LayerCase{"Shown", true, true, false, false},
                                           LayerCase{"Hidden", false, true, false, true},
                                           LayerCase{"InHiddenParent", true, false, false, true},
                                           LayerCase{"InHiddenContainer", true, true, true, true}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

TEST_F(WindowPainting, SurfaceChangesMarkTheWindowUnlessThePortPaints) {
  ZqBackingLayer* rootLayer = LayerTheRoot();
  PaintAll();
  EXPECT_FALSE(port->painter.NeedsPaint());
  // A layer repaint outside any invalidation of the port's own.
  const ZqRect part(200, 100, 240, 140);
  // Goes to the layer directly and not through a widget, so nothing is queued. The layer repaints
  // at once and the change to its surface marks the window. The area lies inside B, which is
  // therefore drawn once.
  rootLayer->Invalidate(&part);
  EXPECT_TRUE(port->painter.NeedsPaint());
  EXPECT_TRUE(port->painter.PendingPaints().IsEmpty());
  port->Pass();
  EXPECT_EQ(port->window.copies, std::vector<ZqRect>{part});
  EXPECT_EQ(DrawsOf(log, 2), 1);
}

}  // namespace
