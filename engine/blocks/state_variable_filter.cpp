// The state-variable filter: low-, band- or high-pass output, alone or added
// to the dry signal as a boost, or as a cut that feeds the filter from the
// block's own previous output. The frequency glides; nothing transcendental
// runs per sample.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/second_order.h"

namespace {

struct SvfCoef {
  int32_t mode;   // 0 dry, 1-3 low/band/high pass, 4-6 the same as boost or cut
  float inGain;   // filter input from the dry signal
  float amount;   // boost/cut as lin(|dB|) - 1, negative for a cut
  float dryGain;
  float outFeedback;  // filter input from the previous output
  float targetFreq;   // 2 pi f / fs
  float damping;      // 1 / Q
  float glideCoef;
};

struct SvfState {
  float freq;
  float band;
  float low;
  float previous;
};

static_assert(sizeof(SvfCoef) == 32 && sizeof(SvfState) == 16);

void applyMode(SvfCoef* c) {
  if (c->mode == 0) {
    c->dryGain = 1.0f;
    c->outFeedback = 0.0f;
    c->inGain = 0.0f;
  } else if (c->mode >= 1 && c->mode <= 3) {
    c->inGain = 1.0f;
    c->dryGain = 0.0f;
    c->outFeedback = 0.0f;
  } else if (c->mode >= 4 && c->mode <= 6) {
    c->dryGain = 1.0f;
    if (c->amount >= 0.0f) {
      c->inGain = c->amount;
      c->outFeedback = 0.0f;
    } else {
      c->inGain = 0.0f;
      c->outFeedback = c->amount;
    }
  }
}

void svfInit(TorsaCore_Block_Ctx* ctx) {
  SvfCoef* c = spb::coefOf<SvfCoef>(ctx);
  const float fs = spb::sampleRate(ctx);
  *c = SvfCoef{};
  c->targetFreq = spb::kTwoPi * 500.0f / fs;
  c->damping = 1.0f;
  c->glideCoef = spb::glide(8.670135f, fs);
  c->mode = 0;
  c->amount = 0.0f;
  applyMode(c);
  *spb::stateOf<SvfState>(ctx) = SvfState{c->targetFreq, 0.0f, 0.0f, 0.0f};
}

void svfSetParam(TorsaCore_Block_Ctx* ctx) {
  SvfCoef* c = spb::coefOf<SvfCoef>(ctx);
  const float fs = spb::sampleRate(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1:
      c->targetFreq = 2.0f * v * spb::kPi / fs;
      // During a muted edit the frequency moves at once instead of gliding.
      if (spb::immediate(ctx)) spb::stateOf<SvfState>(ctx)->freq = c->targetFreq;
      break;
    case 2: c->damping = spb::inv(v); break;
    case 3: {
      const float x = spb::lin(std::fabs(v)) - 1.0f;
      c->amount = v < 0.0f ? -x : x;
      applyMode(c);
      break;
    }
    case 4:
      c->mode = spb::paramInt(ctx);
      applyMode(c);
      break;
    case 5: c->glideCoef = spb::glide(v, fs); break;
    default: break;
  }
}

void svfProcess(TorsaCore_Block_Ctx* ctx) {
  const SvfCoef* c = spb::coefOf<SvfCoef>(ctx);
  SvfState* s = spb::stateOf<SvfState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* in = ctx->input;
  float* out = ctx->output;
  const float gi = c->inGain, gd = c->dryGain, gf = c->outFeedback, d = c->damping;
  const float keep = c->glideCoef, pull = (1.0f - c->glideCoef) * c->targetFreq;
  const int32_t mode = c->mode;
  float w = s->freq, band = s->band, low = s->low, prev = s->previous;
  float pick = 0.0f;  // an unknown mode keeps the last pick, none at first
  for (int32_t i = 0; i < n; ++i) {
    const float x = in[i];
    low = low + w * band;
    const float high = (x * gi + gf * prev - band) * d - low;
    band = band + w * high;
    w = keep * w + pull;
    switch (mode) {
      case 0: pick = 0.0f; break;
      case 1: case 4: pick = low; break;
      case 2: case 5: pick = band; break;
      case 3: case 6: pick = high; break;
      default: break;
    }
    prev = x * gd + pick;
    out[i] = prev;
  }
  s->freq = w;
  s->band = band;
  s->low = low;
  s->previous = prev;
}

}  // namespace

TorsaCore_Block_Desc* spb_getStateVariableFilter(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 609, "QvSPB_StateVariableFilter", "State Variable Filter", 1, 1, 32, 16, 0, 0, 0);
  desc.init = svfInit;
  desc.setParam = svfSetParam;
  desc.process = svfProcess;
  return &desc;
}
