/*
 * Draws into an ARGB32 cairo surface whose context is attached to the base class from construction
 * to destruction. Create checks the size and both cairo statuses before the object exists, so the
 * constructor takes over two working handles. A snapshot copies the pixels out, so later drawing
 * does not alter it.
 */
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

#include <vector>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/premultiply.h"
#include "gui/toolkit/draw/zq_image.h"

std::unique_ptr<ZqMemoryDrawContextCairo> ZqMemoryDrawContextCairo::Create(ZqPoint size) {
  if (!ZqGraphicsRunning() || size.x <= 0 || size.y <= 0 || size.x > kMaxSide || size.y > kMaxSide) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // On failure cairo returns an error surface, not null, and destroying it is still allowed.
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::unique_ptr<ZqMemoryDrawContextCairo>(new ZqMemoryDrawContextCairo(surface, cr, size));
}

ZqMemoryDrawContextCairo::ZqMemoryDrawContextCairo(cairo_surface_t* surface, cairo_t* cr, ZqPoint size)
    : surface_(surface), size_(size) {
  graphics_.cr = cr;
  Attach(&graphics_);
}

ZqMemoryDrawContextCairo::~ZqMemoryDrawContextCairo() {
  // Detaching comes first, while the cairo context given to the base class still exists.
  Detach();
  cairo_destroy(graphics_.cr);
  cairo_surface_destroy(surface_);
}

ZqImage* ZqMemoryDrawContextCairo::CreateSnapshotImage() {
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint32_t> pixels(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y));
  for (int32_t y = 0; y < size_.y; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    uint32_t* to = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(size_.x);
    // CreateFromPixels expects straight alpha, and Make premultiplies again for its own surface.
    for (int32_t x = 0; x < size_.x; ++x) to[x] = ZqUnpremultiply(row[x]);
  }
  return ZqImage::CreateFromPixels(std::move(pixels), size_);
}
