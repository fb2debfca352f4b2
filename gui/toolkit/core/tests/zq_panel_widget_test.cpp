// The panel: its border rule, its dimming while disabled, its copies.
#include <gtest/gtest.h>

#include <cairo.h>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

namespace {

class PanelWidget : public GraphicsTest {
 protected:
  // The pixel at (x, y) of parent drawn whole, as 0xAARRGGBB.
  static uint32_t PixelAfterDrawing(ZqWidget& top, int32_t x, int32_t y) {
    // Each call draws on a new surface of 40 by 40, so nothing from an earlier drawing shows
    // through. x and y must stay below 40.
    auto context = ZqMemoryDrawContextCairo::Create(ZqPoint(40, 40));
    top.DrawSubtree(*context, ZqRect(0, 0, 40, 40), false, false);
    // Cairo may hold drawing back, so the surface must be flushed before its memory is read
    // directly.
    cairo_surface_flush(context->Surface());
    const uint8_t* data = cairo_image_surface_get_data(context->Surface());
    const int stride = cairo_image_surface_get_stride(context->Surface());
    // Rows lie stride bytes apart, which may be more than 4 * width. Reading the pixel as one
    // 32-bit word gives the same value on either byte order.
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  }
};

TEST_F(PanelWidget, DefaultsAndType) {
  ZqPanelWidget panel(5);
  EXPECT_EQ(panel.GetType(), ZqFourCC("panl"));
  // Without a rectangle the panel is one pixel in size, not empty.
  EXPECT_EQ(panel.GetBounds(), ZqRect(0, 0, 1, 1));
  EXPECT_EQ(panel.GetFillColor(), ZqColor(0, 0, 0, 0));
  EXPECT_EQ(panel.disabledColor, ZqColor(0x80, 0x80, 0x80, 0x40));
  EXPECT_TRUE(panel.CanScroll(ZqPoint(), 0));
}

TEST_F(PanelWidget, ImageMeansNoBorder) {
  ZqPanelWidget panel(1, ZqRect(0, 0, 20, 20), ZqColor(255, 255, 255, 255));
  panel.SetBorderColor(ZqColor(255, 0, 0, 255), false);
  panel.SetBorderWidth(2, false);
  // Shows that colour and width are enough for a border, so that the image alone accounts for its
  // loss below.
  EXPECT_TRUE(panel.HasBorder());
  ZqImage* image = MakeImage(4, 4);
  panel.SetImage(image, false);
  // Gives up the test's own reference from MakeImage. The panel must still count the image
  // afterwards.
  image->Release();
  EXPECT_FALSE(panel.HasBorder());
}

TEST_F(PanelWidget, DimmedUnderADisabledParentUnlessEnabledAlone) {
  ZqPanelWidget parent(1, ZqRect(0, 0, 40, 40), ZqColor(0, 0, 0, 255));
  auto* panel = new ZqPanelWidget(2, ZqRect(0, 0, 20, 20), ZqColor(255, 255, 255, 255));
  // The parent takes the child over, so the test does not delete it.
  parent.AddChild(panel, false);
  EXPECT_EQ(PixelAfterDrawing(parent, 5, 5), 0xFFFFFFFFu);
  parent.SetEnabled(false, false);
  // The panel's own dimming, then the parent's over it.
  const auto blend = [](double under) { return under * (1 - 64.0 / 255) + 128 * 64.0 / 255; };
  // (30, 30) lies outside the child, so the black parent is dimmed once: 128 * 64 / 255, about 32.
  const uint32_t once = PixelAfterDrawing(parent, 30, 30) & 0xFF;
  EXPECT_NEAR(once, blend(0), 1);
  // White dimmed once is about 223 and twice about 199. The tolerance of 1 allows for rounding to
  // 8 bits at each step.
  EXPECT_NEAR(PixelAfterDrawing(parent, 5, 5) & 0xFF, blend(blend(255)), 1);
  panel->SetFlags(kZqFlagEnabledAlone, true, false);
  // The flag spares the child its own dimming, but the parent still draws its own over the child,
  // so one blend remains.
  EXPECT_NEAR(PixelAfterDrawing(parent, 5, 5) & 0xFF, blend(255), 1);
}

TEST_F(PanelWidget, CloneKeepsItsDisabledColour) {
  ZqPanelWidget panel(3, ZqRect(0, 0, 20, 20), ZqColor(1, 2, 3, 255));
  // Differs from the default, so a clone that merely ran the constructor would fail.
  panel.disabledColor = ZqColor(10, 20, 30, 40);
  ZqWidget* clone = panel.Clone(true);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetType(), ZqFourCC("panl"));
  EXPECT_EQ(static_cast<ZqPanelWidget*>(clone)->disabledColor, ZqColor(10, 20, 30, 40));
  EXPECT_EQ(clone->GetFillColor(), ZqColor(1, 2, 3, 255));
  // The clone has no parent, so it belongs to the caller.
  delete clone;
}

}  // namespace
