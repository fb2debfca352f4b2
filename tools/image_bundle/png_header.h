// The size of a PNG file from its signature and header chunk, without
// decoding it: enough to refuse what is not a PNG and to check a frame grid.
#pragma once

#include <cstddef>
#include <cstdint>

namespace iw::image_bundle {

// Bytes a caller must supply: the signature and the whole IHDR chunk.
constexpr size_t kPngHeaderBytes = 33;

struct PngSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// False unless the bytes start with the PNG signature followed by an IHDR
// chunk of 13 bytes with a width and height from 1 to 2^31 - 1.
bool readPngSize(const uint8_t* bytes, size_t count, PngSize& out);

}  // namespace iw::image_bundle
