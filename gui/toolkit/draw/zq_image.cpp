/*
 * Turns PNG bytes or ready pixels into a reference-counted image. Both factories check their input
 * and meet in Make, which fills a cairo surface, premultiplying where there is alpha, and keeps
 * the straight pixels beside it. The creator starts with the one reference and gives it up through
 * Release.
 */
#include "gui/toolkit/draw/zq_image.h"

#include <cstring>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/png_decode.h"
#include "gui/toolkit/draw/premultiply.h"

ZqImage* ZqImage::CreateFromMemory(const void* bytes, size_t count, uint32_t rows, uint32_t columns) {
  if (!ZqGraphicsRunning()) return nullptr;
  ZqDecodedPng decoded;
  if (!ZqDecodePng(bytes, count, &decoded)) return nullptr;
  return Make(std::move(decoded.pixels), decoded.width, decoded.height, decoded.hasAlpha, rows, columns);
}

ZqImage* ZqImage::CreateFromPixels(std::vector<uint32_t> pixels, ZqPoint size) {
  if (!ZqGraphicsRunning() || size.x <= 0 || size.y <= 0 || static_cast<uint32_t>(size.x) > kZqMaxImageSide ||
      static_cast<uint32_t>(size.y) > kZqMaxImageSide ||
      pixels.size() != static_cast<size_t>(size.x) * static_cast<size_t>(size.y)) {
    return nullptr;
  }
  // One pixel with alpha below 0xFF is enough to send Make down the premultiplying path.
  bool hasAlpha = false;
  for (uint32_t p : pixels) {
    if ((p >> 24) != 0xFF) {
      hasAlpha = true;
      break;
    }
  }
  return Make(std::move(pixels), static_cast<uint32_t>(size.x), static_cast<uint32_t>(size.y), hasAlpha, 1, 1);
}

ZqImage* ZqImage::Make(std::vector<uint32_t> pixels, uint32_t width, uint32_t height, bool hasAlpha,
                       uint32_t rows, uint32_t columns) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (uint32_t y = 0; y < height; ++y) {
    // Cairo may pad its rows, so the target advances by stride bytes while the source advances by
    // width words.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    const uint32_t* from = pixels.data() + static_cast<size_t>(y) * width;
    // Opaque words are their own premultiplied form.
    if (!hasAlpha) {
      std::memcpy(row, from, size_t{width} * sizeof(uint32_t));
      continue;
    }
    for (uint32_t x = 0; x < width; ++x) row[x] = ZqPremultiply(from[x]);
  }
  // Cairo has to be told that its memory was written directly, or it may go on using what it
  // cached before.
  cairo_surface_mark_dirty(surface);

  auto* image = new ZqImage();
  image->pixels_ = std::move(pixels);
  image->surface_ = surface;
  image->width_ = width;
  image->height_ = height;
  // FrameSize divides by both counts, so neither may be 0.
  image->rows_ = rows ? rows : 1;
  image->columns_ = columns ? columns : 1;
  image->hasAlpha_ = hasAlpha;
  return image;
}

ZqImage::~ZqImage() { cairo_surface_destroy(surface_); }

void ZqImage::AddRef() { refCount_.fetch_add(1, std::memory_order_relaxed); }

void ZqImage::Release() {
  // fetch_sub returns the old count, so 1 means this was the last reference.
  if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

ZqPoint ZqImage::Size() const {
  const ZqPoint p = PixelSize();
  return hiRes_ ? ZqPoint(p.x / 2, p.y / 2) : p;
}

// A 200x100 hi-res image with 1 row and 4 columns has Size 100x50 and frames of 25x50; integer
// division drops any remainder.
ZqPoint ZqImage::FrameSize() const {
  const ZqPoint s = Size();
  return {s.x / static_cast<int32_t>(columns_), s.y / static_cast<int32_t>(rows_)};
}
