#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/cpu_features.h"
#include "engine/blocks/rot_fdn12_core.h"

namespace {

// Powers of primes, so the lines share no common period.
constexpr int32_t kDelaySets[3][ROTFDN12_LINES] = {
    {361, 512, 529, 625, 729, 841, 961, 343, 1331, 1369, 289, 1681},
    {841, 961, 1024, 1331, 1369, 1681, 1849, 2187, 2197, 2209, 2401, 2809},
    {1331, 1369, 1681, 1849, 2048, 2187, 2197, 2209, 2401, 2809, 3125, 3481},
};
constexpr int32_t kRefLines[3] = {10, 0, 0};
constexpr float kUnitScales[ROTFDN12_LINES] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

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

// The loop gain of a line of `length` samples for the decay time, from the
// quadratic 10^x: the passes decay more slowly than a true 60 dB over the
// time, and never by more than a factor of 10.
float lineGain(const RotFdn12Core* c, int32_t length) {
  return spb_exp10Quad(-3.0f / std::fmax(0.001f, c->decay.value) * static_cast<float>(length) * c->invRate);
}

void computeGains(RotFdn12Core* c) {
  for (int32_t k = 0; k < ROTFDN12_LINES; ++k) c->gain[k] = lineGain(c, c->length[k]);
}

void designLowDecay(RotFdn12Core* c) {
  c->lowDecay = spb_designLowDecayShelf(c->rate, c->lowRatio.value, c->crossover.value, c->refGain);
}

void combine(RotFdn12Core* c) {
  SpbBiquadNum num[ROTFDN12_LINES];
  spb_combineSections(ROTFDN12_LINES, &c->damp, &c->lowDecay, c->gain, kUnitScales, num, &c->den);
  for (int32_t k = 0; k < ROTFDN12_LINES; ++k) {
    c->numerator[0][k] = num[k].b0;
    c->numerator[1][k] = num[k].b1;
    c->numerator[2][k] = num[k].b2;
  }
}

void glide(const RotFdn12Core* c, RotFdn12Smoothed* s) {
  s->value = s->target * c->oneMinusAlpha - c->negAlpha * s->value;
}

void loadDelaySet(RotFdn12Core* c, int32_t set) {
  const int32_t* lengths = rotFdn12_delaySet(set, &c->refLine);
  int32_t at = 0;
  for (int32_t k = 0; k < ROTFDN12_LINES; ++k) {
    c->length[k] = lengths[k];
    c->offset[k] = at;
    at += lengths[k];
    // A shorter set must not leave a write position past its line.
    if (c->writePos[k] >= c->length[k]) c->writePos[k] = 0;
  }
}

// One step of every plane's phase, before a matrix rebuild.
void advancePhases(RotFdn12Core* c) {
  for (int32_t l = 0; l < ROTFDN12_PLANES; ++l) {
    c->phase[l] += c->phaseStep[l];
    if (c->phase[l] > 1.0f) c->phase[l] -= 1.0f;
    // A negative rate turns the other way; keep its phase in range too.
    if (c->phase[l] < 0.0f) c->phase[l] += 1.0f;
  }
}

void glideParameters(RotFdn12Core* c) {
  const uint32_t p = c->blockCounter % 16u;
  if (p == 0) {
    if (std::fabs(c->decay.target - c->decay.value) > 0.01f) {
      glide(c, &c->decay);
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
      c->refGain = lineGain(c, c->length[c->refLine]);
      designLowDecay(c);
      c->dirty = 1;
    }
  } else if (p == 2 && c->dirty != 0) {
    computeGains(c);
    combine(c);
    c->dirty = 0;
  }
}

namespace fdn12_base {
#include "engine/blocks/fdn_lanes.inc"
#include "engine/blocks/rot_fdn12_kernels.inc"
}  // namespace fdn12_base

#ifdef SPB_HAVE_WIDE_BUILDS
#define FDN12_HAVE_WIDE 1
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace fdn12_wide {
#define FDN_FUSED 1
#include "engine/blocks/fdn_lanes.inc"
#include "engine/blocks/rot_fdn12_kernels.inc"
#undef FDN_FUSED
}  // namespace fdn12_wide
#pragma GCC pop_options
#endif

struct Kernels {
  void (*buildMatrix)(const float*, float*);
  void (*runSixteen)(RotFdn12Core*, const float*, float*);  // B = 16, in eights
  void (*runEights)(RotFdn12Core*, const float*, float*);
  void (*runFours)(RotFdn12Core*, const float*, float*);
};

const Kernels kBaseline = Kernels{fdn12_base::buildMatrix, fdn12_base::runGroups<8, 16>, fdn12_base::runGroups<8, 0>,
                                  fdn12_base::runGroups<4, 0>};

// The machine's best set, chosen once, the first time it is asked for: a
// table of our own rather than the loader's ifunc, whose resolvers run
// before the sanitizers' runtimes are up.
const Kernels* bestKernels() {
  static const Kernels chosen = [] {
#ifdef FDN12_HAVE_WIDE
    if (spb_cpuHasAvx2Fma())
      return Kernels{fdn12_wide::buildMatrix, fdn12_wide::runGroups<8, 16>, fdn12_wide::runGroups<8, 0>,
                     fdn12_wide::runGroups<4, 0>};
#endif
    return kBaseline;
  }();
  return &chosen;
}

std::atomic<bool> g_baseline{false};
std::atomic<bool> g_groupsOfFour{false};

const Kernels& kernels() {
  return g_baseline.load(std::memory_order_relaxed) ? kBaseline : *bestKernels();
}

}  // namespace

const int32_t* rotFdn12_delaySet(int32_t set, int32_t* refLine) {
  if (set != 1 && set != 2) set = 0;
  *refLine = kRefLines[set];
  return kDelaySets[set];
}

void rotFdn12_selectBaseline(bool baseline) {
  g_baseline.store(baseline, std::memory_order_relaxed);
}

void rotFdn12_selectGroupsOfFour(bool four) {
  g_groupsOfFour.store(four, std::memory_order_relaxed);
}

void rotFdn12_buildMatrix(const float phases[ROTFDN12_PLANES], float* matrix) {
  kernels().buildMatrix(phases, matrix);
}

int32_t rotFdn12_construct(SpbCoreArgs* pending, SpbMemDesc* memory, RotFdn12Core** out) {
  const SpbCoreArgs args = spb_coreArgsTake(pending);
  *out = nullptr;
  if (memory->count < 4) return -1;
  constexpr uint32_t objectWords = (sizeof(RotFdn12Core) + 3) / 4;
  RotFdn12Core* c = static_cast<RotFdn12Core*>(spb_memTake(&memory->region[0], objectWords));
  if (c == nullptr) return -1;
  *out = c;
  const int32_t b = args.samplesPerBlock;
  // Lines are read in fours and the matrix is rebuilt twice a block.
  if (b < 8 || b > 64 || b % 8 != 0 || !(args.blockDuration > 0.0f)) return -1;
  c->samplesPerBlock = b;  // enough for a refused core to write its silence
  if (memory->region[1].words < ROTFDN12_SCRATCH1_WORDS || memory->region[2].words < ROTFDN12_SCRATCH2_WORDS ||
      memory->region[3].words < ROTFDN12_MEMORY_WORDS) {
    return -1;
  }
  c->matrix = static_cast<float*>(spb_memTake(&memory->region[1], ROTFDN12_MATRIX_WORDS));
  c->lineOut = static_cast<float*>(spb_memTake(&memory->region[2], ROTFDN12_LINES));
  c->memory = static_cast<float*>(spb_memTake(&memory->region[3], ROTFDN12_MEMORY_WORDS));
  c->blockDuration = args.blockDuration;
  c->rate = static_cast<float>(b) / args.blockDuration * 0.5f;
  c->invRate = 1.0f / c->rate;
  const float alpha = std::exp(-args.blockDuration / 0.02f);
  c->negAlpha = -alpha;
  c->oneMinusAlpha = 1.0f - alpha;
  loadDelaySet(c, 0);
  c->built = 1;
  return 0;
}

int32_t rotFdn12_setParam(void* core, int32_t index, const void* value, int32_t applyNow) {
  RotFdn12Core* c = static_cast<RotFdn12Core*>(core);
  if (index < 0 || index >= ROTFDN12_PARAMS) return 1;
  if (c->built == 0) return 0;
  switch (index) {
    case 0:
      c->delaySet = readInt(value);
      loadDelaySet(c, c->delaySet);
      computeGains(c);
      c->refGain = c->gain[c->refLine];
      designLowDecay(c);
      break;
    case 1:
      c->decay.target = readFloat(value);
      if (applyNow == 0) return 0;
      c->decay.value = c->decay.target;
      computeGains(c);
      break;
    case 2:
      c->damping.target = readFloat(value);
      if (applyNow == 0) return 0;
      c->damping.value = c->damping.target;
      c->damp = spb_designDampingShelf(c->rate, c->damping.value);
      computeGains(c);
      break;
    case 3: {
      c->rotationRate = readFloat(value);
      // Two rebuilds a block: plane 0 turns at the rate in Hz, each further
      // plane 1.123 times faster than the one before.
      float step = c->blockDuration * c->rotationRate * 0.5f;
      for (int32_t l = 0; l < ROTFDN12_PLANES; ++l) {
        c->phaseStep[l] = step;
        step *= 1.123f;
      }
      return 0;
    }
    case 4:
    case 5: {
      RotFdn12Smoothed* s = index == 4 ? &c->crossover : &c->lowRatio;
      s->target = readFloat(value);
      if (applyNow == 0) return 0;
      s->value = s->target;
      computeGains(c);
      c->refGain = c->gain[c->refLine];
      designLowDecay(c);
      break;
    }
    default:
      return 1;
  }
  combine(c);
  return 0;
}

void rotFdn12_process(void* core, const float* input, float* output) {
  RotFdn12Core* c = static_cast<RotFdn12Core*>(core);
  const int32_t b = c->samplesPerBlock;
  if (c->built == 0) {
    // Silence rather than whatever the buffers held.
    for (int32_t e = 0; e < b; e += 2) output[e] = output[b + e] = 0.0f;
    return;
  }
  glideParameters(c);
  // A block's ticks (B / 2, a multiple of 4) run in groups of eight where
  // they come in eights.
  const Kernels& k = kernels();
  if (b % 16 == 0 && !g_groupsOfFour.load(std::memory_order_relaxed)) {
    (b == 16 ? k.runSixteen : k.runEights)(c, input, output);
  } else {
    k.runFours(c, input, output);
  }
  ++c->blockCounter;
}

void rotFdn12_clear(void* core) {
  RotFdn12Core* c = static_cast<RotFdn12Core*>(core);
  if (c->built == 0) return;
  std::memset(c->memory, 0, sizeof(float) * ROTFDN12_MEMORY_WORDS);
  std::memset(c->filterState, 0, sizeof(c->filterState));
}
