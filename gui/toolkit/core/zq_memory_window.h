// ZqMemoryWindow: a window that is only pixels, for ports without a
// window system: it receives a paint's copies into an ARGB32 image of its
// own and keeps a record of every rectangle copied, so that what a paint
// sent to the window can be checked and its picture saved.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "gui/toolkit/core/zq_window_copy_target.h"
#include "gui/toolkit/draw/zq_point.h"

class ZqMemoryWindow : public ZqWindowCopyTarget {
 public:
  ZqMemoryWindow() = default;
  ~ZqMemoryWindow() override;
  ZqMemoryWindow(const ZqMemoryWindow&) = delete;
  ZqMemoryWindow& operator=(const ZqMemoryWindow&) = delete;

  // New black pixels of size; what the window showed is gone, as when a
  // real window is resized.
  bool Resize(ZqPoint size);
  void CopyToWindow(cairo_surface_t* buffer, const ZqRect* rects, int32_t count) override;

  cairo_surface_t* Surface() const { return surface_; }
  ZqPoint Size() const { return size_; }
  // The 0xAARRGGBB word the window shows at (x, y); 0 outside.
  uint32_t PixelAt(int32_t x, int32_t y) const;
  // Every rectangle copied, in order, and how many paints copied.
  std::vector<ZqRect> copies;
  int32_t copyCount = 0;
  // Forgets the record; the pixels stay.
  void ClearRecord();

 private:
  cairo_surface_t* surface_ = nullptr;
  ZqPoint size_;
};
