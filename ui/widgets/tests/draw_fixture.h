// Draws a widget, children and overlay, into pixels of its own size on a
// transparent surface, and reads them back straight (not premultiplied).
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

// Paint makes a new surface each time, so At reads only the last painting, and a test must call
// Paint before At.
class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ZqGraphicsStartup()); }
  void TearDown() override {
    // The surface has to go while the graphics runtime is still up.
    context_.reset();
    ZqGraphicsShutdown();
  }

  // The widget's own drawing, then its overlay.
  void Paint(ZqWidget& widget) {
    const ZqRect size = widget.GetSizeRect();
    context_ = ZqMemoryDrawContextCairo::Create(size.Size());
    ASSERT_TRUE(context_);
    widget.Draw(*context_, size);
    widget.DrawOverlay(*context_);
    // Cairo may hold drawing back; its pixels may only be read directly after a flush.
    cairo_surface_flush(context_->Surface());
  }
  struct Rgba {
    int r, g, b, a;
  };
  Rgba At(int32_t x, int32_t y) const {
    cairo_surface_t* s = context_->Surface();
    // The stride is in bytes and may be more than four times the width.
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    const int a = static_cast<int>(p >> 24);
    // Undoes the premultiplying, rounded: 100 at alpha 128 is stored as 50 and comes back as (50 *
    // 255 + 64) / 128 = 100. Alpha 0 has no colour to recover and gives 0.
    auto straight = [a](uint32_t c) { return a ? static_cast<int>((c * 255 + a / 2) / a) : 0; };
    return {straight((p >> 16) & 0xff), straight((p >> 8) & 0xff), straight(p & 0xff), a};
  }
  // At alpha 128 one stored level is about two straight ones, which the default tolerance allows
  // for.
  static void ExpectNear(Rgba got, Rgba want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
  }

  std::unique_ptr<ZqMemoryDrawContextCairo> context_;
};
