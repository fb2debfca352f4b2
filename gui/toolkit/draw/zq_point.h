// A pixel position; the same pair also carries sizes (width, height) and
// scroll offsets.
#pragma once

#include <cstdint>

struct ZqPoint {
  int32_t x = 0;
  int32_t y = 0;

  constexpr ZqPoint() = default;
  constexpr ZqPoint(int32_t px, int32_t py) : x(px), y(py) {}

  friend constexpr bool operator==(const ZqPoint&, const ZqPoint&) = default;
  friend constexpr ZqPoint operator+(ZqPoint a, ZqPoint b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr ZqPoint operator-(ZqPoint a, ZqPoint b) { return {a.x - b.x, a.y - b.y}; }
};
