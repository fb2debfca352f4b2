// Images, their frames and parts, scaled, faded and turned. Images lie on
// whole pixel edges (moved by the pixel offset only).
#include <cmath>
#include <numbers>

#include "gui/toolkit/draw/draw_geometry.h"
#include "gui/toolkit/draw/zq_draw_context_cairo.h"
#include "gui/toolkit/draw/zq_image.h"

// The caller owns the returned pattern and destroys it. Its space starts at the top-left of the
// part asked for, not of the whole image, so the matrices set later never mention x and y.
cairo_pattern_t* ZqDrawContextCairo::FramePattern(ZqImage* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  cairo_surface_t* surface = image->Surface();
  const ZqPoint size = image->PixelSize();
  cairo_pattern_t* pattern = nullptr;
  if (x == 0 && y == 0 && w == size.x && h == size.y) {
    pattern = cairo_pattern_create_for_surface(surface);
  } else {
    // A view of the cell alone: sampling near its edges never reaches the
    // neighbouring frames.
    cairo_surface_t* cell = cairo_surface_create_for_rectangle(surface, x, y, w, h);
    pattern = cairo_pattern_create_for_surface(cell);
    // The pattern holds its own reference to the cell, so only the local one ends here.
    cairo_surface_destroy(cell);
  }
  // Scaled sampling reaches a little past the edge. Padding repeats the border pixels there;
  // without it the rim would blend with transparency and look faded.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  return pattern;
}

// Expects the pattern's matrix to be set already and leaves destroying the pattern to the caller.
// The rectangle bounds the painting, since a padded pattern has colour everywhere.
void ZqDrawContextCairo::PaintImage(cairo_pattern_t* pattern, double x, double y, double w, double h,
                                    float opacity) {
  cairo_t* cr = Cr();
  cairo_new_path(cr);
  ZqAddClampedRect(cr, x, y, x + w, y + h);
  cairo_set_source(cr, pattern);
  if (opacity >= 1) {
    cairo_fill(cr);
  } else {
    // A fill takes no opacity, so the rectangle becomes a clip and the pattern is painted through
    // it. The restore drops that clip again.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
  }
  Record();
}

void ZqDrawContextCairo::DrawImage(ZqImage* image, const ZqRect& dest, int32_t frame, float opacity) {
  opacity = ZqClampOpacity(opacity);
  if (!Cr() || !image || !image->Surface() || dest.IsEmpty() || opacity <= 0) return;
  const ZqPoint size = image->PixelSize();
  const ZqFrameCell cell = ZqSelectFrame(size.x, size.y, image->Rows(), image->Columns(), frame);
  cairo_pattern_t* pattern = FramePattern(image, cell.x, cell.y, cell.width, cell.height);
  const double x = dest.left + offsetX_;
  const double y = dest.top + offsetY_;
  cairo_matrix_t m;
  // A pattern matrix maps the target back to the image, so the scale is cell over destination. A
  // cell 32 wide drawn 64 wide at x 100 has scale 0.5; the translation acts first, so 100 maps to
  // 0 and 164 to 32.
  cairo_matrix_init_scale(&m, static_cast<double>(cell.width) / dest.Width(),
                          static_cast<double>(cell.height) / dest.Height());
  cairo_matrix_translate(&m, -x, -y);
  cairo_pattern_set_matrix(pattern, &m);
  PaintImage(pattern, x, y, dest.Width(), dest.Height(), opacity);
  cairo_pattern_destroy(pattern);
}

void ZqDrawContextCairo::DrawImageAt(ZqImage* image, ZqPoint at, int32_t frame, float opacity) {
  opacity = ZqClampOpacity(opacity);
  if (!Cr() || !image || !image->Surface() || opacity <= 0) return;
  const ZqPoint size = image->PixelSize();
  const ZqFrameCell cell = ZqSelectFrame(size.x, size.y, image->Rows(), image->Columns(), frame);
  cairo_pattern_t* pattern = FramePattern(image, cell.x, cell.y, cell.width, cell.height);
  const double x = at.x + offsetX_;
  const double y = at.y + offsetY_;
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, -x, -y);
  cairo_pattern_set_matrix(pattern, &m);
  PaintImage(pattern, x, y, cell.width, cell.height, opacity);
  cairo_pattern_destroy(pattern);
}

// source counts from the frame's top-left corner, but is checked against the bounds of the whole
// image. False means that nothing could be drawn.
bool ZqDrawContextCairo::DrawImagePart(ZqImage* image, const ZqRect& source, const ZqRect& dest, int32_t frame,
                                       float opacity) {
  if (!Cr() || !image || !image->Surface()) return false;
  const ZqPoint size = image->PixelSize();
  const ZqFrameCell cell = ZqSelectFrame(size.x, size.y, image->Rows(), image->Columns(), frame);
  // Summed in 64 bits, so that a huge source coordinate cannot wrap round and pass the check
  // below.
  const int64_t left = int64_t{cell.x} + source.left;
  const int64_t top = int64_t{cell.y} + source.top;
  const int64_t right = int64_t{cell.x} + source.right;
  const int64_t bottom = int64_t{cell.y} + source.bottom;
  if (left < 0 || top < 0 || right > size.x || bottom > size.y) return false;
  // An empty source or destination has nothing to scale.
  if (right <= left || bottom <= top || dest.IsEmpty()) return false;
  opacity = ZqClampOpacity(opacity);
  // Full transparency is a success with nothing to draw, unlike the bad arguments above.
  if (opacity <= 0) return true;
  cairo_pattern_t* pattern = FramePattern(image, static_cast<int32_t>(left), static_cast<int32_t>(top),
                                          static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top));
  const double x = dest.left + offsetX_;
  const double y = dest.top + offsetY_;
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, static_cast<double>(right - left) / dest.Width(),
                          static_cast<double>(bottom - top) / dest.Height());
  cairo_matrix_translate(&m, -x, -y);
  cairo_pattern_set_matrix(pattern, &m);
  PaintImage(pattern, x, y, dest.Width(), dest.Height(), opacity);
  cairo_pattern_destroy(pattern);
  return true;
}

// Draws the whole image unscaled, without choosing a frame, so that its pivot lands on dest.
void ZqDrawContextCairo::DrawImageTransformed(ZqImage* image, ZqPoint dest, ZqPoint pivot, float degrees,
                                              float opacity) {
  cairo_t* cr = Cr();
  opacity = ZqClampOpacity(opacity);
  if (!cr || !image || !image->Surface() || opacity <= 0 || !std::isfinite(degrees)) return;
  const ZqPoint size = image->PixelSize();
  cairo_save(cr);
  cairo_translate(cr, ZqClampCoordinate(dest.x + offsetX_), ZqClampCoordinate(dest.y + offsetY_));
  // y grows downwards: turning by minus the angle turns counter-clockwise
  // on screen.
  cairo_rotate(cr, -static_cast<double>(degrees) * std::numbers::pi / 180);
  // The last transform set is the first applied: the pivot moves to the origin, the image turns
  // about it, then goes to dest. At 90 degrees, an image point 10 to the right of the pivot ends
  // 10 above dest.
  cairo_translate(cr, -pivot.x, -pivot.y);
  cairo_pattern_t* pattern = FramePattern(image, 0, 0, size.x, size.y);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, size.x, size.y);
  // The paint below covers the whole clip, and padding would smear the border pixels across it
  // without this limit.
  cairo_clip(cr);
  cairo_set_source(cr, pattern);
  cairo_paint_with_alpha(cr, opacity);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
  Record();
}
