/*
 * Takes a picture's width and height from fixed positions at the start of a PNG file, once the
 * signature, chunk length and chunk type have matched.
 */
#include "tools/image_bundle/png_header.h"

#include <cstring>

#include "tools/image_bundle/big_endian.h"

namespace iw::image_bundle {

bool readPngSize(const uint8_t* bytes, size_t count, PngSize& out) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length test comes first, so the reads below, which reach byte 23, stay inside the buffer.
  if (count < kPngHeaderBytes || std::memcmp(bytes, kSignature, 8) != 0) return false;
  if (readBe32(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
  const uint32_t width = readBe32(bytes + 16);
  const uint32_t height = readBe32(bytes + 20);
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return false;
  out = {width, height};
  return true;
}

}  // namespace iw::image_bundle
