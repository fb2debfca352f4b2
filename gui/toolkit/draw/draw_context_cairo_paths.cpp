// Building, stroking and filling the context's path. Building works while
// detached; drawing needs graphics.
#include <cmath>

#include "gui/toolkit/draw/zq_draw_context_cairo.h"

// The start is only remembered; the first line or curve puts it into the path.
void ZqDrawContextCairo::BeginPath(ZqPoint at) {
  path_.Clear();
  current_ = at;
  pathOpen_ = true;
}

void ZqDrawContextCairo::MoveTo(ZqPoint at) {
  if (!pathOpen_) return;
  // The new figure starts where it is moved to.
  path_.StartFigure();
  current_ = at;
}

void ZqDrawContextCairo::LineTo(ZqPoint to) {
  if (!pathOpen_) return;
  // The start point is added late, so a move with nothing after it leaves no point behind. The
  // offset is applied as points are added, so changing it affects later points only.
  if (!path_.FigureHasPoint()) path_.LineTo(current_.x + offsetX_, current_.y + offsetY_);
  path_.LineTo(to.x + offsetX_, to.y + offsetY_);
}

void ZqDrawContextCairo::ArcTo(const ZqRect& bounds, float start, float sweep) {
  if (!pathOpen_ || !std::isfinite(start) || !std::isfinite(sweep)) return;
  // One less than the bounds, so the curve runs through the last pixel column and row: bounds 10
  // wide give an arc 9 wide. current_ plays no part here.
  ArcPath(bounds.left + offsetX_, bounds.top + offsetY_, bounds.Width() - 1, bounds.Height() - 1, start, sweep,
          &path_);
}

void ZqDrawContextCairo::BezierTo(ZqPoint end, ZqPoint control1, ZqPoint control2) {
  if (!pathOpen_) return;
  if (!path_.FigureHasPoint()) path_.LineTo(current_.x + offsetX_, current_.y + offsetY_);
  path_.CurveTo(control1.x + offsetX_, control1.y + offsetY_, control2.x + offsetX_, control2.y + offsetY_,
                end.x + offsetX_, end.y + offsetY_);
}

void ZqDrawContextCairo::StrokePath(const ZqColor& color, float width, bool close) {
  if (close) path_.CloseFigure();
  // Ends building until the next BeginPath but keeps the points, so the same path can still be
  // filled.
  pathOpen_ = false;
  cairo_t* cr = Cr();
  if (!cr) return;
  double dx = 0, dy = 0;
  HalfPixel(&dx, &dy);
  path_.Replay(cr, dx, dy);
  const bool aliased = SetPen(width, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 10);
  // A zero-width pen is drawn without smoothing; the context's own setting comes back after the
  // stroke.
  if (aliased) ApplyAntialias(false);
  SetColor(color);
  cairo_stroke(cr);
  if (aliased) ApplyAntialias(antialias_);
  Record();
}

void ZqDrawContextCairo::FillPath(const ZqColor& color) {
  // Closes the stored path itself, even while detached, so a later StrokePath strokes the closed
  // figure.
  path_.CloseFigure();
  pathOpen_ = false;
  cairo_t* cr = Cr();
  if (!cr) return;
  double dx = 0, dy = 0;
  HalfPixel(&dx, &dy);
  path_.Replay(cr, dx, dy);
  // Even-odd leaves areas that the path encloses twice unfilled.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(color);
  cairo_fill(cr);
  Record();
}
