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


// The filters written the plain way, one allpass section after another per
// sample: the drivers and filters must give these values, whatever lanes
// they run the sections in. Built for the baseline they give them bit for
// bit; with FMA each product-sum rounds once instead of twice, so they may
// differ by float rounding, which kTolerance bounds (the signals stay
// within a few units).
namespace plain {

constexpr float kA[4] = {0.2059323f, 0.5693394f, 0.8229593f, 0.9694535f};
constexpr float kB[4] = {0.057516854f, 0.39220408f, 0.71391267f, 0.9042698f};
constexpr float kT[3] = {0.1013f, 0.3513f, 0.7396f};

float section(float c, float& s, float x) {
  const float w = x - c * s;
  const float y = c * w + s;
  s = w;
  return y;
}

float branch(const float* c, float* s, float x) {
  for (int k = 0; k < 4; ++k) x = section(c[k], s[k], x);
  return x;
}

void up2(const float* in, float* out, int32_t n, float* st) {
  for (int32_t i = 0; i < n; ++i) {
    out[2 * i] = branch(kB, st + 4, in[i]);
    out[2 * i + 1] = branch(kA, st, in[i]);
  }
}

void down2(const float* in, float* out, int32_t n, float* st) {
  for (int32_t i = 0; i < n; ++i) out[i] = 0.5f * (branch(kA, st, in[2 * i]) + branch(kB, st + 4, in[2 * i + 1]));
}

void up3(const float* in, float* out, int32_t n, float* st) {
  for (int32_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) out[3 * i + k] = section(kT[k], st[k], in[i]);
}

void down3(const float* in, float* out, int32_t n, float* st) {
  for (int32_t i = 0; i < n; ++i)
    out[i] = 0.33333334f * (section(kT[2], st[2], in[3 * i]) + section(kT[1], st[1], in[3 * i + 1]) +
                            section(kT[0], st[0], in[3 * i + 2]));
}

// The 6x driver: slots up 2x, up 3x, down 2x, down 3x.
void drive6(const float* in, float* out, int32_t n, float* st, void (*kernel)(float*, int32_t)) {
  std::vector<float> mid(2 * n), high(6 * n), back(2 * n);
  up2(in, mid.data(), n, st);
  up3(mid.data(), high.data(), 2 * n, st + 8);
  kernel(high.data(), 6 * n);
  down3(high.data(), back.data(), 2 * n, st + 24);
  down2(back.data(), out, n, st + 16);
}

}  // namespace plain

constexpr float kTolerance = 1e-5f;

// The largest difference between two runs of equal length.
float worst(const float* a, const float* b, size_t n) {
  float w = 0.0f;
  for (size_t i = 0; i < n; ++i) w = std::fmax(w, std::fabs(a[i] - b[i]));
  return w;
}

float worst(const std::vector<float>& a, const std::vector<float>& b) {
  EXPECT_EQ(a.size(), b.size());
  return worst(a.data(), b.data(), std::min(a.size(), b.size()));
}

std::vector<float> noise(size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-1.5f, 1.5f);
  std::vector<float> x(count);
  for (float& v : x) v = u(rng);
  return x;
}

void clipInPlace(float* x, int32_t n) {
  for (int32_t i = 0; i < n; ++i) x[i] = x[i] > 1.0f ? 1.0f : (x[i] < -1.0f ? -1.0f : x[i]);
}

void clipKernelSame(TorsaCore_Block_Ctx*, const float* src, float* dst, int32_t count) {
  std::memmove(dst, src, sizeof(float) * static_cast<size_t>(count));
  clipInPlace(dst, count);
}

TEST(OversamplerFilters, FollowThePlainSectionLoops) {
  const std::vector<float> x = noise(999, 5);
  // Odd lengths and state carried over from call to call.
  for (int32_t n : {1, 7, 16, 333}) {
    float st[8] = {}, ref[8] = {};
    std::vector<float> a(3 * x.size()), b(3 * x.size());
    for (size_t at = 0; at + n <= x.size(); at += n) {
      spb_interpolate2x(&x[at], &a[2 * at], n, 1, st);
      plain::up2(&x[at], &b[2 * at], n, ref);
    }
    ASSERT_LE(worst(a, b), kTolerance) << "2x up, n = " << n;
    ASSERT_LE(worst(st, ref, 8), kTolerance);
    for (size_t at = 0; at + 2 * n <= x.size(); at += 2 * n) {
      spb_decimate2x(&x[at], &a[at / 2], n, 1, st);
      plain::down2(&x[at], &b[at / 2], n, ref);
    }
    ASSERT_LE(worst(a, b), kTolerance) << "2x down, n = " << n;
    float t[3] = {}, tref[3] = {};
    for (size_t at = 0; at + n <= x.size(); at += n) {
      spb_interpolate3x(&x[at], &a[3 * at], n, t);
      plain::up3(&x[at], &b[3 * at], n, tref);
    }
    ASSERT_LE(worst(a, b), kTolerance) << "3x up, n = " << n;
    for (size_t at = 0; at + 3 * n <= x.size(); at += 3 * n) {
      spb_decimate3x(&x[at], &a[at / 3], n, t);
      plain::down3(&x[at], &b[at / 3], n, tref);
    }
    ASSERT_LE(worst(a, b), kTolerance) << "3x down, n = " << n;
    ASSERT_LE(worst(t, tref, 3), kTolerance);
  }
}

// The strided forms the half-rate blocks use, in place.
TEST(OversamplerFilters, StridedFormsWorkInPlace) {
  const std::vector<float> x = noise(64, 9);
  std::vector<float> a = x, b(64);
  float st[8] = {}, ref[8] = {};
  spb_interpolate2x(a.data(), a.data(), 32, 2, st);
  std::vector<float> even(32);
  for (int i = 0; i < 32; ++i) even[i] = x[2 * i];
  plain::up2(even.data(), b.data(), 32, ref);
  EXPECT_LE(worst(a, b), kTolerance);
  a = x;
  spb_decimate2x(a.data(), a.data(), 32, 2, st);
  plain::down2(x.data(), b.data(), 32, ref);
  for (int i = 0; i < 32; ++i) {
    ASSERT_NEAR(a[2 * i], b[i], kTolerance) << i;
    ASSERT_EQ(a[2 * i + 1], x[2 * i + 1]) << i;  // the odd places untouched
  }
}

// Two interpolators in one call must leave exactly what two calls of one
// leave: every output and every state word, bit for bit, with the state
// carried from call to call.
struct PairCase {
  const char* what;
  int32_t n;
  int32_t stride;
  bool inPlace;
};

const PairCase kPairCases[] = {
    {"one sample", 1, 1, false},
    {"half block", 8, 2, false},
    {"half block in place", 8, 2, true},
    {"odd length in place", 33, 2, true},
    {"long contiguous", 333, 1, false},
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.what; }

class InterpolatorPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(InterpolatorPair, GivesTheBitsOfTwoSingleRuns) {
  const PairCase& c = GetParam();
  const size_t span = static_cast<size_t>(2 * c.n);
  const std::vector<float> x0 = noise(span * 40, 21), x1 = noise(span * 40, 22);
  float st0[8] = {}, st1[8] = {}, ref0[8] = {}, ref1[8] = {};
  for (size_t at = 0; at < x0.size(); at += span) {
    // The inputs lie at the stride; the outputs fill 2n places.
    std::vector<float> a0(&x0[at], &x0[at] + span), a1(&x1[at], &x1[at] + span);
    std::vector<float> b0 = a0, b1 = a1;
    std::vector<float> outA0(span), outA1(span);
    float* dst0 = c.inPlace ? a0.data() : outA0.data();
    float* dst1 = c.inPlace ? a1.data() : outA1.data();
    spb_interpolate2xPair(a0.data(), a1.data(), dst0, dst1, c.n, c.stride, st0, st1);
    std::vector<float> outB0(span), outB1(span);
    spb_interpolate2x(b0.data(), c.inPlace ? b0.data() : outB0.data(), c.n, c.stride, ref0);
    spb_interpolate2x(b1.data(), c.inPlace ? b1.data() : outB1.data(), c.n, c.stride, ref1);
    const float* want0 = c.inPlace ? b0.data() : outB0.data();
    const float* want1 = c.inPlace ? b1.data() : outB1.data();
    ASSERT_EQ(std::memcmp(dst0, want0, sizeof(float) * span), 0) << "channel 0 at " << at;
    ASSERT_EQ(std::memcmp(dst1, want1, sizeof(float) * span), 0) << "channel 1 at " << at;
  }
  EXPECT_EQ(std::memcmp(st0, ref0, sizeof st0), 0);
  EXPECT_EQ(std::memcmp(st1, ref1, sizeof st1), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterpolatorPair, ::testing::ValuesIn(kPairCases), caseName<PairCase>);

TEST_F(HostTest, SixTimesDriverFollowsThePlainFilters) {
  TorsaCore_Block_Ctx ctx{};
  ctx.audio = &engine.audio;
  const std::vector<float> x = noise(BLOCKHOST_N * 30, 3);
  float st[SPB_OVERSAMPLER_STATE_WORDS] = {}, ref[SPB_OVERSAMPLER_STATE_WORDS] = {};
  for (size_t at = 0; at < x.size(); at += BLOCKHOST_N) {
    float out[BLOCKHOST_N], want[BLOCKHOST_N];
    // Every other block starts from the scratch area, as the valve stages
    // hand it their divided input.
    float* in = ctx.audio->scratch1 + (at / BLOCKHOST_N % 2 == 0 ? 0 : 3);
    std::memcpy(in, &x[at], sizeof out);
    plain::drive6(&x[at], want, BLOCKHOST_N, ref, clipInPlace);
    spb_oversample6x(in, out, st, BLOCKHOST_N, clipKernelSame, &ctx);
    ASSERT_LE(worst(out, want, BLOCKHOST_N), kTolerance) << at;
  }
  EXPECT_LE(worst(st, ref, SPB_OVERSAMPLER_STATE_WORDS), kTolerance);
}

}  // namespace
