#include <cmath>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/had_house_fdn16_core.h"

const int32_t fdn16_lengths[FDN16_LINES] = {845,  910,  980,  1055, 1136, 1223, 1317, 1418,
                                            1527, 1644, 1771, 1907, 2053, 2211, 2381, 2534};
const int32_t fdn16_offsets[FDN16_LINES] = {0,     845,   1755,  2735,  3790,  4926,  6149,  7466,
                                            8884,  10411, 12055, 13826, 15733, 17786, 19997, 22378};
const float fdn16_scales[FDN16_LINES] = {1, 1, 1, 1, 1, -1, -1, -1, -1, 1, -1, -1, 1, 1, 1, 1};

namespace {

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

float clampOut(float x) { return std::fmin(10.0f, std::fmax(-10.0f, x)); }

int32_t wrapHistory(int32_t pos) {
  pos %= FDN16_HISTORY;
  return pos < 0 ? pos + FDN16_HISTORY : pos;
}

// The quadratic 10^x makes the passes decay more slowly than a true 60 dB
// over the decay time; a pass never loses more than a factor of 10.
float lineGain(const RotFdn16Core* c, int32_t length) {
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

void designLowDecay(RotFdn16Core* c) {
  c->lowDecay = spb_designLowDecayShelf(c->rate, c->lowRatio.value, c->crossover.value, c->refGain);
}

void combine(RotFdn16Core* c) {
  spb_combineSections(FDN16_LINES, &c->damp, &c->lowDecay, c->gain, fdn16_scales, c->num, &c->den);
}

void glide(const RotFdn16Core* c, Fdn16Smoothed* s) { s->value = s->target * c->oneMinusAlpha - c->negAlpha * s->value; }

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
      c->refGain = lineGain(c, fdn16_lengths[0]);
      designLowDecay(c);
      c->dirty = 1;
    }
    glide(c, &c->depth);
  } else if (p == 2 && c->dirty != 0) {
    computeGains(c);
    combine(c);
    c->dirty = 0;
  }
}

// Four butterfly stages, then the 1/sqrt(16) that makes them orthogonal.
void mix(const float* in, float* x, float j, float k) {
  for (int32_t m = 0; m < FDN16_LINES; ++m) x[m] = in[m];
  for (int32_t u = 8; u >= 1; u /= 2) {
    for (int32_t g = 0; g < FDN16_LINES; g += 2 * u) {
      for (int32_t m = 0; m < u; ++m) {
        const float a = x[g + m];
        const float b = x[g + u + m];
        x[g + m] = j * a + k * b;
        x[g + u + m] = k * a - j * b;
      }
    }
  }
  for (int32_t m = 0; m < FDN16_LINES; ++m) x[m] *= 0.25f;
}

void runNetwork(RotFdn16Core* c, const float* input, const float* allpassCoef) {
  const int32_t b = c->samplesPerBlock;
  float* const y = c->lineOut;
  float* const acc = c->accumulator;
  float* const ra = c->readAhead;
  const bool allpass = c->depth.target >= 0.0f;
  for (int32_t i = 0; i < b; i += 2) {
    const int32_t t = (i / 2) & 3;
    if (t == 0) {
      for (int32_t k = 0; k < FDN16_LINES; ++k) {
        const float* line = c->delay + fdn16_offsets[k];
        int32_t pos = c->writePos[k];
        for (int32_t s = 0; s < 4; ++s) {
          ra[4 * k + s] = line[pos];
          if (++pos >= fdn16_lengths[k]) pos = 0;
        }
      }
    }
    float left = 0.0f, right = 0.0f;
    for (int32_t k = 0; k < FDN16_LINES; ++k) {
      y[k] = spb_runTransposedBiquad(&c->num[k], &c->den, &c->filterState[2 * k], ra[4 * k + t]);
      if ((k & 1) == 0) {
        left += y[k];
      } else {
        right += y[k];
      }
    }
    acc[i] = left;
    acc[b + i] = right;

    float* x = c->work + FDN16_LINES * t;
    mix(y, x, c->butterflyJ, c->butterflyK);
    if (c->householder != 0) {
      float sum = 0.0f;
      for (int32_t m = 0; m < FDN16_LINES; ++m) sum += x[m];
      const float r = sum * (2.0f / 16.0f);
      for (int32_t m = 0; m < FDN16_LINES; ++m) x[m] -= r;
    }
    if (allpass) {
      for (int32_t m = 0; m < FDN16_LINES; ++m) {
        const float a = allpassCoef[m];
        float* s = &c->allpassState[FDN16_ALLPASS_STAGES * m];
        float v = x[m];
        for (int32_t st = 0; st < FDN16_ALLPASS_STAGES; ++st) {
          const float out = a * v + s[st];
          s[st] = v - a * out;
          v = out;
        }
        x[m] = v;
      }
    }
    if (t == 3) {
      // The four rows of this group go in at once, each with its own input
      // sample; every line receives the same input.
      const float* in = input + (i - 6);
      for (int32_t k = 0; k < FDN16_LINES; ++k) {
        float* line = c->delay + fdn16_offsets[k];
        int32_t pos = c->writePos[k] - 3;
        if (pos < 0) pos += fdn16_lengths[k];
        for (int32_t r = 0; r < 4; ++r) {
          line[pos] = c->work[FDN16_LINES * r + k] + in[2 * r];
          if (++pos >= fdn16_lengths[k]) pos = 0;
        }
      }
    }
    for (int32_t k = 0; k < FDN16_LINES; ++k) {
      if (++c->writePos[k] >= fdn16_lengths[k]) c->writePos[k] = 0;
    }
  }
}

void runEarly(RotFdn16Core* c, const float* input) {
  const int32_t b = c->samplesPerBlock;
  const int32_t ticks = b / 2;
  // The network is done with its work rows: they hold the early sums now.
  float* const el = c->work;
  float* const er = c->work + ticks;
  for (int32_t n = 0; n < ticks; ++n) el[n] = er[n] = 0.0f;
  if (c->earlyTaps != 0) {
    for (int32_t n = 0; n < ticks; ++n) {
      const int32_t t = n & 3;
      if (t == 0) {
        for (int32_t k = 0; k < FDN16_LINES; ++k) {
          int32_t pos = wrapHistory(c->historyPos + n - fdn16_lengths[k]);
          for (int32_t s = 0; s < 4; ++s) {
            c->earlyRead[4 * k + s] = c->history[pos];
            if (++pos >= FDN16_HISTORY) pos = 0;
          }
        }
      }
      for (int32_t k = 0; k < FDN16_LINES; k += 2) {
        el[n] += c->earlyGain[k] * c->earlyRead[4 * k + t];
        er[n] += c->earlyGain[k + 1] * c->earlyRead[4 * (k + 1) + t];
      }
    }
  }

  const Fdn16TapSet* taps = fdn16_tapSet(c->tapSet);
  const float h = c->earlyLevel;
  float tapGain[FDN16_INPUT_TAPS];
  float level = h;
  for (int32_t j = 0; j < FDN16_INPUT_TAPS; ++j) {
    tapGain[j] = level * ((j & 1) == 0 ? taps->leftSign[j / 2] : taps->rightSign[j / 2]);
    level *= 0.955f;
  }
  const float w = h * 0.5f / 0.8f;
  float shortGain[7];
  float g = w;
  for (int32_t k = 6; k >= 0; --k) {
    g *= -1.1f;
    shortGain[k] = g;
  }
  const SpbFirstOrder* d = &c->damp;
  float* const acc = c->accumulator;
  for (int32_t i = 0; i < b; i += 2) {
    const int32_t n = i / 2;
    const int32_t t = n & 3;
    if (t == 0) {
      for (int32_t j = 0; j < FDN16_INPUT_TAPS; ++j) {
        int32_t pos = wrapHistory(c->historyPos - taps->inputTap[j]);
        for (int32_t s = 0; s < 4; ++s) {
          c->tapRead[4 * j + s] = c->history[pos];
          if (++pos >= FDN16_HISTORY) pos = 0;
        }
      }
    }
    const float* tap = c->tapRead + t;  // tap j at tap[4 j]
    float l = el[n];
    float r = er[n];
    for (int32_t m = 0; m < 4; ++m) {
      l += tapGain[2 * m] * tap[4 * (2 * m)];
      r += tapGain[2 * m + 1] * tap[4 * (2 * m + 1)];
    }
    l += c->short1[c->shortPos1];
    r += c->short2[c->shortPos2];
    // Scattered writes: tap k comes out 200 - a[k] (99 - b[k]) ticks later.
    const float last = w * tap[4 * 7];
    c->short1[c->shortPos1] = last;
    c->short2[c->shortPos2] = last;
    for (int32_t k = 6; k >= 0; --k) {
      const float v = shortGain[k] * tap[4 * k];
      int32_t p1 = c->shortPos1 - taps->short1Offset[k];
      if (p1 < 0) p1 += FDN16_SHORT1;
      int32_t p2 = c->shortPos2 - taps->short2Offset[k];
      if (p2 < 0) p2 += FDN16_SHORT2;
      c->short1[p1] += v;
      c->short2[p2] += v;
    }
    if (++c->shortPos1 >= FDN16_SHORT1) c->shortPos1 = 0;
    if (++c->shortPos2 >= FDN16_SHORT2) c->shortPos2 = 0;

    const float ly = d->b0 * l + d->b1 * c->outState[0] - d->a1 * c->outState[1];
    c->outState[0] = l;
    c->outState[1] = ly;
    const float ry = d->b0 * r + d->b1 * c->outState[2] - d->a1 * c->outState[3];
    c->outState[2] = r;
    c->outState[3] = ry;
    acc[i] += ly;
    acc[b + i] += ry;

    c->history[c->historyPos] = input[i];
    if (++c->historyPos >= FDN16_HISTORY) c->historyPos = 0;
  }
}

}  // namespace

const Fdn16TapSet* fdn16_tapSet(int32_t set) { return &kTapSets[set == 1 ? 1 : 0]; }

void fdn16_butterfly(float phi, float* j, float* k) {
  *j = (phi * phi * 0.083333f - 0.822434f) * phi * 0.1f + 1.2f;
  *k = std::sqrt(2.0f - *j * *j);
}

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
  const uint32_t scratchWords = 176u + 2u * static_cast<uint32_t>(b);
  if (memory->region[1].words < FDN16_SHORT_WORDS || memory->region[2].words < FDN16_SCRATCH1_WORDS ||
      memory->region[2].words < scratchWords || memory->region[3].words < FDN16_SCRATCH2_WORDS ||
      memory->region[4].words < FDN16_LARGE_WORDS) {
    return -1;
  }
  c->short1 = static_cast<float*>(spb_memTake(&memory->region[1], FDN16_SHORT1));
  c->short2 = static_cast<float*>(spb_memTake(&memory->region[1], FDN16_SHORT2));
  c->lineOut = static_cast<float*>(spb_memTake(&memory->region[2], FDN16_LINES));
  c->accumulator = static_cast<float*>(spb_memTake(&memory->region[2], 2u * static_cast<uint32_t>(b)));
  c->work = static_cast<float*>(spb_memTake(&memory->region[2], 4 * FDN16_LINES));
  c->earlyRead = static_cast<float*>(spb_memTake(&memory->region[2], 4 * FDN16_LINES));
  c->tapRead = static_cast<float*>(spb_memTake(&memory->region[2], 4 * FDN16_INPUT_TAPS));
  c->readAhead = static_cast<float*>(spb_memTake(&memory->region[3], 4 * FDN16_LINES));
  c->delay = static_cast<float*>(spb_memTake(&memory->region[4], FDN16_DELAY_WORDS));
  c->history = static_cast<float*>(spb_memTake(&memory->region[4], FDN16_HISTORY));
  c->blockDuration = args.blockDuration;
  c->lineCount = args.lineCount;
  c->rate = static_cast<float>(b) / args.blockDuration * 0.5f;
  c->invRate = 1.0f / c->rate;
  const float alpha = std::exp(-args.blockDuration / 0.02f);
  c->negAlpha = -alpha;
  c->oneMinusAlpha = 1.0f - alpha;
  c->built = 1;
  return 0;
}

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
      computeGains(c);
      break;
    case 2:
      c->rotationRate = readFloat(value);
      return 0;
    case 3:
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
    for (int32_t e = 0; e < b; e += 2) output[e] = output[b + e] = 0.0f;
    return;
  }
  glideParameters(c);

  // Held within +-0.59 so every all-pass coefficient stays inside (-1, 1),
  // also while a negative depth glides back up.
  c->depth.value = std::fmax(-0.59f, std::fmin(c->depth.value, 0.59f));
  float allpassCoef[FDN16_LINES];
  float step = spb::kTwoPi * c->blockDuration;
  for (int32_t k = 0; k < FDN16_LINES; ++k) {
    const float psi = c->modPhase[k];
    const float v = ((psi * psi * 0.083333f - 0.822434f) * psi) * c->depth.value + 0.6f;
    allpassCoef[k] = (1.0f - v) / (1.0f + v);
    float next = psi + step;
    if (next > spb::kPi) next -= spb::kTwoPi;
    c->modPhase[k] = next;
    step *= 1.05f;
  }

  runNetwork(c, input, allpassCoef);
  runEarly(c, input);

  for (int32_t e = 0; e < b; e += 2) {
    output[e] = clampOut(c->accumulator[e]);
    output[b + e] = clampOut(c->accumulator[b + e]);
  }

  float phi = c->rotPhase + 2.0f * c->rotationRate * spb::kPi * c->blockDuration;
  if (phi >= spb::kPi) phi -= spb::kTwoPi;
  // A negative rate, or a step of more than a turn, must not leave the
  // range where the cubic stays near -sin: J would leave sqrt(2) and K
  // become NaN.
  if (!(phi >= -spb::kPi && phi < spb::kPi)) {
    phi = std::remainder(phi, spb::kTwoPi);
    if (!(phi == phi)) phi = 0.0f;
    if (phi >= spb::kPi) phi -= spb::kTwoPi;
    if (phi < -spb::kPi) phi += spb::kTwoPi;
  }
  c->rotPhase = phi;
  fdn16_butterfly(phi, &c->butterflyJ, &c->butterflyK);
  ++c->blockCounter;
}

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
