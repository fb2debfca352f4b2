// Bit-depth reduction: the signal as a 32-bit fixed-point word keeps its top
// n bits; a fractional depth blends the n-bit and (n+1)-bit results.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

struct BitCoef {
  uint32_t mask0;  // top n bits
  uint32_t mask1;  // top n + 1 bits
  float fraction;
};

static_assert(sizeof(BitCoef) <= 16);

void bitInit(TorsaCore_Block_Ctx* ctx) {
  BitCoef* coef = spb::coefOf<BitCoef>(ctx);
  coef->mask0 = 0xffffffffu;
  coef->mask1 = 0xffffffffu;
  coef->fraction = 0.0f;
}

// Depths are held to [1, 32]: at 32 the signal passes unchanged, at 1 only
// the sign bit remains. NaN counts as 32.
void bitSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex != 1) return;
  float depth = spb::paramFloat(ctx);
  if (!(depth == depth) || depth > 32.0f) depth = 32.0f;
  if (depth < 1.0f) depth = 1.0f;
  const int32_t n = spb::saturatingInt(depth);
  BitCoef* coef = spb::coefOf<BitCoef>(ctx);
  coef->fraction = depth - static_cast<float>(n);
  coef->mask0 = 0xffffffffu << (static_cast<uint32_t>(32 - n) & 31u);
  coef->mask1 = 0xffffffffu << (static_cast<uint32_t>(31 - n) & 31u);
}

void bitProcess(TorsaCore_Block_Ctx* ctx) {
  const BitCoef* coef = spb::coefOf<BitCoef>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float keep = 1.0f - coef->fraction;
  const float blend = coef->fraction;
  for (int32_t i = 0; i < n; ++i) {
    float x = ctx->input[i];
    if (x > 1.0f) x = 1.0f;
    if (x < -1.0f) x = -1.0f;
    const uint32_t v = static_cast<uint32_t>(spb::saturatingInt(x * 2147483648.0f));
    const float a = static_cast<float>(static_cast<int32_t>(v & coef->mask0));
    const float b = static_cast<float>(static_cast<int32_t>(v & coef->mask1));
    ctx->output[i] = (a * keep + b * blend) * 4.656612873077393e-10f;
  }
}

}  // namespace

TorsaCore_Block_Desc* spb_getBitReducer(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 1079, "QvSPB_BitReducer", "BitReducer", 1, 1, 16, 0, 0, 0, 0);
  desc.init = bitInit;
  desc.setParam = bitSetParam;
  desc.process = bitProcess;
  return &desc;
}
