// Two-input mixers: each input has its own gain in dB, smoothed per sample.
// The three types behave the same; programs tell them apart by type id only.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

struct MixCoef {
  float target[2];
};

struct MixState {
  float gain[2];
};

static_assert(sizeof(MixCoef) == 8 && sizeof(MixState) == 8);

// Targets and gains start at 0, so a new mixer fades in.
void mixInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<MixCoef>(ctx) = MixCoef{};
  *spb::stateOf<MixState>(ctx) = MixState{};
}

void mixSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex != 1 && ctx->paramIndex != 2) return;
  const uint32_t k = ctx->paramIndex - 1;
  MixCoef* coef = spb::coefOf<MixCoef>(ctx);
  coef->target[k] = spb::lin(spb::paramFloat(ctx));
  if (spb::immediate(ctx)) spb::stateOf<MixState>(ctx)->gain[k] = coef->target[k];
}

void mixProcess(TorsaCore_Block_Ctx* ctx) {
  const MixCoef* coef = spb::coefOf<MixCoef>(ctx);
  MixState* state = spb::stateOf<MixState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* a = ctx->input;
  const float* b = ctx->input + spb::channelStride(ctx);
  float* out = ctx->output;
  const float t1 = coef->target[0] * 0.01653f;
  const float t2 = coef->target[1] * 0.01653f;
  float g1 = state->gain[0];
  float g2 = state->gain[1];
  // Both gains at rest: once a step leaves a gain where it is, so does every
  // later step, and the block is a plain weighted sum the compiler can
  // vectorise.
  if (g1 * 0.98347f + t1 == g1 && g2 * 0.98347f + t2 == g2) {
    spb::eachSample(n, [&](int32_t i) { out[i] = g1 * a[i] + g2 * b[i]; });
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    g1 = g1 * 0.98347f + t1;
    g2 = g2 * 0.98347f + t2;
    out[i] = g1 * a[i] + g2 * b[i];
  }
  state->gain[0] = g1;
  state->gain[1] = g2;
}

TorsaCore_Block_Desc* mixer(TorsaCore_Block_Desc* desc) {
  desc->init = mixInit;
  desc->setParam = mixSetParam;
  desc->process = mixProcess;
  return desc;
}

}  // namespace

using spb::describe;

TorsaCore_Block_Desc* spb_getMonoMix(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 137, "QvSPB_MonoMix", "Mono Mix", 2, 1, 8, 8, 0, 0, 0);
  return mixer(&desc);
}

TorsaCore_Block_Desc* spb_getDirectMix(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 546, "QvSPB_DirectMix", "Direct Mix", 2, 1, 8, 8, 0, 0, 0);
  return mixer(&desc);
}

TorsaCore_Block_Desc* spb_getMix2_1(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 132, "QvSPB_Mix2_1", "Mix 2 to 1", 2, 1, 8, 8, 0, 0, 0);
  return mixer(&desc);
}
