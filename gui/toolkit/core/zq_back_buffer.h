// ZqBackBuffer: the window's off-screen copy, a premultiplied ARGB32 cairo
// image surface. Everything a paint draws or composites lands here first;
// the window only ever receives rectangles copied from it, so that an
// exposed window is restored without a widget being drawn. It also serves
// the port's draw context and its captures.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "gui/toolkit/draw/zq_draw_context_cairo.h"
#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqImage;

class ZqBackBuffer {
 public:
  ZqBackBuffer() = default;
  ~ZqBackBuffer();
  ZqBackBuffer(const ZqBackBuffer&) = delete;
  ZqBackBuffer& operator=(const ZqBackBuffer&) = delete;

  // New transparent pixels of size, replacing the old ones; a context in
  // use is taken back first. False (and no pixels) when cairo cannot make
  // them or a side is not positive.
  bool Create(ZqPoint size);
  // When client is wider or taller than the pixels, new ones of the client
  // size. True when the pixels were replaced: what they held is gone.
  bool GrowFor(ZqPoint client);
  void Free();

  bool Exists() const { return surface_ != nullptr; }
  cairo_surface_t* Surface() const { return surface_; }
  ZqPoint Size() const { return size_; }
  ZqRect Bounds() const { return ZqRect(0, 0, size_.x, size_.y); }

  // The context drawing into the pixels, its transform reset; null while
  // it is in use or without pixels.
  ZqDrawContext* GetDrawContext();
  void ReleaseDrawContext();
  bool ContextInUse() const { return inUse_ != 0; }

  // rect of the pixels as a new image with every alpha at 255 (what the
  // window shows of them); null when rect holds none of them.
  ZqImage* Capture(const ZqRect& rect) const;

 private:
  cairo_surface_t* surface_ = nullptr;
  ZqCairoGraphics graphics_;
  ZqDrawContextCairo context_;
  ZqPoint size_;
  uint8_t inUse_ = 0;
};
