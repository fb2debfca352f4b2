// A rectangle of whole pixels: left and top inclusive, right and bottom
// exclusive. Setters keep it normalised (right >= left, bottom >= top) by
// swapping a reversed pair; it is empty when it has no width or no height.
// Widget bounds are in the parent's coordinates.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_point.h"

struct ZqRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr ZqRect() = default;
  // Taken as given, so that callers can describe a reversed rectangle on
  // purpose; Set normalises.
  constexpr ZqRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  static ZqRect FromSize(int32_t x, int32_t y, int32_t width, int32_t height);

  // Held at INT32_MAX for rectangles wider than int32 can say.
  constexpr int32_t Width() const { return Span(left, right); }
  constexpr int32_t Height() const { return Span(top, bottom); }
  constexpr ZqPoint Size() const { return {Width(), Height()}; }
  constexpr ZqPoint TopLeft() const { return {left, top}; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(ZqPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  void Set(int32_t l, int32_t t, int32_t r, int32_t b);
  void SetEmpty() { *this = ZqRect(); }
  void Offset(int32_t dx, int32_t dy);
  void Offset(ZqPoint delta) { Offset(delta.x, delta.y); }
  // Moves every edge inwards (outwards for negative amounts).
  void Inset(int32_t dx, int32_t dy);

  // The common part; all zeros when the two do not overlap.
  ZqRect Intersect(const ZqRect& other) const;
  bool Intersects(const ZqRect& other) const { return !Intersect(other).IsEmpty(); }
  // The smallest rectangle holding both; an empty side does not count.
  ZqRect Union(const ZqRect& other) const;

  friend constexpr bool operator==(const ZqRect&, const ZqRect&) = default;

 private:
  static constexpr int32_t Span(int32_t from, int32_t to) {
    const int64_t d = int64_t{to} - from;
    return d > INT32_MAX ? INT32_MAX : (d < INT32_MIN ? INT32_MIN : static_cast<int32_t>(d));
  }
};
