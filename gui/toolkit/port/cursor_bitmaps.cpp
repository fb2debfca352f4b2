#include "gui/toolkit/port/cursor_bitmaps.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.14159265358979323846;

void SetBit(uint8_t* bits, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= ZqCursorBitmap::kSide || y >= ZqCursorBitmap::kSide) return;
  bits[y * (ZqCursorBitmap::kSide / 8) + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
}

// Which side of the edge a-b the point p lies on.
double Side(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

bool InTriangle(const double t[6], double px, double py) {
  const double a = Side(t[0], t[1], t[2], t[3], px, py);
  const double b = Side(t[2], t[3], t[4], t[5], px, py);
  const double c = Side(t[4], t[5], t[0], t[1], px, py);
  return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

// A: a ring of radius 6 with a cross through it, centred on the hot spot.
bool TargetPixel(int32_t x, int32_t y) {
  const double dx = x - 19, dy = y - 12;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r >= 5.5 && r <= 7.0) return true;
  const bool onCross = (x == 19 && std::abs(dy) <= 10 && std::abs(dy) >= 2) ||
                       (y == 12 && std::abs(dx) <= 10 && std::abs(dx) >= 2);
  return onCross || (x == 19 && y == 12);
}

// B: two arcs of a ring of radius 9, each ending in an arrowhead that
// points along the circle at the start of the other.
bool CirclingArrowsPixel(int32_t x, int32_t y) {
  const double cx = 14, cy = 14, radius = 9;
  const double dx = x - cx, dy = y - cy;
  const double r = std::sqrt(dx * dx + dy * dy);
  double angle = std::atan2(dy, dx) * 180.0 / kPi;
  if (angle < 0) angle += 360.0;
  // The arcs run from 30 to 150 and from 210 to 330 degrees.
  const bool onArc = r >= radius - 1.0 && r <= radius + 1.0 &&
                     ((angle >= 30 && angle <= 150) || (angle >= 210 && angle <= 330));
  if (onArc) return true;
  for (double end : {150.0, 330.0}) {
    const double e = end * kPi / 180.0, tip = (end + 28.0) * kPi / 180.0;
    const double head[6] = {cx + (radius - 4) * std::cos(e), cy + (radius - 4) * std::sin(e),
                            cx + (radius + 4) * std::cos(e), cy + (radius + 4) * std::sin(e),
                            cx + radius * std::cos(tip), cy + radius * std::sin(tip)};
    if (InTriangle(head, x, y)) return true;
  }
  return false;
}

}  // namespace

bool ZqCursorBitSet(const uint8_t* bits, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= ZqCursorBitmap::kSide || y >= ZqCursorBitmap::kSide) return false;
  return (bits[y * (ZqCursorBitmap::kSide / 8) + x / 8] >> (x % 8)) & 1;
}

bool ZqDrawCustomCursor(ZqCursorId id, ZqCursorBitmap* out) {
  bool (*pixel)(int32_t, int32_t) = nullptr;
  if (id == kZqCursorCustomA) {
    pixel = TargetPixel;
    out->hotSpot = ZqPoint(19, 12);
  } else if (id == kZqCursorCustomB) {
    pixel = CirclingArrowsPixel;
    out->hotSpot = ZqPoint(14, 14);
  } else {
    return false;
  }
  *out = ZqCursorBitmap{{}, {}, out->hotSpot};
  for (int32_t y = 0; y < ZqCursorBitmap::kSide; ++y) {
    for (int32_t x = 0; x < ZqCursorBitmap::kSide; ++x) {
      if (!pixel(x, y)) continue;
      SetBit(out->shape, x, y);
      for (int32_t my = -1; my <= 1; ++my) {
        for (int32_t mx = -1; mx <= 1; ++mx) SetBit(out->mask, x + mx, y + my);
      }
    }
  }
  return true;
}
