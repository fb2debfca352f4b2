// A fast decoder for the plain PNG files the product's pictures are: 8-bit
// (or, for grey and palette, 1-, 2- and 4-bit) samples, not interlaced, no
// colour space of their own. Their image data inflates with libdeflate in
// one call, much faster than libpng's row-by-row zlib stream on large, very
// compressible art.
#pragma once

#include <cstddef>

#include "gui/toolkit/draw/png_decode.h"

// The pixels libpng's decoding gives for the same file, or false, with
// *out untouched, for a file this decoder leaves to libpng (see
// ZqReadPngChunks), a palette index past the palette's end, or image data
// that is not exactly the rows the header asks for.
bool ZqDecodePlainPng(const void* bytes, size_t count, ZqDecodedPng* out);
