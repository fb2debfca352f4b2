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

// The grid of cabinet cab (0..11), synthetic and speaker-like. Every
// response is the minimum-phase response of a designed magnitude, the
// product of three parts:
//
// - the cabinet, after its key: the speaker's resonance in the box (70-130
//   Hz; a closed back keeps a bump and a steep fall below it, an open back
//   cancels bass below it), a broad mid hump or scoop, three cone break-up
//   peaks at 1.5-4 kHz, six narrow ripples of the cone and box, and a top
//   corner at 4.5-6 kHz falling at 36 dB per octave and more. From the cap
//   (position 1) to the edge (position 12) the corner falls by 35 %, the
//   break-up peaks lose 60 % of their height and widen, and the ripples
//   drift down. At 45 degrees a shelf takes up to 6 dB off above 2.5 kHz.
// - the microphone (index 0..9): its own presence peak, the air shelf of
//   condensers, the top roll-off of ribbons, low cuts; directional ones lift
//   the bass around 160 Hz close up, fading over the first metre.
// - the path to the microphone at distance d (m, the cabinet's distance
//   axis): the direct sound d / 343 s late (fractional samples at 48 kHz),
//   its level falling as 1 / sqrt(1 + d / 0.8), and a darker floor
//   reflection of the miked speaker at its height, weak close up and
//   nearly as strong as the direct sound far out.
//
// Each part changes smoothly along its axis. The default response
// (microphone 0 at the cap, distance 0, on axis) is 0 dB at 1 kHz. A
// response is assembled on a 4096-point grid, cut to 2048 taps with a
// fade over its last 128, and stored time-reversed, as the cabinet block
// takes it.
std::vector<float> syntheticCabinetGrid(int32_t cab);

}  // namespace iw::bundle
