// Cabinet impulse-response packages: the writer, and the synthetic responses
// the shipped package is made of.
//
// Measured cabinet responses are not ours to ship, so every grid the builder
// writes is generated from the recipe in syntheticCabinetGrid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iw::bundle {

struct CabinetEntry {
  std::string key;          // one of cabpkg_cabKeys, or anything for tests of refusals
  std::vector<float> grid;  // CABPKG_GRID_FLOATS samples in stored order
};

// Where the writer put things, for checks that damage chosen bytes.
struct CabinetLayout {
  uint32_t entryArea = 0;               // A
  std::vector<uint32_t> entryOffsets;   // relative to A
  uint32_t dataOffset = 0;              // D, the same in every entry
};

// -> the package bytes, or empty with a message in error when a key does not
// fit its field, a grid has the wrong size or the package would pass 2 GiB.
std::vector<uint8_t> writeCabinetPackage(const std::vector<CabinetEntry>& entries, std::string& error,
                                         CabinetLayout* layout = nullptr);

// The grid of cabinet cab (0..11), synthetic and speaker-like:
//
// Each response is a sum of eight decaying cone modes, f_j = f_c (1 + 1.9 j)
// Hz with f_c = 95 + 7 cab Hz, amplitude 1 / (1 + j) and decay time
// 4 / (1 + 0.35 j) ms, plus a presence mode at 1800 + 260 mic Hz (the
// microphone's colour, amplitude 0.6). Modes above the brightness limit are
// left out and those near it taper off, so the response is band-limited: the
// limit is 9000 Hz less 420 Hz per position step from the centre (position
// 1) and less 35 % at the 45 degree angle. The distance axis value d shifts
// the response by 2 + 8 d samples (sound travelling to the microphone), scales
// it by 1 / (1 + 0.25 d) and adds a floor reflection 0.3 d / (1 + d) strong,
// 24 + 14 d samples after the direct sound. Every response is scaled to a
// peak of 0.5 and stored time-reversed, as the cabinet block takes it.
std::vector<float> syntheticCabinetGrid(int32_t cab);

}  // namespace iw::bundle
