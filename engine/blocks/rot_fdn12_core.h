// The late-reverberation core of 12 delay lines whose orthogonal mixing
// matrix turns slowly in six fixed planes, so the network's modes keep
// moving and the tail does not ring. It runs at half the engine rate: it
// reads the even samples of its inputs and writes the even samples of its
// two outputs.
#pragma once

#include <cstdint>

#include "engine/blocks/reverb_frame.h"
#include "engine/blocks/reverb_math.h"

enum {
  ROTFDN12_LINES = 12,
  ROTFDN12_PLANES = 6,
  ROTFDN12_MATRIX = ROTFDN12_LINES * ROTFDN12_LINES,
  ROTFDN12_OBJECT_BYTES = 768,
  ROTFDN12_MEMORY_WORDS = 26687,  // the longest delay set exactly
  ROTFDN12_SCRATCH1_WORDS = 384,  // the matrix (256 reserved), and what the engine gives every block
  ROTFDN12_MATRIX_WORDS = 256,
  ROTFDN12_SCRATCH2_WORDS = 80,   // 12 line outputs, and what the engine gives every block
  ROTFDN12_PARAMS = 6,
  ROTFDN12_UPPER_BLOCKS = 6,  // the 4 x 4 blocks on and above the diagonal
  ROTFDN12_BLOCK_FLOATS = ROTFDN12_UPPER_BLOCKS * 16,
};

struct RotFdn12Smoothed {
  float target;
  float value;
};

struct RotFdn12Core {
  int32_t built;  // 0 when the regions were too small: the core then stays silent
  int32_t samplesPerBlock;
  float blockDuration;
  float rate;  // core rate, half the engine rate
  float invRate;
  float negAlpha;  // glide pair (-alpha, 1 - alpha)
  float oneMinusAlpha;
  RotFdn12Smoothed decay;
  RotFdn12Smoothed damping;
  RotFdn12Smoothed crossover;
  RotFdn12Smoothed lowRatio;
  int32_t delaySet;
  float rotationRate;
  int32_t length[ROTFDN12_LINES];
  int32_t offset[ROTFDN12_LINES];
  int32_t writePos[ROTFDN12_LINES];
  int32_t refLine;
  float refGain;
  float gain[ROTFDN12_LINES];
  SpbFirstOrder damp;
  SpbFirstOrder lowDecay;
  float numerator[3][ROTFDN12_LINES];  // b0 of every line, then b1, then b2, as the loops load them
  SpbBiquadDen den;
  float filterState[2 * 16];     // first states of the lines at [k], second at [16 + k]
  float phase[ROTFDN12_PLANES];  // cycles
  float phaseStep[ROTFDN12_PLANES];  // cycles per matrix rebuild
  int32_t dirty;
  uint32_t blockCounter;
  float* matrix;       // scratch area 1: M by columns, column j at 12 j
  float* lineOut;      // scratch area 2
  float* memory;       // large buffer
};

static_assert(sizeof(RotFdn12Core) <= ROTFDN12_OBJECT_BYTES, "the core must fit its coefficient area");

// The fixed plane tables: C_l and S_l, 144 floats each, row-major; entry
// [i][j] adds into M[i][j].
const float* rotFdn12_cosTable(int32_t plane);
const float* rotFdn12_sinTable(int32_t plane);
// The same tables' blocks of 4 x 4 on and above the diagonal, (0, 0), (0, 1),
// (0, 2), (1, 1), (1, 2), (2, 2), the three on the diagonal column by column
// and the others row by row, in runs of eight entries:
// run v (0..11) holds, plane by plane, the run's eight of S_l, then its
// eight of C_l, 96 floats a run.
const float* rotFdn12_blockTables(void);
// The plane basis vectors u_l and v_l the tables come from (12 floats each).
const float* rotFdn12_basisU(int32_t plane);
const float* rotFdn12_basisV(int32_t plane);

// Which build of the loops runs: the x86-64 baseline, or (the default) the
// best the machine has, AVX2 with FMA where it can. For tests that hold the
// two against each other; results differ by float rounding only.
void rotFdn12_selectBaseline(bool baseline);

// Whether a block of 16 or more engine samples runs its ticks in groups of
// eight (the default, where they come in eights) or of four, as shorter
// blocks do. For tests that hold the two equal: they give the same bits.
void rotFdn12_selectGroupsOfFour(bool four);

// M = sum over planes of 2 sin(2 pi phase_l) S_l + 2 cos(2 pi phase_l) C_l.
void rotFdn12_buildMatrix(const float phases[ROTFDN12_PLANES], float* matrix);

// The lengths of delay set 0, 1 or 2 and their reference line.
const int32_t* rotFdn12_delaySet(int32_t set, int32_t* refLine);

// Regions in order: the object, scratch area 1, scratch area 2, the delay
// memory. -> 0, or -1 when one is too small (the object then stays silent
// when it could be taken at all).
int32_t rotFdn12_construct(SpbCoreArgs* pending, SpbMemDesc* memory, RotFdn12Core** out);
// -> 0, or 1 for an unknown index.
int32_t rotFdn12_setParam(void* core, int32_t index, const void* value, int32_t applyNow);
// 14 input channels (0 and 1 straight to the outputs, 2..13 into lines 0..11)
// and 2 output channels, samplesPerBlock apart.
void rotFdn12_process(void* core, const float* input, float* output);
// Zeroes the delay memory and the loop-filter states.
void rotFdn12_clear(void* core);
