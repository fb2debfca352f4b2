/*
 * Turns packed samples into a PNG: the rows are cut into passes, filtered and deflated, and the
 * result is laid out as a list of chunks that is joined behind the signature. Splitting a file
 * gives the same kind of list back, so a test can change, drop or reorder chunks and join them
 * again. The lengths and CRCs are worked out at joining, from whatever the list then holds.
 */
#include "gui/toolkit/draw/testing/png_build.h"

#include <zlib.h>

#include <cstdlib>

#include "gui/toolkit/draw/big_endian.h"
#include "gui/toolkit/draw/png_chunks.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

size_t RowBytes(uint32_t width, uint32_t bitsPerPixel) {
  return (size_t{width} * bitsPerPixel + 7) / 8;
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. For a = 10, b = 20, c = 12
// the distances are 8, 2 and 6, so b is taken. The order of the tests matters: a decoder breaks
// ties the same way.
uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Appends the row behind its filter byte; above is the previous row of the
// same pass (zeros for the first).
void PutFilteredRow(std::vector<uint8_t>& out, uint8_t filter, const std::vector<uint8_t>& row,
                    const std::vector<uint8_t>& above, size_t step) {
  out.push_back(filter);
  for (size_t i = 0; i < row.size(); ++i) {
    // Left of the first pixel the neighbours count as 0. They are read from the unfiltered row,
    // which is what a decoder has rebuilt by then.
    const uint8_t a = i >= step ? row[i - step] : 0;
    const uint8_t b = above[i];
    const uint8_t c = i >= step ? above[i - step] : 0;
    uint8_t predicted = 0;
    switch (filter) {
      case 1:
        predicted = a;
        break;
      case 2:
        predicted = b;
        break;
      case 3:
        predicted = static_cast<uint8_t>((a + b) >> 1);
        break;
      case 4:
        predicted = Paeth(a, b, c);
        break;
      default:
        break;
    }
    // The difference wraps modulo 256, and a decoder's addition wraps back: 3 - 5 is stored as
    // 254.
    out.push_back(static_cast<uint8_t>(row[i] - predicted));
  }
}

// Copies pixel (x, y) of the packed samples to pixel index `to` of a packed row.
void CopyPixel(const ZqPngPicture& p, size_t rowBytes, uint32_t bitsPerPixel, uint32_t x, uint32_t y,
               std::vector<uint8_t>& row, uint32_t to) {
  const uint8_t* from = p.samples.data() + y * rowBytes;
  if (bitsPerPixel >= 8) {
    const size_t bytes = bitsPerPixel / 8;
    for (size_t i = 0; i < bytes; ++i) row[to * bytes + i] = from[x * bytes + i];
    return;
  }
  const uint32_t mask = (1u << bitsPerPixel) - 1;
  const uint32_t perByte = 8 / bitsPerPixel;
  // Pixels fill a byte from its high bits. At 2 bits, x = 5 is the second pixel of byte 1, and the
  // shift of 8 - 2 * 2 = 4 brings down bits 5 and 4.
  const uint32_t value = (from[x / perByte] >> (8 - bitsPerPixel * (x % perByte + 1))) & mask;
  // The bits are only ORed in, so the row must start as zeros.
  row[to / perByte] |= static_cast<uint8_t>(value << (8 - bitsPerPixel * (to % perByte + 1)));
}

std::vector<uint8_t> FilteredRows(const ZqPngPicture& p) {
  const uint32_t bitsPerPixel = ZqPngChannels(p.colourType) * p.bitDepth;
  // The filters look back one whole pixel, or one byte where several pixels share it: 16-bit RGBA
  // steps by 8, 1-bit grey by 1.
  const size_t step = bitsPerPixel >= 8 ? bitsPerPixel / 8 : 1;
  const size_t rowBytes = RowBytes(p.width, bitsPerPixel);
  struct Pass {
    uint32_t x0, y0, dx, dy;
  };
  // Start and spacing of the seven Adam7 passes, in file order; a plain picture is one pass over
  // every pixel.
  const std::vector<Pass> passes =
      p.interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                   : std::vector<Pass>{{0, 0, 1, 1}};
  std::vector<uint8_t> out;
  for (const Pass& pass : passes) {
    // The check also keeps the unsigned subtraction below from wrapping.
    if (pass.x0 >= p.width || pass.y0 >= p.height) continue;  // an empty pass has no rows
    // Rounded up: at width 10 the second pass has (10 - 4 + 7) / 8 = 1 column, x = 4.
    const uint32_t columns = (p.width - pass.x0 + pass.dx - 1) / pass.dx;
    // Starts afresh for each pass, since filters do not look back into the pass before.
    std::vector<uint8_t> above(RowBytes(columns, bitsPerPixel), 0);
    uint32_t r = 0;
    for (uint32_t y = pass.y0; y < p.height; y += pass.dy, ++r) {
      std::vector<uint8_t> row(above.size(), 0);
      for (uint32_t c = 0; c < columns; ++c)
        CopyPixel(p, rowBytes, bitsPerPixel, pass.x0 + c * pass.dx, y, row, c);
      PutFilteredRow(out, static_cast<uint8_t>(r % 5), row, above, step);
      above = row;
    }
  }
  return out;
}

}  // namespace

void ZqAppendPngChunk(std::vector<uint8_t>& out, const std::string& type, const std::vector<uint8_t>& body) {
  PutBe32(out, static_cast<uint32_t>(body.size()));
  // The CRC covers the type and the body but not the length, so it starts here.
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBe32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

std::vector<uint8_t> ZqBuildPng(const ZqPngPicture& p) {
  const std::vector<uint8_t> rows = FilteredRows(p);
  // In, the room in the buffer; out, the bytes used, to which the stream is then cut.
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> stream(size);
  // An empty result means that deflating failed.
  if (compress2(stream.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK) return {};
  stream.resize(size);

  std::vector<ZqPngChunk> chunks;
  std::vector<uint8_t> header;
  PutBe32(header, p.width);
  PutBe32(header, p.height);
  header.insert(header.end(), {p.bitDepth, p.colourType, 0, 0, static_cast<uint8_t>(p.interlaced ? 1 : 0)});
  chunks.push_back({"IHDR", header});
  chunks.insert(chunks.end(), p.before.begin(), p.before.end());
  if (!p.palette.empty()) chunks.push_back({"PLTE", p.palette});
  if (!p.transparency.empty()) chunks.push_back({"tRNS", p.transparency});
  const size_t piece = p.imageDataChunkBytes ? p.imageDataChunkBytes : stream.size();
  // A stream of 10 bytes in pieces of 4 gives bodies of 4, 4 and 2.
  for (size_t at = 0; at < stream.size(); at += piece) {
    const size_t end = at + piece < stream.size() ? at + piece : stream.size();
    chunks.push_back({"IDAT", std::vector<uint8_t>(stream.begin() + static_cast<long>(at),
                                                   stream.begin() + static_cast<long>(end))});
  }
  chunks.insert(chunks.end(), p.after.begin(), p.after.end());
  chunks.push_back({"IEND", {}});
  return ZqJoinPng(chunks);
}

std::vector<ZqPngChunk> ZqSplitPng(const std::vector<uint8_t>& file) {
  std::vector<ZqPngChunk> chunks;
  // The signature is stepped over without being compared; a file shorter than it gives no chunks.
  size_t at = sizeof kSignature;
  // Length, type and CRC take 12 bytes, the least a chunk can be.
  while (file.size() >= at + 12) {
    const uint32_t length = ZqReadBe32(file.data() + at);
    // The loop's condition keeps this subtraction from going below zero. A length past the end of
    // the file ends the split, and the chunks found so far are returned.
    if (length > file.size() - at - 12) break;
    const uint8_t* type = file.data() + at + 4;
    chunks.push_back({std::string(type, type + 4), std::vector<uint8_t>(type + 4, type + 4 + length)});
    at += size_t{length} + 12;
  }
  return chunks;
}

std::vector<uint8_t> ZqJoinPng(const std::vector<ZqPngChunk>& chunks) {
  std::vector<uint8_t> out(kSignature, kSignature + sizeof kSignature);
  for (const ZqPngChunk& c : chunks) ZqAppendPngChunk(out, c.type, c.body);
  return out;
}
