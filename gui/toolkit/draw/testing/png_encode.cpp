/*
 * Writes pictures through libpng's simplified API, which is called twice: once for the size, once
 * for the bytes. A separate path assembles a PNG by hand from chunks, so that its header can claim
 * a size for which no pixels were ever allocated.
 */
#include "gui/toolkit/draw/testing/png_encode.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "gui/toolkit/draw/testing/png_build.h"

namespace {

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

std::vector<uint8_t> ZqEncodePng(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height,
                                 bool withAlpha) {
  png_image image;
  // The simplified API wants its opaque pointer null and the version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  // libpng reads bytes, not words: a 0xAARRGGBB word lies in memory as B, G, R, A on a
  // little-endian machine and as A, R, G, B on a big-endian one.
  image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  if (!withAlpha) {
    // Written without the alpha channel: the words' colour bytes only.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (uint32_t p : pixels) {
      rgb.push_back(static_cast<uint8_t>(p >> 16));
      rgb.push_back(static_cast<uint8_t>(p >> 8));
      rgb.push_back(static_cast<uint8_t>(p));
    }
    png_alloc_size_t size = 0;
    // Without a buffer the call only reports the size needed. The row stride of 0 means rows
    // packed without gaps.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
  }
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  // The second call sets size to the bytes it really wrote.
  out.resize(size);
  return out;
}

std::vector<uint8_t> ZqPngHeaderOnly(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBe32(ihdr, width);
  PutBe32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter quirks, not interlaced
  ZqAppendPngChunk(out, "IHDR", ihdr);
  ZqAppendPngChunk(out, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  ZqAppendPngChunk(out, "IEND", {});
  return out;
}
