// Stateless signal arithmetic: absolute value, maximum, sums and silence.
// They keep nothing, so they have no init and no parameters.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

void absProcess(TorsaCore_Block_Ctx* ctx) {
  const float* in = ctx->input;
  float* out = ctx->output;
  const int32_t n = spb::blockLength(ctx);
  spb::eachSample(n, [&](int32_t i) { out[i] = std::fabs(in[i]); });
}

void maxProcess(TorsaCore_Block_Ctx* ctx) {
  const int32_t n = spb::blockLength(ctx);
  const float* a = ctx->input;
  const float* b = ctx->input + spb::channelStride(ctx);
  float* out = ctx->output;
  spb::eachSample(n, [&](int32_t i) { out[i] = a[i] > b[i] ? a[i] : b[i]; });
}

void sumProcess(TorsaCore_Block_Ctx* ctx) {
  const int32_t n = spb::blockLength(ctx);
  const float* a = ctx->input;
  const float* b = ctx->input + spb::channelStride(ctx);
  float* out = ctx->output;
  spb::eachSample(n, [&](int32_t i) { out[i] = a[i] + b[i]; });
}

void sum3Process(TorsaCore_Block_Ctx* ctx) {
  const int32_t n = spb::blockLength(ctx);
  const int32_t s = spb::channelStride(ctx);
  const float* a = ctx->input;
  const float* b = a + s;
  const float* c = b + s;
  float* out = ctx->output;
  spb::eachSample(n, [&](int32_t i) { out[i] = a[i] + b[i] + c[i]; });
}

void zeroProcess(TorsaCore_Block_Ctx* ctx) {
  const int32_t n = spb::blockLength(ctx);
  float* out = ctx->output;
  spb::eachSample(n, [&](int32_t i) { out[i] = 0.0f; });
}

// +0.0 in gives +0.0 out, and there is nothing to keep.
bool alwaysQuiet(const TorsaCore_Block_Ctx*) { return true; }

// Each reads its input channels sample by sample into another channel and
// keeps nothing, so the list may hand it a copy's source in place.
TorsaCore_Block_Desc* stateless(TorsaCore_Block_Desc* desc, TorsaCore_Block_Fn process) {
  desc->process = process;
  desc->quiet = alwaysQuiet;
  desc->quietHolds = true;
  desc->readsInputOnly = true;
  return desc;
}

}  // namespace

using spb::describe;

TorsaCore_Block_Desc* spb_getAbs(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9117, "QvSPB_Abs", "Abs", 1, 1, 0, 0, 0, 0, 0);
  return stateless(&desc, absProcess);
}

TorsaCore_Block_Desc* spb_getMax(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9118, "QvSPB_Max", "Max", 2, 1, 0, 0, 0, 0, 0);
  return stateless(&desc, maxProcess);
}

TorsaCore_Block_Desc* spb_getSum(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9105, "QvSPB_Sum", "Sum", 2, 1, 0, 0, 0, 0, 0);
  desc.plainWork = TORSACORE_BLOCK_SUMS;
  return stateless(&desc, sumProcess);
}

TorsaCore_Block_Desc* spb_getSum_3x1(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9503, "QvSPB_Sum_3x1", "Sum_3x1", 3, 1, 0, 0, 0, 0, 0);
  desc.plainWork = TORSACORE_BLOCK_SUMS;
  return stateless(&desc, sum3Process);
}

TorsaCore_Block_Desc* spb_getZero(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9102, "QvSPB_Zero", "Zero", 0, 1, 0, 0, 0, 0, 0);
  desc.plainWork = TORSACORE_BLOCK_CLEARS;
  return stateless(&desc, zeroProcess);
}
