#include "gui/toolkit/core/zq_back_buffer.h"

#include <vector>

#include "gui/toolkit/draw/zq_image.h"

ZqBackBuffer::~ZqBackBuffer() { Free(); }

void ZqBackBuffer::Free() {
  context_.Detach();
  inUse_ = 0;
  if (graphics_.cr) cairo_destroy(graphics_.cr);
  graphics_.cr = nullptr;
  graphics_.lastStatus = CAIRO_STATUS_SUCCESS;
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  size_ = ZqPoint();
}

bool ZqBackBuffer::Create(ZqPoint size) {
  Free();
  if (size.x <= 0 || size.y <= 0) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return false;
  }
  surface_ = surface;
  graphics_.cr = cr;
  size_ = size;
  return true;
}

bool ZqBackBuffer::GrowFor(ZqPoint client) {
  if (client.x <= size_.x && client.y <= size_.y) return false;
  Create(client);
  return true;
}

ZqDrawContext* ZqBackBuffer::GetDrawContext() {
  if (inUse_ || !surface_) return nullptr;
  // Attached on first use and kept: attaching builds the context's state,
  // which every paint would otherwise pay for.
  if (!context_.GetNativeContext()) context_.Attach(&graphics_);
  inUse_ = 1;
  // Whatever the last user left (origin, clips, pushes) goes too.
  context_.Reset();
  context_.ResetTransform();
  return &context_;
}

void ZqBackBuffer::ReleaseDrawContext() { inUse_ = 0; }

ZqImage* ZqBackBuffer::Capture(const ZqRect& rect) const {
  const ZqRect area = rect.Intersect(Bounds());
  if (area.IsEmpty() || !surface_) return nullptr;
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height()));
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    // The window drops alpha: a premultiplied pixel shows as its colour
    // words over black, which is the same word made opaque.
    for (int32_t x = area.left; x < area.right; ++x) pixels.push_back(row[x] | 0xFF000000u);
  }
  return ZqImage::CreateFromPixels(std::move(pixels), area.Size());
}
