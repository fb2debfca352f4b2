// The cabinet impulse-response package and the cabinet responses made from it.
//
// Each of the 12 cabinets owns a grid of 10 microphones x 7 distances x
// 12 positions x 2 angles responses of 2048 samples. A cabinet block's
// response is interpolated from its cabinet's grid over distance and
// position, at the nearest angle, for one microphone.
//
// The grids are process-wide: an entry is taken in the first time its
// cabinet is met and every instance shares it. A package mapped from a file
// is read in place through a read-only mapping of that file the engine makes
// of its own; other packages are copied. Engine starts hold the
// grids (cabpkg_retainGrids); the release that ends the last hold frees them.
//
// Package bytes (every integer an unsigned 32-bit little-endian word):
//   0   9   "`cabpkg@" and a zero byte
//   12  4   entry count n
//   16  4   entry area offset A, from the start of the package
//   20  4n  entry offsets, each relative to A
// A block without the magic is a single entry at offset 0.
// Entry bytes:
//   12  40  cabinet key, zero-terminated ASCII (one of cabpkg_cabKeys)
//   52  4   data offset D, relative to the entry's start
//   D   13,762,560  the grid: 1680 responses x 2048 float32 samples,
//       response r = mic*168 + distance*24 + position*2 + angle. Samples are
//       stored in the order the cabinet block takes them: time-reversed,
//       float 2047 - k holding tap k.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

enum {
  CABPKG_CABINETS = 12,
  CABPKG_NO_CABINET = 12,  // the cabinet index of an unknown key or model id
  CABPKG_MICS = 10,
  CABPKG_DISTANCES = 7,
  CABPKG_POSITIONS = 12,
  CABPKG_ANGLES = 2,
  CABPKG_TAPS = 2048,
  CABPKG_RESPONSES = CABPKG_MICS * CABPKG_DISTANCES * CABPKG_POSITIONS * CABPKG_ANGLES,  // 1680
  CABPKG_MAGIC_BYTES = 9,
  CABPKG_HEADER_BYTES = 20,  // magic, reserved, count and area offset
  CABPKG_ENTRY_KEY_AT = 12,
  CABPKG_KEY_BYTES = 40,
  CABPKG_ENTRY_DATA_AT = 52,
  CABPKG_ENTRY_HEAD_BYTES = 56,
};

// The parameter ids of a cabinet model's half whose indices a refresh needs:
// the four that shape the response, and the one that takes the record.
enum {
  CABPKG_PARAM_MIC = 289,
  CABPKG_PARAM_DISTANCE = 312,
  CABPKG_PARAM_POSITION = 316,
  CABPKG_PARAM_ANGLE = 317,
  CABPKG_PARAM_RESPONSE = 319,
};

constexpr uint64_t CABPKG_GRID_FLOATS = static_cast<uint64_t>(CABPKG_RESPONSES) * CABPKG_TAPS;
constexpr uint64_t CABPKG_GRID_BYTES = CABPKG_GRID_FLOATS * 4;  // 13,762,560
extern const char CABPKG_MAGIC[CABPKG_MAGIC_BYTES];

// The 12 cabinet keys by cabinet index; the package builder writes these.
extern const char* const cabpkg_cabKeys[CABPKG_CABINETS];

// -> 0..11, or CABPKG_NO_CABINET for a null or unknown key
int32_t cabpkg_cabIndexForKey(const char* key);
// -> 0..11, or CABPKG_NO_CABINET for an id that is none of the 24 cabinet models
int32_t cabpkg_cabIndexForModel(int32_t modelId);

// A cabinet's axes: distances, positions (1..12) and angles (0 and 45).
struct TorsaCore_Cab_Desc {
  float distance[CABPKG_DISTANCES];
  int32_t distanceCount;
  float position[CABPKG_POSITIONS];
  int32_t positionCount;
  float angle[CABPKG_ANGLES];
  int32_t angleCount;
};

// -> the descriptor of cabinet 0..11, or null
const TorsaCore_Cab_Desc* cabpkg_descriptor(int32_t cab);

// -> true when the block starts with the magic (its 8 characters and the zero)
bool cabpkg_isPackage(const uint8_t* block, int32_t size);

// Loads every entry of the block in order. -> 0; -10 at the first entry whose
// offset, head or grid does not lie inside the block (a header too short for
// its offset table included); -45 at the first unknown key; -3 for a null
// block or a negative size; -1 when a grid cannot be allocated. The entries
// before a failing one stay loaded.
TorsaCore_Result cabpkg_parse(const uint8_t* block, int32_t size);
// The same walk as an instance's set-up makes it: it stops quietly at the
// first entry that the strict walk refuses. -> how many entries it loaded.
int32_t cabpkg_loadQuietly(const uint8_t* block, int32_t size);

// Copies the grid of an entry whose bounds are checked (the grid lies at
// entry + D) into cabinet cab's grid, unless that cabinet has one already.
// -> 0, -3 for a bad cabinet index or null entry, -1 when allocation fails.
TorsaCore_Result cabpkg_load(int32_t cab, const uint8_t* entry);
// Releases cabinet cab's grid; nothing happens when it has none.
void cabpkg_free(int32_t cab);
// -> the cabinet's grid, or null while it has none (or for a bad index)
const float* cabpkg_grid(int32_t cab);
// -> the 2048 samples of one response, or null when the cabinet has no grid
// or an index is outside its axis
const float* cabpkg_response(int32_t cab, int32_t mic, int32_t distance, int32_t position, int32_t angle);

// One hold on the grids per engine start. The release that drops the last
// hold frees every grid; a release without a hold does nothing.
void cabpkg_retainGrids(void);
void cabpkg_releaseGrids(void);
// -> the holds outstanding
int32_t cabpkg_gridHolds(void);

// -> the first i in 0..count-2 with x <= axis[i + 1], else count - 1
int32_t cabpkg_segment(float x, const float* axis, int32_t count);
// -> 0 when i is the last index or the two values are equal, else where x
// lies between axis[i] and axis[i + 1]
float cabpkg_fraction(float x, int32_t i, const float* axis, int32_t count);
// -> high when x > high, else the larger of x and low (NaN gives low)
float cabpkg_clamp(float x, float low, float high);

// Interpolates the response of the cabinet of modelId for microphone mic
// (clamped to 0..9), distance 0..1 along the cabinet's distance axis,
// position 1..12 and angle 0..45 (each clamped) into out[2048].
// -> 0; -45 when the model is no cabinet or its cabinet has no grid, in
// which case out is untouched; -3 for a null out.
TorsaCore_Result cabpkg_interpolate(float distance, float position, float angle, int32_t modelId, int32_t mic,
                                    float* out);

// The record a cabinet block takes as its response parameter: the sample
// count, then the samples in the order the block takes them. It travels as
// the address of a value of kind 6 (32-bit words, the count first).
struct TorsaCore_Cab_Response {
  int32_t count;
  float samples[CABPKG_TAPS];
};

// Interpolates into the record and sets its count to 2048. On failure the
// record keeps its previous response. -> as cabpkg_interpolate.
TorsaCore_Result cabpkg_fillResponse(TorsaCore_Cab_Response* record, float distance, float position, float angle,
                                     int32_t modelId, int32_t mic);
