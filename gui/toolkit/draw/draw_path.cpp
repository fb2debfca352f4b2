/*
 * Records path calls as segments and later feeds them to cairo, leaving the recording unchanged so
 * it can be replayed again. One flag links the builders: it tells whether the current figure has a
 * point, and so whether LineTo moves or draws and whether CloseFigure has anything to close.
 */
#include "gui/toolkit/draw/draw_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/toolkit/draw/draw_geometry.h"

void ZqDrawPath::Clear() {
  segments_.clear();
  figureHasPoint_ = false;
}

void ZqDrawPath::StartFigure() { figureHasPoint_ = false; }

void ZqDrawPath::CloseFigure() {
  if (!figureHasPoint_) return;
  segments_.push_back({Op::kClose, {}});
  figureHasPoint_ = false;
}

void ZqDrawPath::LineTo(double x, double y) {
  segments_.push_back({figureHasPoint_ ? Op::kLine : Op::kMove, {x, y}});
  figureHasPoint_ = true;
}

void ZqDrawPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  segments_.push_back({Op::kCurve, {x1, y1, x2, y2, x3, y3}});
  figureHasPoint_ = true;
}

void ZqDrawPath::ArcTo(double cx, double cy, double a, double b, double t0, double t1) {
  // Gives the first curve its start point, since CurveTo stores none.
  LineTo(cx + a * std::cos(t0), cy + b * std::sin(t0));
  // Pieces of at most an eighth of a turn keep the cubic within a few
  // millionths of the radius.
  const double span = t1 - t0;
  // A quarter turn gives 2 pieces; the 1e-9 stops rounding error from adding a third, and a zero
  // span still gets one.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(span) / (std::numbers::pi / 4) - 1e-9)));
  const double step = span / pieces;
  // Control-point distance along the tangent of a unit circle; negative when t1 is below t0, so
  // the arc runs backwards.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    const double s = t0 + step * i;
    const double e = s + step;
    const double cs = std::cos(s), ss = std::sin(s), ce = std::cos(e), se = std::sin(e);
    CurveTo(cx + a * (cs - k * ss), cy + b * (ss + k * cs), cx + a * (ce + k * se), cy + b * (se - k * ce),
            cx + a * ce, cy + b * se);
  }
}

void ZqDrawPath::Replay(cairo_t* cr, double dx, double dy) const {
  cairo_new_path(cr);
  // Shifted before clamping, so the offset cannot push a point past the limit.
  auto X = [dx](double v) { return ZqClampCoordinate(v + dx); };
  auto Y = [dy](double v) { return ZqClampCoordinate(v + dy); };
  for (const Segment& s : segments_) {
    switch (s.op) {
      case Op::kMove:
        cairo_move_to(cr, X(s.p[0]), Y(s.p[1]));
        break;
      case Op::kLine:
        cairo_line_to(cr, X(s.p[0]), Y(s.p[1]));
        break;
      case Op::kCurve:
        cairo_curve_to(cr, X(s.p[0]), Y(s.p[1]), X(s.p[2]), Y(s.p[3]), X(s.p[4]), Y(s.p[5]));
        break;
      case Op::kClose:
        cairo_close_path(cr);
        break;
    }
  }
}
