// A colour as four bytes in memory order red, green, blue, alpha (255
// opaque). All zeros means "no colour": members of a style left at zero are
// not applied. Skin files and the program write colours as 0xAARRGGBB.
#pragma once

#include <cstdint>

struct ZqColor {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr ZqColor() = default;
  constexpr ZqColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr ZqColor FromArgb(uint32_t argb) {
    return ZqColor(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                   static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
  }
  // The value drawing works with: (A << 24) | (R << 16) | (G << 8) | B.
  constexpr uint32_t ToArgb() const {
    return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
  }
  constexpr bool IsNone() const { return r == 0 && g == 0 && b == 0 && a == 0; }
  void Assign(const ZqColor& other) { *this = other; }

  friend constexpr bool operator==(const ZqColor&, const ZqColor&) = default;
};
