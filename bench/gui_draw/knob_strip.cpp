/*
 * Computes each pixel from its offset to the centre of its frame, with no random input, and
 * encodes the frames as one tall PNG.
 */
#include "bench/gui_draw/knob_strip.h"

#include <algorithm>
#include <cmath>

#include "gui/toolkit/draw/testing/png_encode.h"

// A shaded disc with a pointer at a different angle in each frame, on a
// transparent background.
std::vector<uint8_t> ZqBenchKnobStrip() {
  constexpr uint32_t kSide = 64;
  constexpr uint32_t kFrames = 64;
  std::vector<uint32_t> pixels(kSide * kSide * kFrames);
  for (uint32_t f = 0; f < kFrames; ++f) {
    // Dividing by kFrames - 1 puts the last frame on the end of the sweep: frame 0 is at -2.4
    // radians, frame 63 at 2.4.
    const double angle = -2.4 + 4.8 * f / (kFrames - 1);
    for (uint32_t y = 0; y < kSide; ++y) {
      for (uint32_t x = 0; x < kSide; ++x) {
        const double dx = x - 31.5;
        const double dy = y - 31.5;
        const double r = std::sqrt(dx * dx + dy * dy);
        // Coverage falls from 1 at radius 27 to 0 at 28, a soft rim; radius 27.5 gives alpha 127.
        const double edge = std::clamp(28.0 - r, 0.0, 1.0);
        // At angle 0 this is -dy, so the pointer aims up.
        const double along = dx * std::sin(angle) - dy * std::cos(angle);
        const double across = std::abs(dx * std::cos(angle) + dy * std::sin(angle));
        const bool pointer = along > 8 && along < 26 && across < 2.0;
        const auto shade = static_cast<uint32_t>(90 + 60 * (1 - y / 64.0));
        const uint32_t c = pointer ? 0xF0 : shade;
        const auto a = static_cast<uint32_t>(edge * 255);
        pixels[(f * kSide + y) * kSide + x] = (a << 24) | (c << 16) | (c << 8) | (c + 10 > 255 ? 255 : c + 10);
      }
    }
  }
  return ZqEncodePng(pixels, kSide, kSide * kFrames);
}

