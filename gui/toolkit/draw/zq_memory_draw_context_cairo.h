// An off-screen draw context over pixels of its own (a premultiplied
// ARGB32 cairo surface, transparent at creation), attached for its whole
// life; its snapshot is a ZqImage of what was drawn.
#pragma once

#include <cairo.h>

#include <memory>

#include "gui/toolkit/draw/zq_draw_context_cairo.h"

class ZqMemoryDrawContextCairo : public ZqDrawContextCairo {
 public:
  static constexpr int32_t kMaxSide = 16384;

  // Null before the graphics runtime runs, or for a side of 0 or less or
  // above kMaxSide.
  static std::unique_ptr<ZqMemoryDrawContextCairo> Create(ZqPoint size);
  ~ZqMemoryDrawContextCairo() override;

  // Straight pixels; has alpha when any pixel is not opaque.
  ZqImage* CreateSnapshotImage() override;
  cairo_surface_t* Surface() const { return surface_; }
  ZqPoint Size() const { return size_; }

 private:
  ZqMemoryDrawContextCairo(cairo_surface_t* surface, cairo_t* cr, ZqPoint size);
  // The context stays attached to its own pixels.
  using ZqDrawContextCairo::Attach;
  using ZqDrawContextCairo::Detach;

  cairo_surface_t* surface_;
  ZqCairoGraphics graphics_;
  ZqPoint size_;
};
