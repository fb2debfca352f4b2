// The power supply and output stage around the tube stages: mains ripple
// whose depth follows a control signal, the cathode bypass capacitor, a gain
// with hard clipping, the supply-current detectors of push-pull and
// single-ended stages, and the filter that turns current into sag.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/second_order.h"

namespace {

using spb::inv;

// exp(-2 pi f / rate); 0 for a rate within 0.00001 of 0.
float pole(float f, float rate) {
  // With a pole of 0 the low-pass in bypassProcess equals its input, the high-passed part is 0,
  // and the block hands on input 1 unchanged.
  if (rate > -0.00001f && rate < 0.00001f) return 0.0f;
  return std::exp(-6.2831855f * f / rate);
}

bool switchOn(const TorsaCore_Block_Ctx* ctx) { return spb::paramInt(ctx) != 0; }

// ACRipple: an asymmetric triangle between -1 and +1 at 120 Hz, rising for
// the fraction d of each period, scaled by (1 + k x).
struct RippleCoef {
  float freq;
  float rise;
  float up;
  float down;
  float depth;
};

// Carried from block to block so the triangle runs on without a jump. slope keeps its old value
// when a parameter changes, so a new rise fraction takes hold at the next turn of the ramp.
struct RippleState {
  float slope;
  float ramp;
};

// These bounds match the 24 and 8 bytes that spb_getACRipple declares; a struct that grows needs
// both places changed.
static_assert(sizeof(RippleCoef) <= 24 && sizeof(RippleState) == 8);

void rippleSlopes(RippleCoef* c, float rate) {
  // The ramp covers a distance of 2 in each direction, so these are steps per sample. At 48000 Hz
  // with rise 0.31, up is 240 / 14880 = 0.01613, about 124 samples, and down is -240 / 33120 =
  // -0.00725, about 276; together they make the 400 samples of a 120 Hz period.
  c->up = 2.0f * c->freq * inv(c->rise * rate);
  c->down = -2.0f * c->freq * inv((1.0f - c->rise) * rate);
}

void rippleInit(TorsaCore_Block_Ctx* ctx) {
  RippleCoef* c = spb::coefOf<RippleCoef>(ctx);
  c->freq = 120.0f;
  c->rise = 0.31f;
  c->depth = 1.0f;
  // Must come after freq and rise are set, since both slopes are worked out from them.
  rippleSlopes(c, spb::sampleRate(ctx));
  *spb::stateOf<RippleState>(ctx) = RippleState{c->up, 0.0f};
}

void rippleSetParam(TorsaCore_Block_Ctx* ctx) {
  RippleCoef* c = spb::coefOf<RippleCoef>(ctx);
  const float v = spb::paramFloat(ctx);
  if (ctx->paramIndex == 2) {
    c->rise = v;
    rippleSlopes(c, spb::sampleRate(ctx));
  } else if (ctx->paramIndex == 4) {
    // Subtracting 1 makes lin(v) the whole ripple scale at an input of 1: (1 * (lin(v) - 1) + 1) =
    // lin(v). At an input of 0 the scale is 1 whatever the parameter.
    c->depth = spb::lin(v) - 1.0f;
  }
}

void rippleProcess(TorsaCore_Block_Ctx* ctx) {
  const RippleCoef* c = spb::coefOf<RippleCoef>(ctx);
  RippleState* s = spb::stateOf<RippleState>(ctx);
  // While the engine is muted for an edit the ramp halts at its next turn.
  const bool halt = spb::immediate(ctx);
  // With both slopes 0 the ramp finishes its current leg and then rests at +1 or -1. The limit
  // test still holds there on every sample, so the first sample after the halt picks up the real
  // slope and the triangle sets off again.
  const float up = halt ? 0.0f : c->up;
  const float down = halt ? 0.0f : c->down;
  float slope = s->slope, ramp = s->ramp;
  const int32_t n = spb::blockLength(ctx);
  const float* in = ctx->input;
  float* out = ctx->output;
  for (int32_t i = 0; i < n; ++i) {
    ramp += slope;
    // The overshoot is dropped, so each leg takes a whole number of samples. At 44100 Hz the rise
    // needs 113.9 steps and takes 114.
    if (ramp >= 1.0f) {
      slope = down;
      ramp = 1.0f;
    } else if (ramp <= -1.0f) {
      slope = up;
      ramp = -1.0f;
    }
    out[i] = (in[i] * c->depth + 1.0f) * ramp;
  }
  s->slope = slope;
  s->ramp = ramp;
}

// BypassCap: input 1 plus k times the positive part of input 2's high-passed
// signal.
struct BypassCoef {
  float gain;
  float pole;
};

void bypassInit(TorsaCore_Block_Ctx* ctx) {
  const float rate = spb::sampleRate(ctx);
  BypassCoef* c = spb::coefOf<BypassCoef>(ctx);
  c->gain = 0.0f;
  // The same formula and guard as pole(), with 2 pi f already multiplied out. At 48000 Hz it gives
  // about 0.99944.
  c->pole = (rate > -0.00001f && rate < 0.00001f) ? 0.0f : std::exp(-26.666468f / rate);  // 4.2441 Hz
  *spb::stateOf<float>(ctx) = 0.0f;
}

void bypassSetParam(TorsaCore_Block_Ctx* ctx) {
  BypassCoef* c = spb::coefOf<BypassCoef>(ctx);
  const float v = spb::paramFloat(ctx);
  if (ctx->paramIndex == 1) c->pole = pole(v, spb::sampleRate(ctx));
  if (ctx->paramIndex == 2) c->gain = v;
}

void bypassProcess(TorsaCore_Block_Ctx* ctx) {
  const BypassCoef* c = spb::coefOf<BypassCoef>(ctx);
  float* lpState = spb::stateOf<float>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* x1 = ctx->input;
  // The second input lies one channel stride after the first in the same buffer.
  const float* x2 = ctx->input + spb::channelStride(ctx);
  float* out = ctx->output;
  const float p = c->pole, q = 1.0f - c->pole, k = c->gain;
  float lp = *lpState;
  for (int32_t i = 0; i < n; ++i) {
    lp = q * x2[i] + p * lp;
    // lp already includes this sample, so a step from 0 to 1 gives p at first, not 1, and then
    // decays towards 0.
    const float hp = x2[i] - lp;
    out[i] = x1[i] + k * (hp > 0.0f ? hp : 0.0f);
  }
  *lpState = lp;
}

// GainAndClip: a signed gain, then the upper and lower limits (the lower one
// last, so it wins when the two cross).
struct ClipCoef {
  float gain;
  float upper;
  float lower;
  float sign;
};

// gain and sign both start at -1, so their product is 1 and the block begins without inverting.
// Parameter 1 replaces only gain; sign stays -1 until parameter 4 is set.
void clipInit(TorsaCore_Block_Ctx* ctx) { *spb::coefOf<ClipCoef>(ctx) = ClipCoef{-1.0f, 1.0f, -1.0f, -1.0f}; }

void clipSetParam(TorsaCore_Block_Ctx* ctx) {
  ClipCoef* c = spb::coefOf<ClipCoef>(ctx);
  switch (ctx->paramIndex) {
    case 1: c->gain = spb::lin(spb::paramFloat(ctx)); break;
    case 2: c->upper = spb::lin(spb::paramFloat(ctx)); break;
    // The parameter gives the lower limit as a magnitude; it is stored negated.
    case 3: c->lower = -spb::lin(spb::paramFloat(ctx)); break;
    case 4: c->sign = switchOn(ctx) ? -1.0f : 1.0f; break;
    default: break;
  }
}

void clipProcess(TorsaCore_Block_Ctx* ctx) {
  const ClipCoef* c = spb::coefOf<ClipCoef>(ctx);
  const float g = c->sign * c->gain, hi = c->upper, lo = c->lower;
  const int32_t n = spb::blockLength(ctx);
  const float* in = ctx->input;
  float* out = ctx->output;
  for (int32_t i = 0; i < n; ++i) {
    float v = g * in[i];
    // Written as v > hi, the test would let a NaN through to the next line, which would turn it
    // into the lower limit.
    if (!(hi > v)) v = hi;  // a NaN becomes the upper limit
    out[i] = v > lo ? v : lo;
  }
}

// The supply-current detectors: input 1 is the stage's signal, input 2 the
// supply load that scales it by 1 / (1 - k x2).
struct DetectCoef {
  float ceiling;
  float invCeiling;
  float threshold;
  float load;
};

struct DetectSECoef {
  DetectCoef common;
  int32_t invert;
};

static_assert(sizeof(DetectCoef) == 16 && sizeof(DetectSECoef) <= 24);

// Returns whether the index was one of the shared ones, so that detectSESetParam can go on to its
// own.
bool detectCommonParam(TorsaCore_Block_Ctx* ctx, DetectCoef* c) {
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1:
      // The small offset keeps the ceiling above zero when lin(v) is 0, so its reciprocal stays
      // finite.
      c->ceiling = spb::lin(v) + 0.000001f;
      c->invCeiling = inv(c->ceiling);
      return true;
    case 2: c->threshold = spb::lin(v); return true;
    case 3: c->load = v; return true;
    default: return false;
  }
}

void detectPPInit(TorsaCore_Block_Ctx* ctx) { *spb::coefOf<DetectCoef>(ctx) = DetectCoef{1.0f, 1.0f, 0.001f, 0.0f}; }

void detectPPSetParam(TorsaCore_Block_Ctx* ctx) { detectCommonParam(ctx, spb::coefOf<DetectCoef>(ctx)); }

void detectPPProcess(TorsaCore_Block_Ctx* ctx) {
  const DetectCoef* c = spb::coefOf<DetectCoef>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* x1 = ctx->input;
  const float* x2 = ctx->input + spb::channelStride(ctx);
  float* out = ctx->output;
  for (int32_t i = 0; i < n; ++i) {
    // With x2 = 0.5 and a load of 0.4 the signal is scaled by 1 / 0.8 = 1.25.
    const float scale = inv(1.0f - x2[i] * c->load);
    float e = std::fabs(scale * x1[i]) - c->threshold;
    if (!(e > 0.0f)) e = 0.0f;
    // The output runs from 0 to 1 and reaches 1 once the scaled level is threshold plus ceiling.
    // With the initial values a level of 0.501 gives 0.5.
    out[i] = (c->ceiling < e ? c->ceiling : e) * c->invCeiling;
  }
}

// The threshold starts negative, so a silent input reads 0.5 rather than 0, a standing current,
// until parameter 2 replaces it.
void detectSEInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<DetectSECoef>(ctx) = DetectSECoef{DetectCoef{1.0f, 1.0f, -0.5f, 0.0f}, 0};
}

void detectSESetParam(TorsaCore_Block_Ctx* ctx) {
  DetectSECoef* c = spb::coefOf<DetectSECoef>(ctx);
  if (detectCommonParam(ctx, &c->common)) return;
  if (ctx->paramIndex == 5) c->invert = switchOn(ctx) ? 1 : 0;
}

// Only one polarity draws current, so there is no rectification here.
void detectSEProcess(TorsaCore_Block_Ctx* ctx) {
  const DetectSECoef* se = spb::coefOf<DetectSECoef>(ctx);
  const DetectCoef* c = &se->common;
  const int32_t n = spb::blockLength(ctx);
  const float* x1 = ctx->input;
  const float* x2 = ctx->input + spb::channelStride(ctx);
  float* out = ctx->output;
  const float b = se->invert != 0 ? -1.0f : 1.0f;
  // out holds the scaled signal between the two loops; the second reads it back and overwrites it.
  for (int32_t i = 0; i < n; ++i) out[i] = b * x1[i] * inv(1.0f - x2[i] * c->load);
  for (int32_t i = 0; i < n; ++i) {
    float e = out[i] - c->threshold;
    if (!(e > 0.0f)) e = 0.0f;
    out[i] = (c->ceiling < e ? c->ceiling : e) * c->invCeiling;
  }
}

// SagFilter: identity, first-order low-pass or second-order all-pole
// low-pass with unity gain at DC.
struct SagCoef {
  int32_t type;
  float freq;
  float q;
  spb::Section section;
};

static_assert(sizeof(SagCoef) == 32);

void sagInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<SagCoef>(ctx) = SagCoef{0, 8.0f, 0.70700002f, spb::passSection()};
  *spb::stateOf<spb::DirectMemory>(ctx) = spb::DirectMemory{};
}

void sagSetParam(TorsaCore_Block_Ctx* ctx) {
  SagCoef* c = spb::coefOf<SagCoef>(ctx);
  switch (ctx->paramIndex) {
    case 3: c->type = spb::paramInt(ctx); break;
    case 4: c->freq = spb::paramFloat(ctx); break;
    case 5: c->q = spb::paramFloat(ctx); break;
    default: break;
  }
  // Worked out again on every call, whichever parameter came in, so type, frequency and q may
  // arrive in any order.
  const float e = spb::prewarp(c->freq, spb::sampleRate(ctx));
  const float qi = inv(c->q);
  spb::Section s{};
  switch (c->type) {
    case 0: s = spb::passSection(); break;
    case 1:
      // At DC the gain is (b0 + b1) / (1 - c1). For e = 0.25 that is 0.4 / (1 - 0.6) = 1.
      s.b0 = s.b1 = e * inv(e + 1.0f);
      s.c1 = (1.0f - e) * inv(e + 1.0f);
      break;
    case 2: {
      const float m = inv(qi * e + e * e + 1.0f);
      s.c1 = -2.0f * (e * e - 1.0f) * m;
      s.c2 = -(e * e - qi * e + 1.0f) * m;
      // Taking b0 from the feedback terms is what fixes the DC gain at 1. For e = 0.5 and q = 1,
      // c1 is 0.857 and c2 is -0.429, which leaves b0 = 0.571.
      s.b0 = 1.0f - s.c1 - s.c2;
      break;
    }
    default: return;  // the section stays as it was
  }
  c->section = s;
}

void sagProcess(TorsaCore_Block_Ctx* ctx) {
  spb::runDirect(spb::coefOf<SagCoef>(ctx)->section, spb::stateOf<spb::DirectMemory>(ctx), ctx->input, ctx->output,
                 spb::blockLength(ctx), 1);
}

}  // namespace

using spb::describe;

TorsaCore_Block_Desc* spb_getACRipple(void) {
  // One descriptor for the whole program, filled with the same values on each call; the caller
  // gets a pointer to it and must not free it.
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2072, "QvSPB_ACRipple", "ACRippleGen", 1, 1, 24, 8, 0, 0, 0);
  desc.init = rippleInit;
  desc.setParam = rippleSetParam;
  desc.process = rippleProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getBypassCap(void) {
  static TorsaCore_Block_Desc desc;
  // Two inputs, one output; the 8 bytes of coefficients are BypassCoef, and the single float of
  // state fits in the other 8.
  describe(&desc, 2063, "QvSPB_BypassCap", "BypassCap", 2, 1, 8, 8, 0, 0, 0);
  desc.init = bypassInit;
  desc.setParam = bypassSetParam;
  desc.process = bypassProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getGainAndClip(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2076, "QvSPB_GainAndClip", "GainAndClip", 1, 1, 16, 0, 0, 0, 0);
  desc.init = clipInit;
  desc.setParam = clipSetParam;
  desc.process = clipProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getSagDetectPP(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2070, "QvSPB_SagDetectPP", "SagDetectPP", 2, 1, 16, 0, 0, 0, 0);
  desc.init = detectPPInit;
  desc.setParam = detectPPSetParam;
  desc.process = detectPPProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getSagDetectSE(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2066, "QvSPB_SagDetectSE", "SagDetectSE", 2, 1, 24, 0, 0, 0, 0);
  desc.init = detectSEInit;
  desc.setParam = detectSESetParam;
  desc.process = detectSEProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getSagFilter(void) {
  static TorsaCore_Block_Desc desc;
  // The 32 bytes must equal sizeof(SagCoef), which the assertion above pins.
  describe(&desc, 2067, "QvSPB_SagFilter", "SagFilter", 1, 1, 32, 16, 0, 0, 0);
  desc.init = sagInit;
  desc.setParam = sagSetParam;
  desc.process = sagProcess;
  return &desc;
}
