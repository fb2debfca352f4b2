// A path as the draw context keeps it: figures of lines and cubic curves in
// user coordinates, replayed onto cairo for stroking, filling or clipping
// (cairo's own path would not survive the state changes between building
// and drawing).
#pragma once

#include <cairo.h>

#include <vector>

class ZqDrawPath {
 public:
  void Clear();
  // Ends the current figure; the next point starts a new one.
  void StartFigure();
  // Closes the current figure back to its first point.
  void CloseFigure();
  bool FigureHasPoint() const { return figureHasPoint_; }
  bool Empty() const { return segments_.empty(); }

  // From the figure's last point; the first point of a figure only moves.
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  // The arc of the ellipse centred at (cx, cy) with radii a and b, between
  // the ellipse parameters t0 and t1 (radians, clockwise on screen), joined
  // to the figure by a line.
  void ArcTo(double cx, double cy, double a, double b, double t0, double t1);

  // Onto cr's (emptied) path, every point moved by (dx, dy).
  void Replay(cairo_t* cr, double dx, double dy) const;

 private:
  enum class Op { kMove, kLine, kCurve, kClose };
  struct Segment {
    Op op;
    double p[6];
  };

  std::vector<Segment> segments_;
  bool figureHasPoint_ = false;
};
