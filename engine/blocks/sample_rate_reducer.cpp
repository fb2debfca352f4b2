// Sample-rate reduction: the input is sampled at the reduced rate (linearly
// interpolated at the crossing point) and the output glides from one held
// value to the next over one step.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

struct RateCoef {
  float step;         // input samples per held sample
  float inverseStep;
};

struct RateState {
  float countdown;
  float held;
  float previousHeld;
  float previousInput;
};

static_assert(sizeof(RateCoef) == 8 && sizeof(RateState) == 16);

void rateInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<RateCoef>(ctx) = RateCoef{2.0f, 0.5f};
  *spb::stateOf<RateState>(ctx) = RateState{1.0f, 0.0f, 0.0f, 0.0f};
}

// The reduced rate is held to (0, engine rate]: a step below one sample would
// let the countdown run away below zero and the interpolation weights grow
// without bound. A rate of zero or below (or NaN) is ignored.
void rateSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex != 1) return;
  const float rate = spb::sampleRate(ctx);
  float r = spb::paramFloat(ctx);
  if (!(r > 0.0f) || !(rate > 0.0f)) return;
  if (r > rate) r = rate;
  RateCoef* coef = spb::coefOf<RateCoef>(ctx);
  coef->inverseStep = r / rate;
  coef->step = rate / r;
}

void rateProcess(TorsaCore_Block_Ctx* ctx) {
  const RateCoef* coef = spb::coefOf<RateCoef>(ctx);
  RateState s = *spb::stateOf<RateState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  for (int32_t i = 0; i < n; ++i) {
    const float x = ctx->input[i];
    s.countdown -= 1.0f;
    if (s.countdown <= 0.0f) {
      s.previousHeld = s.held;
      s.held = -s.countdown * s.previousInput + (s.countdown + 1.0f) * x;
      s.countdown += coef->step;
    }
    const float t = s.countdown * coef->inverseStep;
    ctx->output[i] = (1.0f - t) * s.held + t * s.previousHeld;
    s.previousInput = x;
  }
  *spb::stateOf<RateState>(ctx) = s;
}

}  // namespace

TorsaCore_Block_Desc* spb_getSampleRateReducer(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 9123, "QvSPB_SampleRateReducer", "SampleRateReducer", 1, 1, 8, 16, 0, 0, 0);
  desc.init = rateInit;
  desc.setParam = rateSetParam;
  desc.process = rateProcess;
  return &desc;
}
