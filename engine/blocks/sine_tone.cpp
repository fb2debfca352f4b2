// A test tone from a polynomial sine. It falls silent, and restarts at phase
// zero, while the engine is in its immediate-parameter (muted edit) state.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

struct SineCoef {
  float frequency;  // Hz
};

struct SineState {
  float phase;  // radians, in [-pi, pi)
};

static_assert(sizeof(SineCoef) <= 8 && sizeof(SineState) <= 8);

void sineInit(TorsaCore_Block_Ctx* ctx) {
  spb::coefOf<SineCoef>(ctx)->frequency = 100.0f;
  spb::stateOf<SineState>(ctx)->phase = 0.0f;
}

void sineSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex == 1) spb::coefOf<SineCoef>(ctx)->frequency = spb::paramFloat(ctx);
}

void sineProcess(TorsaCore_Block_Ctx* ctx) {
  SineState* state = spb::stateOf<SineState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  float* out = ctx->output;
  if (spb::immediate(ctx)) {
    for (int32_t i = 0; i < n; ++i) out[i] = 0.0f;
    state->phase = 0.0f;
    return;
  }
  // The polynomial holds only for a phase in [-pi, pi). Frequencies from 0 to
  // the engine rate keep it there with the single wrap; a negative, NaN or
  // larger one is held to a step of at most a full turn and wrapped both
  // ways, so the tone can never run off or stay NaN.
  float step = spb::kTwoPi * spb::coefOf<SineCoef>(ctx)->frequency / spb::sampleRate(ctx);
  if (!(step == step)) step = 0.0f;
  if (step > spb::kTwoPi) step = spb::kTwoPi;
  if (step < -spb::kTwoPi) step = -spb::kTwoPi;
  float p = state->phase;
  if (!(p >= -spb::kPi && p < spb::kPi)) p = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    const float d = 1.2732395f * p - 0.40528473f * p * std::fabs(p);
    out[i] = 0.998f * ((d * std::fabs(d) - d) * 0.225f + d);
    const float next = p + step;
    p = next >= spb::kPi ? next - spb::kTwoPi : next < -spb::kPi ? next + spb::kTwoPi : next;
  }
  state->phase = p;
}

}  // namespace

TorsaCore_Block_Desc* spb_getSine_Tone(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 9100, "QvSPB_Sine_Tone", "Sine Tone", 0, 1, 8, 8, 0, 0, 0);
  desc.init = sineInit;
  desc.setParam = sineSetParam;
  desc.process = sineProcess;
  return &desc;
}
