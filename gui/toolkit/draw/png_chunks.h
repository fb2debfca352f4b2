// The chunks of a PNG file, read for the plain decoder (png_plain_decode):
// the header, the palette with its transparency, and the image data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ZqPngChunks {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 0;
  uint8_t colourType = 0;          // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  std::vector<uint32_t> palette;   // 0xAARRGGBB, alpha from tRNS (opaque past its end)
  bool transparency = false;       // a tRNS chunk was there
  uint16_t key[3] = {};            // the grey (key[0]) or RGB sample tRNS makes transparent
  std::vector<uint8_t> imageData;  // the zlib stream, the IDAT bodies joined
};

// False for every file the plain decoder leaves to libpng, which then
// decodes or refuses it: any fault (a length past the end, a CRC that does
// not match, chunks out of order or missing, an unknown critical chunk) and
// what the plain decoder does not convert (interlacing, 16-bit samples, a
// gamma or colour space other than sRGB, a picture beyond the size limits).
bool ZqReadPngChunks(const uint8_t* bytes, size_t count, ZqPngChunks* out);

// Samples per pixel of a PNG colour type (a palette index is one).
uint32_t ZqPngChannels(uint8_t colourType);
