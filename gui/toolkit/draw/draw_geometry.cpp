/*
 * Plain arithmetic that turns incoming numbers into values cairo can draw with, keeping nothing
 * between calls. The clamping helpers test for NaN first, because NaN fails ordered comparisons
 * and would pass straight through a clamp. The integer helpers work in 64 bits and narrow only at
 * the end.
 */
#include "gui/toolkit/draw/draw_geometry.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

double ZqClampCoordinate(double v) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, -kZqCoordinateLimit, kZqCoordinateLimit);
}

void ZqAddClampedRect(cairo_t* cr, double left, double top, double right, double bottom) {
  const double l = ZqClampCoordinate(left), t = ZqClampCoordinate(top);
  // Width and height come from the clamped edges, so the far corner stays within the limit too.
  cairo_rectangle(cr, l, t, ZqClampCoordinate(right) - l, ZqClampCoordinate(bottom) - t);
}

float ZqSanitisePenWidth(float width) {
  if (std::isnan(width) || width < 0.01f) return 0.01f;
  return std::min(width, static_cast<float>(kZqCoordinateLimit));
}

float ZqClampOpacity(float opacity) {
  if (std::isnan(opacity) || opacity <= 0) return 0;
  return opacity > 1 ? 1 : opacity;
}

float ZqClampPixelOffset(float offset) {
  if (std::isnan(offset)) return 0;
  return std::clamp(offset, -1.0f, 1.0f);
}

int32_t ZqRoundRectDiameter(int32_t radius, int32_t w, int32_t h) {
  int64_t d = int64_t{radius} * 2 - 1;
  // With radius 8 in a 10 by 40 box, 15 becomes 9.
  if (d > w) d = int64_t{w} - 1;
  if (d > h) d = int64_t{h} - 1;
  if (d <= 0) d = 1;
  return static_cast<int32_t>(d);
}

ZqFrameCell ZqSelectFrame(int32_t width, int32_t height, uint32_t rows, uint32_t columns, int32_t frame) {
  ZqFrameCell cell;
  cell.width = width;
  cell.height = height;
  rows = std::max<uint32_t>(rows, 1);
  columns = std::max<uint32_t>(columns, 1);
  const int64_t cells = int64_t{rows} * columns;
  const int64_t fw = width / static_cast<int64_t>(columns);
  const int64_t fh = height / static_cast<int64_t>(rows);
  // Also keeps a zero fw out of the division below.
  if (frame < 0 || cells < 2 || frame >= cells || fw < 1 || fh < 1) return cell;
  const int64_t perRow = width / fw;
  // In a 100 by 50 image of 2 rows and 4 columns, frame 5 lands at (25, 25).
  cell.x = static_cast<int32_t>((frame % perRow) * fw);
  cell.y = static_cast<int32_t>((frame / perRow) * fh);
  cell.width = static_cast<int32_t>(fw);
  cell.height = static_cast<int32_t>(fh);
  cell.whole = false;
  return cell;
}

double ZqEllipseParameter(double polarRadians, double a, double b) {
  // With a = 2 and b = 1, 45 degrees gives about 63.4, and 405 degrees gives about 423.4.
  const double t = std::atan2(a * std::sin(polarRadians), b * std::cos(polarRadians));
  const double turn = 2 * std::numbers::pi;
  // atan2 gives the parameter within a half turn of the angle; put it in the
  // angle's own turn.
  return t + turn * std::round((polarRadians - t) / turn);
}
