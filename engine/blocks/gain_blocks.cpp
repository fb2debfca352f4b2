// The smoothed gain family: dB and linear gains with a fixed or adjustable
// glide, the wet-mix gain, and a gain that fades in once the engine leaves
// its immediate-parameter (muted edit) state. One loop serves all six.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

constexpr float kFixedGlide = 0.9976f;

struct GainState {
  float gain;
};

// GainStage.
struct DbGainCoef {
  float target;
  int32_t invert;
};

// LinearGain, WetMix.
struct LinGainCoef {
  float target;
};

// GainStageAdjustableGain.
struct AdjDbGainCoef {
  float target;
  float glide;
  int32_t invert;
};

// LinearGainAdjustableGain and GainStageFadeIn (the target being the fade target).
struct AdjLinGainCoef {
  float target;
  float glide;
};

static_assert(sizeof(DbGainCoef) == 8 && sizeof(LinGainCoef) <= 8 && sizeof(AdjDbGainCoef) <= 16 &&
              sizeof(AdjLinGainCoef) == 8 && sizeof(GainState) <= 8);

// Once a step leaves the gain where it is, so does every later step.
bool settled(float g, float pull, float c) { return g * c + pull == g; }

void glideLoop(TorsaCore_Block_Ctx* ctx, float target, float c) {
  GainState* state = spb::stateOf<GainState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* in = ctx->input;
  float* out = ctx->output;
  const float pull = (1.0f - c) * target;
  float g = state->gain;
  // Settled, the block is a plain scaling the compiler can vectorise.
  if (settled(g, pull, c)) {
    // A closed gain writes +0.0 whatever its input's sign: a path it shuts
    // then reads as silent, and what follows it can rest.
    if (g == 0.0f) {
      spb::eachSample(n, [&](int32_t i) { out[i] = 0.0f; });
      return;
    }
    spb::eachSample(n, [&](int32_t i) { out[i] = g * in[i]; });
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    out[i] = g * in[i];
    g = g * c + pull;
  }
  state->gain = g;
  // The run list may stand in for it from now on (a copy, a clear): it is
  // told once, on the block where the glide ends.
  if (settled(g, pull, c)) graph_blockSettled(ctx);
}

// Settled where +0.0 in gives +0.0 out: a gain that is neither negative nor
// -0.0, nor infinite or NaN.
bool glideQuiet(const TorsaCore_Block_Ctx* ctx, float target, float c) {
  const float g = spb::stateOf<GainState>(ctx)->gain;
  return settled(g, (1.0f - c) * target, c) && !std::signbit(g) && std::isfinite(g);
}

// Settled at exactly unity: process writes its input as it stands (but for
// a denormal it flushes) and leaves its state alone until a new target.
bool glidePasses(const TorsaCore_Block_Ctx* ctx, float target, float c) {
  const float g = spb::stateOf<GainState>(ctx)->gain;
  return g == 1.0f && settled(g, (1.0f - c) * target, c);
}

// Settled at zero: process writes +0.0 whatever it is given.
bool glideShut(const TorsaCore_Block_Ctx* ctx, float target, float c) {
  const float g = spb::stateOf<GainState>(ctx)->gain;
  return g == 0.0f && settled(g, (1.0f - c) * target, c);
}

// A new target takes effect at once while the engine is in its immediate state.
void setTarget(TorsaCore_Block_Ctx* ctx, float* target, float value) {
  *target = value;
  if (spb::immediate(ctx)) spb::stateOf<GainState>(ctx)->gain = value;
}

float startGain(const TorsaCore_Block_Ctx* ctx) { return spb::immediate(ctx) ? 1.0f : 0.0f; }

float signedGain(float magnitude, int32_t invert) {
  const float m = std::fabs(magnitude);
  return invert != 0 ? -m : m;
}

// GainStage: 1 gain in dB, 2 invert flag (integer), 3 linear gain squared.
void dbGainInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<DbGainCoef>(ctx) = DbGainCoef{1.0f, 0};
  spb::stateOf<GainState>(ctx)->gain = startGain(ctx);
}

void dbGainSetParam(TorsaCore_Block_Ctx* ctx) {
  DbGainCoef* coef = spb::coefOf<DbGainCoef>(ctx);
  switch (ctx->paramIndex) {
    case 1: setTarget(ctx, &coef->target, signedGain(spb::lin(spb::paramFloat(ctx)), coef->invert)); break;
    case 2:
      coef->invert = spb::paramInt(ctx);
      setTarget(ctx, &coef->target, signedGain(coef->target, coef->invert));
      break;
    case 3: {
      const float v = spb::paramFloat(ctx);
      setTarget(ctx, &coef->target, v * v);
      break;
    }
    default: break;
  }
}

void dbGainProcess(TorsaCore_Block_Ctx* ctx) {
  glideLoop(ctx, spb::coefOf<DbGainCoef>(ctx)->target, kFixedGlide);
}

bool dbGainQuiet(const TorsaCore_Block_Ctx* ctx) {
  return glideQuiet(ctx, spb::coefOf<DbGainCoef>(ctx)->target, kFixedGlide);
}

bool dbGainPasses(const TorsaCore_Block_Ctx* ctx) {
  return glidePasses(ctx, spb::coefOf<DbGainCoef>(ctx)->target, kFixedGlide);
}

bool dbGainShut(const TorsaCore_Block_Ctx* ctx) {
  return glideShut(ctx, spb::coefOf<DbGainCoef>(ctx)->target, kFixedGlide);
}

// LinearGain: 1 linear gain, 3 linear gain squared.
void linGainInit(TorsaCore_Block_Ctx* ctx) {
  spb::coefOf<LinGainCoef>(ctx)->target = 1.0f;
  spb::stateOf<GainState>(ctx)->gain = startGain(ctx);
}

void linGainSetParam(TorsaCore_Block_Ctx* ctx) {
  LinGainCoef* coef = spb::coefOf<LinGainCoef>(ctx);
  const float v = spb::paramFloat(ctx);
  if (ctx->paramIndex == 1) setTarget(ctx, &coef->target, v);
  if (ctx->paramIndex == 3) setTarget(ctx, &coef->target, v * v);
}

void linGainProcess(TorsaCore_Block_Ctx* ctx) {
  glideLoop(ctx, spb::coefOf<LinGainCoef>(ctx)->target, kFixedGlide);
}

bool linGainQuiet(const TorsaCore_Block_Ctx* ctx) {
  return glideQuiet(ctx, spb::coefOf<LinGainCoef>(ctx)->target, kFixedGlide);
}

bool linGainPasses(const TorsaCore_Block_Ctx* ctx) {
  return glidePasses(ctx, spb::coefOf<LinGainCoef>(ctx)->target, kFixedGlide);
}

bool linGainShut(const TorsaCore_Block_Ctx* ctx) {
  return glideShut(ctx, spb::coefOf<LinGainCoef>(ctx)->target, kFixedGlide);
}

// WetMix: 2 gain in dB.
void wetMixSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex != 2) return;
  setTarget(ctx, &spb::coefOf<LinGainCoef>(ctx)->target, spb::lin(spb::paramFloat(ctx)));
}

// GainStageAdjustableGain: 1 gain in dB, 2 glide time in ms, 3 invert flag.
void adjDbGainInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<AdjDbGainCoef>(ctx) = AdjDbGainCoef{1.0f, spb::defaultGlide(spb::sampleRate(ctx)), 0};
  spb::stateOf<GainState>(ctx)->gain = startGain(ctx);
}

void adjDbGainSetParam(TorsaCore_Block_Ctx* ctx) {
  AdjDbGainCoef* coef = spb::coefOf<AdjDbGainCoef>(ctx);
  switch (ctx->paramIndex) {
    case 1: setTarget(ctx, &coef->target, signedGain(spb::lin(spb::paramFloat(ctx)), coef->invert)); break;
    case 2: coef->glide = spb::glide(spb::paramFloat(ctx), spb::sampleRate(ctx)); break;
    case 3:
      coef->invert = spb::paramInt(ctx);
      setTarget(ctx, &coef->target, signedGain(coef->target, coef->invert));
      break;
    default: break;
  }
}

void adjDbGainProcess(TorsaCore_Block_Ctx* ctx) {
  const AdjDbGainCoef* coef = spb::coefOf<AdjDbGainCoef>(ctx);
  glideLoop(ctx, coef->target, coef->glide);
}

bool adjDbGainPasses(const TorsaCore_Block_Ctx* ctx) {
  const AdjDbGainCoef* coef = spb::coefOf<AdjDbGainCoef>(ctx);
  return glidePasses(ctx, coef->target, coef->glide);
}

bool adjDbGainShut(const TorsaCore_Block_Ctx* ctx) {
  const AdjDbGainCoef* coef = spb::coefOf<AdjDbGainCoef>(ctx);
  return glideShut(ctx, coef->target, coef->glide);
}

// LinearGainAdjustableGain: 1 linear gain, 2 glide time in ms.
void adjLinGainInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<AdjLinGainCoef>(ctx) = AdjLinGainCoef{1.0f, spb::defaultGlide(spb::sampleRate(ctx))};
  spb::stateOf<GainState>(ctx)->gain = startGain(ctx);
}

void adjLinGainSetParam(TorsaCore_Block_Ctx* ctx) {
  AdjLinGainCoef* coef = spb::coefOf<AdjLinGainCoef>(ctx);
  if (ctx->paramIndex == 1) setTarget(ctx, &coef->target, spb::paramFloat(ctx));
  if (ctx->paramIndex == 2) coef->glide = spb::glide(spb::paramFloat(ctx), spb::sampleRate(ctx));
}

void adjLinGainProcess(TorsaCore_Block_Ctx* ctx) {
  const AdjLinGainCoef* coef = spb::coefOf<AdjLinGainCoef>(ctx);
  glideLoop(ctx, coef->target, coef->glide);
}

bool adjLinGainPasses(const TorsaCore_Block_Ctx* ctx) {
  const AdjLinGainCoef* coef = spb::coefOf<AdjLinGainCoef>(ctx);
  return glidePasses(ctx, coef->target, coef->glide);
}

bool adjLinGainShut(const TorsaCore_Block_Ctx* ctx) {
  const AdjLinGainCoef* coef = spb::coefOf<AdjLinGainCoef>(ctx);
  return glideShut(ctx, coef->target, coef->glide);
}

// GainStageFadeIn: silent until the first block run outside the immediate
// state, then fades to unity and stays there. 1 fade time in ms.
void fadeInInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<AdjLinGainCoef>(ctx) = AdjLinGainCoef{0.0f, spb::defaultGlide(spb::sampleRate(ctx))};
  spb::stateOf<GainState>(ctx)->gain = 0.0f;
}

void fadeInSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex != 1) return;
  spb::coefOf<AdjLinGainCoef>(ctx)->glide = spb::glide(spb::paramFloat(ctx), spb::sampleRate(ctx));
}

void fadeInProcess(TorsaCore_Block_Ctx* ctx) {
  AdjLinGainCoef* coef = spb::coefOf<AdjLinGainCoef>(ctx);
  if (!spb::immediate(ctx)) coef->target = 1.0f;
  glideLoop(ctx, coef->target, coef->glide);
}

// The fade-in says nothing of passing or shutting: its process sets its own
// target.
using GainTest = bool (*)(const TorsaCore_Block_Ctx*);
TorsaCore_Block_Desc* withCallbacks(TorsaCore_Block_Desc* desc, TorsaCore_Block_Fn init,
                                    TorsaCore_Block_Fn setParam, TorsaCore_Block_Fn process,
                                    GainTest quiet = nullptr, GainTest passes = nullptr, GainTest shut = nullptr) {
  desc->init = init;
  desc->setParam = setParam;
  desc->process = process;
  desc->quiet = quiet;
  desc->passes = passes;
  desc->shut = shut;
  // A settled gain stays where it is whatever it plays.
  desc->quietHolds = quiet != nullptr;
  desc->readsInputOnly = true;
  return desc;
}

}  // namespace

using spb::describe;

TorsaCore_Block_Desc* spb_getGainStage(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 128, "QvSPB_GainStage", "Gain", 1, 1, 8, 8, 0, 0, 0);
  return withCallbacks(&desc, dbGainInit, dbGainSetParam, dbGainProcess, dbGainQuiet, dbGainPasses, dbGainShut);
}

TorsaCore_Block_Desc* spb_getLinearGain(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 549, "QvSPB_LinearGain", "Linear Gain", 1, 1, 8, 8, 0, 0, 0);
  return withCallbacks(&desc, linGainInit, linGainSetParam, linGainProcess, linGainQuiet, linGainPasses, linGainShut);
}

TorsaCore_Block_Desc* spb_getWetMix(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 519, "QvSPB_WetMix", "Wet Mix", 1, 1, 8, 8, 0, 0, 0);
  return withCallbacks(&desc, linGainInit, wetMixSetParam, linGainProcess, linGainQuiet, linGainPasses, linGainShut);
}

TorsaCore_Block_Desc* spb_getGainStageAdjustableGain(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10002, "QvSPB_GainStageAdjustableGain", "Gain with Adjustable Smoothing", 1, 1, 16, 8, 0,
           0, 0);
  return withCallbacks(&desc, adjDbGainInit, adjDbGainSetParam, adjDbGainProcess, nullptr, adjDbGainPasses,
                       adjDbGainShut);
}

TorsaCore_Block_Desc* spb_getLinearGainAdjustableGain(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10003, "QvSPB_LinearGainAdjustableGain", "Linear Gain with Adjustable Smoothing", 1, 1, 8,
           8, 0, 0, 0);
  return withCallbacks(&desc, adjLinGainInit, adjLinGainSetParam, adjLinGainProcess, nullptr, adjLinGainPasses,
                       adjLinGainShut);
}

TorsaCore_Block_Desc* spb_getGainStageFadeIn(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10017, "QvSPB_GainStageFadeIn", "Gain Fade In", 1, 1, 8, 8, 0, 0, 0);
  return withCallbacks(&desc, fadeInInit, fadeInSetParam, fadeInProcess);
}
