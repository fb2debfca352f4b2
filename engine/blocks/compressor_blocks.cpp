// Dynamics blocks: the NE570-style compander, the feedback compressors (the
// detector sees the side-chain after the gain) with one- or two-stage gain
// smoothing, and the feed-forward compressors (hard or soft knee, the level
// in log2 units). The compressors report their gain for reduction meters.
#include <cmath>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/dynamics_coefs.h"
#include "engine/blocks/getters.h"

using spb::describe;

namespace {

// Three families of gain computer share this layout: setParam turns user units into coefficients,
// process runs them per sample, and envelopes and gains persist in the state between blocks. The
// compander and the feedback compressors derive each gain from what earlier samples left behind,
// so the order of statements in their loops matters. The feed-forward ones measure the detector
// input before any gain reduction, so no loop is closed around the gain. Both compressor families
// count blocks and post the smoothed gain once per report interval. The descriptors at the end
// combine these functions into blocks.
constexpr float kRamp = 0.9976f;
// The two factors add up to about 1, so a value ramped with them settles on its target. Half of
// the distance is covered in about 289 samples.
constexpr float kRampIn = 0.002399981f;  // 1 - 0.9976 in single precision

// For example, 48000 Hz with 16-sample blocks gives 3000 blocks per second.
float blocksPerSecond(const TorsaCore_Block_Ctx* ctx) {
  return spb::sampleRate(ctx) / static_cast<float>(spb::blockLength(ctx));
}

// Holds the report interval to 15 to 1500 blocks, so a zero or tiny request cannot post on every
// block. At 3000 blocks per second that is 5 ms to half a second.
int32_t clampInterval(float blocks) {
  const int32_t n = spb::saturatingInt(blocks);
  return n < 15 ? 15 : (n > 1500 ? 1500 : n);
}

// ---- Compander ----

struct CompanderCoef {
  int32_t mode;  // 0 through, 1 compress, 2 expand
  float pole;
};

// Both modes use the same two values, so a mode change carries on from the envelope already
// reached.
struct CompanderState {
  float previous;  // last rectified detector sample
  float envelope;
};

static_assert(sizeof(CompanderCoef) == 8 && sizeof(CompanderState) == 8);

// Zeroed coefficients mean mode 0 and a pole of 0, with which the envelope is the mean of the last
// two rectified samples.
void companderInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<CompanderCoef>(ctx) = CompanderCoef{};
  *spb::stateOf<CompanderState>(ctx) = CompanderState{};
}

// 1 mode (integer word), 2 detector cut-off in Hz.
void companderSetParam(TorsaCore_Block_Ctx* ctx) {
  CompanderCoef* coef = spb::coefOf<CompanderCoef>(ctx);
  switch (ctx->paramIndex) {
    case 1: coef->mode = spb::paramInt(ctx); break;
    case 2: {
      // A negative cut-off would put the pole above 1 and the envelope would
      // run away; like a cut-off of 0 it holds the envelope instead.
      const float fs = spb::sampleRate(ctx);
      const float f = spb::paramFloat(ctx);
      // Guards the division by the sample rate. A NaN cut-off fails the f > 0 test and takes the
      // holding pole too.
      if (std::fabs(fs) <= 0.00001f) coef->pole = 0.0f;
      else coef->pole = f > 0.0f ? std::exp(-spb::kTwoPi * f / fs) : 1.0f;
      break;
    }
    default: break;
  }
}

void companderProcess(TorsaCore_Block_Ctx* ctx) {
  const CompanderCoef* coef = spb::coefOf<CompanderCoef>(ctx);
  CompanderState* state = spb::stateOf<CompanderState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* x1 = ctx->input;
  const float* x2 = ctx->input + spb::channelStride(ctx);
  float* y = ctx->output;
  const float a = coef->pole;
  // Half the weight, because two neighbouring rectified samples are summed; a steady level then
  // yields an envelope equal to that level.
  const float blend = (1.0f - a) * 0.5f;
  float previous = state->previous;
  float e = state->envelope;
  if (coef->mode == 1) {
    for (int32_t i = 0; i < n; ++i) {
      // The gain comes from the envelope before this sample updates it, and the detector sees the
      // signal after that gain, which closes the loop. The lower limit avoids dividing by zero in
      // silence and caps the gain at 700.
      const float g = 0.7f / std::fmax(e, 0.001f);
      const float r = std::fabs(g * x2[i]);
      e = (r + previous) * blend + a * e;
      previous = r;
      y[i] = g * x1[i];
    }
  } else if (coef->mode == 2) {
    for (int32_t i = 0; i < n; ++i) {
      const float r = std::fabs(x2[i]);
      e = (r + previous) * blend + a * e;
      previous = r;
      // Multiplies by 1 / 0.7, mirroring the 0.7 of the compress branch. Here the envelope already
      // includes the current sample.
      y[i] = x1[i] * e * 1.4285715f;
    }
  } else {
    // Mode 0, and any mode the block does not know: the output is always
    // written, so an unknown mode passes the signal instead of leaving the
    // buffer's stale contents.
    for (int32_t i = 0; i < n; ++i) y[i] = x1[i];
  }
  state->previous = previous;
  state->envelope = e;
}

// ---- Feedback compressors ----

struct FeedbackCoef {
  float threshold;  // dB
  float floor;      // lowest gain, linear
  // The detector sees the reduced signal, so 1 - ratio gives the true ratio once the loop settles.
  // With ratio 4 and an input 12 dB over the threshold, the gain settles at -9 dB: the detector
  // reads 3 dB over, and 3 x -3 = -9.
  float slope;      // 1 - ratio
  float halfKnee;   // dB
  float kneeScale;  // 1 / (2 x knee width)
  float attack1, attack2, release1, release2;
  float outputSmoothing;
  float outputGain;
  float clip;
  float attackBlend, releaseBlend;
  float twoStage;   // the word as given; non-zero selects two stages
  float peakRelease;
  int32_t reportInterval;
};

// gain is the value inside the detector loop; smoothed is a slower copy applied to the audio and
// reported.
struct FeedbackState {
  float gain;
  float smoothed;
  float peak;
  TorsaCore_Graph_Port* node;
  int32_t counter;
};

static_assert(sizeof(FeedbackCoef) <= 72 && sizeof(FeedbackState) <= 32);

// The slope stays 0, so the curve asks for no reduction until a ratio is set; the zero knee fields
// mean a hard knee. Both stages start with equal times.
void feedbackInit(TorsaCore_Block_Ctx* ctx) {
  const float fs = spb::sampleRate(ctx);
  FeedbackCoef* coef = spb::coefOf<FeedbackCoef>(ctx);
  *coef = FeedbackCoef{};
  coef->threshold = -18.0f;
  coef->floor = 0.001f;
  coef->attack1 = coef->attack2 = spb::msCoef(5.0f, fs);
  coef->release1 = coef->release2 = spb::msCoef(1000.0f, fs);
  coef->outputSmoothing = spb::msCoef(10.0f, fs);
  coef->outputGain = 1.0f;
  coef->attackBlend = 1.0f;
  coef->releaseBlend = 1.0f;
  coef->peakRelease = spb::msCoef(20.0f, fs);
  coef->reportInterval = clampInterval(blocksPerSecond(ctx) * 0.1f);
  FeedbackState* state = spb::stateOf<FeedbackState>(ctx);
  *state = FeedbackState{};
  // Starting at 1 avoids a climb from silence at the slow release rate.
  state->gain = 1.0f;
  state->smoothed = 1.0f;
  state->node = ctx->self;
}

// The parameters both feedback compressors take: 1 threshold dB, 2 attack ms,
// 3 release ms, 4 gain floor dB, 5 clip level dB, 6 output gain dB,
// 7 output smoothing ms, 8 ratio, 9 knee width dB. False for other indexes.
bool feedbackCommonParam(TorsaCore_Block_Ctx* ctx, FeedbackCoef* coef, float v) {
  const float fs = spb::sampleRate(ctx);
  switch (ctx->paramIndex) {
    case 1: coef->threshold = v; return true;
    case 2: coef->attack1 = spb::msCoef(v, fs); return true;
    case 3: coef->release1 = spb::msCoef(v, fs); return true;
    // The gain floor cannot go below 0.001, which is -60 dB.
    case 4: coef->floor = std::fmax(spb::lin(v), 0.001f); return true;
    case 5: coef->clip = spb::lin(v); return true;
    case 6: coef->outputGain = spb::lin(v); return true;
    case 7: coef->outputSmoothing = spb::msCoef(v, fs); return true;
    case 8: coef->slope = 1.0f - v; return true;
    case 9:
      coef->halfKnee = v / 2.0f;
      // A width of 0 would divide by zero; the scale is then not needed, because the two outer
      // branches of the curve cover every level.
      coef->kneeScale = v == 0.0f ? 0.0f : 1.0f / (2.0f * v);
      return true;
    default: return false;
  }
}

void feedbackSetParam(TorsaCore_Block_Ctx* ctx) {
  feedbackCommonParam(ctx, spb::coefOf<FeedbackCoef>(ctx), spb::paramFloat(ctx));
}

// The two-stage compressor adds: 10 two-stage switch, 11 second release ms,
// 12 second attack ms, 13 attack blend, 14 release blend level (linear).
void feedbackRatioSetParam(TorsaCore_Block_Ctx* ctx) {
  FeedbackCoef* coef = spb::coefOf<FeedbackCoef>(ctx);
  const float v = spb::paramFloat(ctx);
  if (feedbackCommonParam(ctx, coef, v)) return;
  const float fs = spb::sampleRate(ctx);
  switch (ctx->paramIndex) {
    case 10: coef->twoStage = v; break;
    case 11: coef->release2 = spb::msCoef(v, fs); break;
    case 12: coef->attack2 = spb::msCoef(v, fs); break;
    case 13: coef->attackBlend = v; break;
    // Stored as a reciprocal, so the release mix reaches 1 when the gain has recovered to the
    // given level. A level of 0.5 gives 2: at gain 0.25 the mix is 0.5, and from 0.5 upwards it is
    // 1.
    case 14: coef->releaseBlend = 1.0f / std::fmax(v, 0.001f); break;
    default: break;
  }
}

// The static curve in dB for a detector level d (linear).
float feedbackTargetDb(const FeedbackCoef* coef, float d) {
  // A doubling of the level is 6.0206 dB. Silence gives minus infinity, which the next test turns
  // into 0 dB.
  const float level = 6.0206f * std::log2(d) - coef->threshold;
  if (coef->halfKnee + level <= 0.0f) return 0.0f;
  if (level - coef->halfKnee >= 0.0f) return level * coef->slope;
  const float k = coef->halfKnee + level;
  return k * k * coef->kneeScale * coef->slope;
}

// Runs in two passes: the first writes the peak level of the side-chain to scratch1, the second
// closes the gain loop over those peaks sample by sample.
void feedbackProcess(TorsaCore_Block_Ctx* ctx) {
  const FeedbackCoef* coef = spb::coefOf<FeedbackCoef>(ctx);
  FeedbackState* state = spb::stateOf<FeedbackState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* x1 = ctx->input;
  const float* x2 = ctx->input + spb::channelStride(ctx);
  float* y = ctx->output;
  float* peaks = ctx->audio->scratch1;

  float p = state->peak;
  for (int32_t i = 0; i < n; ++i) {
    // Rises at once to a new peak and decays exponentially afterwards.
    p = std::fmax(std::fabs(x2[i]), coef->peakRelease * p);
    peaks[i] = p;
  }
  state->peak = p;

  const float clip = coef->clip;
  const float absClip = std::fabs(clip);
  const bool twoStage = coef->twoStage != 0.0f;
  const float os = coef->outputSmoothing;
  float g = state->gain;
  float s = state->smoothed;
  for (int32_t i = 0; i < n; ++i) {
    // Uses the gain left by the previous sample; this is the feedback path.
    float d = std::fabs(g * peaks[i]);
    // A detector level above the clip level is replaced by the clip level, in line with the clamp
    // on the output below.
    if (std::fabs(d) > absClip) d = clip;
    // The upper limit of 1 means the curve can reduce but not boost, even for a ratio below 1. The
    // floor is applied after it.
    float o = std::fmin(spb::lin(feedbackTargetDb(coef, d)), 1.0f);
    o = std::fmax(o, coef->floor);

    // The clamp comes before the output gain, so make-up gain can lift the result above the clip
    // level.
    const float out = std::fmax(std::fmin(x1[i] * s, absClip), -absClip);
    y[i] = out * coef->outputGain;

    // A target below the present gain means more reduction, so the attack times apply; otherwise
    // the release times do.
    const bool falling = o < g;
    const float a1 = falling ? coef->attack1 : coef->release1;
    if (twoStage) {
      const float a2 = falling ? coef->attack2 : coef->release2;
      const float blend = falling ? coef->attackBlend : coef->releaseBlend;
      // The mix follows the gain itself: near unity gain the second time constant weighs most, and
      // the first takes over as the reduction deepens.
      const float mix = std::fmin(g * blend, 1.0f);
      g = ((1.0f - a1) * o + a1 * g) * (1.0f - mix) + ((1.0f - a2) * o + a2 * g) * mix;
    } else {
      g = (1.0f - a1) * o + a1 * g;
    }
    // This stage lies outside the loop: it softens the gain heard in the audio without changing
    // what the detector sees.
    s = (1.0f - os) * g + os * s;
  }
  state->gain = g;
  state->smoothed = s;

  // The counter advances once per block, not per sample. The default interval aims at ten reports
  // per second, subject to the limits in clampInterval.
  if (++state->counter >= coef->reportInterval) {
    spb::postFloat(ctx, s);
    state->counter = 0;
  }
}

// ---- Feed-forward compressors ----

constexpr float kDbToLog2 = 0.1660964f;

struct ForwardCoef {
  float threshold;  // log2 units
  // The detector sees the unreduced level, so this form gives the ratio directly. Ratio 4 gives
  // -0.75: a level 2 units (12 dB) over the threshold gets 2^-1.5, about -9 dB, leaving 3 dB over.
  float slope;      // 1/ratio - 1
  float attack;
  float release;
  float gainSmoothing;
  float outputGain;
  float inputGain;
  TorsaCore_Graph_Port* node;
  int32_t reportInterval;
  float halfKnee;   // log2 units
  float kneeScale;  // 1 / (2 x knee width in log2 units)
};

// The envelope and the gain are linear; log2 units occur just inside the curve calculation. The
// ramps hold the input and output gains as currently applied.
struct ForwardState {
  float envelope;
  float gain;
  float outputRamp;
  float inputRamp;
  int32_t counter;
};

static_assert(sizeof(ForwardCoef) <= 56 && sizeof(ForwardState) <= 24);

// Both ramps start at 0, so the block fades in towards its gains. Default times are given as
// cut-offs: 100 Hz for attack, 1 Hz for release and 600 Hz for the gain.
void forwardInit(TorsaCore_Block_Ctx* ctx) {
  const float fs = spb::sampleRate(ctx);
  // Avoids dividing by a zero rate; the coefficients then become 0, which means no smoothing.
  const bool noRate = std::fabs(fs) <= 0.00001f;
  ForwardCoef* coef = spb::coefOf<ForwardCoef>(ctx);
  *coef = ForwardCoef{};
  coef->threshold = -40.0f * kDbToLog2;
  coef->slope = -0.5f;
  coef->attack = noRate ? 0.0f : std::exp(-spb::kTwoPi * 100.0f / fs);
  coef->release = noRate ? 0.0f : std::exp(-spb::kTwoPi * 1.0f / fs);
  coef->gainSmoothing = noRate ? 0.0f : std::exp(-spb::kTwoPi * 600.0f / fs);
  coef->outputGain = 1.0f;
  coef->inputGain = 1.0f;
  coef->node = ctx->self;
  coef->reportInterval = clampInterval(blocksPerSecond(ctx) * 0.05f);
  ForwardState* state = spb::stateOf<ForwardState>(ctx);
  *state = ForwardState{};
  state->gain = 1.0f;
}

// 1 threshold dB, 2 ratio, 3 attack s, 4 release s, 5 output gain dB,
// 6 input gain dB, 7 report interval ms; the soft-knee block adds 8 knee
// width dB.
void forwardParam(TorsaCore_Block_Ctx* ctx, bool softKnee) {
  ForwardCoef* coef = spb::coefOf<ForwardCoef>(ctx);
  const float fs = spb::sampleRate(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1: coef->threshold = v * kDbToLog2; break;
    // A ratio of 0 cannot be inverted and gives -1, the slope of an infinite ratio, which holds
    // levels at the threshold.
    case 2: coef->slope = v == 0.0f ? v - 1.0f : 1.0f / v - 1.0f; break;
    case 3: coef->attack = spb::secondsCoef(v, fs); break;
    case 4: coef->release = spb::secondsCoef(v, fs); break;
    // Sets a target; forwardRun glides towards it, so a change of gain makes no step.
    case 5: coef->outputGain = spb::lin(v); break;
    case 6: coef->inputGain = spb::lin(v); break;
    case 7:
      coef->reportInterval = clampInterval(blocksPerSecond(ctx) * v * 0.001f);
      // Restarts the count, so the new interval is measured from this change.
      spb::stateOf<ForwardState>(ctx)->counter = 0;
      break;
    case 8:
      // The hard-knee blocks ignore this index, so their knee stays at the zero width set by init.
      if (!softKnee) break;
      coef->halfKnee = v * 0.5f * kDbToLog2;
      coef->kneeScale = v == 0.0f ? 0.0f : 1.0f / (2.0f * v * kDbToLog2);
      break;
    default: break;
  }
}

void hardKneeSetParam(TorsaCore_Block_Ctx* ctx) { forwardParam(ctx, false); }
void softKneeSetParam(TorsaCore_Block_Ctx* ctx) { forwardParam(ctx, true); }

// The static curve as a power of two, for a level in log2 units above the
// threshold.
float forwardExponent(const ForwardCoef* coef, float level) {
  if (coef->halfKnee + level <= 0.0f) return 0.0f;
  if (level - coef->halfKnee < 0.0f) {
    const float k = coef->halfKnee + level;
    return k * k * coef->slope * coef->kneeScale;
  }
  return coef->slope * level;
}

// The detector pointer may be the audio channel itself or a second channel; the gain is applied to
// channel 1 in both cases.
void forwardRun(TorsaCore_Block_Ctx* ctx, const float* detector) {
  const ForwardCoef* coef = spb::coefOf<ForwardCoef>(ctx);
  ForwardState* state = spb::stateOf<ForwardState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* x1 = ctx->input;
  float* y = ctx->output;
  const float inPull = coef->inputGain * kRampIn;
  const float outPull = coef->outputGain * kRampIn;
  const float gs = coef->gainSmoothing;
  float e = state->envelope;
  float s = state->gain;
  float o = state->outputRamp;
  float in = state->inputRamp;
  for (int32_t i = 0; i < n; ++i) {
    const float nextIn = inPull + in * kRamp;
    // The detector uses the input gain before this sample's step and the audio uses it after. The
    // output gain does not affect the detector.
    const float d = std::fabs(detector[i] * in);
    in = nextIn;
    const float a = d > e ? coef->attack : coef->release;
    e = (1.0f - a) * d + a * e;
    // The lower limit keeps the logarithm finite in silence, at about -23.25.
    const float level = std::log2(std::fmax(e, 0.0000001f)) - coef->threshold;
    // Smoothing acts on the linear gain, after the curve has been converted from log2 units.
    s = std::exp2(forwardExponent(coef, level)) * (1.0f - gs) + gs * s;
    y[i] = x1[i] * in * s * o;
    o = o * kRamp + outPull;
  }
  state->envelope = e;
  state->gain = s;
  state->outputRamp = o;
  state->inputRamp = in;

  if (++state->counter >= coef->reportInterval) {
    spb::postFloat(ctx, s);
    state->counter = 0;
  }
}

// Reads the second input channel as the detector, so it belongs to descriptors with two inputs;
// monoInProcess serves the one with a single input.
void sideChainProcess(TorsaCore_Block_Ctx* ctx) { forwardRun(ctx, ctx->input + spb::channelStride(ctx)); }
void monoInProcess(TorsaCore_Block_Ctx* ctx) { forwardRun(ctx, ctx->input); }

}  // namespace

TorsaCore_Block_Desc* spb_getCompander(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1135, "QvSPB_Compander", "NE570 Compander", 2, 1, 8, 8, 0, 0, 0);
  desc.init = companderInit;
  desc.setParam = companderSetParam;
  desc.process = companderProcess;
  return &desc;
}

// Shares init and process with the two-stage block. Its setParam cannot reach the two-stage
// switch, which stays 0, so the single-stage branch runs.
TorsaCore_Block_Desc* spb_getCompressorFeedback(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10000, "QvSPB_CompressorFeedback", "Compressor (Feedback)", 2, 1, 72, 32, 0, 0, 0);
  desc.init = feedbackInit;
  desc.setParam = feedbackSetParam;
  desc.process = feedbackProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getCompressorFeedbackRatio(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10009, "QvSPB_CompressorFeedbackRatio", "Compressor (Feedback Two Stage AR)", 2, 1, 72, 32, 0, 0, 0);
  desc.init = feedbackInit;
  desc.setParam = feedbackRatioSetParam;
  desc.process = feedbackProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getR27Compressor(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1110, "QvSPB_R27Compressor", "Compressor (R27)", 2, 1, 56, 24, 0, 0, 0);
  desc.init = forwardInit;
  desc.setParam = hardKneeSetParam;
  desc.process = sideChainProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getWvLegacyCompressor(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 543, "QvSPB_WvLegacyCompressor", "Compressor (Wv mono in)", 1, 1, 56, 24, 0, 0, 0);
  desc.init = forwardInit;
  desc.setParam = hardKneeSetParam;
  desc.process = monoInProcess;
  return &desc;
}

// Differs from the R27 block in its setParam, which also accepts the knee width; until that is
// set, the two compute the same curve.
TorsaCore_Block_Desc* spb_getCompressorFeedforward(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10010, "QvSPB_CompressorFeedforward", "Compressor (Feedforward)", 2, 1, 56, 24, 0, 0, 0);
  desc.init = forwardInit;
  desc.setParam = softKneeSetParam;
  desc.process = sideChainProcess;
  return &desc;
}
