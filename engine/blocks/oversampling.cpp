#include "engine/blocks/oversampling.h"

namespace {

// Branch coefficients of the 2x half-band pair, sections in series order.
constexpr float kBranchA[4] = {0.2059323f, 0.5693394f, 0.8229593f, 0.9694535f};
constexpr float kBranchB[4] = {0.057516854f, 0.39220408f, 0.71391267f, 0.9042698f};
// The three 3x branches; state word k belongs to coefficient k.
constexpr float kThird[3] = {0.1013f, 0.3513f, 0.7396f};
constexpr float kThirdScale = 0.33333334f;

// Slots of the oversampler state.
constexpr int32_t kSlotUp1 = 0;     // base rate -> 2x
constexpr int32_t kSlotUp2 = 8;     // 2x -> 4x, or 2x -> 6x
constexpr int32_t kSlotDownLast = 16;  // 2x -> base rate
constexpr int32_t kSlotDownFirst = 24;  // from the highest rate

// First-order allpass (c + z^-1) / (1 + c z^-1) in the form the branches
// use; unity gain at DC.
inline float section(float c, float& s, float x) {
  const float w = x - c * s;
  const float y = c * w + s;
  s = w;
  return y;
}

inline float branch(const float* c, float* s, float x) {
  x = section(c[0], s[0], x);
  x = section(c[1], s[1], x);
  x = section(c[2], s[2], x);
  return section(c[3], s[3], x);
}

// The kernel's high-rate buffer needs 6N floats of scratch whatever the
// factor; an engine configured with less runs the kernel at the base rate
// rather than write past its scratch area.
bool scratchHolds(const TorsaCore_Block_Ctx* ctx, int32_t n) {
  const TorsaCore_Engine_Audio* audio = ctx->audio;
  return audio->scratch1 != nullptr && n >= 0 &&
         static_cast<int64_t>(audio->scratch1Words) >= static_cast<int64_t>(n) * SPB_OVERSAMPLER_SCRATCH_BLOCKS;
}

}  // namespace

void spb_interpolate2x(const float* in, float* out, int32_t n, int32_t inStride, float* state) {
  float* a = state;
  float* b = state + 4;
  for (int32_t i = 0; i < n; ++i) {
    const float x = in[i * inStride];
    const float first = branch(kBranchB, b, x);
    const float second = branch(kBranchA, a, x);
    out[2 * i] = first;
    out[2 * i + 1] = second;
  }
}

void spb_decimate2x(const float* in, float* out, int32_t n, int32_t outStride, float* state) {
  float* a = state;
  float* b = state + 4;
  for (int32_t i = 0; i < n; ++i) {
    const float x0 = in[2 * i];
    const float x1 = in[2 * i + 1];
    out[i * outStride] = 0.5f * (branch(kBranchA, a, x0) + branch(kBranchB, b, x1));
  }
}

void spb_interpolate3x(const float* in, float* out, int32_t n, float* state) {
  for (int32_t i = 0; i < n; ++i) {
    const float x = in[i];
    const float y0 = section(kThird[0], state[0], x);
    const float y1 = section(kThird[1], state[1], x);
    const float y2 = section(kThird[2], state[2], x);
    out[3 * i] = y0;
    out[3 * i + 1] = y1;
    out[3 * i + 2] = y2;
  }
}

void spb_decimate3x(const float* in, float* out, int32_t n, float* state) {
  for (int32_t i = 0; i < n; ++i) {
    const float x0 = in[3 * i];
    const float x1 = in[3 * i + 1];
    const float x2 = in[3 * i + 2];
    out[i] = kThirdScale * (section(kThird[2], state[2], x0) + section(kThird[1], state[1], x1) +
                            section(kThird[0], state[0], x2));
  }
}

void spb_oversample1x(const float* in, float* out, float* /*osState*/, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx) {
  (void)n;  // the base rate always runs one whole engine block
  kernel(ctx, in, out, ctx->audio->blockLength);
}

void spb_oversample2x(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx) {
  if (!scratchHolds(ctx, n)) return kernel(ctx, in, out, n);
  float* s = ctx->audio->scratch1;
  float* high = s + 2 * n;
  spb_interpolate2x(in, high, n, 1, osState + kSlotUp1);
  kernel(ctx, high, high, 2 * n);
  spb_decimate2x(high, out, n, 1, osState + kSlotDownLast);
}

void spb_oversample4x(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx) {
  if (!scratchHolds(ctx, n)) return kernel(ctx, in, out, n);
  float* s = ctx->audio->scratch1;
  float* mid = s + 4 * n;
  spb_interpolate2x(in, mid, n, 1, osState + kSlotUp1);
  spb_interpolate2x(mid, s, 2 * n, 1, osState + kSlotUp2);
  kernel(ctx, s, s, 4 * n);
  spb_decimate2x(s, s, 2 * n, 1, osState + kSlotDownFirst);
  spb_decimate2x(s, out, n, 1, osState + kSlotDownLast);
}

void spb_oversample6x(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx) {
  if (!scratchHolds(ctx, n)) return kernel(ctx, in, out, n);
  float* s = ctx->audio->scratch1;
  float* mid = s + 4 * n;
  spb_interpolate2x(in, mid, n, 1, osState + kSlotUp1);
  // Writing 3 samples per input from the start of the area never overtakes
  // the inputs still to be read at 4N on.
  spb_interpolate3x(mid, s, 2 * n, osState + kSlotUp2);
  kernel(ctx, s, s, 6 * n);
  spb_decimate3x(s, s, 2 * n, osState + kSlotDownFirst);
  spb_decimate2x(s, out, n, 1, osState + kSlotDownLast);
}

void spb_decimate6xTail(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel /*kernel*/,
                        TorsaCore_Block_Ctx* /*ctx*/) {
  // Two 3x results make one 2x pair; done pair by pair it needs no scratch
  // and stays safe when out is in.
  float* third = osState + kSlotDownFirst;
  float* half = osState + kSlotDownLast;
  for (int32_t i = 0; i < n; ++i) {
    float pair[2];
    spb_decimate3x(in + 6 * i, pair, 2, third);
    spb_decimate2x(pair, out + i, 1, 1, half);
  }
}

void spb_oversampleBy(int32_t factor, const float* in, float* out, float* osState, int32_t n,
                      SPB_Oversample_Kernel kernel, TorsaCore_Block_Ctx* ctx) {
  switch (factor) {
    case 2: return spb_oversample2x(in, out, osState, n, kernel, ctx);
    case 4: return spb_oversample4x(in, out, osState, n, kernel, ctx);
    case 6: return spb_oversample6x(in, out, osState, n, kernel, ctx);
    default: return spb_oversample1x(in, out, osState, n, kernel, ctx);
  }
}
