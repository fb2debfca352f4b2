/*
 * Raises a block to two, four or six times its rate, runs the kernel there and brings the result
 * back down. The interpolators feed one input to parallel allpass branches and interleave their
 * outputs; the decimators average the branches over neighbouring samples. The run functions chain
 * these stages inside scratch1. Each stage keeps its filter memory in its own State slot, so
 * successive blocks of one signal need the same State, in order.
 */
#include "engine/blocks/tube_oversampler.h"

namespace spb::tube_os {
namespace {

constexpr float kBranchA[4] = {0.2059323f, 0.5693394f, 0.8229593f, 0.9694535f};
constexpr float kBranchB[4] = {0.057516854f, 0.39220408f, 0.71391267f, 0.9042698f};
constexpr float kThird[3] = {0.1013f, 0.3513f, 0.7396f};

// First-order allpass (c + z^-1) / (1 + c z^-1) with one stored value: the gain is 1 at every
// frequency, and a settled constant passes unchanged.
inline float section(float x, float c, float* s) {
  const float w = x - c * *s;
  const float y = c * w + *s;
  *s = w;
  return y;
}

inline float branch(float x, const float* c, float* s) {
  for (int k = 0; k < 4; ++k) x = section(x, c[k], &s[k]);
  return x;
}

}  // namespace

void interpolate2x(const float* in, float* out, int32_t n, int32_t inStride, float* state) {
  // Read the whole input first per step: out may overlap in's later part.
  for (int32_t i = 0; i < n; ++i) {
    const float x = in[i * inStride];
    const float b = branch(x, kBranchB, state + 4);
    const float a = branch(x, kBranchA, state);
    out[2 * i] = b;
    out[2 * i + 1] = a;
  }
}

void decimate2x(const float* in, float* out, int32_t n, int32_t outStride, float* state) {
  for (int32_t i = 0; i < n; ++i) {
    const float x0 = in[2 * i];
    const float x1 = in[2 * i + 1];
    // The branches are crossed against interpolate2x: the even sample came out of B and now takes
    // A, the odd one the reverse, so both paths contain both branches.
    out[i * outStride] = 0.5f * (branch(x0, kBranchA, state) + branch(x1, kBranchB, state + 4));
  }
}

void interpolate3x(const float* in, float* out, int32_t n, float* state) {
  for (int32_t i = 0; i < n; ++i) {
    const float x = in[i];
    const float y0 = section(x, kThird[0], &state[0]);
    const float y1 = section(x, kThird[1], &state[1]);
    const float y2 = section(x, kThird[2], &state[2]);
    out[3 * i] = y0;
    out[3 * i + 1] = y1;
    out[3 * i + 2] = y2;
  }
}

void decimate3x(const float* in, float* out, int32_t n, float* state) {
  for (int32_t i = 0; i < n; ++i) {
    const float x0 = in[3 * i], x1 = in[3 * i + 1], x2 = in[3 * i + 2];
    out[i] = 0.33333334f * (section(x0, kThird[2], &state[2]) + section(x1, kThird[1], &state[1]) +
                            section(x2, kThird[0], &state[0]));
  }
}

void runBase(TorsaCore_Block_Ctx* ctx, const float* in, float* out, Kernel kernel) {
  kernel(ctx, in, out, ctx->audio->blockLength);
}

void run2x(TorsaCore_Block_Ctx* ctx, const float* in, float* out, State* state, Kernel kernel) {
  const int32_t n = ctx->audio->blockLength;
  float* s = ctx->audio->scratch1;
  interpolate2x(in, s + 2 * n, n, 1, state->slot[0]);
  kernel(ctx, s + 2 * n, s + 2 * n, 2 * n);
  decimate2x(s + 2 * n, out, n, 1, state->slot[2]);
}

void run4x(TorsaCore_Block_Ctx* ctx, const float* in, float* out, State* state, Kernel kernel) {
  const int32_t n = ctx->audio->blockLength;
  float* s = ctx->audio->scratch1;
  interpolate2x(in, s + 4 * n, n, 1, state->slot[0]);
  interpolate2x(s + 4 * n, s, 2 * n, 1, state->slot[1]);
  kernel(ctx, s, s, 4 * n);
  // In place works because step i writes index i only after reading 2i and 2i + 1.
  decimate2x(s, s, 2 * n, 1, state->slot[3]);
  decimate2x(s, out, n, 1, state->slot[2]);
}

void run6x(TorsaCore_Block_Ctx* ctx, const float* in, float* out, State* state, Kernel kernel) {
  const int32_t n = ctx->audio->blockLength;
  float* s = ctx->audio->scratch1;
  interpolate2x(in, s + 4 * n, n, 1, state->slot[0]);
  // Source and destination overlap here. With n = 16 the 32 inputs lie at 64..95 and the output
  // fills 0..95: step i reads 64 + i before writing up to 3i + 2, and the writes catch up with the
  // reads only in the last step, at 95.
  interpolate3x(s + 4 * n, s, 2 * n, state->slot[1]);
  kernel(ctx, s, s, 6 * n);
  decimate3x(s, s, 2 * n, state->slot[3]);
  decimate2x(s, out, n, 1, state->slot[2]);
}

void run(int32_t factor, TorsaCore_Block_Ctx* ctx, const float* in, float* out, State* state, Kernel kernel) {
  switch (factor) {
    case 2: run2x(ctx, in, out, state, kernel); break;
    case 4: run4x(ctx, in, out, state, kernel); break;
    case 6: run6x(ctx, in, out, state, kernel); break;
    default: runBase(ctx, in, out, kernel); break;
  }
}

}  // namespace spb::tube_os
