// Sample-rate changers for blocks that run a non-linear curve above the
// engine rate: a 2x interpolator and decimator made of two polyphase
// branches of first-order allpass sections (an IIR half-band pair), a 3x
// interpolator and decimator made of three single-section branches, and
// drivers that run a per-sample kernel at 1x, 2x, 4x or 6x over one engine
// block.
//
// The drivers work in the engine's first scratch area, which must hold 6N
// floats. Input and output may be the same buffer.
#pragma once

#include <cstdint>

#include "engine/runtime/graph/block.h"

enum {
  SPB_HALFBAND_STATE_WORDS = 8,     // branch A's four sections, then branch B's
  SPB_OVERSAMPLER_STATE_WORDS = 32,  // four filter slots of 8 floats
  SPB_OVERSAMPLER_STATE_BYTES = SPB_OVERSAMPLER_STATE_WORDS * 4,
  SPB_OVERSAMPLER_SCRATCH_BLOCKS = 6,  // scratch floats needed, in blocks of N
};

// The per-sample work a driver runs at the high rate: count samples from
// src to dst. The drivers always pass src == dst (the scratch area).
typedef void (*SPB_Oversample_Kernel)(TorsaCore_Block_Ctx* ctx, const float* src, float* dst, int32_t count);

// Chooses the filters' build for this machine (baseline, or AVX2 with FMA)
// if that is not done yet. The blocks that use the filters call it from
// init, so that the first render does not.
void spb_oversampleSetUp(void);

// n samples read at the given stride -> 2n contiguous samples.
void spb_interpolate2x(const float* in, float* out, int32_t n, int32_t inStride, float* state);
// Two of the above at once, each with its own input, output and state; the
// results are those of two separate calls, bit for bit. With a stride of 2
// each output may lie over its own input.
void spb_interpolate2xPair(const float* in0, const float* in1, float* out0, float* out1, int32_t n, int32_t inStride,
                           float* state0, float* state1);
// 2n contiguous samples -> n samples written at the given stride.
void spb_decimate2x(const float* in, float* out, int32_t n, int32_t outStride, float* state);
// n samples -> 3n; the state is three floats.
void spb_interpolate3x(const float* in, float* out, int32_t n, float* state);
// 3n samples -> n; the state is three floats.
void spb_decimate3x(const float* in, float* out, int32_t n, float* state);

// Each runs the kernel over one block of n input samples; the oversampler
// state is SPB_OVERSAMPLER_STATE_WORDS floats, cleared by the caller when
// its factor changes.
void spb_oversample1x(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx);
void spb_oversample2x(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx);
void spb_oversample4x(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx);
void spb_oversample6x(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx);
// The driver of the given factor (1, 2, 4 or 6); any other factor runs the
// kernel at the base rate.
void spb_oversampleBy(int32_t factor, const float* in, float* out, float* osState, int32_t n,
                      SPB_Oversample_Kernel kernel, TorsaCore_Block_Ctx* ctx);
// Only the way down from 6x: 6n samples of in (3x, then 2x decimation) to n
// samples of out. The kernel is not called.
void spb_decimate6xTail(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                        TorsaCore_Block_Ctx* ctx);
