// Gates and envelope followers: the look-ahead gate (a 32-sample delay line
// so that it is fully open before a transient leaves it, with hold and a
// decaying release), the parabolic noise gates, and two envelope followers
// that turn a level into a control signal, one of which reports it.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/dynamics_coefs.h"
#include "engine/blocks/getters.h"

using spb::describe;

namespace {

// The noise gates' envelope keeps this share of its distance to a louder detector sample, so it
// covers 0.24% of the gap per sample, or about 63% in 416 samples. The count is in samples, so in
// seconds the attack shortens as the sample rate rises.
constexpr float kRamp = 0.9976f;

// Engine blocks per millisecond, as a fraction: 48000 Hz with 256-sample blocks gives 48 / 256 =
// 0.1875.
float blocksPerMs(const TorsaCore_Block_Ctx* ctx) {
  return spb::sampleRate(ctx) / 1000.0f / static_cast<float>(spb::blockLength(ctx));
}

// ---- Look-ahead gate ----

constexpr int32_t kLookAhead = 32;

// The gain from closed to open, one step per sample.
constexpr float kFadeIn[kLookAhead] = {
    0.0f,        0.00020439f, 0.00067821f, 0.00160425f, 0.00318655f, 0.00570926f, 0.00953362f, 0.01509227f,
    0.02287977f, 0.03343847f, 0.04733917f, 0.06515623f, 0.08743762f, 0.11467073f, 0.14724541f, 0.1854163f,
    0.2292667f,  0.27867696f, 0.33329946f, 0.39254329f, 0.45557022f, 0.52130383f, 0.58845198f, 0.65554333f,
    0.72097534f, 0.78307378f, 0.84015858f, 0.89061487f, 0.93296361f, 0.96592838f, 0.98849481f, 1.0f};

struct GateCoef {
  float openThreshold;   // linear
  float closeThreshold;  // linear
  int32_t hold;          // samples
  float decay;           // per-sample release factor
  int32_t reportInterval;
  TorsaCore_Graph_Port* node;
};

// The gain has two parts: a fade-in read from the table at fade, and releaseGain. fade advances
// only while the gate is open, releaseDelay counts down only while it is closed.
struct GateState {
  int32_t open;
  int32_t holdCount;
  int32_t fade;          // index into the fade-in table; negative before it starts
  int32_t releaseDelay;  // samples still in flight after closing
  float releaseGain;
  int32_t counter;
  int32_t ringIndex;
  float ring[kLookAhead];
};

// spb_getLookAheadGate passes the same 32 and 160 to describe, so a new field must fit both
// places. The state takes 156 bytes: seven words and the ring.
static_assert(sizeof(GateCoef) == 32 && sizeof(GateState) <= 160);

// Opens at -40 dB and closes at 10^-2.5, or -50 dB. The decay factor multiplies up to 10^-5, or
// -100 dB, over one second of samples. Zeroed state means closed with a release gain of 0, so the
// gate starts silent.
void gateInit(TorsaCore_Block_Ctx* ctx) {
  const float fs = spb::sampleRate(ctx);
  GateCoef* coef = spb::coefOf<GateCoef>(ctx);
  coef->openThreshold = spb::lin(-40.0f);
  coef->closeThreshold = std::pow(10.0f, -2.5f);
  coef->hold = spb::saturatingInt(fs * 0.5f);
  coef->decay = std::pow(10.0f, -5.0f / fs);
  coef->reportInterval = spb::reportBlocks(blocksPerMs(ctx), 100.0f);
  coef->node = ctx->self;
  std::memset(ctx->state, 0, sizeof(GateState));
}

// 1 open threshold dB, 2 close threshold dB, 3 hold s, 4 decay time for
// 100 dB in s, 5 report interval ms.
void gateSetParam(TorsaCore_Block_Ctx* ctx) {
  GateCoef* coef = spb::coefOf<GateCoef>(ctx);
  const float fs = spb::sampleRate(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1: coef->openThreshold = spb::lin(v); break;
    case 2: coef->closeThreshold = spb::lin(v); break;
    case 3: coef->hold = spb::saturatingInt(fs * v); break;
    case 4: {
      // At 48000 Hz a time of 2 s is 96000 samples, so each sample loses 100 / 96000 dB. The test
      // below keeps a zero time from being divided by.
      float x = fs * v;
      if (x != 0.0f) x = 1.0f / x;
      // A negative time would make the release grow instead of decay.
      coef->decay = std::fmin(spb::lin(-100.0f * x), 1.0f);
      break;
    }
    // Adding 0.5 and truncating rounds a positive interval to the nearest millisecond: 99.6
    // becomes 100.
    case 5: coef->reportInterval = spb::reportBlocks(blocksPerMs(ctx), std::trunc(v + 0.5f)); break;
    default: break;
  }
}

// Scans the second input over the whole block first, then settles open, hold and fade, and only
// then writes output. The fade can start at the exact sample that crossed the threshold because
// its index is already known.
void gateProcess(TorsaCore_Block_Ctx* ctx) {
  const GateCoef* coef = spb::coefOf<GateCoef>(ctx);
  GateState* st = spb::stateOf<GateState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* x1 = ctx->input;
  const float* x2 = ctx->input + spb::channelStride(ctx);
  float* y = ctx->output;

  // Hysteresis: an open gate is tested against the close threshold, so a level between the two
  // keeps it in the state it is in.
  const float threshold = st->open != 0 ? coef->closeThreshold : coef->openThreshold;
  int32_t first = -1, last = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (std::fabs(x2[i]) >= threshold) {
      if (first < 0) first = i;
      last = i;
    }
  }

  if (st->open == 0) {
    if (last != -1) {
      st->open = 1;
      st->holdCount = coef->hold - last - n - 1;
      // Starts the table at the crossing sample. With first = 10, fade runs from -10, reaches 0 at
      // i = 10 and 31 at i = 41, where the gain is 1; the crossing sample leaves the ring at i =
      // 42.
      st->fade = -first;
    }
  } else {
    st->holdCount = last == -1 ? st->holdCount - n : coef->hold - last - n - 1;
    if (st->holdCount < 1) {
      st->releaseGain = 1.0f;
      // With 54 samples of hold left and a quiet 64-sample block, holdCount becomes -10 and the
      // delay -10 + 32 + 64 = 86: the 54 held samples plus the 32 still in the ring. The release
      // gain stays at 1 that long, across blocks if needed.
      st->releaseDelay = st->holdCount + kLookAhead + n;
      st->holdCount = 0;
      // While closed, fade stays at 0, where the table gives 0, so the release gain alone sets the
      // level.
      st->fade = 0;
      st->open = 0;
    }
  }

  float g = st->releaseGain;
  float m = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    // An open gate keeps adding to fade, so it is pulled back to the last entry on each sample and
    // never indexes past the table.
    if (st->fade >= kLookAhead) {
      st->fade = kLookAhead - 1;
      m = kFadeIn[kLookAhead - 1];
    } else if (st->fade < 0) {
      m = 0.0f;
    } else {
      m = kFadeIn[st->fade];
    }
    // Once the delay has run out, the decrement at the end of the loop takes it to -1 on every
    // closed sample; this returns it to 0 so that the decay continues.
    if (st->releaseDelay < 0) st->releaseDelay = 0;
    const float r = st->releaseDelay == 0 ? coef->decay : 1.0f;
    // The old sample is read before the new one takes its slot, which makes the delay exactly 32
    // samples.
    const float d = st->ring[st->ringIndex];
    st->ring[st->ringIndex] = x1[i];
    st->ringIndex = (st->ringIndex + 1) % kLookAhead;
    // The total gain is g + m - g * m. A gate that reopens during its release therefore rises from
    // the present level instead of restarting at zero: g = 0.5 and m = 0.5 give 0.75.
    y[i] = (1.0f - m) * d * g + d * m;
    st->fade += st->open;
    g = r * g;
    if (st->open == 0) --st->releaseDelay;
  }
  // Below -100 dB the release ends in true zero, which also stops the product from shrinking into
  // denormal numbers.
  st->releaseGain = g < 0.00001f ? 0.0f : g;

  // Counts blocks, not samples, and posts the combined gain at the end of the block. An interval
  // of 1 or less posts on every block.
  if (++st->counter >= coef->reportInterval) {
    const float G = st->releaseGain;
    spb::postFloat(ctx, G + m - G * m);
    st->counter = 0;
  }
}

// ---- Noise gates ----

struct NoiseGateCoef {
  float levelFactor;  // 1 / threshold, linear
  float release;
  int32_t reportInterval;
  TorsaCore_Graph_Port* node;
};

struct NoiseGateState {
  float envelope;
  int32_t counter;
};

static_assert(sizeof(NoiseGateCoef) == 24 && sizeof(NoiseGateState) == 8);

void noiseGateInit(TorsaCore_Block_Ctx* ctx) {
  const float fs = spb::sampleRate(ctx);
  NoiseGateCoef* coef = spb::coefOf<NoiseGateCoef>(ctx);
  coef->levelFactor = 63095.734f;
  coef->release = std::fabs(fs) <= 0.00001f ? 0.0f : std::exp(-104.719765f / fs);
  coef->reportInterval = spb::reportBlocks(blocksPerMs(ctx), 50.0f);
  coef->node = ctx->self;
  *spb::stateOf<NoiseGateState>(ctx) = NoiseGateState{};
}

// Numbered from 0: 0 threshold dB, 1 release s, 2 release s less 0.01 s,
// 3 report interval ms.
void noiseGateSetParam(TorsaCore_Block_Ctx* ctx) {
  NoiseGateCoef* coef = spb::coefOf<NoiseGateCoef>(ctx);
  const float fs = spb::sampleRate(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    // Negating the decibels gives the reciprocal of the threshold, so the loop can multiply: -60
    // dB is stored as 1000.
    case 0: coef->levelFactor = spb::lin(-v); break;
    case 1: coef->release = spb::secondsCoef(v, fs); break;
    case 2: coef->release = spb::secondsCoef(v + 0.01f, fs); break;
    case 3: coef->reportInterval = spb::reportBlocks(blocksPerMs(ctx), std::trunc(v + 0.5f)); break;
    default: break;
  }
}

// Both noise gates run here and differ only in the detector. Each sample's gain comes from the
// envelope before that sample is added to it.
void noiseGateRun(TorsaCore_Block_Ctx* ctx, const float* detector) {
  const NoiseGateCoef* coef = spb::coefOf<NoiseGateCoef>(ctx);
  NoiseGateState* state = spb::stateOf<NoiseGateState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* x1 = ctx->input;
  float* y = ctx->output;
  const float k = coef->levelFactor;
  const float rc = coef->release;
  float e = state->envelope;
  float g = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    const float v = std::fmax(std::fmin(e * k, 1.0f), -1.0f);
    // A parabola that reaches 1 with zero slope at the threshold, so there is no corner: half the
    // threshold gives a gain of 0.75, a tenth gives 0.19.
    g = 2.0f * v - v * v;
    y[i] = g * x1[i];
    const float s = std::fabs(detector[i]);
    const float delta = e - s;
    // A negative delta means the detector is above the envelope and selects the fixed attack. If
    // the release is 0 the product is never negative, and the envelope then equals the detector in
    // both directions.
    e = delta * rc < 0.0f ? s + kRamp * delta : s + rc * delta;
  }
  state->envelope = e;
  if (++state->counter >= coef->reportInterval) {
    spb::postFloat(ctx, g);
    state->counter = 0;
  }
}

// The detector is the second input channel, one stride after the audio.
void sideChainGateProcess(TorsaCore_Block_Ctx* ctx) { noiseGateRun(ctx, ctx->input + spb::channelStride(ctx)); }
void monoGateProcess(TorsaCore_Block_Ctx* ctx) { noiseGateRun(ctx, ctx->input); }

// ---- Envelope followers ----

struct EnvelopeCoef {
  float preSmoothing;
  float attack;
  float release;
  float scale;
  int32_t invert;
  int32_t linear;
  float reportInterval;  // blocks; the reporting follower only
};

struct EnvelopeState {
  float envelope;
  float preLevel;
  float countdown;  // blocks to the next report; the reporting follower only
  TorsaCore_Graph_Port* node;
};

struct PlainEnvelopeState {
  float envelope;
  float preLevel;
};

static_assert(sizeof(EnvelopeCoef) <= 32 && sizeof(EnvelopeState) == 24 && sizeof(PlainEnvelopeState) == 8);
// The plain follower has only 24 coefficient bytes, so the six shared fields must end before
// reportInterval. A field added ahead of it would make the plain follower write past its area.
static_assert(offsetof(EnvelopeCoef, reportInterval) == 24);

void plainEnvelopeInit(TorsaCore_Block_Ctx* ctx) {
  // Clears 24 bytes, not sizeof(EnvelopeCoef), which is larger than the plain follower's area. The
  // zero scale keeps the output at 0 until parameter 4 is set.
  std::memset(ctx->coef, 0, 24);
  *spb::stateOf<PlainEnvelopeState>(ctx) = PlainEnvelopeState{};
}

void reportingEnvelopeInit(TorsaCore_Block_Ctx* ctx) {
  EnvelopeCoef* coef = spb::coefOf<EnvelopeCoef>(ctx);
  *coef = EnvelopeCoef{};
  EnvelopeState* state = spb::stateOf<EnvelopeState>(ctx);
  *state = EnvelopeState{};
  coef->reportInterval = blocksPerMs(ctx) * 30.0f;
  state->countdown = coef->reportInterval;
  state->node = ctx->self;
}

// 1 pre-smoothing s, 2 attack s, 3 release s, 4 scale, 5 invert (integer
// word), 6 linear (integer word). False for other indexes.
bool envelopeCommonParam(TorsaCore_Block_Ctx* ctx) {
  EnvelopeCoef* coef = spb::coefOf<EnvelopeCoef>(ctx);
  const float fs = spb::sampleRate(ctx);
  switch (ctx->paramIndex) {
    case 1: coef->preSmoothing = spb::secondsCoef(spb::paramFloat(ctx), fs); return true;
    case 2: coef->attack = spb::secondsCoef(spb::paramFloat(ctx), fs); return true;
    case 3: coef->release = spb::secondsCoef(spb::paramFloat(ctx), fs); return true;
    case 4: coef->scale = spb::paramFloat(ctx); return true;
    case 5: coef->invert = spb::paramInt(ctx); return true;
    case 6: coef->linear = spb::paramInt(ctx); return true;
    default: return false;
  }
}

void plainEnvelopeSetParam(TorsaCore_Block_Ctx* ctx) { envelopeCommonParam(ctx); }

// The reporting follower adds 7, the report interval in s (counted in
// whole engine blocks).
void reportingEnvelopeSetParam(TorsaCore_Block_Ctx* ctx) {
  // The shared handler runs first and returns true for 1 to 6, so those indexes never reach the
  // code below.
  if (envelopeCommonParam(ctx) || ctx->paramIndex != 7) return;
  EnvelopeCoef* coef = spb::coefOf<EnvelopeCoef>(ctx);
  EnvelopeState* state = spb::stateOf<EnvelopeState>(ctx);
  const float blocks = std::round(spb::sampleRate(ctx) * spb::paramFloat(ctx) / static_cast<float>(spb::blockLength(ctx)));
  coef->reportInterval = blocksPerMs(ctx) * blocks;
  // A shorter interval cuts the running countdown at once; a longer one applies after the next
  // report.
  state->countdown = std::fmin(state->countdown, coef->reportInterval);
}

// One block of the follower; returns the last output sample.
float envelopeRun(TorsaCore_Block_Ctx* ctx, float* envelope, float* preLevel) {
  const EnvelopeCoef* coef = spb::coefOf<EnvelopeCoef>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* x = ctx->input;
  float* y = ctx->output;
  const float a0 = coef->preSmoothing;
  float e = *envelope;
  float p = *preLevel;
  float r = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    p = std::fabs(x[i]) * (1.0f - a0) + a0 * p;
    // The envelope above the smoothed level means a falling signal, which takes the release
    // coefficient.
    const float a = e > p ? coef->release : coef->attack;
    e = (1.0f - a) * p + a * e;
    r = std::fmin(e * coef->scale, 1.0f);
    // Inversion comes after the cap at 1 and before the square. With r = 0.25 it gives 0.75 and
    // then 0.5625; squaring first would give 0.9375.
    if (coef->invert != 0) r = 1.0f - r;
    if (coef->linear == 0) r = r * r;
    y[i] = r;
  }
  *envelope = e;
  *preLevel = p;
  return r;
}

void plainEnvelopeProcess(TorsaCore_Block_Ctx* ctx) {
  PlainEnvelopeState* state = spb::stateOf<PlainEnvelopeState>(ctx);
  // The two followers lay out their state differently, so the shared loop gets pointers to the two
  // values it keeps.
  envelopeRun(ctx, &state->envelope, &state->preLevel);
}

void reportingEnvelopeProcess(TorsaCore_Block_Ctx* ctx) {
  EnvelopeState* state = spb::stateOf<EnvelopeState>(ctx);
  const float last = envelopeRun(ctx, &state->envelope, &state->preLevel);
  // The countdown may be fractional and the overshoot is dropped: an interval of 5.625 reports
  // every 6 blocks.
  state->countdown -= 1.0f;
  if (state->countdown <= 0.0f) {
    spb::postFloat(ctx, last);
    state->countdown = spb::coefOf<EnvelopeCoef>(ctx)->reportInterval;
  }
}

}  // namespace

// Each call fills the same static descriptor and returns its address, so callers share one object
// and do not own it. The sizes 24 and 8 match the plain structs.
TorsaCore_Block_Desc* spb_getG5X_Envelope(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1037, "QvSPB_G5X_Envelope", "Envelope Follower (G5X)", 1, 1, 24, 8, 0, 0, 0);
  desc.init = plainEnvelopeInit;
  desc.setParam = plainEnvelopeSetParam;
  desc.process = plainEnvelopeProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getKf_Envelope(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9124, "QvSPB_Kf_Envelope", "Envelope Follower with Event", 1, 1, 32, 24, 0, 0, 0);
  desc.init = reportingEnvelopeInit;
  desc.setParam = reportingEnvelopeSetParam;
  desc.process = reportingEnvelopeProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getLookAheadGate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9200, "QvSPB_LookAheadGate", "LAGate", 2, 1, 32, 160, 0, 0, 0);
  desc.init = gateInit;
  desc.setParam = gateSetParam;
  desc.process = gateProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getNoiseGate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10016, "QvSPB_NoiseGate", "Noise Gate with Sidechain", 2, 1, 24, 8, 0, 0, 0);
  desc.init = noiseGateInit;
  desc.setParam = noiseGateSetParam;
  desc.process = sideChainGateProcess;
  return &desc;
}

// Same code and sizes as the side-chain gate, but with one input, so its process function must not
// read a second channel.
TorsaCore_Block_Desc* spb_getWvNoiseGate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 525, "QvSPB_WvNoiseGate", "Wv Noise Gate", 1, 1, 24, 8, 0, 0, 0);
  desc.init = noiseGateInit;
  desc.setParam = noiseGateSetParam;
  desc.process = monoGateProcess;
  return &desc;
}
