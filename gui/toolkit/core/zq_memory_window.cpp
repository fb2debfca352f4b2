#include "gui/toolkit/core/zq_memory_window.h"

ZqMemoryWindow::~ZqMemoryWindow() {
  if (surface_) cairo_surface_destroy(surface_);
}

bool ZqMemoryWindow::Resize(ZqPoint size) {
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  size_ = ZqPoint();
  if (size.x <= 0 || size.y <= 0) return false;
  // RGB24, as a window of the screen's depth: what the window shows has no
  // alpha.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  surface_ = surface;
  size_ = size;
  return true;
}

void ZqMemoryWindow::CopyToWindow(cairo_surface_t* buffer, const ZqRect* rects, int32_t count) {
  if (!buffer || !rects || count <= 0) return;
  ++copyCount;
  for (int32_t i = 0; i < count; ++i) copies.push_back(rects[i]);
  if (!surface_) return;
  cairo_t* cr = cairo_create(surface_);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, buffer, 0, 0);
  for (int32_t i = 0; i < count; ++i) {
    const ZqRect& r = rects[i];
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  }
  cairo_fill(cr);
  cairo_destroy(cr);
}

uint32_t ZqMemoryWindow::PixelAt(int32_t x, int32_t y) const {
  if (!surface_ || x < 0 || y < 0 || x >= size_.x || y >= size_.y) return 0;
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  return reinterpret_cast<const uint32_t*>(row)[x] | 0xFF000000u;
}

void ZqMemoryWindow::ClearRecord() {
  copies.clear();
  copyCount = 0;
}
