// Straight and premultiplied 0xAARRGGBB words, with the rounding cairo and
// libpng use, so that a round trip of an 8-bit channel is as exact as 8 bits
// allow.
#pragma once

#include <cstdint>

// (c * a) / 255, rounded to nearest.
constexpr uint32_t ZqMulDiv255(uint32_t c, uint32_t a) {
  const uint32_t t = c * a + 0x80;
  return ((t >> 8) + t) >> 8;
}

// Without a branch for opaque or clear words (the rounding leaves a channel
// as it is under alpha 255 and gives 0 under alpha 0), so that loops over a
// picture's words vectorise.
constexpr uint32_t ZqPremultiply(uint32_t argb) {
  const uint32_t a = argb >> 24;
  return (a << 24) | (ZqMulDiv255((argb >> 16) & 0xFF, a) << 16) | (ZqMulDiv255((argb >> 8) & 0xFF, a) << 8) |
         ZqMulDiv255(argb & 0xFF, a);
}

// Back to straight channels, rounded; a transparent pixel reads all zeros.
constexpr uint32_t ZqUnpremultiply(uint32_t premultiplied) {
  const uint32_t a = premultiplied >> 24;
  if (a == 0xFF) return premultiplied;
  if (a == 0) return 0;
  auto channel = [a](uint32_t c) {
    const uint32_t v = (c * 255 + a / 2) / a;
    return v > 255 ? 255u : v;
  };
  return (a << 24) | (channel((premultiplied >> 16) & 0xFF) << 16) | (channel((premultiplied >> 8) & 0xFF) << 8) |
         channel(premultiplied & 0xFF);
}
