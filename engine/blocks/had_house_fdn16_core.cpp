/*
 * Sets up, tunes and runs the reverb core one block at a time. Construction carves the core's
 * arrays out of five memory regions; parameters then either glide to their targets during
 * processing or are applied at once, and both ways end in the same combined filter coefficients. A
 * block moves the parameters, runs the network and then the early part, clamps the sums left in
 * the accumulator and turns the butterfly for the next block. The heavy loops are compiled from
 * shared include files once or twice and reached through a table of function pointers.
 */
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/cpu_features.h"
#include "engine/blocks/had_house_fdn16_core.h"

const int32_t fdn16_lengths[FDN16_LINES] = {845,  910,  980,  1055, 1136, 1223, 1317, 1418,
                                            1527, 1644, 1771, 1907, 2053, 2211, 2381, 2534};
// Running sums of the lengths: 845 + 910 = 1755, and so on to 22378 + 2534 = 24912, which must fit
// FDN16_DELAY_WORDS. Changing a length moves every later offset.
const int32_t fdn16_offsets[FDN16_LINES] = {0,     845,   1755,  2735,  3790,  4926,  6149,  7466,
                                            8884,  10411, 12055, 13826, 15733, 17786, 19997, 22378};
const float fdn16_scales[FDN16_LINES] = {1, 1, 1, 1, 1, -1, -1, -1, -1, 1, -1, -1, 1, 1, 1, 1};

namespace {

// Every tap must stay inside its buffer: the longest input tap is 2151 of 2564, and the largest
// short-line offsets are 77 of 200 and 90 of 99.
const Fdn16TapSet kTapSets[2] = {
    // every set but 1
    {{707, 813, 1102, 1386, 1598, 1859, 1962, 2151},
     {75, 45, 65, 24, 56, 10, 47},
     {90, 10, 27, 8, 24, 3, 20},
     {1, -1, 1, -1},
     {1, -1, 1, -1}},
    // set 1
    {{39, 21, 288, 334, 415, 491, 558, 635},
     {77, 49, 68, 22, 56, 10, 43},
     {47, 12, 30, 2, 21, 0, 22},
     {-1, 1, -1, -1},
     {1, 1, 1, -1}},
};

// Copying the bytes puts no alignment or type demand on the caller's pointer.
float readFloat(const void* value) {
  float v;
  std::memcpy(&v, value, 4);
  return v;
}

int32_t readInt(const void* value) {
  int32_t v;
  std::memcpy(&v, value, 4);
  return v;
}

// fmin(10, fmax(-10, x)) without the library calls: NaN gives -10 too.
float clampOut(float x) {
  const float low = x > -10.0f ? x : -10.0f;
  return low < 10.0f ? low : 10.0f;
}

// The quadratic 10^x makes the passes decay more slowly than a true 60 dB
// over the decay time; a pass never loses more than a factor of 10.
float lineGain(const RotFdn16Core* c, int32_t length) {
  // The exponent is -3 times the pass time over the decay time. For 2534 samples at 24000 Hz and a
  // decay of 3 s it is about -0.106. The floor of 0.001 s avoids a division by zero.
  return spb_exp10Quad(-3.0f / std::fmax(0.001f, c->decay.value) * static_cast<float>(length) * c->invRate);
}

void computeGains(RotFdn16Core* c) {
  for (int32_t k = 0; k < FDN16_LINES; ++k) c->gain[k] = lineGain(c, fdn16_lengths[k]);
}

// The direct taps at the line lengths grow (toward -0.45) with the decay.
void computeEarlyGains(RotFdn16Core* c) {
  const float d = std::fmax(0.1f, c->decay.value);
  for (int32_t k = 0; k < FDN16_LINES; ++k) {
    const float x = -3.0f * static_cast<float>(fdn16_lengths[k]) * c->invRate * d * 0.5f;
    c->earlyGain[k] = (spb_exp10Cubic(x) - 1.0f) * 0.5f;
  }
}

// Reads refGain, so that must be brought up to date first.
void designLowDecay(RotFdn16Core* c) {
  c->lowDecay = spb_designLowDecayShelf(c->rate, c->lowRatio.value, c->crossover.value, c->refGain);
}

// Folds both shelves, the line gains and the signs into one numerator per line and a shared
// denominator. It has to follow any change to these inputs.
void combine(RotFdn16Core* c) {
  spb_combineSections(FDN16_LINES, &c->damp, &c->lowDecay, c->gain, fdn16_scales, c->num, &c->den);
}

// negAlpha is negative, so the subtraction adds alpha times the old value.
void glide(const RotFdn16Core* c, Fdn16Smoothed* s) { s->value = s->target * c->oneMinusAlpha - c->negAlpha * s->value; }

// Spreads the work over the first three of every 16 blocks: decay and damping, then the low shelf
// and depth, then one rebuild if anything changed. Since alpha is computed for 20 ms with a step
// per block, a step every 16 blocks gives about 0.32 s. A glide stops inside its dead band, so the
// value can rest slightly off the target.
void glideParameters(RotFdn16Core* c) {
  const uint32_t p = c->blockCounter % 16u;
  if (p == 0) {
    if (std::fabs(c->decay.target - c->decay.value) > 0.01f) {
      glide(c, &c->decay);
      computeEarlyGains(c);
      c->dirty = 1;
    }
    if (std::fabs(c->damping.target - c->damping.value) > 10.0f) {
      glide(c, &c->damping);
      c->damp = spb_designDampingShelf(c->rate, c->damping.value);
      c->dirty = 1;
    }
  } else if (p == 1) {
    bool moved = false;
    if (std::fabs(c->crossover.target - c->crossover.value) > 0.1f) {
      glide(c, &c->crossover);
      moved = true;
    }
    if (std::fabs(c->lowRatio.target - c->lowRatio.value) > 0.01f) {
      glide(c, &c->lowRatio);
      moved = true;
    }
    if (moved) {
      // Computed afresh because gain[0] is not updated until the next block's phase.
      c->refGain = lineGain(c, fdn16_lengths[0]);
      designLowDecay(c);
      c->dirty = 1;
    }
    // Needs no dirty flag: the all-pass coefficients are computed from the depth on every block.
    glide(c, &c->depth);
  } else if (p == 2 && c->dirty != 0) {
    computeGains(c);
    combine(c);
    c->dirty = 0;
  }
}

namespace fdn16_base {
#include "engine/blocks/fdn_lanes.inc"
#include "engine/blocks/had_house_fdn16_kernels.inc"
}  // namespace fdn16_base

#ifdef SPB_HAVE_WIDE_BUILDS
// The same sources are included again in a second namespace, so both builds can exist side by
// side. The target options are popped afterwards to keep AVX2 code out of functions that run on
// every machine.
#define FDN16_HAVE_WIDE 1
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace fdn16_wide {
#define FDN_FUSED 1
#include "engine/blocks/fdn_lanes.inc"
#include "engine/blocks/had_house_fdn16_kernels.inc"
#undef FDN_FUSED
}  // namespace fdn16_wide
#pragma GCC pop_options
#endif

struct Kernels {
  void (*allpassCoefficients)(RotFdn16Core*, float*);
  void (*runNetwork)(RotFdn16Core*, const float*, const float*);
  void (*runEarly)(RotFdn16Core*, const float*);
};

const Kernels kBaseline =
    Kernels{fdn16_base::allpassCoefficients, fdn16_base::runNetwork, fdn16_base::runEarly};

// The machine's best set, chosen once, the first time it is asked for: a
// table of our own rather than the loader's ifunc, whose resolvers run
// before the sanitizers' runtimes are up.
const Kernels* bestKernels() {
  static const Kernels chosen = [] {
#ifdef FDN16_HAVE_WIDE
    if (spb_cpuHasAvx2Fma())
      return Kernels{fdn16_wide::allpassCoefficients, fdn16_wide::runNetwork, fdn16_wide::runEarly};
#endif
    return kBaseline;
  }();
  return &chosen;
}

// Relaxed order is enough because the flag guards no other data; both tables are constant once
// built.
std::atomic<bool> g_baseline{false};

// Looked up for each stage, so a switch made during a block can take effect between two stages.
const Kernels& kernels() {
  return g_baseline.load(std::memory_order_relaxed) ? kBaseline : *bestKernels();
}

}  // namespace

void fdn16_selectBaseline(bool baseline) {
  g_baseline.store(baseline, std::memory_order_relaxed);
}

const Fdn16TapSet* fdn16_tapSet(int32_t set) { return &kTapSets[set == 1 ? 1 : 0]; }

// Keeps J^2 + K^2 = 2. The cubic is practically 0 at both -pi and pi, so J does not jump when the
// phase wraps, and it stays between about 1.1 and 1.3, which keeps the root real.
void fdn16_butterfly(float phi, float* j, float* k) {
  *j = (phi * phi * 0.083333f - 0.822434f) * phi * 0.1f + 1.2f;
  *k = std::sqrt(2.0f - *j * *j);
}

// A failure before the object is taken leaves *out null. A later one returns -1 with *out set and
// built not yet 1.
int32_t fdn16_construct(SpbCoreArgs* pending, SpbMemDesc* memory, RotFdn16Core** out) {
  const SpbCoreArgs args = spb_coreArgsTake(pending);
  *out = nullptr;
  if (memory->count < 5) return -1;
  RotFdn16Core* c = static_cast<RotFdn16Core*>(spb_memTake(&memory->region[0], (sizeof(RotFdn16Core) + 3) / 4));
  if (c == nullptr) return -1;
  *out = c;
  c->butterflyJ = 1.2f;
  c->butterflyK = std::sqrt(0.56f);
  const int32_t b = args.samplesPerBlock;
  // Lines are read and written in fours; the early sums borrow the work rows.
  if (b < 8 || b > 64 || b % 8 != 0 || args.lineCount != FDN16_LINES || !(args.blockDuration > 0.0f)) return -1;
  c->samplesPerBlock = b;  // enough for a refused core to write its silence
  // Grows with the block: 64 samples need 304 words, more than the fixed 208. All sizes are
  // checked before the first array is taken.
  const uint32_t scratchWords = 176u + 2u * static_cast<uint32_t>(b);
  if (memory->region[1].words < FDN16_SHORT_WORDS || memory->region[2].words < FDN16_SCRATCH1_WORDS ||
      memory->region[2].words < scratchWords || memory->region[3].words < FDN16_SCRATCH2_WORDS ||
      memory->region[4].words < FDN16_LARGE_WORDS) {
    return -1;
  }
  // short2 must directly follow short1, because fdn16_clear zeroes both through short1.
  c->short1 = static_cast<float*>(spb_memTake(&memory->region[1], FDN16_SHORT1));
  c->short2 = static_cast<float*>(spb_memTake(&memory->region[1], FDN16_SHORT2));
  c->lineOut = static_cast<float*>(spb_memTake(&memory->region[2], FDN16_LINES));
  c->accumulator = static_cast<float*>(spb_memTake(&memory->region[2], 2u * static_cast<uint32_t>(b)));
  c->work = static_cast<float*>(spb_memTake(&memory->region[2], 4 * FDN16_LINES));
  c->readAhead = static_cast<float*>(spb_memTake(&memory->region[3], 4 * FDN16_LINES));
  c->delay = static_cast<float*>(spb_memTake(&memory->region[4], FDN16_DELAY_WORDS));
  c->history = static_cast<float*>(spb_memTake(&memory->region[4], FDN16_HISTORY));
  c->blockDuration = args.blockDuration;
  c->lineCount = args.lineCount;
  // 64 samples in 1.333 ms is 48000 Hz, halved to 24000 Hz.
  c->rate = static_cast<float>(b) / args.blockDuration * 0.5f;
  c->invRate = 1.0f / c->rate;
  const float alpha = std::exp(-args.blockDuration / 0.02f);
  c->negAlpha = -alpha;
  c->oneMinusAlpha = 1.0f - alpha;
  // The first line is modulated at 1 Hz and each next one 5% faster, up to about 2.08 Hz for the
  // last.
  float step = spb::kTwoPi * c->blockDuration;
  for (int32_t k = 0; k < FDN16_LINES; ++k) {
    c->modStep[k] = step;
    step *= 1.05f;
  }
  c->built = 1;
  return 0;
}

// With applyNow at 0, the smoothed parameters only get a new target. An unknown index returns 1
// even on a core that was not built; a known one is then ignored with 0.
int32_t fdn16_setParam(void* core, int32_t index, const void* value, int32_t applyNow) {
  RotFdn16Core* c = static_cast<RotFdn16Core*>(core);
  if (index < 0 || index >= FDN16_PARAMS) return 1;
  if (c->built == 0) return 0;
  switch (index) {
    case 0:
      c->decay.target = readFloat(value);
      if (applyNow == 0) return 0;
      c->decay.value = c->decay.target;
      computeEarlyGains(c);
      computeGains(c);
      break;
    case 1:
      c->damping.target = readFloat(value);
      if (applyNow == 0) return 0;
      c->damping.value = c->damping.target;
      c->damp = spb_designDampingShelf(c->rate, c->damping.value);
      // A decay glide may have left the gains behind until its third phase, so they are refreshed
      // before combining.
      computeGains(c);
      break;
    case 2:
      c->rotationRate = readFloat(value);
      return 0;
    case 3:
      // Depth glides even when applyNow is set.
      c->depth.target = readFloat(value) / 5.0f;
      return 0;
    case 4:
    case 5: {
      Fdn16Smoothed* s = index == 4 ? &c->crossover : &c->lowRatio;
      s->target = readFloat(value);
      if (applyNow == 0) return 0;
      s->value = s->target;
      computeGains(c);
      c->refGain = c->gain[0];
      designLowDecay(c);
      break;
    }
    case 6:
      c->tapSet = readInt(value);
      return 0;
    case 7:
      c->earlyTaps = readInt(value);
      return 0;
    case 8:
      c->householder = readInt(value);
      return 0;
    case 9:
      c->earlyLevel = readFloat(value);
      return 0;
    default:
      return 1;
  }
  combine(c);
  return 0;
}

void fdn16_process(void* core, const float* input, float* output) {
  RotFdn16Core* c = static_cast<RotFdn16Core*>(core);
  const int32_t b = c->samplesPerBlock;
  if (c->built == 0) {
    // Only even positions are written, since the core makes one sample for every two of the block.
    // Odd positions keep what they held.
    for (int32_t e = 0; e < b; e += 2) output[e] = output[b + e] = 0.0f;
    return;
  }
  glideParameters(c);

  // Held within +-0.59 so every all-pass coefficient stays inside (-1, 1),
  // also while a negative depth glides back up (and a NaN at 0.59, as
  // fmax(-0.59, fmin(depth, 0.59)) puts it).
  const float below = c->depth.value < 0.59f ? c->depth.value : 0.59f;
  c->depth.value = below > -0.59f ? below : -0.59f;
  alignas(16) float allpassCoef[FDN16_LINES];
  kernels().allpassCoefficients(c, allpassCoef);

  kernels().runNetwork(c, input, allpassCoef);
  kernels().runEarly(c, input);

  for (int32_t e = 0; e < b; e += 2) {
    output[e] = clampOut(c->accumulator[e]);
    output[b + e] = clampOut(c->accumulator[b + e]);
  }

  // The rate is in turns per second: 0.5 with 1.333 ms blocks adds about 0.0042 radians.
  float phi = c->rotPhase + 2.0f * c->rotationRate * spb::kPi * c->blockDuration;
  if (phi >= spb::kPi) phi -= spb::kTwoPi;
  // A negative rate, or a step of more than a turn, must not leave the
  // range where the cubic stays near -sin: J would leave sqrt(2) and K
  // become NaN.
  if (!(phi >= -spb::kPi && phi < spb::kPi)) {
    // An infinite or NaN phase comes out as NaN and restarts at 0. The last two tests fold a
    // rounded result at the edge back into [-pi, pi).
    phi = std::remainder(phi, spb::kTwoPi);
    if (!(phi == phi)) phi = 0.0f;
    if (phi >= spb::kPi) phi -= spb::kTwoPi;
    if (phi < -spb::kPi) phi += spb::kTwoPi;
  }
  c->rotPhase = phi;
  fdn16_butterfly(phi, &c->butterflyJ, &c->butterflyK);
  ++c->blockCounter;
}

// Empties the audio memory but keeps parameters, buffer positions and the modulation and rotation
// phases. An unbuilt core returns early because its arrays were never assigned.
void fdn16_clear(void* core) {
  RotFdn16Core* c = static_cast<RotFdn16Core*>(core);
  if (c->built == 0) return;
  std::memset(c->delay, 0, sizeof(float) * FDN16_DELAY_WORDS);
  std::memset(c->history, 0, sizeof(float) * FDN16_HISTORY);
  std::memset(c->short1, 0, sizeof(float) * FDN16_SHORT_WORDS);
  std::memset(c->filterState, 0, sizeof(c->filterState));
  std::memset(c->allpassState, 0, sizeof(c->allpassState));
  std::memset(c->outState, 0, sizeof(c->outState));
}
