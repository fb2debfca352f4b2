// The 2x, 4x and 6x drivers and their filters, run on the host's scratch
// area with kernels that record or shape what they are given.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/blocks/oversampling.h"
#include "engine/blocks/tests/filter_measure.h"
#include "engine/blocks/tests/host_fixture.h"

namespace {

typedef void (*Driver)(const float*, float*, float*, int32_t, SPB_Oversample_Kernel, TorsaCore_Block_Ctx*);

struct Factor {
  const char* what;
  int32_t factor;
  Driver driver;
};

const Factor kFactors[] = {
    {"2x", 2, spb_oversample2x},
    {"4x", 4, spb_oversample4x},
    {"6x", 6, spb_oversample6x},
};

void PrintTo(const Factor& f, std::ostream* os) { *os << f.what; }

// What the kernel saw on its last call.
std::vector<float> g_seen;

void identityKernel(TorsaCore_Block_Ctx*, const float* src, float* dst, int32_t count) {
  g_seen.assign(src, src + count);
  for (int32_t i = 0; i < count; ++i) dst[i] = src[i];
}

void clipKernel(TorsaCore_Block_Ctx*, const float* src, float* dst, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const float x = src[i] * 3.0f;
    dst[i] = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x - x * x * x / 3.0f);
  }
}

class Oversampler : public HostTest, public ::testing::WithParamInterface<Factor> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ctx.audio = &engine.audio;
  }

  // Runs blocks of the signal through the driver; out may be the input.
  std::vector<float> drive(const std::vector<float>& x, float* state, SPB_Oversample_Kernel kernel,
                           bool inPlace) {
    std::vector<float> out(x.size());
    for (size_t at = 0; at + BLOCKHOST_N <= x.size(); at += BLOCKHOST_N) {
      float in[BLOCKHOST_N], res[BLOCKHOST_N];
      std::memcpy(in, &x[at], sizeof in);
      if (inPlace) {
        GetParam().driver(in, in, state, BLOCKHOST_N, kernel, &ctx);
        std::memcpy(&out[at], in, sizeof in);
      } else {
        GetParam().driver(in, res, state, BLOCKHOST_N, kernel, &ctx);
        std::memcpy(&out[at], res, sizeof res);
      }
    }
    return out;
  }

  TorsaCore_Block_Ctx ctx{};
};

TEST_P(Oversampler, DcPassesWithUnityGainAtEveryRate) {
  float state[SPB_OVERSAMPLER_STATE_WORDS] = {};
  const std::vector<float> out = drive(std::vector<float>(BLOCKHOST_N * 200, 0.75f), state, identityKernel, false);
  ASSERT_EQ(g_seen.size(), static_cast<size_t>(BLOCKHOST_N * GetParam().factor));
  for (float v : g_seen) EXPECT_NEAR(v, 0.75f, 1e-5f);  // the high rate
  for (size_t i = out.size() - BLOCKHOST_N; i < out.size(); ++i) EXPECT_NEAR(out[i], 0.75f, 1e-5f);
}

TEST_P(Oversampler, InPlaceEqualsSeparateBuffers) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> x(BLOCKHOST_N * 40);
  for (float& v : x) v = u(rng);
  float a[SPB_OVERSAMPLER_STATE_WORDS] = {}, b[SPB_OVERSAMPLER_STATE_WORDS] = {};
  EXPECT_EQ(drive(x, a, clipKernel, true), drive(x, b, clipKernel, false));
}

TEST_P(Oversampler, ClearedStateStartsFromZeroMemory) {
  const std::vector<float> tone = measure::sine(1000.0, 0.9, BLOCKHOST_N * 8);
  float fresh[SPB_OVERSAMPLER_STATE_WORDS] = {};
  const std::vector<float> first = drive(tone, fresh, clipKernel, false);
  float used[SPB_OVERSAMPLER_STATE_WORDS] = {};
  drive(measure::sine(3000.0, 0.5, BLOCKHOST_N * 5), used, clipKernel, false);
  std::memset(used, 0, sizeof used);
  EXPECT_EQ(drive(tone, used, clipKernel, false), first);
  // The filters delay the signal: the very first output of zero memory is
  // the filters' first response, far below the tone's peak.
  EXPECT_LT(std::fabs(first[0]), 0.01f);
}

TEST_P(Oversampler, LowToneComesBackDelayedAndWhole) {
  float state[SPB_OVERSAMPLER_STATE_WORDS] = {};
  const std::vector<float> tone = measure::sine(500.0, 0.5, BLOCKHOST_N * 300);
  const std::vector<float> out = drive(tone, state, identityKernel, false);
  EXPECT_NEAR(measure::amplitudeAt(out, 500.0, BLOCKHOST_N * 100), 0.5, 0.0005);
}

INSTANTIATE_TEST_SUITE_P(Factors, Oversampler, ::testing::ValuesIn(kFactors), caseName<Factor>);

TEST_F(HostTest, BaseRateDriverRunsTheKernelOnce) {
  TorsaCore_Block_Ctx ctx{};
  ctx.audio = &engine.audio;
  float in[BLOCKHOST_N], out[BLOCKHOST_N];
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = 0.01f * i;
  float state[SPB_OVERSAMPLER_STATE_WORDS] = {};
  spb_oversample1x(in, out, state, BLOCKHOST_N, identityKernel, &ctx);
  EXPECT_EQ(g_seen, std::vector<float>(in, in + BLOCKHOST_N));
  EXPECT_EQ(std::vector<float>(out, out + BLOCKHOST_N), g_seen);
}

// The tail is the way down of the 6x driver on its own.
TEST_F(HostTest, SixTimesTailMatchesTheDriversWayDown) {
  TorsaCore_Block_Ctx ctx{};
  ctx.audio = &engine.audio;
  float driver[SPB_OVERSAMPLER_STATE_WORDS] = {}, tail[SPB_OVERSAMPLER_STATE_WORDS] = {};
  const std::vector<float> tone = measure::sine(2500.0, 0.8, BLOCKHOST_N * 6);
  for (size_t at = 0; at < tone.size(); at += BLOCKHOST_N) {
    float out[BLOCKHOST_N], fromTail[BLOCKHOST_N];
    spb_oversample6x(&tone[at], out, driver, BLOCKHOST_N, identityKernel, &ctx);
    std::vector<float> high = g_seen;
    spb_decimate6xTail(high.data(), fromTail, tail, BLOCKHOST_N, nullptr, &ctx);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) ASSERT_EQ(fromTail[i], out[i]) << at + i;
  }
}

TEST_F(HostTest, ThreeTimesPairAveragesBackToTheInput) {
  float up[3] = {}, down[3] = {};
  std::vector<float> high(3 * 64), back(64);
  const std::vector<float> dc(64, -0.4f);
  spb_interpolate3x(dc.data(), high.data(), 64, up);
  spb_decimate3x(high.data(), back.data(), 64, down);
  EXPECT_NEAR(high.back(), -0.4f, 1e-5f);
  EXPECT_NEAR(back.back(), -0.4f, 1e-5f);
}

// An engine configured with less scratch than 6N runs the kernel at the
// base rate instead of writing past its scratch area.
TEST_F(HostTest, TooLittleScratchFallsBackToTheBaseRate) {
  TorsaCore_Block_Ctx ctx{};
  ctx.audio = &engine.audio;
  engine.audio.scratch1Words = 6 * BLOCKHOST_N - 1;
  float in[BLOCKHOST_N], out[BLOCKHOST_N];
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = 0.02f * i;
  float state[SPB_OVERSAMPLER_STATE_WORDS] = {};
  for (Driver d : {spb_oversample2x, spb_oversample4x, spb_oversample6x}) {
    d(in, out, state, BLOCKHOST_N, identityKernel, &ctx);
    EXPECT_EQ(g_seen.size(), static_cast<size_t>(BLOCKHOST_N));
    EXPECT_EQ(std::vector<float>(out, out + BLOCKHOST_N), std::vector<float>(in, in + BLOCKHOST_N));
  }
  engine.audio.scratch1Words = BLOCKHOST_SCRATCH1_WORDS;
}

}  // namespace
