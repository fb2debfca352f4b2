/*
 * Checks the plain PNG decoder with libpng's answer as the reference for size, alpha, pixels and
 * refusal. Picture and its variants describe images, ZqBuildPng makes files of them, and Edited or
 * a direct byte change damages those. One suite holds files the plain decoder must handle itself;
 * another holds files it must decline, after which ZqDecodePng has to end where libpng does; a
 * last test flips bits in the compressed data. The samples come from seeded noise, so each run
 * sees the same bytes.
 */
#include "gui/toolkit/draw/png_plain_decode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/toolkit/draw/png_decode.h"
#include "gui/toolkit/draw/testing/png_build.h"
#include "gui/toolkit/draw/testing/png_encode.h"

namespace {

// A linear congruential generator modulo 2^32. It takes the top byte of each state because the low
// bits of such a generator repeat after short periods.
std::vector<uint8_t> Noise(size_t count, uint32_t seed) {
  std::vector<uint8_t> out(count);
  for (uint8_t& b : out) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return out;
}

std::vector<uint32_t> Words(size_t count) {
  const std::vector<uint8_t> bytes = Noise(4 * count, 3);
  std::vector<uint32_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    out[i] = (uint32_t{bytes[4 * i]} << 24) | (uint32_t{bytes[4 * i + 1]} << 16) |
             (uint32_t{bytes[4 * i + 2]} << 8) | bytes[4 * i + 3];
  }
  return out;
}

// Samples per pixel for a PNG colour type; grey (0) and palette (3) both fall through to 1. Row
// sizes depend on it.
uint32_t Channels(uint8_t colourType) {
  return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// Odd sizes, so that rows of small samples end inside a byte. The lower half
// repeats its first row, which gives the filters long runs to predict.
ZqPngPicture Picture(uint8_t colourType, uint8_t bitDepth, uint32_t width = 37, uint32_t height = 23) {
  ZqPngPicture p;
  p.width = width;
  p.height = height;
  p.colourType = colourType;
  p.bitDepth = bitDepth;
  // Rounds up to whole bytes: 37 one-bit pixels give (37 + 7) / 8 = 5 bytes with 3 bits unused,
  // and 37 RGBA pixels at 8 bits give 148.
  const size_t rowBytes = (size_t{width} * Channels(colourType) * bitDepth + 7) / 8;
  p.samples = Noise(rowBytes * height, width * 131 + colourType * 7 + bitDepth);
  for (uint32_t y = height / 2; y < height; ++y) {
    std::copy_n(p.samples.begin(), rowBytes, p.samples.begin() + static_cast<long>(y * rowBytes));
  }
  // One colour for each index the depth can express, 16 entries or 48 bytes at depth 4, so no
  // noise sample points past the palette.
  if (colourType == 3) p.palette = Noise(3 * (size_t{1} << bitDepth), bitDepth);
  return p;
}

ZqPngPicture WithChunks(ZqPngPicture p) {
  p.before = {{"tEXt", {'T', 'i', 't', 'l', 'e', 0, 'a', 'm', 'p'}},
              {"pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1}}};
  p.after = {{"tIME", {7, 235, 1, 1, 12, 0, 0}}};
  return p;
}

ZqPngPicture Split(ZqPngPicture p, size_t bytes) {
  p.imageDataChunkBytes = bytes;
  return p;
}

// Takes the key from the picture itself, so at least one pixel turns transparent. The first pixel
// sits in the top bits of its byte: at depth 2, a byte of 0xB4 gives 0xB4 >> 6 = 2. PNG stores the
// key as two bytes, high byte first.
ZqPngPicture GreyKeyed(uint8_t depth) {
  ZqPngPicture p = Picture(0, depth);
  const uint8_t first = static_cast<uint8_t>(p.samples[0] >> (8 - depth));  // the first pixel's grey
  p.transparency = {0, first};
  return p;
}

ZqPngPicture RgbKeyed() {
  ZqPngPicture p = Picture(2, 8);
  // At 8 bits a pixel is three bytes, so bytes 3 to 5 are pixel 1; each is widened to two bytes
  // with a zero in front.
  p.transparency = {0, p.samples[3], 0, p.samples[4], 0, p.samples[5]};  // the second pixel's colour
  return p;
}

// Fewer alphas than colours is legal, and the palette entries behind them stay opaque: 100 alphas
// at depth 8 leave 156 such entries. More alphas than colours makes a file for the declining
// suite.
ZqPngPicture PaletteWithAlpha(uint8_t depth, size_t alphas) {
  ZqPngPicture p = Picture(3, depth);
  p.transparency = Noise(alphas, 99);
  return p;
}

// In a truecolour PNG a palette is a mere suggestion, so these ten colours must not affect the
// pixels.
ZqPngPicture RgbWithSuggestedColours() {
  ZqPngPicture p = Picture(2, 8);
  p.palette = Noise(30, 5);
  return p;
}

ZqPngPicture Before(ZqPngPicture p, ZqPngChunk chunk) {
  p.before.push_back(std::move(chunk));
  return p;
}

struct PngCase {
  const char* name;
  std::vector<uint8_t> file;
};

// Decodes the file again with libpng and compares everything, including whether decoding
// succeeded. An ASSERT here leaves this helper alone, so a caller that loops has to check
// HasFatalFailure itself. The pixel counts are asserted before the loop, which keeps both
// indexings in range.
void ExpectSameAsLibpng(const std::vector<uint8_t>& file, const ZqDecodedPng& got, bool decoded) {
  ZqDecodedPng want;
  ASSERT_EQ(decoded, ZqDecodePngWithLibpng(file.data(), file.size(), &want));
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.hasAlpha, want.hasAlpha);
  ASSERT_EQ(got.pixels.size(), want.pixels.size());
  for (size_t i = 0; i < want.pixels.size(); ++i) {
    ASSERT_EQ(got.pixels[i], want.pixels[i]) << "pixel " << i % want.width << "," << i / want.width;
  }
}

class PlainPngs : public ::testing::TestWithParam<PngCase> {};

TEST_P(PlainPngs, DecodeWithoutLibpngToLibpngsPixels) {
  const std::vector<uint8_t>& file = GetParam().file;
  ZqDecodedPng got;
  // Calls the plain decoder directly: through ZqDecodePng, a file it wrongly declined could still
  // pass by way of libpng.
  ASSERT_TRUE(ZqDecodePlainPng(file.data(), file.size(), &got));
  ExpectSameAsLibpng(file, got, true);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlainPngs,
    ::testing::Values(
        PngCase{"Rgba8", ZqBuildPng(Picture(6, 8))}, PngCase{"Rgb8", ZqBuildPng(Picture(2, 8))},
        PngCase{"Rgb8Keyed", ZqBuildPng(RgbKeyed())}, PngCase{"GreyAlpha8", ZqBuildPng(Picture(4, 8))},
        PngCase{"Grey1", ZqBuildPng(Picture(0, 1))}, PngCase{"Grey2", ZqBuildPng(Picture(0, 2))},
        PngCase{"Grey4", ZqBuildPng(Picture(0, 4))}, PngCase{"Grey8", ZqBuildPng(Picture(0, 8))},
        PngCase{"Grey2Keyed", ZqBuildPng(GreyKeyed(2))}, PngCase{"Grey8Keyed", ZqBuildPng(GreyKeyed(8))},
        PngCase{"Palette1", ZqBuildPng(Picture(3, 1))}, PngCase{"Palette2", ZqBuildPng(Picture(3, 2))},
        PngCase{"Palette4WithAlpha", ZqBuildPng(PaletteWithAlpha(4, 16))},
        PngCase{"Palette8", ZqBuildPng(Picture(3, 8))},
        PngCase{"Palette8PartlyTransparent", ZqBuildPng(PaletteWithAlpha(8, 100))},
        PngCase{"OnePixel", ZqBuildPng(Picture(6, 8, 1, 1))},
        PngCase{"OneColumn", ZqBuildPng(Picture(0, 1, 1, 9))},
        PngCase{"ManyImageDataChunks", ZqBuildPng(Split(Picture(6, 8), 7))},
        PngCase{"OtherChunks", ZqBuildPng(WithChunks(Picture(3, 4)))},
        PngCase{"RgbWithSuggestedColours", ZqBuildPng(RgbWithSuggestedColours())},
        PngCase{"StandardColourSpace", ZqBuildPng(Before(Picture(6, 8), {"sRGB", {0}}))},
        PngCase{"LibpngWritten", ZqEncodePng(Words(400 * 30), 400, 30)},
        PngCase{"LibpngWrittenOpaque", ZqEncodePng(Words(61 * 17), 61, 17, false)}),
    [](const auto& info) { return std::string(info.param.name); });

// Edits one chunk of a built file; joining writes the CRCs afresh.
template <typename Edit>
std::vector<uint8_t> Edited(const std::vector<uint8_t>& file, Edit edit) {
  std::vector<ZqPngChunk> chunks = ZqSplitPng(file);
  edit(chunks);
  return ZqJoinPng(chunks);
}

// Returns the chunk count when the type is absent. The edits use the result as a position without
// a check, so they rely on the chunk being there.
size_t Find(const std::vector<ZqPngChunk>& chunks, const char* type) {
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (chunks[i].type == type) return i;
  }
  return chunks.size();
}

const std::vector<uint8_t>& Rgba() {
  // Built once and shared by the edits, which work on copies. The small pieces give it several
  // IDAT chunks, which the case that puts a chunk between them needs.
  static const std::vector<uint8_t> file = ZqBuildPng(Split(Picture(6, 8), 200));
  return file;
}

std::vector<uint8_t> HeaderHeight(uint32_t height) {
  return Edited(Rgba(), [height](std::vector<ZqPngChunk>& c) {
    // Bytes 4 to 7 of the header body hold the height, high byte first, behind the four of the
    // width. The image data keeps its 23 rows, so a height of 22 leaves one over and 24 lacks one.
    c[0].body[4] = static_cast<uint8_t>(height >> 24);
    c[0].body[5] = static_cast<uint8_t>(height >> 16);
    c[0].body[6] = static_cast<uint8_t>(height >> 8);
    c[0].body[7] = static_cast<uint8_t>(height);
  });
}

ZqPngPicture Interlaced(ZqPngPicture p) {
  p.interlaced = true;
  return p;
}

ZqPngPicture PaletteIndexPastTheEnd() {
  ZqPngPicture p = Picture(3, 8);
  // The samples still range over 0 to 255, while indices from 200 up no longer have a colour.
  p.palette.resize(3 * 200);
  return p;
}

// Rows of zeros, one behind a filter byte that is not one of the five.
std::vector<uint8_t> UnknownFilter() {
  // Each of the 23 rows is a filter byte and 37 * 4 = 148 sample bytes, 3427 in all. Row 5 starts
  // at 5 * 149 = 745, where its filter byte becomes 5; PNG defines 0 to 4.
  std::vector<uint8_t> rows(23 * (1 + 37 * 4), 0);
  rows[5 * (1 + 37 * 4)] = 5;
  // Room for the worst case. compress2 replaces size with the length it wrote, and the resize
  // drops the rest, which would otherwise end up in the chunk.
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> stream(size);
  compress2(stream.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9);
  stream.resize(size);
  return Edited(Rgba(), [&stream](std::vector<ZqPngChunk>& c) {
    // Removes everything from the first IDAT up to the closing chunk, so no old piece is left to
    // be joined to the new stream, which then goes in front of the end.
    c.erase(c.begin() + static_cast<long>(Find(c, "IDAT")), c.end() - 1);
    c.insert(c.end() - 1, {"IDAT", stream});
  });
}

class LeftToLibpng : public ::testing::TestWithParam<PngCase> {};

// What the plain decoder declines, libpng decodes or refuses as before.
TEST_P(LeftToLibpng, TheDecoderAnswersAsLibpngDoes) {
  const std::vector<uint8_t>& file = GetParam().file;
  ZqDecodedPng untouched;
  EXPECT_FALSE(ZqDecodePlainPng(file.data(), file.size(), &untouched));
  // Declining must leave the output as it was constructed, so no half-decoded picture can reach
  // the caller.
  EXPECT_EQ(untouched.width, 0u);
  EXPECT_TRUE(untouched.pixels.empty());
  ZqDecodedPng got;
  const bool decoded = ZqDecodePng(file.data(), file.size(), &got);
  ExpectSameAsLibpng(file, got, decoded);
}

// Some cases turn on numbers. A 2-bit palette has 4 colours, so 5 alphas are one too many. 20000
// by 20000 is 400 million pixels, and 16384 by 4097 is 2^26 pixels and one row more; both files
// are built from a header alone, so no such image is held here.
INSTANTIATE_TEST_SUITE_P(
    Files, LeftToLibpng,
    ::testing::Values(
        PngCase{"Interlaced", ZqBuildPng(Interlaced(Picture(6, 8)))},
        PngCase{"InterlacedPalette", ZqBuildPng(Interlaced(PaletteWithAlpha(2, 3)))},
        PngCase{"Rgba16", ZqBuildPng(Picture(6, 16))}, PngCase{"Grey16", ZqBuildPng(Picture(0, 16))},
        PngCase{"FileGamma", ZqBuildPng(Before(Picture(2, 8), {"gAMA", {0, 1, 0x86, 0xA0}}))},
        PngCase{"ColourSpaceOfItsOwn", ZqBuildPng(Before(Picture(6, 8), {"cHRM", std::vector<uint8_t>(32, 1)}))},
        PngCase{"UnknownCriticalChunk", ZqBuildPng(Before(Picture(6, 8), {"QUUX", {1, 2}}))},
        PngCase{"PaletteIndexPastTheEnd", ZqBuildPng(PaletteIndexPastTheEnd())},
        PngCase{"TransparencyPastThePalette", ZqBuildPng(PaletteWithAlpha(2, 5))},
        PngCase{"KeyPastTheDepth", ZqBuildPng([] {
                  ZqPngPicture p = Picture(0, 4);
                  // The key is 0 * 256 + 16, while a 4-bit sample ends at 15.
                  p.transparency = {0, 16};
                  return p;
                }())},
        PngCase{"NoPalette", ZqBuildPng([] {
                  ZqPngPicture p = Picture(3, 8);
                  p.palette.clear();
                  return p;
                }())},
        PngCase{"UnknownFilter", UnknownFilter()},
        PngCase{"MoreRowsThanTheHeader", HeaderHeight(22)},
        PngCase{"FewerRowsThanTheHeader", HeaderHeight(24)},
        PngCase{"ImageDataCrc",
                [] {
                  std::vector<uint8_t> f = Rgba();
                  // The offset adds the 8-byte signature, the header chunk's 25 bytes (length 4,
                  // type 4, body 13, CRC 4), the next chunk's length and type, and 20 bytes of
                  // body. Changing the finished file leaves the stored CRC stale.
                  f[8 + 25 + 8 + 20] ^= 1;  // a byte of the first IDAT's body, behind the header chunk
                  return f;
                }()},
        PngCase{"TextCrc",
                [] {
                  std::vector<uint8_t> f = ZqBuildPng(WithChunks(Picture(6, 8)));
                  f[8 + 25 + 8 + 1] ^= 1;  // a byte of the text chunk's body, behind the header chunk
                  return f;
                }()},
        PngCase{"ZlibChecksum", Edited(Rgba(), [](std::vector<ZqPngChunk>& c) { c[Find(c, "IEND") - 1].body.back() ^= 1; })},
        PngCase{"ChunkInsideTheImageData",
                Edited(Rgba(), [](std::vector<ZqPngChunk>& c) {
                  // PNG wants the IDAT chunks in one unbroken run; this puts a text chunk behind
                  // the first of them.
                  c.insert(c.begin() + static_cast<long>(Find(c, "IDAT") + 1), {"tEXt", {'a', 0, 'b'}});
                })},
        PngCase{"NoEnd", Edited(Rgba(), [](std::vector<ZqPngChunk>& c) { c.pop_back(); })},
        PngCase{"Truncated",
                [] {
                  std::vector<uint8_t> f = Rgba();
                  f.resize(f.size() / 2);
                  return f;
                }()},
        PngCase{"Huge", ZqPngHeaderOnly(20000, 20000)}, PngCase{"TooManyPixels", ZqPngHeaderOnly(16384, 4097)},
        PngCase{"NotAPng", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Image data changed anywhere, CRCs kept right: each change inflates to the
// same rows, or fails, for both decoders alike.
TEST(PlainPngMutations, DecodeAsLibpngDoes) {
  // Sixteen colours at 4 bits, so a changed sample still names a palette entry and does not fail
  // for that reason.
  const std::vector<uint8_t> base = ZqBuildPng(Picture(3, 4, 29, 13));
  const std::vector<ZqPngChunk> chunks = ZqSplitPng(base);
  const size_t idat = Find(chunks, "IDAT");
  const size_t length = chunks[idat].body.size();
  uint32_t seed = 7;
  for (int round = 0; round < 300; ++round) {
    // Starts from the intact chunks each round, so the file differs from the base in one bit and
    // changes do not pile up.
    std::vector<ZqPngChunk> changed = chunks;
    seed = seed * 1664525u + 1013904223u;
    // The low three bits of the seed choose the bit and the higher ones the byte. The first round
    // turns 7 into 1025555898, whose low bits are 2, so the mask is 4.
    const size_t at = (seed >> 8) % length;
    changed[idat].body[at] ^= static_cast<uint8_t>(1u << (seed & 7));
    const std::vector<uint8_t> file = ZqJoinPng(changed);
    ZqDecodedPng got;
    const bool decoded = ZqDecodePng(file.data(), file.size(), &got);
    SCOPED_TRACE("byte " + std::to_string(at) + " of the image data");
    ExpectSameAsLibpng(file, got, decoded);
    // Stops at the first differing file, whose byte position the trace has reported.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
