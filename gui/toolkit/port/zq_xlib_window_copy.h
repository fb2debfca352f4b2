// ZqXlibWindowCopy: a paint's copies to an X window, through a cairo-xlib
// surface on the window that paints the back buffer clipped to each
// rectangle. The surface is made at the first copy and follows the window's
// size. UI thread only, as every X call of the port.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include <cstdint>

#include "gui/toolkit/core/zq_window_copy_target.h"
#include "gui/toolkit/draw/zq_point.h"

class ZqXlibWindowCopy : public ZqWindowCopyTarget {
 public:
  // display and window are not owned; the window must outlive the copies.
  ZqXlibWindowCopy(Display* display, Window window);
  ~ZqXlibWindowCopy() override;
  ZqXlibWindowCopy(const ZqXlibWindowCopy&) = delete;
  ZqXlibWindowCopy& operator=(const ZqXlibWindowCopy&) = delete;

  // The window's client size, for the surface on it.
  void SetSize(ZqPoint size);
  void CopyToWindow(cairo_surface_t* buffer, const ZqRect* rects, int32_t count) override;
  // Before the window goes: the surface on it goes first.
  void Release();

 private:
  bool EnsureSurface();

  Display* display_;
  Window window_;
  ZqPoint size_;
  cairo_surface_t* surface_ = nullptr;
};
