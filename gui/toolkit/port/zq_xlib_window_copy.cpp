/*
 * Puts the changed rectangles of a cairo back buffer on an X window. CopyToWindow has
 * EnsureSurface make the surface when there is none, with the size last given to SetSize, so
 * without a positive size nothing is copied. Release drops the surface, and a later copy would
 * make a new one.
 */
#include "gui/toolkit/port/zq_xlib_window_copy.h"

#include <cairo-xlib.h>

ZqXlibWindowCopy::ZqXlibWindowCopy(Display* display, Window window) : display_(display), window_(window) {}

ZqXlibWindowCopy::~ZqXlibWindowCopy() { Release(); }

void ZqXlibWindowCopy::Release() {
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
}

void ZqXlibWindowCopy::SetSize(ZqPoint size) {
  size_ = size;
  if (surface_ && size.x > 0 && size.y > 0) cairo_xlib_surface_set_size(surface_, size.x, size.y);
}

bool ZqXlibWindowCopy::EnsureSurface() {
  if (surface_) return true;
  if (!display_ || !window_ || size_.x <= 0 || size_.y <= 0) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window_, &attributes)) return false;
  cairo_surface_t* surface = cairo_xlib_surface_create(display_, window_, attributes.visual, size_.x, size_.y);
  // cairo reports failure through an error surface and not through null, and that surface has to
  // be destroyed too. surface_ stays null, so the next copy tries again.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  surface_ = surface;
  return true;
}

void ZqXlibWindowCopy::CopyToWindow(cairo_surface_t* buffer, const ZqRect* rects, int32_t count) {
  if (!buffer || !rects || count <= 0 || !EnsureSurface()) return;
  cairo_t* cr = cairo_create(surface_);
  // The buffer's pixels replace the window's: nothing of the window is
  // blended in, and whole-pixel rectangles copy unscaled.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, buffer, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  for (int32_t i = 0; i < count; ++i) {
    const ZqRect& r = rects[i];
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  }
  // The rectangles form one path and one clip, so a single paint covers them all.
  cairo_clip(cr);
  cairo_paint(cr);
  cairo_destroy(cr);
  // cairo's pending drawing has to reach Xlib before XFlush can send it to the server.
  cairo_surface_flush(surface_);
  XFlush(display_);
}
