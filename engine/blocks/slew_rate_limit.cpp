// The slew-rate limiter: the output may move by at most the rise limit up
// and the fall limit down per sample at six times the engine rate, each
// limit switching between two values at its own threshold.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/oversampling.h"

namespace {

struct SlewCoef {
  float upperThreshold;
  float riseAbove;
  float riseBelow;  // at or below the upper threshold
  float lowerThreshold;
  float fallAbove;  // fall limits are negative
  float fallBelow;
};

struct SlewState {
  float y;
  float oversampler[SPB_OVERSAMPLER_STATE_WORDS];
};

static_assert(sizeof(SlewCoef) == 24 && sizeof(SlewState) <= 136);

// Parameters are in quarters; the limits are per microsecond of input
// turned into per engine sample, worked out in double precision.
float quarter(float v) { return static_cast<float>(static_cast<double>(v) * 0.25); }
float limit(float v, float fs) { return static_cast<float>(1000000.0 / static_cast<double>(fs) * v * 0.25); }

void slewInit(TorsaCore_Block_Ctx* ctx) {
  spb_oversampleSetUp();
  const float fs = spb::sampleRate(ctx);
  *spb::stateOf<SlewState>(ctx) = SlewState{};
  const float r = limit(100.0f, fs);
  *spb::coefOf<SlewCoef>(ctx) = SlewCoef{100.0f, r, r, 100.0f, -r, -r};
}

void slewSetParam(TorsaCore_Block_Ctx* ctx) {
  SlewCoef* c = spb::coefOf<SlewCoef>(ctx);
  const float fs = spb::sampleRate(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 0: c->upperThreshold = quarter(v); break;
    case 1: c->riseAbove = limit(v, fs); break;
    case 2: c->riseBelow = limit(v, fs); break;
    case 3: c->lowerThreshold = quarter(v); break;
    case 4: c->fallAbove = -limit(v, fs); break;
    case 5: c->fallBelow = -limit(v, fs); break;
    default: break;
  }
}

void slewKernel(TorsaCore_Block_Ctx* ctx, const float* src, float* dst, int32_t count) {
  const SlewCoef* c = spb::coefOf<SlewCoef>(ctx);
  SlewState* s = spb::stateOf<SlewState>(ctx);
  float y = s->y;
  for (int32_t i = 0; i < count; ++i) {
    const float r = y > c->upperThreshold ? c->riseAbove : c->riseBelow;
    const float f = y > c->lowerThreshold ? c->fallAbove : c->fallBelow;
    float step = src[i] - y;
    if (step > r) step = r;
    if (!(step > f)) step = f;
    y += step;
    dst[i] = y;
  }
  s->y = y;
}

void slewProcess(TorsaCore_Block_Ctx* ctx) {
  spb_oversample6x(ctx->input, ctx->output, spb::stateOf<SlewState>(ctx)->oversampler, spb::blockLength(ctx),
                   slewKernel, ctx);
}

}  // namespace

TorsaCore_Block_Desc* spb_getSlewRateLimit(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 2095, "QvSPB_SlewRateLimit", "Slew Rate Limit", 1, 1, 24, 136, 0, 0, 0);
  desc.init = slewInit;
  desc.setParam = slewSetParam;
  desc.process = slewProcess;
  return &desc;
}
