// A gain that ramps linearly between two levels on a trigger and reports
// when it arrives: the integer 1 at level A, 0 anywhere else.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

constexpr float kNear = 0.00001f;

struct RampCoef {
  float target;
  float increment;
  float length;  // samples
  float levelA;
  float levelB;
  TorsaCore_Graph_Port* node;
};

struct RampState {
  float gain;
};

static_assert(sizeof(RampCoef) == 32 && sizeof(RampState) <= 8);

bool near(float a, float b) { return std::fabs(a - b) < kNear; }

void postArrival(TorsaCore_Block_Ctx* ctx, const RampCoef* coef, float gain) {
  const int32_t arrived = near(gain, coef->levelA) ? 1 : 0;
  graph_postBlockValue(ctx, &arrived);
}

void rampInit(TorsaCore_Block_Ctx* ctx) {
  RampCoef* coef = spb::coefOf<RampCoef>(ctx);
  *coef = RampCoef{};
  coef->target = 1.0f;
  coef->levelA = 1.0f;
  coef->levelB = 0.0f;
  coef->length = 15840.001f;
  coef->node = ctx->self;
  spb::stateOf<RampState>(ctx)->gain = 1.0f;
}

void trigger(TorsaCore_Block_Ctx* ctx, float target) {
  RampCoef* coef = spb::coefOf<RampCoef>(ctx);
  const float gain = spb::stateOf<RampState>(ctx)->gain;
  coef->target = target;
  const float d = target - gain;
  const float length = spb::immediate(ctx) ? 1.0f : coef->length;
  if (std::fabs(d) < kNear) {
    coef->increment = d;
    postArrival(ctx, coef, gain);
    return;
  }
  coef->increment = length == 0.0f ? d : d / length;
}

// 1 and 2 trigger (integer) towards level A or B, 3 level A, 4 level B,
// 5 ramp time in seconds (used from the next trigger on).
void rampSetParam(TorsaCore_Block_Ctx* ctx) {
  RampCoef* coef = spb::coefOf<RampCoef>(ctx);
  switch (ctx->paramIndex) {
    case 1:
      if (spb::paramInt(ctx) != 0) trigger(ctx, coef->levelA);
      break;
    case 2:
      if (spb::paramInt(ctx) != 0) trigger(ctx, coef->levelB);
      break;
    case 3: coef->levelA = spb::paramFloat(ctx); break;
    case 4: coef->levelB = spb::paramFloat(ctx); break;
    case 5: {
      // A negative (or NaN) time would step away from the target and never
      // arrive; it ramps in no time instead.
      const float length = spb::sampleRate(ctx) * spb::paramFloat(ctx);
      coef->length = length >= 0.0f ? length : 0.0f;
      break;
    }
    default: break;
  }
}

void rampProcess(TorsaCore_Block_Ctx* ctx) {
  const RampCoef* coef = spb::coefOf<RampCoef>(ctx);
  RampState* state = spb::stateOf<RampState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* in = ctx->input;
  float* out = ctx->output;
  const float start = state->gain;
  float g = start;
  for (int32_t i = 0; i < n; ++i) {
    out[i] = g * in[i];
    g = std::fmin(std::fmax(g + coef->increment, coef->levelB), coef->levelA);
  }
  state->gain = g;
  if (near(coef->target, g) && !near(coef->target, start)) postArrival(ctx, coef, g);
}

}  // namespace

TorsaCore_Block_Desc* spb_getGainRamp(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 9016, "QvSPB_GainRamp", "Gain Ramp", 1, 1, 32, 8, 0, 0, 0);
  desc.init = rampInit;
  desc.setParam = rampSetParam;
  desc.process = rampProcess;
  return &desc;
}
