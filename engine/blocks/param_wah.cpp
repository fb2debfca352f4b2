// The parametric wah: a low boost through a one-pole pre-filter, then a
// state-variable band-pass whose frequency sweeps from the heel to the toe
// position. Gain, damping and frequency glide towards their targets.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/second_order.h"

namespace {

struct WahCoef {
  float gain;
  float damping;  // 1 / Q
  float freq;     // 2 pi f / fs at the current position
  float prePole;
  float preAmount;
  float glide;
  float heel;
  float toe;
  float position;  // 0 heel, 1 toe
};

struct WahState {
  float gain;
  float damping;
  float freq;
  float pre;
  float band;
  float low;
};

static_assert(sizeof(WahCoef) <= 40 && sizeof(WahState) == 24);

void wahInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<WahCoef>(ctx) = WahCoef{1.0f, 0.5f, 0.05f, 0.0f, 0.0f, 0.998f, 0.05f, 0.05f, 0.0f};
  *spb::stateOf<WahState>(ctx) = WahState{1.0f, 0.5f, 0.05f, 0.0f, 0.0f, 0.0f};
}

void placeFreq(WahCoef* c) { c->freq = c->heel + (c->toe - c->heel) * c->position; }

void wahSetParam(TorsaCore_Block_Ctx* ctx) {
  WahCoef* c = spb::coefOf<WahCoef>(ctx);
  const float fs = spb::sampleRate(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1:
      c->heel = spb::kTwoPi * v / fs;
      placeFreq(c);
      break;
    case 2:
      c->toe = spb::kTwoPi * v / fs;
      placeFreq(c);
      break;
    case 3:
      c->position = v;
      placeFreq(c);
      break;
    // A Q of 0 would make the damping infinite and the filter's memories
    // NaN for good; it leaves the band undamped instead.
    case 4: c->damping = spb::inv(v); break;
    case 5: c->gain = v; break;
    case 6: c->prePole = std::fabs(fs) <= 0.00001f ? 0.0f : std::exp(-spb::kTwoPi * v / fs); break;
    case 7: c->preAmount = v; break;
    default: break;
  }
  if ((ctx->paramIndex == 4 || ctx->paramIndex == 5) && spb::immediate(ctx)) {
    WahState* s = spb::stateOf<WahState>(ctx);
    s->damping = c->damping;
    s->gain = c->gain;
    s->freq = c->freq;
  }
}

void wahProcess(TorsaCore_Block_Ctx* ctx) {
  const WahCoef* c = spb::coefOf<WahCoef>(ctx);
  WahState* s = spb::stateOf<WahState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* in = ctx->input;
  float* out = ctx->output;
  const float p = c->prePole, preIn = (1.0f - c->prePole) * c->preAmount;
  const float keep = c->glide, rest = 1.0f - c->glide;
  float g = s->gain, q = s->damping, w = s->freq, pre = s->pre, band = s->band, low = s->low;
  for (int32_t i = 0; i < n; ++i) {
    const float x = in[i];
    pre = pre * p + x * preIn;
    const float boosted = x + pre;
    band = band + w * (g * boosted - low - q * band);
    out[i] = band;
    low = low + w * band;
    g = g * keep + c->gain * rest;
    q = q * keep + c->damping * rest;
    w = w * keep + c->freq * rest;
  }
  s->gain = g;
  s->damping = q;
  s->freq = w;
  s->pre = pre;
  s->band = band;
  s->low = low;
}

}  // namespace

TorsaCore_Block_Desc* spb_getWvParamWah(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 527, "QvSPB_WvParamWah", "Wv Parametric Wah", 1, 1, 40, 24, 0, 0, 0);
  desc.init = wahInit;
  desc.setParam = wahSetParam;
  desc.process = wahProcess;
  return &desc;
}
