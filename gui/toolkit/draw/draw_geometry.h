// The pixel rules of the draw context that do not need cairo: pens, corner
// diameters, frame cells, arc angles and the limits coordinates are held to.
#pragma once

#include <cstdint>

// cairo keeps coordinates in 24.8 fixed point; beyond this they would wrap.
constexpr double kZqCoordinateLimit = 4000000.0;
double ZqClampCoordinate(double v);

typedef struct _cairo cairo_t;
// Adds the rectangle from (left, top) to (right, bottom) to cr's path, each
// corner held within the coordinate limit.
void ZqAddClampedRect(cairo_t* cr, double left, double top, double right, double bottom);

// A width that is not a number or negative counts as the thinnest pen.
float ZqSanitisePenWidth(float width);
// Not a number is 0; above 1 is 1.
float ZqClampOpacity(float opacity);
float ZqClampPixelOffset(float offset);

// The corner diameter of a rounded rectangle of w x h (outline geometry):
// radius * 2 - 1, held below w and h, at least 1.
int32_t ZqRoundRectDiameter(int32_t radius, int32_t w, int32_t h);
constexpr uint32_t kZqCornerTopLeft = 1;
constexpr uint32_t kZqCornerTopRight = 2;
constexpr uint32_t kZqCornerBottomLeft = 4;
constexpr uint32_t kZqCornerBottomRight = 8;
constexpr uint32_t kZqAllCorners = 15;

// The cell of frame in an image of width x height pixels with a grid of
// rows x columns; the whole image for a frame below 0, a grid of fewer than
// two cells, a frame past the last cell or cells under one pixel.
struct ZqFrameCell {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool whole = true;
};
ZqFrameCell ZqSelectFrame(int32_t width, int32_t height, uint32_t rows, uint32_t columns, int32_t frame);

// Arc angles are the polar angles of points on the ellipse (radii a, b); a
// curve drawn on a scaled circle needs the ellipse's parameter instead. The
// result follows the angle through whole turns, so sweeps keep their length.
double ZqEllipseParameter(double polarRadians, double a, double b);
