// The valve stages' oversampler: unity gain at DC through every factor,
// in-place runs equal to separate buffers, and a cleared state starting
// from zero memory.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/blocks/tube_oversampler.h"

namespace {

namespace os = spb::tube_os;

struct Rig {
  float scratch[6 * 16];
  TorsaCore_Engine_Audio audio{};
  TorsaCore_Block_Ctx ctx{};
  Rig() {
    std::memset(scratch, 0, sizeof scratch);
    audio.scratch1 = scratch;
    audio.scratch1Words = 6 * 16;
    audio.blockLength = 16;
    audio.channelStride = 16;
    audio.sampleRate = 48000;
    ctx.audio = &audio;
  }
};

void identity(TorsaCore_Block_Ctx*, const float* src, float* dst, int32_t n) {
  for (int32_t i = 0; i < n; ++i) dst[i] = src[i];
}

void cube(TorsaCore_Block_Ctx*, const float* src, float* dst, int32_t n) {
  for (int32_t i = 0; i < n; ++i) dst[i] = src[i] * src[i] * src[i];
}

TEST(TubeOversampler, ConstantSettlesToItselfAtEveryFactor) {
  for (int32_t factor : {1, 2, 4, 6}) {
    Rig rig;
    os::State state{};
    float in[16], out[16];
    for (float& v : in) v = 0.6f;
    for (int32_t k = 0; k < 40; ++k) os::run(factor, &rig.ctx, in, out, &state, cube);
    for (float v : out) EXPECT_NEAR(v, 0.216f, 1e-5f) << factor;
  }
}

TEST(TubeOversampler, InPlaceEqualsSeparateBuffers) {
  for (int32_t factor : {2, 4, 6}) {
    Rig a, b;
    os::State sa{}, sb{};
    for (int32_t k = 0; k < 8; ++k) {
      float in[16], out[16], inplace[16];
      for (int32_t i = 0; i < 16; ++i) in[i] = inplace[i] = std::sin(0.21f * static_cast<float>(16 * k + i));
      os::run(factor, &a.ctx, in, out, &sa, cube);
      os::run(factor, &b.ctx, inplace, inplace, &sb, cube);
      for (int32_t i = 0; i < 16; ++i) ASSERT_EQ(out[i], inplace[i]) << factor;
    }
  }
}

TEST(TubeOversampler, ClearedStateStartsFromSilence) {
  for (int32_t factor : {2, 4, 6}) {
    Rig rig;
    os::State state{};
    float in[16], out[16];
    for (float& v : in) v = 1.0f;
    os::run(factor, &rig.ctx, in, out, &state, identity);
    // The allpass cascades ramp up from zero memory: the first output is a
    // small fraction of the step, and the state is no longer zero.
    EXPECT_LT(std::fabs(out[0]), 0.5f) << factor;
    bool moved = false;
    for (const auto& slot : state.slot)
      for (float v : slot) moved = moved || v != 0.0f;
    EXPECT_TRUE(moved);
    state = os::State{};
    float again[16];
    os::run(factor, &rig.ctx, in, again, &state, identity);
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(again[i], out[i]) << factor;
  }
}

TEST(TubeOversampler, HalfBandPairPassesALowToneAtUnityGain) {
  // 2x up then down with an identity kernel: a 1 kHz tone keeps its level.
  Rig rig;
  os::State state{};
  std::vector<float> y;
  float peak = 0.0f;
  for (int32_t k = 0; k < 60; ++k) {
    float in[16], out[16];
    for (int32_t i = 0; i < 16; ++i) in[i] = std::sin(6.2831855f * 1000.0f * static_cast<float>(16 * k + i) / 48000.0f);
    os::run(2, &rig.ctx, in, out, &state, identity);
    if (k >= 20)
      for (float v : out) peak = std::fmax(peak, std::fabs(v));
  }
  EXPECT_NEAR(peak, 1.0f, 0.01f);
}

}  // namespace
