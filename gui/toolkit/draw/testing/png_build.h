// PNG files put together chunk by chunk, of any colour type, bit depth and
// interlacing, every row filter turning up, for checking decoders against
// libpng on more than its own writer makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ZqPngChunk {
  std::string type;
  std::vector<uint8_t> body;
};

struct ZqPngPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 8;
  uint8_t colourType = 6;
  bool interlaced = false;
  // Rows top-down, each packed as the file holds it and starting on a byte.
  std::vector<uint8_t> samples;
  std::vector<uint8_t> palette;       // the PLTE body; no chunk when empty
  std::vector<uint8_t> transparency;  // the tRNS body; no chunk when empty
  std::vector<ZqPngChunk> before;     // written between the header and the palette
  std::vector<ZqPngChunk> after;      // written between the image data and the end
  size_t imageDataChunkBytes = 0;     // split the image data into IDAT bodies this long; 0: one
};

// The filtered rows (each behind its filter byte; row r of a pass filtered
// with filter r % 5), deflated, in IDAT chunks between the others.
std::vector<uint8_t> ZqBuildPng(const ZqPngPicture& picture);

// A file's chunks in order, and back; splitting stops at the first chunk
// that does not fit. Joining writes each chunk's CRC afresh.
std::vector<ZqPngChunk> ZqSplitPng(const std::vector<uint8_t>& file);
std::vector<uint8_t> ZqJoinPng(const std::vector<ZqPngChunk>& chunks);
// One chunk as a file holds it: length, type, body, CRC.
void ZqAppendPngChunk(std::vector<uint8_t>& out, const std::string& type, const std::vector<uint8_t>& body);
