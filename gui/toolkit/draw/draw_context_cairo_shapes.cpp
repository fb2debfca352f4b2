// Filled and stroked shapes, clears, single pixels and gradients.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/toolkit/draw/draw_geometry.h"
#include "gui/toolkit/draw/premultiply.h"
#include "gui/toolkit/draw/zq_draw_context_cairo.h"
#include "gui/toolkit/draw/zq_image.h"

namespace {

constexpr double kDegrees = std::numbers::pi / 180;

double Unit(uint8_t v) { return v / 255.0; }

}  // namespace

// Does not check for a context; callers do so first.
void ZqDrawContextCairo::SetColor(const ZqColor& c) {
  cairo_set_source_rgba(Cr(), Unit(c.r), Unit(c.g), Unit(c.b), Unit(c.a));
}

// Returns true for a width of exactly zero. The caller must then turn antialiasing off for the
// stroke and put it back afterwards, as the pen itself changes neither.
bool ZqDrawContextCairo::SetPen(float width, cairo_line_cap_t cap) {
  cairo_t* cr = Cr();
  const bool aliased = width == 0.0f;
  // A pen thinner than a device pixel draws one pixel wide, however the
  // transform scales.
  double ux = 1, uy = 0, vx = 0, vy = 1;
  // Turns one device pixel along each axis into user units; the longer of the two is the thinnest
  // pen allowed. At a scale of 0.5 a pixel measures 2 units, so a pen of 1 is widened to 2.
  cairo_device_to_user_distance(cr, &ux, &uy);
  cairo_device_to_user_distance(cr, &vx, &vy);
  const double onePixel = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
  cairo_set_line_width(cr, std::max<double>(ZqSanitisePenWidth(width), onePixel));
  cairo_set_line_cap(cr, cap);
  return aliased;
}

// Shared end of the outline methods. They build the path in the shape's own coordinates, without
// offsetX_ and offsetY_; the shift comes from StrokeShift at replay. Callers have checked that
// there is a context.
void ZqDrawContextCairo::StrokeShape(const ZqDrawPath& path, const ZqColor& color, float width,
                                     cairo_line_cap_t cap, cairo_line_join_t join) {
  cairo_t* cr = Cr();
  double dx = 0, dy = 0;
  StrokeShift(&dx, &dy);
  path.Replay(cr, dx, dy);
  const bool aliased = SetPen(width, cap);
  cairo_set_line_join(cr, join);
  cairo_set_miter_limit(cr, 10);
  if (aliased) ApplyAntialias(false);
  SetColor(color);
  cairo_stroke(cr);
  if (aliased) ApplyAntialias(antialias_);
  Record();
}

// Uses the same shift as StrokeShape, so that a fill and an outline of one path line up.
void ZqDrawContextCairo::FillShape(const ZqDrawPath& path, const ZqColor& color, cairo_fill_rule_t rule) {
  cairo_t* cr = Cr();
  double dx = 0, dy = 0;
  StrokeShift(&dx, &dy);
  path.Replay(cr, dx, dy);
  cairo_set_fill_rule(cr, rule);
  SetColor(color);
  cairo_fill(cr);
  Record();
}

// Each rounded corner is a quarter turn about a centre r inside both edges, and the path joins one
// corner to the next with the straight sides. With r 5 and the top-left at (0, 0), the first arc
// has its centre at (5, 5) and runs from (0, 5) to (5, 0). Angles grow clockwise because y points
// down.
void ZqDrawContextCairo::RoundRectPath(double x, double y, double w, double h, int32_t radius, uint32_t corners,
                                       ZqDrawPath* path) const {
  const double d = ZqRoundRectDiameter(radius, static_cast<int32_t>(w), static_cast<int32_t>(h));
  const double r = d / 2;
  const double pi = std::numbers::pi;
  // Clockwise from the top-left; a corner left out is a sharp corner.
  auto corner = [&](uint32_t bit, double cx, double cy, double sharpX, double sharpY, double start) {
    if (corners & bit) {
      path->ArcTo(cx, cy, r, r, start, start + pi / 2);
    } else {
      path->LineTo(sharpX, sharpY);
      path->LineTo(sharpX, sharpY);
    }
  };
  path->StartFigure();
  corner(kZqCornerTopLeft, x + r, y + r, x, y, pi);
  corner(kZqCornerTopRight, x + w - r, y + r, x + w, y, pi * 1.5);
  corner(kZqCornerBottomRight, x + w - r, y + h - r, x + w, y + h, 0);
  corner(kZqCornerBottomLeft, x + r, y + h - r, x, y + h, pi / 2);
  path->CloseFigure();
}

void ZqDrawContextCairo::EllipsePath(double x, double y, double w, double h, ZqDrawPath* path) const {
  path->StartFigure();
  path->ArcTo(x + w / 2, y + h / 2, w / 2, h / 2, 0, 2 * std::numbers::pi);
  path->CloseFigure();
}

// start and sweep are in degrees, clockwise on screen from the positive x axis. Callers reject
// values that are not finite.
void ZqDrawContextCairo::ArcPath(double x, double y, double w, double h, float start, float sweep,
                                 ZqDrawPath* path) const {
  const double a = w / 2;
  const double b = h / 2;
  const double s = static_cast<double>(start) * kDegrees;
  // More than a full turn adds nothing, so the sweep stops at 360 either way: a start of 90 with a
  // sweep of 500 ends at 450.
  const double e = s + std::clamp(static_cast<double>(sweep), -360.0, 360.0) * kDegrees;
  // With unequal radii, the angle seen from the centre is not the ellipse's own parameter, so both
  // ends are converted.
  path->ArcTo(x + a, y + b, a, b, ZqEllipseParameter(s, a, b), ZqEllipseParameter(e, a, b));
}

void ZqDrawContextCairo::Clear(const ZqRect& rect) {
  cairo_t* cr = Cr();
  if (!cr || rect.IsEmpty()) return;
  // The rectangle replaces the clip for the clear, as the owner's
  // repainting relies on.
  cairo_save(cr);
  cairo_reset_clip(cr);
  cairo_new_path(cr);
  ZqAddClampedRect(cr, rect.left + offsetX_, rect.top + offsetY_, rect.right + offsetX_,
                   rect.bottom + offsetY_);
  // Set before the clip, because the clip takes its edges from this mode. Smoothed edges would
  // leave border pixels only partly cleared.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  // Brings back the old clip, operator and antialiasing together.
  cairo_restore(cr);
  Record();
}

// Writes one pixel straight into an image surface's memory where the format allows it, and
// otherwise fills a one-pixel square through cairo.
void ZqDrawContextCairo::SetPixel(ZqPoint at, const ZqColor& color) {
  cairo_t* cr = Cr();
  if (!cr) return;
  double x = at.x, y = at.y;
  cairo_user_to_device(cr, &x, &y);
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // Rounds to the nearest whole pixel, halves upwards: 2.5 becomes 3 and -0.5 becomes 0.
  const double px = std::floor(x + 0.5);
  const double py = std::floor(y + 0.5);
  // Only inside the clip, like every other drawing.
  double cx = px + 0.5, cy = py + 0.5;
  // The clip test wants user coordinates, so the pixel's centre is mapped back. The centre lies
  // clear of clip edges that follow pixel borders, where a corner would be ambiguous.
  cairo_device_to_user(cr, &cx, &cy);
  if (!cairo_in_clip(cr, cx, cy)) return;
  cairo_surface_t* target = cairo_get_target(cr);
  const cairo_format_t format = cairo_image_surface_get_format(target);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) {
    // No pixels to read: a one-pixel fill is the nearest.
    cairo_save(cr);
    // px and py are device coordinates already, so the transform must not apply to them again.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, px, py, 1, 1);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetColor(color);
    cairo_fill(cr);
    cairo_restore(cr);
    Record();
    return;
  }
  // The surface may place its device origin elsewhere in its memory: with an offset of 10, device
  // column 5 is stored in column 15.
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  const double sx = px + ox;
  const double sy = py + oy;
  if (sx < 0 || sy < 0 || sx >= cairo_image_surface_get_width(target) ||
      sy >= cairo_image_surface_get_height(target)) {
    return;
  }
  // Cairo must finish pending drawing before its memory is read or written directly, and must be
  // told of the change by the mark at the end.
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  // The stride counts bytes, so the row is added before the cast and the column, counted in 32-bit
  // words, after it.
  auto* word = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(sy) * cairo_image_surface_get_stride(target)) +
               static_cast<size_t>(sx);
  uint32_t out = color.ToArgb();
  if (color.a != 255) {
    // The top byte of RGB24 is undefined and is read as opaque. ARGB32 stores premultiplied
    // colours, which must be undone before mixing and redone on writing.
    const uint32_t old = format == CAIRO_FORMAT_RGB24 ? (*word | 0xFF000000u) : ZqUnpremultiply(*word);
    const uint32_t a = color.a;
    // The colour is laid over what is there by whole-number weights; the
    // pixel's own alpha grows as paint over it would.
    auto mix = [a](uint32_t o, uint32_t n) { return (o * (255 - a) + n * a) / 255; };
    // With alpha 128, an old channel of 100 and a new one of 200 give (100 * 127 + 200 * 128) /
    // 255 = 150. Alpha is mixed towards 255, so a fully transparent pixel ends at 128.
    out = (mix(old >> 24, 255) << 24) | (mix((old >> 16) & 0xFF, color.r) << 16) |
          (mix((old >> 8) & 0xFF, color.g) << 8) | mix(old & 0xFF, color.b);
  }
  *word = format == CAIRO_FORMAT_RGB24 ? (out | 0xFF000000u) : ZqPremultiply(out);
  cairo_surface_mark_dirty(target);
}

void ZqDrawContextCairo::FillRect(const ZqRect& rect, const ZqColor& color) {
  cairo_t* cr = Cr();
  if (!cr || rect.IsEmpty()) return;
  cairo_new_path(cr);
  ZqAddClampedRect(cr, rect.left + offsetX_, rect.top + offsetY_, rect.right + offsetX_,
                   rect.bottom + offsetY_);
  // Without smoothing the rectangle covers whole pixels, and neighbouring rectangles show no seam.
  // There is no save here, so the mode is put back by hand after the fill.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  SetColor(color);
  cairo_fill(cr);
  ApplyAntialias(antialias_);
  Record();
}

// Blends between the first colour and the last one used, along the line from start to end. Equal
// points give no direction, so nothing is drawn.
void ZqDrawContextCairo::FillRectGradient(const ZqRect& rect, ZqPoint start, ZqPoint end, const ZqColor* colors,
                                          const float* positions, int32_t count) {
  cairo_t* cr = Cr();
  if (!cr || rect.IsEmpty() || !colors || count <= 0 || start == end) return;
  // At most four entries count: a count of 3 ends on colours[2], a count of 6 on colours[3]. The
  // entries between the first and the last are not read.
  const int32_t last = std::min(count, 4) - 1;
  // A missing array or a NaN entry takes the fallback; other values are held within 0 to 1.
  auto position = [positions](int32_t i, double fallback) {
    if (!positions || std::isnan(positions[i])) return fallback;
    return std::clamp(static_cast<double>(positions[i]), 0.0, 1.0);
  };
  const double p0 = position(0, 0);
  // Keeps the last stop from falling before the first. Positions 0.8 and 0.3 both become 0.8,
  // which makes a hard edge.
  const double pl = std::max(p0, position(last, 1));
  double hx = 0, hy = 0;
  HalfPixel(&hx, &hy);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(start.x + hx, start.y + hy, end.x + hx, end.y + hy);
  const ZqColor& c0 = colors[0];
  const ZqColor& cl = colors[last];
  // The outer stops keep the colour flat outside the two positions. With 0.25 and 0.75, the first
  // colour holds up to 0.25, the blend runs to 0.75 and the last colour holds to 1.
  cairo_pattern_add_color_stop_rgba(gradient, 0, Unit(c0.r), Unit(c0.g), Unit(c0.b), Unit(c0.a));
  cairo_pattern_add_color_stop_rgba(gradient, p0, Unit(c0.r), Unit(c0.g), Unit(c0.b), Unit(c0.a));
  cairo_pattern_add_color_stop_rgba(gradient, pl, Unit(cl.r), Unit(cl.g), Unit(cl.b), Unit(cl.a));
  cairo_pattern_add_color_stop_rgba(gradient, 1, Unit(cl.r), Unit(cl.g), Unit(cl.b), Unit(cl.a));
  // Past the end point the gradient starts over from the first colour, and likewise before the
  // start point.
  cairo_pattern_set_extend(gradient, CAIRO_EXTEND_REPEAT);
  cairo_new_path(cr);
  ZqAddClampedRect(cr, rect.left + offsetX_, rect.top + offsetY_, rect.right + offsetX_,
                   rect.bottom + offsetY_);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
  ApplyAntialias(antialias_);
  Record();
}

// Lays whole tiles from at or before the top-left corner of rect, and lets the clip cut off what
// sticks out. The clip ends with the state popped at the end.
void ZqDrawContextCairo::FillRectTiled(const ZqRect& rect, ZqImage* image, ZqPoint offset) {
  bool recorded = false;
  if (!Push(&recorded)) return;
  ClipToRects(&rect, 1);
  const ZqPoint size = image ? image->Size() : ZqPoint();
  if (size.x > 0 && size.y > 0 && !rect.IsEmpty()) {
    // Only the offset's phase within one tile matters; a negative or large
    // offset would otherwise leave the start uncovered or tile far outside.
    const int64_t phaseX = ((int64_t{offset.x} % size.x) + size.x) % size.x;
    const int64_t phaseY = ((int64_t{offset.y} % size.y) + size.y) % size.y;
    // Rounds up to cover the phase as well as the width. Phase 7, width 25 and tiles of 10 give (7
    // + 25 + 9) / 10 = 4 columns, reaching from 7 before the left edge to 33 after it.
    const int64_t columns = (phaseX + rect.Width() + size.x - 1) / size.x;
    const int64_t rows = (phaseY + rect.Height() + size.y - 1) / size.y;
    for (int64_t row = 0; row < rows; ++row) {
      for (int64_t column = 0; column < columns; ++column) {
        DrawImageAt(image,
                    {static_cast<int32_t>(rect.left - phaseX + column * size.x),
                     static_cast<int32_t>(rect.top - phaseY + row * size.y)},
                    0, 1);
      }
    }
  }
  if (recorded) PopState();
}

void ZqDrawContextCairo::DrawRect(const ZqRect& rect, const ZqColor& color, float width) {
  if (!Cr() || rect.Width() < 1 || rect.Height() < 1) return;
  // right and bottom are exclusive, so the outline runs to the last pixel inside: a rect 10 wide
  // from left 0 has its right side at 9.
  const double x = rect.left, y = rect.top, w = rect.Width() - 1, h = rect.Height() - 1;
  ZqDrawPath path;
  path.LineTo(x, y);
  path.LineTo(x + w, y);
  path.LineTo(x + w, y + h);
  path.LineTo(x, y + h);
  path.CloseFigure();
  StrokeShape(path, color, width, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER);
}

void ZqDrawContextCairo::DrawLine(ZqPoint from, ZqPoint to, const ZqColor& color, float width) {
  if (!Cr()) return;
  // Cairo draws nothing for a line of no length with square caps, so a zero-width point is set as
  // a pixel instead.
  if (from == to && width == 0.0f) {
    SetPixel(from, color);
    return;
  }
  ZqDrawPath path;
  path.LineTo(from.x, from.y);
  path.LineTo(to.x, to.y);
  StrokeShape(path, color, width, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER);
}

// Two points are enough: the closed figure is then a line there and back.
void ZqDrawContextCairo::DrawPolygon(const ZqPoint* points, int32_t count, const ZqColor& color, float width) {
  if (!Cr() || !points || count < 2) return;
  ZqDrawPath path;
  for (int32_t i = 0; i < count; ++i) path.LineTo(points[i].x, points[i].y);
  path.CloseFigure();
  StrokeShape(path, color, width, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER);
}

void ZqDrawContextCairo::FillPolygon(const ZqPoint* points, int32_t count, const ZqColor& color) {
  if (!Cr() || !points || count < 2) return;
  ZqDrawPath path;
  for (int32_t i = 0; i < count; ++i) path.LineTo(points[i].x, points[i].y);
  path.CloseFigure();
  // Aliased fills cover their edge pixels: the outline first, one pixel
  // wide.
  if (!antialias_) StrokeShape(path, color, 1, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER);
  // Two points enclose no area, so only the outline above can show them. Even-odd leaves doubly
  // enclosed parts of a self-crossing polygon open.
  if (count >= 3) FillShape(path, color, CAIRO_FILL_RULE_EVEN_ODD);
}

void ZqDrawContextCairo::DrawRoundRect(const ZqRect& rect, const ZqColor& color, float width, int32_t radius,
                                       uint32_t corners) {
  if (!Cr()) return;
  // With no corner to round this is a plain rectangle, so both routes give the same outline.
  if (radius == 0 || (corners & kZqAllCorners) == 0) {
    DrawRect(rect, color, width);
    return;
  }
  if (rect.Width() < 1 || rect.Height() < 1) return;
  ZqDrawPath path;
  RoundRectPath(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1, radius, corners, &path);
  StrokeShape(path, color, width, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER);
}

void ZqDrawContextCairo::FillRoundRect(const ZqRect& rect, const ZqColor& color, int32_t radius,
                                       uint32_t corners) {
  if (!Cr()) return;
  if (radius == 0 || (corners & kZqAllCorners) == 0) {
    FillRect(rect, color);
    return;
  }
  // With antialiasing the fill takes the same path as DrawRoundRect, one less than the rect.
  // Without it the full size is needed to reach the last column and row: a rect 10 wide gives a
  // path 9 or 10 wide.
  const int32_t less = antialias_ ? 1 : 0;
  if (rect.Width() - less < 1 || rect.Height() - less < 1) return;
  ZqDrawPath path;
  RoundRectPath(rect.left, rect.top, rect.Width() - less, rect.Height() - less, radius, corners, &path);
  FillShape(path, color, CAIRO_FILL_RULE_WINDING);
}

// Narrows the current clip and does not undo it, so callers push the state first and pop it after
// drawing.
void ZqDrawContextCairo::ClipToRoundRect(const ZqRect& rect, int32_t radius, uint32_t corners) {
  cairo_t* cr = Cr();
  ZqDrawPath path;
  // An empty rect leaves the path empty, and clipping to an empty path shuts out everything drawn
  // until the pop.
  if (rect.Width() >= 1 && rect.Height() >= 1) {
    RoundRectPath(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1, radius, corners, &path);
  }
  double dx = 0, dy = 0;
  StrokeShift(&dx, &dy);
  path.Replay(cr, dx, dy);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Must come before the clip, which takes its edge mode from here.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_clip(cr);
  ApplyAntialias(antialias_);
  Record();
}

void ZqDrawContextCairo::FillRoundRectGradient(const ZqRect& rect, int32_t radius, uint32_t corners, ZqPoint start,
                                               ZqPoint end, const ZqColor* colors, const float* positions,
                                               int32_t count) {
  if (!Cr()) return;
  if (radius == 0 || (corners & kZqAllCorners) == 0) {
    FillRectGradient(rect, start, end, colors, positions, count);
    return;
  }
  bool recorded = false;
  // Nothing has been clipped yet if the push fails, so returning here leaves no stray clip behind.
  if (!Push(&recorded)) return;
  ClipToRoundRect(rect, radius, corners);
  // Fills the plain rectangle; the clip alone gives it its round corners.
  FillRectGradient(rect, start, end, colors, positions, count);
  if (recorded) PopState();
}

void ZqDrawContextCairo::FillRoundRectTiled(const ZqRect& rect, int32_t radius, uint32_t corners, ZqImage* image,
                                            ZqPoint offset) {
  if (!Cr()) return;
  if (radius == 0 || (corners & kZqAllCorners) == 0) {
    FillRectTiled(rect, image, offset);
    return;
  }
  bool recorded = false;
  if (!Push(&recorded)) return;
  ClipToRoundRect(rect, radius, corners);
  // Pushes a state of its own and clips to rect inside the rounded clip, so the tiles are cut by
  // both.
  FillRectTiled(rect, image, offset);
  if (recorded) PopState();
}

void ZqDrawContextCairo::DrawEllipse(const ZqRect& bounds, const ZqColor& color, float width) {
  if (!Cr() || bounds.Width() < 1 || bounds.Height() < 1) return;
  ZqDrawPath path;
  // One less each way, so that the curve touches the last pixel column and row inside the bounds.
  EllipsePath(bounds.left, bounds.top, bounds.Width() - 1, bounds.Height() - 1, &path);
  StrokeShape(path, color, width, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER);
}

void ZqDrawContextCairo::FillEllipse(const ZqRect& bounds, const ZqColor& color) {
  if (!Cr()) return;
  // The same choice of size as in FillRoundRect, for the same reason.
  const int32_t less = antialias_ ? 1 : 0;
  if (bounds.Width() - less < 1 || bounds.Height() - less < 1) return;
  ZqDrawPath path;
  EllipsePath(bounds.left, bounds.top, bounds.Width() - less, bounds.Height() - less, &path);
  FillShape(path, color, CAIRO_FILL_RULE_WINDING);
}

// Strokes the curve alone; the figure stays open, with no lines to the centre or between its ends.
// Angles that are not finite are refused here, because clamping would let a NaN through into the
// path.
void ZqDrawContextCairo::DrawArc(const ZqRect& bounds, float start, float sweep, const ZqColor& color,
                                 float width) {
  if (!Cr() || bounds.Width() < 1 || bounds.Height() < 1 || !std::isfinite(start) || !std::isfinite(sweep)) return;
  ZqDrawPath path;
  ArcPath(bounds.left, bounds.top, bounds.Width() - 1, bounds.Height() - 1, start, sweep, &path);
  StrokeShape(path, color, width, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER);
}

void ZqDrawContextCairo::DrawBezier(ZqPoint start, ZqPoint end, ZqPoint control1, ZqPoint control2,
                                    const ZqColor& color, float width) {
  if (!Cr()) return;
  ZqDrawPath path;
  path.LineTo(start.x, start.y);
  // The parameters name the end before the control points, while the path takes the control points
  // first.
  path.CurveTo(control1.x, control1.y, control2.x, control2.y, end.x, end.y);
  StrokeShape(path, color, width, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER);
}
