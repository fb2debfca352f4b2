#include "gui/toolkit/draw/png_plain_decode.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "gui/toolkit/draw/png_chunks.h"

namespace {

// The whole stream must be the rows, no byte more or less.
bool Inflate(const std::vector<uint8_t>& stream, uint8_t* raw, size_t rawSize) {
  struct Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  std::unique_ptr<libdeflate_decompressor, Free> inflater(libdeflate_alloc_decompressor());
  if (!inflater) return false;
  size_t usedIn = 0, written = 0;
  const libdeflate_result result = libdeflate_zlib_decompress_ex(inflater.get(), stream.data(), stream.size(),
                                                                 raw, rawSize, &usedIn, &written);
  return result == LIBDEFLATE_SUCCESS && usedIn == stream.size() && written == rawSize;
}

uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// One pixel's channels as 16-bit lanes, so that the predictor's sums and
// differences do not wrap.
using ZqPixelLanes = int16_t __attribute__((vector_size(16)));
using ZqPixelBytes = uint8_t __attribute__((vector_size(8)));

uint32_t LoadWord(const uint8_t* p) {
  uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

ZqPixelLanes Widen(uint32_t word) {
  return __builtin_convertvector(reinterpret_cast<ZqPixelBytes>(uint64_t{word}), ZqPixelLanes);
}

uint32_t Narrow(ZqPixelLanes lanes) {
  return static_cast<uint32_t>(reinterpret_cast<uint64_t>(__builtin_convertvector(lanes, ZqPixelBytes)));
}

ZqPixelLanes Abs(ZqPixelLanes v) {
  const ZqPixelLanes sign = v >> 15;
  return (v ^ sign) - sign;
}

// The Paeth filter of 3- and 4-byte pixels a pixel at a time: the byte-wise
// loop waits on every byte it has just stored. Each pixel is read and
// written as a 4-byte word; for 3-byte pixels the fourth byte lands on the
// next pixel, written again in the next step, or on the row's padding.
template <size_t kStep>
void UnpaethPixels(const uint8_t* filtered, uint8_t* row, const uint8_t* above, size_t bytes) {
  ZqPixelLanes a = {}, c = {};
  for (size_t i = 0; i < bytes; i += kStep) {
    const ZqPixelLanes b = Widen(LoadWord(above + i));
    const ZqPixelLanes p = b - c, q = a - c;
    const ZqPixelLanes pa = Abs(p), pb = Abs(q), pc = Abs(p + q);
    const ZqPixelLanes predicted = ((pa <= pb) & (pa <= pc)) ? a : (pb <= pc ? b : c);
    a = (Widen(LoadWord(filtered + i)) + predicted) & 0xFF;
    const uint32_t word = Narrow(a);
    std::memcpy(row + i, &word, sizeof word);
    c = b;
  }
}

// Undoes a row's filter from filtered into row; above is the previous row
// as unfiltered (zeros above the first), step the bytes of one pixel (at
// least one). All three can be read a word past their end, and the row
// written so, for the Paeth words.
bool Unfilter(uint8_t filter, const uint8_t* filtered, uint8_t* row, const uint8_t* above, size_t bytes,
              size_t step) {
  switch (filter) {
    case 0:
      std::memcpy(row, filtered, bytes);
      return true;
    case 1:
      std::memcpy(row, filtered, step);
      for (size_t i = step; i < bytes; ++i) row[i] = static_cast<uint8_t>(filtered[i] + row[i - step]);
      return true;
    case 2:
      for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(filtered[i] + above[i]);
      return true;
    case 3:
      for (size_t i = 0; i < step; ++i) row[i] = static_cast<uint8_t>(filtered[i] + (above[i] >> 1));
      for (size_t i = step; i < bytes; ++i) {
        row[i] = static_cast<uint8_t>(filtered[i] + ((row[i - step] + above[i]) >> 1));
      }
      return true;
    case 4:
      if (step == 4) {
        UnpaethPixels<4>(filtered, row, above, bytes);
      } else if (step == 3) {
        UnpaethPixels<3>(filtered, row, above, bytes);
      } else {
        for (size_t i = 0; i < step; ++i) row[i] = static_cast<uint8_t>(filtered[i] + above[i]);
        for (size_t i = step; i < bytes; ++i) {
          row[i] = static_cast<uint8_t>(filtered[i] + Paeth(row[i - step], above[i], above[i - step]));
        }
      }
      return true;
    default:
      return false;
  }
}

uint32_t Grey(uint32_t g, uint32_t alpha) {
  return (alpha << 24) | (g * 0x010101u);
}

// One unfiltered row to 0xAARRGGBB words; false on a palette index past the
// palette's end.
bool ConvertRow(const ZqPngChunks& png, const uint8_t* row, uint32_t* to) {
  const uint32_t width = png.width;
  switch (png.colourType) {
    case 6:
      for (uint32_t x = 0; x < width; ++x, row += 4) {
        to[x] = (uint32_t{row[3]} << 24) | (uint32_t{row[0]} << 16) | (uint32_t{row[1]} << 8) | row[2];
      }
      return true;
    case 2:
      for (uint32_t x = 0; x < width; ++x, row += 3) {
        const bool clear =
            png.transparency && row[0] == png.key[0] && row[1] == png.key[1] && row[2] == png.key[2];
        to[x] = (clear ? 0u : 0xFF000000u) | (uint32_t{row[0]} << 16) | (uint32_t{row[1]} << 8) | row[2];
      }
      return true;
    case 4:
      for (uint32_t x = 0; x < width; ++x, row += 2) to[x] = Grey(row[0], row[1]);
      return true;
    default:
      break;
  }
  // Grey and palette samples of 1 to 8 bits, packed from the high bits.
  const uint32_t depth = png.bitDepth;
  const uint32_t mask = (1u << depth) - 1;
  const uint32_t scale = 255 / mask;
  const uint32_t perByte = 8 / depth;
  for (uint32_t x = 0; x < width; ++x) {
    const uint32_t shift = 8 - depth * (x % perByte + 1);
    const uint32_t sample = (row[x / perByte] >> shift) & mask;
    if (png.colourType == 3) {
      if (sample >= png.palette.size()) return false;
      to[x] = png.palette[sample];
    } else {
      const bool clear = png.transparency && sample == png.key[0];
      to[x] = Grey(sample * scale, clear ? 0u : 0xFFu);
    }
  }
  return true;
}

}  // namespace

bool ZqDecodePlainPng(const void* bytes, size_t count, ZqDecodedPng* out) {
  if (!out) return false;
  ZqPngChunks png;
  if (!ZqReadPngChunks(static_cast<const uint8_t*>(bytes), count, &png)) return false;

  const size_t bitsPerPixel = size_t{ZqPngChannels(png.colourType)} * png.bitDepth;
  const size_t rowBytes = (png.width * bitsPerPixel + 7) / 8;
  const size_t step = std::max<size_t>(1, bitsPerPixel / 8);
  const size_t stride = rowBytes + 1;  // a row behind its filter byte
  const size_t rawSize = stride * png.height;
  const size_t pixelCount = size_t{png.width} * png.height;
  // The rows inflate into the end of the pixels' own memory, one buffer
  // instead of two to fault in: row y's words end where row y + 1's bytes
  // begin at the latest, as no row holds more bytes than its words but for
  // the filter byte, and the RGBA rows that do get the room for it.
  const size_t words = std::max(pixelCount, (rawSize + 3) / 4);
  std::vector<uint32_t> pixels(words + 1);  // and a word of padding past the rows
  uint8_t* raw = reinterpret_cast<uint8_t*>(pixels.data()) + words * 4 - rawSize;
  if (!Inflate(png.imageData, raw, rawSize)) return false;

  // Zeros above the first row.
  std::vector<uint8_t> above(rowBytes + 4, 0), row(rowBytes + 4, 0);
  for (uint32_t y = 0; y < png.height; ++y) {
    const uint8_t* line = raw + y * stride;
    if (!Unfilter(line[0], line + 1, row.data(), above.data(), rowBytes, step)) return false;
    if (!ConvertRow(png, row.data(), pixels.data() + size_t{y} * png.width)) return false;
    std::swap(above, row);
  }
  pixels.resize(pixelCount);
  out->width = png.width;
  out->height = png.height;
  out->hasAlpha = png.colourType == 4 || png.colourType == 6 || png.transparency;
  out->pixels = std::move(pixels);
  return true;
}
