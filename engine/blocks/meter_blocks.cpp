// Blocks that measure their input and report to the engine instead of
// producing audio: the peak meter, which posts the block peak at a fixed
// period, and the two tuners, which find the pitch by an average-magnitude-
// difference search over 72 semitone-spaced lags at a quarter of the rate.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/dynamics_coefs.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/meter_peak.h"

using spb::describe;

namespace {

// ---- Peak meter ----

struct MeterCoef {
  int32_t period;  // blocks between posts
  TorsaCore_Graph_Port* node;
};

struct MeterState {
  float peak;     // since the last post
  float maximum;  // running, kept for the engine's reads; never posted
  int32_t counter;
};

static_assert(sizeof(MeterCoef) == 16 && sizeof(MeterState) <= 16);

float blocksPerMs(const TorsaCore_Block_Ctx* ctx) {
  return spb::sampleRate(ctx) / 1000.0f / static_cast<float>(spb::blockLength(ctx));
}

void meterInit(TorsaCore_Block_Ctx* ctx) {
  MeterCoef* coef = spb::coefOf<MeterCoef>(ctx);
  coef->period = spb::reportBlocks(blocksPerMs(ctx), 100.0f);
  coef->node = ctx->self;
  *spb::stateOf<MeterState>(ctx) = MeterState{};
}

// 1 clears the running maximum; 2 the post interval in ms.
void meterSetParam(TorsaCore_Block_Ctx* ctx) {
  switch (ctx->paramIndex) {
    case 1: spb::stateOf<MeterState>(ctx)->maximum = 0.0f; break;
    case 2: spb::coefOf<MeterCoef>(ctx)->period = spb::reportBlocks(blocksPerMs(ctx), spb::paramFloat(ctx) + 0.5f); break;
    default: break;
  }
}

// The post and the fresh start after it, once a period: kept out of the
// per-block path, which then needs no stack frame of its own.
__attribute__((noinline)) void postPeak(TorsaCore_Block_Ctx* ctx, MeterState* state) {
  spb::postFloat(ctx, state->peak);
  state->counter = 0;
  state->peak = 0.0f;
}

// One more block towards the next post.
void countBlock(TorsaCore_Block_Ctx* ctx) {
  const MeterCoef* coef = spb::coefOf<MeterCoef>(ctx);
  MeterState* state = spb::stateOf<MeterState>(ctx);
  if (++state->counter >= coef->period) postPeak(ctx, state);
}

// The block's peak into both maxima, and one more block towards the post.
inline void takePeak(TorsaCore_Block_Ctx* ctx, float a) {
  MeterState* state = spb::stateOf<MeterState>(ctx);
  state->maximum = a > state->maximum ? a : state->maximum;
  state->peak = a > state->peak ? a : state->peak;
  countBlock(ctx);
}

void meterProcess(TorsaCore_Block_Ctx* ctx) {
  const int32_t n = spb::blockLength(ctx);
  takePeak(ctx, n == spb::kUsualBlock ? spb::blockPeak<spb::kUsualBlock>(ctx->input, n)
                                      : spb::blockPeak<0>(ctx->input, n));
}

#ifdef SPB_HAVE_WIDE_BUILDS
// The usual block's peak with AVX where the machine has it.
__attribute__((target("avx"))) void meterProcessAvx(TorsaCore_Block_Ctx* ctx) {
  if (spb::blockLength(ctx) != spb::kUsualBlock) {
    meterProcess(ctx);
    return;
  }
  takePeak(ctx, spb::usualPeakAvx(ctx->input));
}
#endif

// The machine's best, chosen once, when the block type is described.
TorsaCore_Block_Fn meterProcessFor() {
#ifdef SPB_HAVE_WIDE_BUILDS
  if (spb::avxPeakAvailable()) return meterProcessAvx;
#endif
  return meterProcess;
}

// Silence changes neither maximum: the block only counts towards its post.
bool meterQuiet(const TorsaCore_Block_Ctx*) { return true; }

// ---- Tuners ----

constexpr int32_t kRing = 3072;       // analysis samples kept
constexpr int32_t kLags = 72;         // semitones searched, E0 upward
constexpr int32_t kLagEntries = 73;   // the table is built one entry longer
constexpr int32_t kDecimation = 4;
constexpr float kSilence = 0.0001f;

struct Lag {
  int32_t whole;
  float fraction;
};

struct TunerCoef {
  int32_t interval;    // blocks between analyses
  int32_t enabled;
  float reference;     // E4 in Hz the lags were built for
  float lastFraction;  // v of the latest successful analysis
  Lag lags[kLagEntries];
};

struct TunerState {
  float* ring;          // the large buffer
  int32_t countdown;    // blocks to the next analysis
  float level;          // smoothed magnitude
  int32_t writePos;
  int32_t lastSemitone; // t of the latest successful analysis
  TorsaCore_Graph_Port* node;
  float acc[kLags];     // difference sums, one per lag
};

static_assert(sizeof(TunerCoef) == 600 && sizeof(TunerState) == 320);
static_assert(sizeof(float) * kRing == 12288);

void buildLags(TorsaCore_Block_Ctx* ctx, float a4) {
  TunerCoef* coef = spb::coefOf<TunerCoef>(ctx);
  const float e4 = std::fmax(std::fmin(a4, 455.0f), 425.0f) * 0.74915355f;
  if (std::fabs(e4 - coef->reference) < 0.00001f) return;
  coef->reference = e4;
  float lag = spb::sampleRate(ctx) * 0.25f * 16.0f / e4;
  const float step = std::pow(2.0f, -0.083333336f);
  for (int32_t i = 0; i < kLagEntries; ++i) {
    const int32_t whole = spb::saturatingInt(lag);
    coef->lags[i] = Lag{whole, lag - static_cast<float>(whole)};
    lag *= step;
  }
}

int32_t analysisInterval(const TorsaCore_Block_Ctx* ctx, float ms) {
  const float clamped = std::fmax(std::fmin(ms, 2000.0f), 40.0f);
  return spb::reportBlocks(blocksPerMs(ctx), clamped);
}

void restart(TorsaCore_Block_Ctx* ctx) {
  TunerState* state = spb::stateOf<TunerState>(ctx);
  state->countdown = spb::coefOf<TunerCoef>(ctx)->interval;
  std::memset(state->acc, 0, sizeof state->acc);
}

void tunerInit(TorsaCore_Block_Ctx* ctx) {
  TunerCoef* coef = spb::coefOf<TunerCoef>(ctx);
  TunerState* state = spb::stateOf<TunerState>(ctx);
  std::memset(coef, 0, sizeof *coef);
  std::memset(state, 0, sizeof *state);
  state->ring = static_cast<float*>(ctx->large);
  state->node = ctx->self;
  buildLags(ctx, 440.0f);
  coef->interval = analysisInterval(ctx, 200.0f);
  state->countdown = coef->interval;
}

// 1 enabled (integer word), 2 analysis interval in ms, 3 reference A4 in Hz.
void tunerSetParam(TorsaCore_Block_Ctx* ctx) {
  TunerCoef* coef = spb::coefOf<TunerCoef>(ctx);
  switch (ctx->paramIndex) {
    case 1: {
      const int32_t was = coef->enabled;
      coef->enabled = spb::paramInt(ctx);
      if (was == 0) restart(ctx);
      break;
    }
    case 2: coef->interval = analysisInterval(ctx, spb::paramFloat(ctx)); break;
    case 3: buildLags(ctx, spb::paramFloat(ctx)); break;
    default: break;
  }
}

int32_t wrapLag(int32_t i) { return ((i % kLags) + kLags) % kLags; }

// The note from the difference sums: the first clear dip met when walking
// from the shortest lag to longer ones, followed down to its bottom. False
// when there is no dip.
bool pickSemitone(const float* acc, int32_t* semitone) {
  float maximum = 0.0f;
  int32_t dip = -1;
  for (int32_t k = 0; k < kLags; ++k) {
    const int32_t i = kLags - 1 - k;
    if (acc[i] < 0.3f * maximum) {
      dip = i;
      break;
    }
    maximum = std::fmax(maximum, acc[i]);
  }
  if (dip < 0) return false;
  int32_t t = dip;
  for (int32_t step = 0; step < 10; ++step) {
    const int32_t next = wrapLag(t - 1);
    if (!(acc[next] < acc[t])) break;
    t = next;
  }
  *semitone = t;
  return true;
}

void analyse(TorsaCore_Block_Ctx* ctx, bool reportOctave) {
  TunerCoef* coef = spb::coefOf<TunerCoef>(ctx);
  TunerState* state = spb::stateOf<TunerState>(ctx);
  int32_t t;
  if (pickSemitone(state->acc, &t)) {
    const float a = state->acc[wrapLag(t - 1)];
    const float b = state->acc[wrapLag(t + 1)];
    const float q = (a + b) != 0.0f ? a / (a + b) : 0.0f;
    state->lastSemitone = t;
    coef->lastFraction = 2.0f * (q - 0.514278f);
  }
  std::memset(state->acc, 0, sizeof state->acc);

  const int32_t semitone = state->lastSemitone;
  const float v = coef->lastFraction;
  float value = -1.0f;
  if (!(state->level < kSilence)) {
    if (reportOctave) {
      value = 16.0f + static_cast<float>(semitone) + v;
    } else {
      float note = static_cast<float>(semitone % 12) + v;
      if (note < 0.0f) note += 12.0f;
      value = 16.0f + note;
    }
  }
  spb::postFloat(ctx, value);
}

void tunerProcess(TorsaCore_Block_Ctx* ctx, bool reportOctave) {
  const TunerCoef* coef = spb::coefOf<TunerCoef>(ctx);
  TunerState* state = spb::stateOf<TunerState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const int32_t count = n / kDecimation;
  float* fresh = ctx->audio->scratch1;    // this block's analysis samples
  float* delayed = ctx->audio->scratch2;  // count + 1 ring samples per lag
  float* ring = state->ring;
  const float* in = ctx->input;

  const int32_t start = state->writePos;
  int32_t pos = start;
  float level = state->level;
  for (int32_t j = 0; j < count; ++j) {
    const float x = in[j * kDecimation];
    ring[pos] = x;
    fresh[j] = x;
    pos = pos + 1 == kRing ? 0 : pos + 1;
    level = std::fabs(x) * 0.002399981f + level * 0.9976f;
  }
  state->writePos = pos;
  state->level = level;

  if (coef->enabled == 0) return;
  if (--state->countdown > 0) {
    for (int32_t i = 0; i < kLags; ++i) {
      const Lag lag = coef->lags[i];
      // d[j] lies L + 1 and d[j + 1] L samples behind fresh[j], so that the
      // interpolation lands L + f behind it, on the lag's period. Starting at
      // P - L would measure every lag one sample short and read sharp notes
      // as flat ones (16 cents at A2, more higher up).
      int32_t p = (start - lag.whole - 1) % kRing;
      if (p < 0) p += kRing;
      for (int32_t j = 0; j <= count; ++j) {
        delayed[j] = ring[p];
        p = p + 1 == kRing ? 0 : p + 1;
      }
      float sum = 0.0f;
      for (int32_t j = 0; j < count; ++j)
        sum += std::fabs(delayed[j + 1] + lag.fraction * (delayed[j] - delayed[j + 1]) - fresh[j]);
      state->acc[i] += sum;
    }
    return;
  }
  state->countdown = coef->interval;
  analyse(ctx, reportOctave);
}

void tunerNoteProcess(TorsaCore_Block_Ctx* ctx) { tunerProcess(ctx, false); }
void tunerOctaveProcess(TorsaCore_Block_Ctx* ctx) { tunerProcess(ctx, true); }

}  // namespace

TorsaCore_Block_Desc* spb_getPeak_Meter(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9104, "QvSPB_Peak_Meter", "Peak Meter", 1, 0, 16, 16, 0, 0, 0);
  desc.init = meterInit;
  desc.setParam = meterSetParam;
  desc.process = meterProcessFor();
  desc.quiet = meterQuiet;
  desc.quietHolds = true;
  desc.readsInputOnly = true;
  desc.rest = countBlock;
  return &desc;
}

TorsaCore_Block_Desc* spb_getTuner(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 135, "QvSPB_Tuner", "Tuner", 1, 0, 600, 320, 12288, 0, 0);
  desc.init = tunerInit;
  desc.setParam = tunerSetParam;
  desc.process = tunerNoteProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getTuner_ReportOctave(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10013, "QvSPB_Tuner_ReportOctave", "Tuner (Report Octave)", 1, 0, 600, 320, 12288, 0, 0);
  desc.init = tunerInit;
  desc.setParam = tunerSetParam;
  desc.process = tunerOctaveProcess;
  return &desc;
}
