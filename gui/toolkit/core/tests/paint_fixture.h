// A memory draw context for the widget drawing tests, read back as straight
// 0xAARRGGBB words.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/toolkit/core/tests/rect_print.h"
#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/draw/premultiply.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/testing/test_paint_widget.h"

// w x h pixels of one straight 0xAARRGGBB colour.
inline ZqImage* SolidImage(int32_t w, int32_t h, uint32_t argb) {
  return ZqImage::CreateFromPixels(std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), argb),
                                   ZqPoint(w, h));
}

class PaintTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    dc = ZqMemoryDrawContextCairo::Create(ZqPoint(kWidth, kHeight));
    ASSERT_TRUE(dc);
  }
  void TearDown() override {
    dc.reset();
    GraphicsTest::TearDown();
  }
  // A new, transparent context.
  void Fresh() { dc = ZqMemoryDrawContextCairo::Create(ZqPoint(kWidth, kHeight)); }
  uint32_t Pixel(int32_t x, int32_t y) const {
    cairo_surface_t* s = dc->Surface();
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return ZqUnpremultiply(reinterpret_cast<const uint32_t*>(row)[x]);
  }
  static constexpr int32_t kWidth = 240;
  static constexpr int32_t kHeight = 240;
  std::unique_ptr<ZqMemoryDrawContextCairo> dc;
};

// Releases the test's own reference to an image.
struct ImageRef {
  explicit ImageRef(ZqImage* i) : image(i) {}
  ~ImageRef() {
    if (image) image->Release();
  }
  ImageRef(const ImageRef&) = delete;
  ImageRef& operator=(const ImageRef&) = delete;
  ZqImage* image;
};
