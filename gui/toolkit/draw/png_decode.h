// PNG bytes to straight (not premultiplied) 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures larger than this are refused before any pixel memory is taken.
constexpr uint32_t kZqMaxImageSide = 16384;
constexpr uint64_t kZqMaxImagePixels = uint64_t{64} << 20;

struct ZqDecodedPng {
  uint32_t width = 0;
  uint32_t height = 0;
  bool hasAlpha = false;         // the file carries transparency (alpha channel or tRNS)
  std::vector<uint32_t> pixels;  // 0xAARRGGBB words, top-down rows of width
};

// Plain files (png_plain_decode) without libpng, the rest through it: the
// same pixels either way.
bool ZqDecodePng(const void* bytes, size_t count, ZqDecodedPng* out);

// libpng's decoding alone, what ZqDecodePng answers for every file the plain
// decoder leaves.
bool ZqDecodePngWithLibpng(const void* bytes, size_t count, ZqDecodedPng* out);
