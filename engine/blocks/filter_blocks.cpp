// The second-order filter family (full rate, half rate, and a variant whose
// coefficients glide), the dual one-pole, and the half-rate converters.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/oversampling.h"
#include "engine/blocks/second_order.h"

namespace {

using spb::DirectMemory;
using spb::Section;

struct SecondOrderCoef {
  int32_t type;
  float fc;
  float gainDb;
  float q;
  Section section;
};

struct SmoothCoef {
  int32_t type;
  float fc;
  float gainDb;
  float q;
  Section target;
  Section current;
};

struct SmoothState {
  float s1, s2;
};

struct Dual1PCoef {
  int32_t type;
  float f1;
  float gain1Db;
  float f2;
  float gain2Db;
  Section section;
};

static_assert(sizeof(SecondOrderCoef) <= 40 && sizeof(DirectMemory) == 16 && sizeof(SmoothCoef) == 56 &&
              sizeof(SmoothState) == 8 && sizeof(Dual1PCoef) == 40);

// Below lo (NaN included) gives lo, above hi gives hi.
float clampParam(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

// Stores one parameter of the family, clamped; an unknown index stores nothing.
template <typename Coef>
void storeSecondOrderParam(TorsaCore_Block_Ctx* ctx, Coef* coef, float fcLimit) {
  switch (ctx->paramIndex) {
    case 1: coef->type = spb::paramInt(ctx); break;
    case 2: coef->fc = clampParam(spb::paramFloat(ctx), 1.0f, fcLimit); break;
    case 3: coef->gainDb = clampParam(spb::paramFloat(ctx), -30.0f, 30.0f); break;
    case 4: coef->q = clampParam(spb::paramFloat(ctx), 0.1f, 10.0f); break;
    default: break;
  }
}

// The corner is limited to 1000 Hz below half the engine rate.
float fullRateFcLimit(const TorsaCore_Block_Ctx* ctx) { return spb::sampleRate(ctx) * 0.5f - 1000.0f; }

template <typename Coef>
void defaultSecondOrder(Coef* coef) {
  coef->type = 0;
  coef->fc = 1000.0f;
  coef->gainDb = 0.0f;
  coef->q = 0.7f;
}

// QvSPB_2ndOrd_IIR and its half-rate variant, which designs at half the
// engine rate and filters only the even samples.
void secondOrderInit(TorsaCore_Block_Ctx* ctx) {
  SecondOrderCoef* coef = spb::coefOf<SecondOrderCoef>(ctx);
  defaultSecondOrder(coef);
  coef->section = spb::passSection();
  *spb::stateOf<DirectMemory>(ctx) = DirectMemory{};
}

void secondOrderDesign(TorsaCore_Block_Ctx* ctx, float rate, float fcLimit) {
  SecondOrderCoef* coef = spb::coefOf<SecondOrderCoef>(ctx);
  storeSecondOrderParam(ctx, coef, fcLimit);
  coef->section = spb::designSection(coef->type, coef->fc, coef->gainDb, coef->q, rate);
}

void secondOrderSetParam(TorsaCore_Block_Ctx* ctx) {
  secondOrderDesign(ctx, spb::sampleRate(ctx), fullRateFcLimit(ctx));
}

// The half-rate block's own Nyquist frequency is a quarter of the engine
// rate. A corner at or above it designs an unstable section whose memories
// run off to infinity and stay there, so the corner is also held just below
// it (0.49888 of the half rate, as the first-order designs do); corners
// below are left as they are.
void halfRateSetParam(TorsaCore_Block_Ctx* ctx) {
  const float rate = spb::sampleRate(ctx) * 0.5f;
  const float limit = fullRateFcLimit(ctx);
  const float own = rate * 0.49888f;
  secondOrderDesign(ctx, rate, own < limit ? own : limit);
}

void directReset(TorsaCore_Block_Ctx* ctx) { *spb::stateOf<DirectMemory>(ctx) = DirectMemory{}; }

void secondOrderProcess(TorsaCore_Block_Ctx* ctx) {
  spb::runDirect(spb::coefOf<SecondOrderCoef>(ctx)->section, spb::stateOf<DirectMemory>(ctx), ctx->input,
                 ctx->output, spb::blockLength(ctx), 1);
}

// Only even samples carry a half-rate signal; the odd output samples are
// left as they are.
void halfRateProcess(TorsaCore_Block_Ctx* ctx) {
  spb::runDirect(spb::coefOf<SecondOrderCoef>(ctx)->section, spb::stateOf<DirectMemory>(ctx), ctx->input,
                 ctx->output, spb::blockLength(ctx) / 2, 2);
}

// QvSPB_2ndOrd_IIR_Smooth: designs into a target record; the current record
// moves 0.4 % of the way to it per sample.
void smoothInit(TorsaCore_Block_Ctx* ctx) {
  SmoothCoef* coef = spb::coefOf<SmoothCoef>(ctx);
  defaultSecondOrder(coef);
  coef->target = spb::passSection();
  coef->current = spb::passSection();
  *spb::stateOf<SmoothState>(ctx) = SmoothState{};
}

void smoothSetParam(TorsaCore_Block_Ctx* ctx) {
  SmoothCoef* coef = spb::coefOf<SmoothCoef>(ctx);
  storeSecondOrderParam(ctx, coef, fullRateFcLimit(ctx));
  coef->target = spb::designSection(coef->type, coef->fc, coef->gainDb, coef->q, spb::sampleRate(ctx));
  if (spb::immediate(ctx)) coef->current = coef->target;
}

void smoothProcess(TorsaCore_Block_Ctx* ctx) {
  SmoothCoef* coef = spb::coefOf<SmoothCoef>(ctx);
  SmoothState* state = spb::stateOf<SmoothState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const Section t = coef->target;
  Section c = coef->current;
  float s1 = state->s1, s2 = state->s2;
  const float* in = ctx->input;
  float* out = ctx->output;
  constexpr float kKeep = 0.996f, kPull = 0.004000008f;
  for (int32_t i = 0; i < n; ++i) {
    const float x = in[i];
    const float y = c.b0 * x + s1;
    s1 = c.c1 * y + c.b1 * x + s2;
    s2 = c.c2 * y + c.b2 * x;
    out[i] = y;
    c.b0 = c.b0 * kKeep + t.b0 * kPull;
    c.b1 = c.b1 * kKeep + t.b1 * kPull;
    c.b2 = c.b2 * kKeep + t.b2 * kPull;
    c.c1 = c.c1 * kKeep + t.c1 * kPull;
    c.c2 = c.c2 * kKeep + t.c2 * kPull;
  }
  coef->current = c;
  state->s1 = s1;
  state->s2 = s2;
}

// QvSPB_Dual1P: two first-order sections multiplied into one record.
spb::FirstOrder lowPass1(float f, float rate) {
  const float t = spb::prewarp(f, rate);
  const float g = 1.0f / (t + 1.0f);
  return spb::FirstOrder{t * g, t * g, (1.0f - t) * g};
}

spb::FirstOrder highPass1(float f, float rate) {
  const float t = spb::prewarp(f, rate);
  const float g = 1.0f / (t + 1.0f);
  return spb::FirstOrder{g, -g, (1.0f - t) * g};
}

Section product(const spb::FirstOrder& s1, const spb::FirstOrder& s2) {
  Section s{};
  s.b0 = s1.g0 * s2.g0;
  s.b1 = s1.g0 * s2.g1 + s1.g1 * s2.g0;
  s.b2 = s1.g1 * s2.g1;
  s.c1 = s1.r + s2.r;
  s.c2 = -s1.r * s2.r;
  return s;
}

Section designDual1P(const Dual1PCoef& c, float rate) {
  const float l1 = std::pow(10.0f, c.gain1Db * 0.05f);
  const float l2 = std::pow(10.0f, c.gain2Db * 0.05f);
  switch (c.type) {
    case 0: return spb::passSection();
    case 1: return product(lowPass1(c.f1, rate), lowPass1(c.f2, rate));
    case 2: return product(highPass1(c.f1, rate), highPass1(c.f2, rate));
    case 3: return product(lowPass1(c.f1, rate), highPass1(c.f2, rate));
    case 4: return product(spb::lowShelf1(c.f1, l1, rate), spb::lowShelf1(c.f2, l2, rate));
    case 5: return product(spb::highShelf1(c.f1, l1, rate), spb::highShelf1(c.f2, l2, rate));
    case 6: return product(spb::lowShelf1(c.f1, l1, rate), spb::highShelf1(c.f2, l2, rate));
    default: return Section{};
  }
}

void dual1PInit(TorsaCore_Block_Ctx* ctx) {
  Dual1PCoef* coef = spb::coefOf<Dual1PCoef>(ctx);
  *coef = Dual1PCoef{0, 1000.0f, 0.0f, 1000.0f, 0.0f, spb::passSection()};
  *spb::stateOf<DirectMemory>(ctx) = DirectMemory{};
}

void dual1PSetParam(TorsaCore_Block_Ctx* ctx) {
  Dual1PCoef* coef = spb::coefOf<Dual1PCoef>(ctx);
  switch (ctx->paramIndex) {
    case 1: coef->type = spb::paramInt(ctx); break;
    case 2: coef->f1 = spb::paramFloat(ctx); break;
    case 3: coef->gain1Db = spb::paramFloat(ctx); break;
    case 4: coef->f2 = spb::paramFloat(ctx); break;
    case 5: coef->gain2Db = spb::paramFloat(ctx); break;
    default: break;
  }
  coef->section = designDual1P(*coef, spb::sampleRate(ctx));
}

void dual1PProcess(TorsaCore_Block_Ctx* ctx) {
  spb::runDirect(spb::coefOf<Dual1PCoef>(ctx)->section, spb::stateOf<DirectMemory>(ctx), ctx->input,
                 ctx->output, spb::blockLength(ctx), 1);
}

// QvSPB_HalfRate and QvSPB_Interpol2x: the half-band pair between the
// engine rate and the even samples of a buffer.
void halfBandClear(TorsaCore_Block_Ctx* ctx) {
  spb_oversampleSetUp();
  float* s = spb::stateOf<float>(ctx);
  for (int32_t i = 0; i < SPB_HALFBAND_STATE_WORDS; ++i) s[i] = 0.0f;
}

void decimatorProcess(TorsaCore_Block_Ctx* ctx) {
  spb_decimate2x(ctx->input, ctx->output, spb::blockLength(ctx) / 2, 2, spb::stateOf<float>(ctx));
}

void upsamplerProcess(TorsaCore_Block_Ctx* ctx) {
  // In place is safe: input 2j is read before outputs 2j and 2j + 1 are written.
  spb_interpolate2x(ctx->input, ctx->output, spb::blockLength(ctx) / 2, 2, spb::stateOf<float>(ctx));
}

// QvSPB_Interpol2xPair: two interpolators, channel 0 and channel 1, each
// with the state words of one QvSPB_Interpol2x.
void halfBandPairClear(TorsaCore_Block_Ctx* ctx) {
  spb_oversampleSetUp();
  float* s = spb::stateOf<float>(ctx);
  for (int32_t i = 0; i < 2 * SPB_HALFBAND_STATE_WORDS; ++i) s[i] = 0.0f;
}

void upsamplerPairProcess(TorsaCore_Block_Ctx* ctx) {
  const int32_t stride = spb::channelStride(ctx);
  float* s = spb::stateOf<float>(ctx);
  spb_interpolate2xPair(ctx->input, ctx->input + stride, ctx->output, ctx->output + stride, spb::blockLength(ctx) / 2,
                        2, s, s + SPB_HALFBAND_STATE_WORDS);
}

}  // namespace

using spb::describe;

TorsaCore_Block_Desc* spb_get2ndOrd_IIR_Smooth(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9119, "QvSPB_2ndOrd_IIR_Smooth", "2nd Order IIR Smooth", 1, 1, 56, 8, 0, 0, 0);
  desc.init = smoothInit;
  desc.setParam = smoothSetParam;
  desc.process = smoothProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_get2ndOrd_IIR(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 258, "QvSPB_2ndOrd_IIR", "2nd Order IIR", 1, 1, 40, 16, 0, 0, 0);
  desc.init = secondOrderInit;
  desc.reset = directReset;
  desc.setParam = secondOrderSetParam;
  desc.process = secondOrderProcess;
  desc.readsInputOnly = true;
  return &desc;
}

TorsaCore_Block_Desc* spb_get2ndOrd_IIR_HalfRate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 295, "QvSPB_2ndOrd_IIR_HalfRate", "2nd Order IIR (Half Rate)", 1, 1, 40, 16, 0, 0, 0);
  desc.init = secondOrderInit;
  desc.reset = directReset;
  desc.setParam = halfRateSetParam;
  desc.process = halfRateProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getDual1P(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 569, "QvSPB_Dual1P", "Dual 1 Pole", 1, 1, 40, 16, 0, 0, 0);
  desc.init = dual1PInit;
  desc.setParam = dual1PSetParam;
  desc.process = dual1PProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getHalfRate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 513, "QvSPB_HalfRate", "Half Decimator", 1, 1, 0, 32, 0, 0, 0);
  desc.init = halfBandClear;
  desc.reset = halfBandClear;
  desc.process = decimatorProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getInterpol2x(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 514, "QvSPB_Interpol2x", "2x Upsample", 1, 1, 0, 32, 0, 0, 0);
  desc.init = halfBandClear;
  desc.reset = halfBandClear;
  desc.process = upsamplerProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getInterpol2xPair(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 515, "QvSPB_Interpol2xPair", "2x Upsample (Pair)", 2, 2, 0, 64, 0, 0, 0);
  desc.init = halfBandPairClear;
  desc.reset = halfBandPairClear;
  desc.process = upsamplerPairProcess;
  return &desc;
}
