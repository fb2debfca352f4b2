/*
 * Walks a PNG file chunk by chunk, checking bounds, CRC and order, and gathers what the plain
 * decoder needs. The header must come first, because the palette and transparency readers judge
 * their chunks by its colour type and bit depth. A refusal can leave the result partly filled, so
 * callers start with a fresh ZqPngChunks and drop it on false.
 */
#include "gui/toolkit/draw/png_chunks.h"

#include <libdeflate.h>

#include <cstring>

#include "gui/toolkit/draw/big_endian.h"
#include "gui/toolkit/draw/png_decode.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;

bool IsType(const uint8_t* type, const char* name) {
  return std::memcmp(type, name, 4) == 0;
}

bool IsLetters(const uint8_t* type) {
  for (int i = 0; i < 4; ++i) {
    // Clearing bit 0x20 folds lower case to upper: 'a' (0x61) becomes 'A' (0x41).
    const uint8_t c = type[i] & 0xDF;
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

// Colour types with the bit depths the plain decoder converts.
bool TakesDepth(uint8_t colourType, uint8_t depth) {
  switch (colourType) {
    case 0:
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8;
    default:
      return false;
  }
}

bool ReadHeader(const uint8_t* body, uint32_t length, ZqPngChunks* out) {
  // The fixed length also makes the reads up to body[12] stay inside the chunk.
  if (length != 13) return false;
  out->width = ZqReadBe32(body);
  out->height = ZqReadBe32(body + 4);
  out->bitDepth = body[8];
  out->colourType = body[9];
  const uint8_t compression = body[10], filter = body[11], interlace = body[12];
  // Widened first, as 65536 x 65536 would wrap to 0 in 32 bits. A picture of 16384 x 4096 just
  // meets the pixel limit.
  const uint64_t pixels = uint64_t{out->width} * out->height;
  return out->width != 0 && out->height != 0 && out->width <= kZqMaxImageSide &&
         out->height <= kZqMaxImageSide && pixels <= kZqMaxImagePixels &&
         TakesDepth(out->colourType, out->bitDepth) && compression == 0 && filter == 0 && interlace == 0;
}

bool ReadPalette(const uint8_t* body, uint32_t length, ZqPngChunks* out) {
  const uint32_t entries = length / 3;
  if (length % 3 != 0 || entries == 0 || entries > 256u) return false;
  // Suggested colours of an RGB picture take no part in its pixels.
  if (out->colourType != 3) return out->colourType == 2 || out->colourType == 6;
  // More entries than an index can reach are refused: at depth 2 at most 4.
  if (entries > (1u << out->bitDepth)) return false;
  out->palette.resize(entries);
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* c = body + 3 * i;
    out->palette[i] = 0xFF000000u | (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
  }
  return true;
}

bool ReadTransparency(const uint8_t* body, uint32_t length, ZqPngChunks* out) {
  // The key's samples are stored as 16 bits whatever the depth, so at depth 8 a key of 300 is
  // refused for exceeding 255.
  const uint32_t maxSample = (1u << out->bitDepth) - 1;
  switch (out->colourType) {
    case 0:
      if (length != 2) return false;
      out->key[0] = ZqReadBe16(body);
      break;
    case 2:
      if (length != 6) return false;
      for (int i = 0; i < 3; ++i) out->key[i] = ZqReadBe16(body + 2 * i);
      break;
    case 3:
      // The palette must already be there. Fewer alphas than entries are fine; the remaining
      // entries stay opaque.
      if (out->palette.empty() || length == 0 || length > out->palette.size()) return false;
      for (uint32_t i = 0; i < length; ++i)
        out->palette[i] = (out->palette[i] & 0x00FFFFFFu) | (uint32_t{body[i]} << 24);
      break;
    default:
      return false;
  }
  for (uint16_t sample : out->key) {
    if (sample > maxSample) return false;
  }
  out->transparency = true;
  return true;
}

}  // namespace

bool ZqReadPngChunks(const uint8_t* bytes, size_t count, ZqPngChunks* out) {
  if (!bytes || count < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0)
    return false;
  size_t at = sizeof kSignature;
  // The palette flag is separate from out->palette, which stays empty for the suggested colours of
  // an RGB picture; without it a second PLTE would pass there.
  bool header = false, palette = false;
  bool inImageData = false, imageDataEnded = false;  // the IDAT chunks form one run
  while (true) {
    // Length, type and CRC take 12 bytes even around an empty body. The checks keep at <= count,
    // so the subtraction cannot wrap, and a file that stops before IEND ends here.
    if (count - at < 12) return false;
    const uint32_t length = ZqReadBe32(bytes + at);
    const uint8_t* type = bytes + at + 4;
    const uint8_t* body = type + 4;
    if (length > kMaxChunkLength || length > count - at - 12 || !IsLetters(type)) return false;
    // The CRC covers the type and the body but not the length field, hence the 4 extra bytes.
    if (libdeflate_crc32(0, type, size_t{length} + 4) != ZqReadBe32(body + length)) return false;
    at += size_t{length} + 12;

    const bool isImageData = IsType(type, "IDAT");
    // Any other chunk closes the run of image data; a later IDAT is then refused.
    if (!isImageData && inImageData) {
      inImageData = false;
      imageDataEnded = true;
    }
    const bool afterImageData = inImageData || imageDataEnded;
    if (!header) {
      if (!IsType(type, "IHDR") || !ReadHeader(body, length, out)) return false;
      header = true;
    } else if (isImageData) {
      if (imageDataEnded || (out->colourType == 3 && out->palette.empty())) return false;
      inImageData = true;
      out->imageData.insert(out->imageData.end(), body, body + length);
    } else if (IsType(type, "IEND")) {
      // The one successful way out; bytes after IEND are not looked at.
      return length == 0 && afterImageData && !out->imageData.empty();
    } else if (IsType(type, "PLTE")) {
      if (palette || out->transparency || afterImageData || !ReadPalette(body, length, out)) return false;
      palette = true;
    } else if (IsType(type, "tRNS")) {
      if (out->transparency || afterImageData || !ReadTransparency(body, length, out)) return false;
    } else if (IsType(type, "gAMA") || IsType(type, "iCCP") || IsType(type, "cHRM") ||
               (type[0] & 0x20) == 0) {
      // libpng converts the colours of a file with a gamma or colour space
      // of its own (sRGB alone is what it assumes anyway); critical chunks
      // other than the above are not ours to guess.
      return false;
    }
  }
}

// Multiplied by the bit depth this gives the bits of a pixel: type 2 at depth 8 makes 3 * 8 = 24.
uint32_t ZqPngChannels(uint8_t colourType) {
  switch (colourType) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}
