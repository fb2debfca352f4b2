// A complete mono-in, stereo-out reverb at half the engine rate: an early
// network fed from a history of the input (eight input taps, two short
// multi-tap lines, a damping filter), a 16-line feedback delay network
// mixed by a fast Hadamard transform with a slowly turning butterfly angle,
// an optional Householder reflection and five modulated all-passes per
// line, and optional taps of the input at the line lengths.
#pragma once

#include <cstdint>

#include "engine/blocks/reverb_frame.h"
#include "engine/blocks/reverb_math.h"

enum {
  FDN16_LINES = 16,
  FDN16_OBJECT_BYTES = 1216,
  FDN16_SHORT1 = 200,
  FDN16_SHORT2 = 99,
  FDN16_SHORT_WORDS = FDN16_SHORT1 + FDN16_SHORT2,
  FDN16_DELAY_WORDS = 24942,  // the lines use 24912 of them
  FDN16_HISTORY = 2564,
  FDN16_LARGE_WORDS = FDN16_DELAY_WORDS + FDN16_HISTORY,
  FDN16_SCRATCH1_WORDS = 208,  // after the input copy
  FDN16_SCRATCH2_WORDS = 64,
  FDN16_ALLPASS_STAGES = 5,
  FDN16_INPUT_TAPS = 8,
  FDN16_PARAMS = 10,
};

struct Fdn16Smoothed {
  float target;
  float value;
};

struct RotFdn16Core {
  int32_t built;  // 0 when the regions were too small: the core then stays silent
  int32_t samplesPerBlock;
  float blockDuration;
  int32_t lineCount;
  float rate;  // core rate, half the engine rate
  float invRate;
  float negAlpha;  // glide pair (-alpha, 1 - alpha)
  float oneMinusAlpha;
  Fdn16Smoothed decay;
  Fdn16Smoothed damping;
  Fdn16Smoothed crossover;
  Fdn16Smoothed lowRatio;
  Fdn16Smoothed depth;  // the parameter divided by 5
  float rotationRate;
  int32_t tapSet;
  int32_t earlyTaps;
  int32_t householder;
  float earlyLevel;
  int32_t writePos[FDN16_LINES];
  float refGain;
  float gain[FDN16_LINES];
  float earlyGain[FDN16_LINES];
  SpbFirstOrder damp;
  SpbFirstOrder lowDecay;
  SpbBiquadNum num[FDN16_LINES];
  SpbBiquadDen den;
  float filterState[2 * FDN16_LINES];  // first states of the lines at [k], second at [16 + k]
  float allpassState[FDN16_ALLPASS_STAGES * FDN16_LINES];  // stage s of line k at [16 s + k]
  float modPhase[FDN16_LINES];  // radians
  float modStep[FDN16_LINES];   // radians per block: 2 pi T_b 1.05^k
  float butterflyJ;
  float butterflyK;
  float rotPhase;  // radians
  int32_t historyPos;
  int32_t shortPos1;
  int32_t shortPos2;
  float outState[4];  // left previous input and output, then right
  int32_t dirty;
  uint32_t blockCounter;
  float* short1;      // coefficient area, after the object
  float* short2;
  float* lineOut;     // scratch area 1
  float* accumulator;
  float* work;        // the mixing stage's 4 rows: row t of line k at 16 t + k
  float* readAhead;   // scratch area 2: slot t of line k at 16 t + k
  float* delay;       // large buffer
  float* history;
};

static_assert(sizeof(RotFdn16Core) <= FDN16_OBJECT_BYTES, "the core must fit its reserved object space");

// The line lengths (both tap sets) and their start offsets.
extern const int32_t fdn16_lengths[FDN16_LINES];
extern const int32_t fdn16_offsets[FDN16_LINES];
// The loop filter's sign per line.
extern const float fdn16_scales[FDN16_LINES];

// The tap tables of a set: 1 selects set 1, anything else the other set.
struct Fdn16TapSet {
  int32_t inputTap[FDN16_INPUT_TAPS];  // history delays
  int32_t short1Offset[7];
  int32_t short2Offset[7];
  float leftSign[4];
  float rightSign[4];
};
const Fdn16TapSet* fdn16_tapSet(int32_t set);

// Which build of the loops runs: the x86-64 baseline, or (the default) the
// best the machine has, AVX2 with FMA where it can. For tests that hold the
// two against each other; results differ by float rounding only.
void fdn16_selectBaseline(bool baseline);

// J = 1.2 + 0.1 (phi^2 / 12 - 0.822434) phi, K = sqrt(2 - J^2).
void fdn16_butterfly(float phi, float* j, float* k);

// Regions in order: the object, the short lines, scratch area 1 after the
// input copy, scratch area 2, the large buffer. -> 0, or -1 when one is too
// small.
int32_t fdn16_construct(SpbCoreArgs* pending, SpbMemDesc* memory, RotFdn16Core** out);
// -> 0, or 1 for an unknown index.
int32_t fdn16_setParam(void* core, int32_t index, const void* value, int32_t applyNow);
// One input channel, two output channels samplesPerBlock apart.
void fdn16_process(void* core, const float* input, float* output);
// Zeroes every line, the history, the short lines and all filter states.
void fdn16_clear(void* core);
