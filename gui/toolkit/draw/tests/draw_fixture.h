// A memory context on the running graphics runtime, and reading its pixels
// back as straight 0xAARRGGBB words.
#pragma once

#include <memory>
#include <vector>

#include "gui/toolkit/draw/premultiply.h"
#include "gui/toolkit/draw/tests/graphics_fixture.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

// Images are given back through Release instead of being deleted, so the handle needs its own
// deleter.
struct ZqImageReleaser {
  void operator()(ZqImage* image) const {
    if (image) image->Release();
  }
};
using ZqImageHandle = std::unique_ptr<ZqImage, ZqImageReleaser>;

class ZqDrawTest : public ZqGraphicsTest {
 protected:
  void SetUp() override {
    ZqGraphicsTest::SetUp();
    dc_ = ZqMemoryDrawContextCairo::Create({kWidth, kHeight});
    ASSERT_TRUE(dc_);
  }
  // The context goes first, because the base TearDown shuts down the runtime it was created on.
  void TearDown() override {
    dc_.reset();
    ZqGraphicsTest::TearDown();
  }

  static std::vector<uint32_t> Pixels(ZqMemoryDrawContextCairo& dc) {
    // Cairo may hold back drawing until the flush, so it comes before the data is read. Rows are
    // stepped by the stride in bytes, which may exceed four times the width; the result has no
    // such padding.
    cairo_surface_t* s = dc.Surface();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<uint32_t> out;
    for (int y = 0; y < dc.Size().y; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < dc.Size().x; ++x) out.push_back(ZqUnpremultiply(row[x]));
    }
    return out;
  }
  std::vector<uint32_t> Pixels() { return Pixels(*dc_); }
  // Copies the whole surface on each call. Keep x below kWidth: (48, 0) would give index 48, which
  // is pixel (0, 1).
  uint32_t Pixel(int x, int y) { return Pixels()[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; }
  // How many pixels are not fully transparent.
  size_t Inked() {
    size_t n = 0;
    for (uint32_t p : Pixels()) n += (p >> 24) != 0;
    return n;
  }
  // A fresh context of the same size, for drawing the same thing another
  // way.
  std::unique_ptr<ZqMemoryDrawContextCairo> Other() { return ZqMemoryDrawContextCairo::Create({kWidth, kHeight}); }

  static ZqImageHandle Image(std::vector<uint32_t> pixels, int32_t width, int32_t height) {
    // The handle takes over the new image's reference and releases it when it goes out of scope.
    return ZqImageHandle(ZqImage::CreateFromPixels(std::move(pixels), {width, height}));
  }

  static constexpr int32_t kWidth = 48;
  static constexpr int32_t kHeight = 40;
  std::unique_ptr<ZqMemoryDrawContextCairo> dc_;
};

constexpr ZqColor kWhite(255, 255, 255);
constexpr ZqColor kRed(255, 0, 0);
constexpr ZqColor kGreen(0, 255, 0);
constexpr ZqColor kBlue(0, 0, 255);
