// A vertical strip of solid square frames for the tests, each frame a
// colour of its own; the caller holds the one reference.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image.h"

inline ZqImage* ZqMakeTestStrip(int32_t frames, int32_t side, uint32_t (*color)(int32_t frame)) {
  std::vector<uint32_t> pixels;
  for (int32_t f = 0; f < frames; ++f) pixels.insert(pixels.end(), static_cast<size_t>(side * side), color(f));
  const std::vector<uint8_t> png =
      ZqEncodePng(pixels, static_cast<uint32_t>(side), static_cast<uint32_t>(side * frames));
  return ZqImage::CreateFromMemory(png.data(), png.size(), static_cast<uint32_t>(frames), 1);
}
