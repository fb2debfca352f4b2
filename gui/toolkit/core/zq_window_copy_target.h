// Where a paint's copies go: the window itself. The back buffer holds the
// finished picture; each rectangle is copied to the same place in the
// window, unscaled.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "gui/toolkit/draw/zq_rect.h"

class ZqWindowCopyTarget {
 public:
  virtual ~ZqWindowCopyTarget() = default;
  // rects in client coordinates, inside the buffer; count at least 1.
  virtual void CopyToWindow(cairo_surface_t* buffer, const ZqRect* rects, int32_t count) = 0;
};
