// The image pack reader (resource stream kind 0): a table of word-aligned
// entries, graph images and program images. Entry 0 is the graph image that
// every engine loads; a model record names the entry of its program image.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

struct TorsaCore_Image_Pack {
  TorsaCore_Stream* stream;
  uint32_t entryCount;
  uint32_t indexWords;  // index offset in 32-bit words
  uint32_t word4;       // header word at byte 16, kept
  uint64_t length;      // the stream's length, measured when opened
};

// -> 0, -3 (no stream), -14 (wrong magic), -41 (the header or the index
// does not fit the stream) or the stream's error.
TorsaCore_Result res_openImagePack(TorsaCore_Image_Pack* pack, TorsaCore_Stream* stream);

// Leaves the stream at entry n's data. Only for a stream no other thread
// reads; the engine reads entries through windows. -> 0, -3 (n at or beyond the entry
// count, or no output), -41 (the entry's data reach past the stream's end)
// or the stream's error. outWords is the size in 32-bit words.
TorsaCore_Result res_getPackEntry(TorsaCore_Image_Pack* pack, uint32_t n, TorsaCore_Stream** outStream,
                                  uint32_t* outWords);

// A stream over one entry's data with a position of its own: every read
// seeks the pack's stream and reads under the stream lock, so readers of
// other entries or of other resources on the same stream (another instance
// given the host's one stream) never move it between the two.
struct TorsaCore_Pack_Window {
  TorsaCore_Stream stream;  // ops first: &window.stream is the engine stream
  TorsaCore_Stream* base;
  uint64_t offset;          // of the entry's data in the base stream
  uint64_t size;            // bytes
  uint64_t position;        // inside the entry
};

// Points window at entry n's data, position 0. -> 0, -3, -41 or the
// stream's error as res_getPackEntry; outWords is the size in words.
TorsaCore_Result res_openPackWindow(TorsaCore_Image_Pack* pack, uint32_t n, TorsaCore_Pack_Window* window,
                                    uint32_t* outWords);
