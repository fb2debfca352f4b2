// Oversampled runs of a per-sample transfer curve for the valve stages: an
// IIR half-band pair for 2x (two polyphase branches of first-order allpass
// sections) and three single-section branches for 3x, chained into 2x, 4x
// and 6x drivers that work in the engine's first scratch area.
#pragma once

#include <cstdint>

#include "engine/runtime/block.h"

namespace spb::tube_os {

// A kernel transforms count samples from src to dst; the drivers call it in
// place on the scratch area, the base-rate entry from input to output.
typedef void (*Kernel)(TorsaCore_Block_Ctx* ctx, const float* src, float* dst, int32_t count);

// 128 bytes: slot 0 first interpolator (2x), slot 1 second interpolator (2x
// or 3x), slot 2 last decimator (2x), slot 3 first decimator (highest rate).
struct State {
  float slot[4][8];
};
static_assert(sizeof(State) == 128);

void interpolate2x(const float* in, float* out, int32_t n, int32_t inStride, float* state);
void decimate2x(const float* in, float* out, int32_t n, int32_t outStride, float* state);
void interpolate3x(const float* in, float* out, int32_t n, float* state);
void decimate3x(const float* in, float* out, int32_t n, float* state);

// The scratch area must hold 6 N floats. Input and output may coincide.
void runBase(TorsaCore_Block_Ctx* ctx, const float* in, float* out, Kernel kernel);
void run2x(TorsaCore_Block_Ctx* ctx, const float* in, float* out, State* state, Kernel kernel);
void run4x(TorsaCore_Block_Ctx* ctx, const float* in, float* out, State* state, Kernel kernel);
void run6x(TorsaCore_Block_Ctx* ctx, const float* in, float* out, State* state, Kernel kernel);

// Dispatch by factor (1, 2, 4 or 6); other factors run at the base rate.
void run(int32_t factor, TorsaCore_Block_Ctx* ctx, const float* in, float* out, State* state, Kernel kernel);

}  // namespace spb::tube_os
