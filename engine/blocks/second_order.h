// The second-order section the filter blocks share: its coefficient record,
// the seventeen designs of the second-order filter family, the first-order
// shelf sections the dual one-pole builds from, and the direct-form and
// transposed recursions.
#pragma once

#include <cstdint>

namespace spb {

// Feedback coefficients are stored negated (c1 = -a1/a0, c2 = -a2/a0):
// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + c1 y[n-1] + c2 y[n-2].
struct Section {
  float b2, c2, b1, c1, b0;
};
static_assert(sizeof(Section) == 20);

// Direct-form memories, in the order the blocks keep them.
struct DirectMemory {
  float x1, x2, y1, y2;
};

enum { kSectionTypeCount = 17 };  // design types 0..16

constexpr Section passSection() { return Section{0.0f, 0.0f, 0.0f, 0.0f, 1.0f}; }

// Designs type 0..16 at the given rate; any other type gives the all-zero
// section (silence). No clamping here: the blocks clamp what they pass.
Section designSection(int32_t type, float fc, float gainDb, float q, float rate);

// tan(pi f / rate) with f / rate limited to [0, 0.49888] (at 0.5 or above it
// becomes 0.49888), the prewarped corner the first-order designs use.
float prewarp(float f, float rate);

// The first-order shelves (type 5 with the corner as given, no 60 Hz floor;
// type 6), as numerator g0, g1 and pole r: (g0 + g1 z^-1) / (1 - r z^-1).
struct FirstOrder {
  float g0, g1, r;
};
FirstOrder lowShelf1(float f, float level, float rate);
FirstOrder highShelf1(float f, float level, float rate);

void runDirect(const Section& s, DirectMemory* m, const float* in, float* out, int32_t count, int32_t stride);
// runDirect without fused multiply-adds from now on (true) or with the
// machine's best again (false), for tests that hold the two together.
void selectBaselineSections(bool baseline);

// Transposed direct form on memories mem[0], mem[1]:
// y = b0 x + s1; s1 = b1 x + c1 y + s2; s2 = b2 x + c2 y.
void runTransposed(const Section& s, float* mem, const float* in, float* out, int32_t count);

// 1/z, or 0 when z is 0.
inline float inv(float z) { return z == 0.0f ? 0.0f : 1.0f / z; }

}  // namespace spb
