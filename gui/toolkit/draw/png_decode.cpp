#include "gui/toolkit/draw/png_decode.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "gui/toolkit/draw/png_plain_decode.h"

bool ZqDecodePng(const void* bytes, size_t count, ZqDecodedPng* out) {
  return ZqDecodePlainPng(bytes, count, out) || ZqDecodePngWithLibpng(bytes, count, out);
}

bool ZqDecodePngWithLibpng(const void* bytes, size_t count, ZqDecodedPng* out) {
  if (!bytes || count == 0 || !out) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // A 16-bit file without gamma information holds the same sRGB values an
  // 8-bit one would (as viewers read it), not linear light.
  image.flags = PNG_IMAGE_FLAG_16BIT_sRGB;
  if (!png_image_begin_read_from_memory(&image, bytes, count)) return false;
  const uint64_t pixels = uint64_t{image.width} * image.height;
  if (image.width == 0 || image.height == 0 || image.width > kZqMaxImageSide || image.height > kZqMaxImageSide ||
      pixels > kZqMaxImagePixels) {
    png_image_free(&image);
    return false;
  }
  const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Words of 0xAARRGGBB in memory order: B, G, R, A bytes on this (little
  // endian) machine, A, R, G, B on a big-endian one.
  image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  std::vector<uint32_t> buffer(static_cast<size_t>(pixels));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  out->width = image.width;
  out->height = image.height;
  out->hasAlpha = hasAlpha;
  out->pixels = std::move(buffer);
  return true;
}
