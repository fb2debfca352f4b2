// What every processing block shares: filling a descriptor, the decibel and
// glide conversions, the engine values blocks read, and conversions of
// parameter floats that can never be undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/runtime/graph/block.h"

namespace spb {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Every field not named is zeroed, the shared-area offset included: only the
// registry build calls a getter, and it writes the offset afterwards.
inline void describe(TorsaCore_Block_Desc* desc, int32_t typeId, const char* name,
                     const char* displayName, int32_t inputs, int32_t outputs,
                     uint64_t coefBytes, uint64_t stateBytes, uint64_t largeBytes,
                     uint64_t sharedBytes, int32_t parentTypeId) {
  *desc = TorsaCore_Block_Desc{};
  desc->typeId = typeId;
  desc->coefBytes = coefBytes;
  desc->stateBytes = stateBytes;
  desc->largeBytes = largeBytes;
  desc->sharedBytes = sharedBytes;
  desc->parentTypeId = parentTypeId;
  desc->inputCount = inputs;
  desc->outputCount = outputs;
  desc->name = name;
  desc->displayName = displayName;
}

// Decibels to gain; everything at or below -119 dB is silence.
inline float lin(float db) {
  if (!(db > -119.0f)) return 0.0f;
  return std::pow(10.0f, db * 0.05f);
}

inline float sampleRate(const TorsaCore_Block_Ctx* ctx) {
  return static_cast<float>(ctx->audio->sampleRate);
}

inline bool immediate(const TorsaCore_Block_Ctx* ctx) {
  return ctx->audio->immediateParams != 0;
}

inline int32_t blockLength(const TorsaCore_Block_Ctx* ctx) { return ctx->audio->blockLength; }
inline int32_t channelStride(const TorsaCore_Block_Ctx* ctx) { return ctx->audio->channelStride; }

// Per-sample one-pole coefficient for a glide of the given time in ms:
// exp(-1000 / (ms * rate)). A time of zero or below means no glide at all
// (coefficient 0): taken literally the formula would give 1 there and the
// gain would stay frozen, or grow without bound for a negative time.
inline float glide(float ms, float rate) {
  if (std::fabs(rate) <= 0.00001f) return 0.0f;
  if (!(ms > 0.0f)) return 0.0f;
  const float d = 1.0f / (ms * kTwoPi / 1000.0f);
  return std::exp(-kTwoPi * d / rate);
}

// The glide the gain family starts with: a time constant of 8.67 ms.
inline float defaultGlide(float rate) {
  if (std::fabs(rate) <= 0.00001f) return 0.0f;
  return std::exp(-115.33846f / rate);
}

// Float to int32, truncating toward zero; out-of-range values saturate and
// NaN gives 0.
inline int32_t saturatingInt(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The parameter word as its two possible readings.
inline float paramFloat(const TorsaCore_Block_Ctx* ctx) {
  float v;
  std::memcpy(&v, ctx->value, sizeof v);
  return v;
}

inline int32_t paramInt(const TorsaCore_Block_Ctx* ctx) {
  int32_t v;
  std::memcpy(&v, ctx->value, sizeof v);
  return v;
}

// The engine's own block is 16 samples. A loop of that fixed length is
// vectorised whole, without the count checks and remainder a loop of any
// length carries, which cost the cheap blocks more than their work; other
// lengths take the general loop. The body sees the same indices in the same
// order either way.
constexpr int32_t kUsualBlock = 16;

template <typename Body>
inline void eachSample(int32_t n, Body&& body) {
  if (n == kUsualBlock) {
    for (int32_t i = 0; i < kUsualBlock; ++i) body(i);
  } else {
    for (int32_t i = 0; i < n; ++i) body(i);
  }
}

template <typename T>
inline T* coefOf(const TorsaCore_Block_Ctx* ctx) {
  return static_cast<T*>(ctx->coef);
}

template <typename T>
inline T* stateOf(const TorsaCore_Block_Ctx* ctx) {
  return static_cast<T*>(ctx->state);
}

}  // namespace spb
