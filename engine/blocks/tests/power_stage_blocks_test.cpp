// Mains ripple, bypass capacitor, gain and clip, the sag detectors and the
// sag filter.
#include <cmath>
#include <random>
#include <vector>

#include "engine/blocks/tests/filter_measure.h"
#include "engine/blocks/tests/host_fixture.h"

namespace {

// Type ids that place() takes. Parameters are then set by bare index, and the same index means
// something different for each type: 2 is the rise fraction on kRipple but the upper limit on
// kClip.
constexpr int32_t kRipple = 2072, kBypass = 2063, kClip = 2076, kDetectPP = 2070, kDetectSE = 2066, kSag = 2067;

// Decibels to linear amplitude: 6 dB gives about 1.995 and -6 dB about 0.501. At -119 dB it gives
// about 1.1e-6, not zero, so the tests that expect a hard zero there write 0 instead of calling
// it.
float lin(float db) { return std::pow(10.0f, db * 0.05f); }

// Indexes where the ramp turns: from rising to falling (tops) and back.
struct Turns {
  std::vector<size_t> tops, bottoms;
};

// The comparison is exact, so a ramp that stopped short of 1 or -1 would yield no turns. Looking
// at the previous sample counts a held turn once. The first and last samples are never reported,
// and writing the bound as i + 1 keeps an empty input from wrapping.
Turns turnsOf(const std::vector<float>& r) {
  Turns t;
  for (size_t i = 1; i + 1 < r.size(); ++i) {
    if (r[i] == 1.0f && r[i - 1] < 1.0f) t.tops.push_back(i);
    if (r[i] == -1.0f && r[i - 1] > -1.0f) t.bottoms.push_back(i);
  }
  return t;
}

TEST_F(HostTest, RippleIsA120HzTriangleRisingFor31Percent) {
  BlockHost_Block* ripple = place(kRipple);
  // With zero input the output is the bare ramp. 4800 samples hold about 12 periods of 400, which
  // leaves room for the ten turns required below.
  const std::vector<float> r = measure::run(ripple, std::vector<float>(4800, 0.0f));
  for (float v : r) ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
  const Turns t = turnsOf(r);
  ASSERT_GE(t.tops.size(), 10u);
  ASSERT_GE(t.bottoms.size(), 10u);
  // Each turn lands on exactly +-1 and spends its own sample there, so each
  // slope takes one step more than 2 / slope: 402 samples.
  for (size_t k = 1; k < t.tops.size(); ++k) EXPECT_NEAR(double(t.tops[k] - t.tops[k - 1]), 400.0, 2.0);
  // Rising from a bottom to the next top takes 31 % of the period.
  const size_t bottom = t.bottoms[0];
  // The run may meet a top before its first bottom, so tops and bottoms cannot be paired by index.
  // The search takes the first top after the bottom, expected about 124 samples later.
  size_t top = 0;
  for (size_t s : t.tops)
    if (s > bottom) {
      top = s;
      break;
    }
  EXPECT_NEAR(double(top - bottom), 0.31 * 400.0, 1.0);
}

TEST_F(HostTest, RippleDepthScalesWithTheControlInput) {
  BlockHost_Block* plain = place(kRipple);
  BlockHost_Block* deep = place(kRipple);  // depth -119 dB: k = -1, so (1 - x) ramp
  blockHost_setFloat(deep, 4, -119.0f);
  BlockHost_Block* six = place(kRipple);  // k = lin(6) - 1
  blockHost_setFloat(six, 4, 6.0f);
  // All three blocks are newly placed and run for the same length, so their ramps line up sample
  // by sample and this one serves as the reference. At 6 dB, k is about 0.995, so an input of 0.7
  // scales the ramp by about 1.70.
  const std::vector<float> ramp = measure::run(plain, std::vector<float>(800, 0.0f));
  const std::vector<float> x = measure::sine(50.0, 0.7, 800);
  const std::vector<float> a = measure::run(deep, x);
  const std::vector<float> b = measure::run(six, x);
  for (size_t i = 0; i < x.size(); ++i) {
    ASSERT_NEAR(a[i], (1.0f - x[i]) * ramp[i], 1e-6f) << i;
    ASSERT_NEAR(b[i], (x[i] * (lin(6.0f) - 1.0f) + 1.0f) * ramp[i], 1e-6f) << i;
  }
}

TEST_F(HostTest, RippleRiseFractionSetsTheTurns) {
  BlockHost_Block* ripple = place(kRipple);
  blockHost_setFloat(ripple, 2, 0.5f);
  const Turns t = turnsOf(measure::run(ripple, std::vector<float>(4800, 0.0f)));
  ASSERT_GE(t.tops.size(), 3u);
  EXPECT_NEAR(double(t.tops[2] - t.tops[1]), 400.0, 2.0);
  // Measured from the second top, so the start of the run stays out of it. With a rise fraction of
  // 0.5 the fall takes the other half of the period, 200 samples.
  size_t bottom = 0;
  for (size_t s : t.bottoms)
    if (s > t.tops[1]) {
      bottom = s;
      break;
    }
  EXPECT_NEAR(double(bottom - t.tops[1]), 200.0, 1.5);
}

TEST_F(HostTest, RippleHaltsAtItsNextTurnWhileImmediate) {
  BlockHost_Block* ripple = place(kRipple);
  measure::run(ripple, std::vector<float>(160, 0.0f));
  blockHost_setImmediate(&engine, true);
  const std::vector<float> r = measure::run(ripple, std::vector<float>(1600, 0.0f));
  blockHost_setImmediate(&engine, false);
  // It reaches a turn, then stays there.
  EXPECT_TRUE(r.back() == 1.0f || r.back() == -1.0f);
  // The longer slope is 69 % of 400, or 276 samples, so by sample 800 the ramp must have met a
  // turn, wherever it was when the flag was set.
  for (size_t i = 800; i < r.size(); ++i) ASSERT_EQ(r[i], r.back());
}

TEST_F(HostTest, BypassCapAddsThePositiveHighPassedPartOfInput2) {
  BlockHost_Block* cap = place(kBypass);
  blockHost_setFloat(cap, 1, 100.0f);
  blockHost_setFloat(cap, 2, 0.5f);
  // One-pole coefficient for a 100 Hz corner at 48 kHz, about 0.987.
  const float p = std::exp(-6.2831855f * 100.0f / 48000.0f);
  // Declared outside the block loop: the reference filter carries its state from block to block,
  // as the block under test must.
  float lp = 0.0f;
  for (int32_t b = 0; b < 20; ++b) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      blockHost_in(cap, 0)[i] = 0.1f * i;
      blockHost_in(cap, 1)[i] = (b / 5) % 2 == 0 ? 1.0f : -1.0f;  // a square wave of 5-block halves
    }
    blockHost_process(cap);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const float x2 = blockHost_in(cap, 1)[i];
      lp = (1.0f - p) * x2 + p * lp;
      const float hp = x2 - lp;
      // On the very first sample lp is 0.013 and hp 0.987, so about 0.49 is added. Just after the
      // square wave drops to -1, hp is negative and input 1 must come through alone.
      ASSERT_NEAR(blockHost_out(cap, 0)[i], 0.1f * i + 0.5f * (hp > 0.0f ? hp : 0.0f), 1e-5f) << b << " " << i;
    }
  }
}

TEST_F(HostTest, BypassCapDefaultsPassInput1) {
  BlockHost_Block* cap = place(kBypass);
  const std::vector<float> x = measure::sine(300.0, 0.5, 64);
  // A non-zero second input makes the exact comparison meaningful: none of it may leak into the
  // output.
  fill(blockHost_in(cap, 1), 1.0f);
  EXPECT_EQ(measure::run(cap, x), x);
}

TEST_F(HostTest, GainAndClip) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, float>> floats;
    int32_t invert;  // -1 leaves the switch alone
    float in, out;
  } const cases[] = {
      {"defaults pass", {}, -1, 0.4f, 0.4f},
      {"defaults clip high", {}, -1, 3.0f, 1.0f},
      {"defaults clip low", {}, -1, -3.0f, -1.0f},
      {"gain from dB keeps the inverting sign", {{1, 6.0f}}, -1, 0.1f, -0.1f * lin(6.0f)},
      {"switch off makes it non-inverting", {{1, 6.0f}}, 0, 0.1f, 0.1f * lin(6.0f)},
      {"switch on inverts", {{1, 0.0f}}, 1, 0.25f, -0.25f},
      {"upper limit", {{2, -6.0f}}, -1, 0.9f, lin(-6.0f)},
      {"lower limit", {{3, -12.0f}}, -1, -0.9f, -lin(-12.0f)},
      // The limits cannot cross (lin is never negative); at -119 dB both
      // are zero and every input gives 0.
      {"both limits at -119 dB from above", {{2, -119.0f}, {3, -119.0f}}, -1, 0.7f, 0.0f},
      {"both limits at -119 dB from below", {{2, -119.0f}, {3, -119.0f}}, -1, -0.7f, 0.0f},
      {"lower limit at -119 dB is zero", {{3, -119.0f}}, -1, -0.5f, 0.0f},
      {"NaN becomes the upper limit", {}, -1, NAN, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlockHost_Block* clip = place(kClip);
    for (const auto& f : c.floats) blockHost_setFloat(clip, f.first, f.second);
    // Applied after the gain, so the cases also show that the switch sets the sign of a gain
    // already given in dB.
    if (c.invert >= 0) blockHost_setInt(clip, 4, c.invert);
    fill(blockHost_in(clip, 0), c.in);
    blockHost_process(clip);
    EXPECT_NEAR(blockHost_out(clip, 0)[5], c.out, 1e-6f);
    // Takes the block just placed off the fixture's list as it is removed, so each case starts
    // with a new block and the removed one is no longer counted.
    blockHost_remove(&placed[--placedCount]);
  }
}

TEST_F(HostTest, PushPullDetectorStaysWithinUnitRange) {
  BlockHost_Block* pp = place(kDetectPP);
  fill(blockHost_in(pp, 0), 0.0f);
  blockHost_process(pp);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(pp, 0)[i], 0.0f);

  blockHost_setFloat(pp, 1, -6.0f);
  blockHost_setFloat(pp, 2, -40.0f);
  blockHost_setFloat(pp, 3, 0.8f);
  // The fixed seed repeats the same inputs on every run.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-4.0f, 4.0f);
  for (int32_t b = 0; b < 200; ++b) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      blockHost_in(pp, 0)[i] = u(rng);
      blockHost_in(pp, 1)[i] = u(rng);
    }
    blockHost_process(pp);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const float v = blockHost_out(pp, 0)[i];
      ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
      // The rectified, load-scaled excess over the threshold, against the ceiling.
      const float x1 = blockHost_in(pp, 0)[i], x2 = blockHost_in(pp, 1)[i];
      // With x2 within 4 of zero, d runs from -2.2 to 4.2. Near zero the quotient becomes huge,
      // and below zero it changes sign; the absolute value and the ceiling keep the result in
      // range.
      const float d = 1.0f - x2 * 0.8f;
      const float e = std::fmax(std::fabs(x1 / d) - lin(-40.0f), 0.0f);
      // The small term is in both the ceiling and the divisor, so a capped excess gives exactly 1.
      // For x1 = 0.2 and x2 = 0.5, d is 0.6, the excess about 0.323 and the output about 0.645.
      const float m = lin(-6.0f) + 0.000001f;
      ASSERT_NEAR(v, std::fmin(m, e) / m, 1e-4f);
    }
  }
}

TEST_F(HostTest, SingleEndedDetectorDrawsOnOnePolarity) {
  BlockHost_Block* se = place(kDetectSE);
  blockHost_process(se);  // silence: the -0.5 threshold leaves 0.5
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_FLOAT_EQ(blockHost_out(se, 0)[i], 0.5f);

  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(se, 0)[i] = -1.0f + i * 0.125f;
  blockHost_process(se);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    const float x = -1.0f + i * 0.125f;
    // Offset, then clamped: x = -0.5 gives 0, x = 0 gives 0.5, and anything from 0.5 up gives 1.
    EXPECT_FLOAT_EQ(blockHost_out(se, 0)[i], std::fmin(1.0f, std::fmax(x + 0.5f, 0.0f))) << i;
  }
  blockHost_setInt(se, 5, 1);  // the other polarity draws
  // The input buffer is not refilled, so this run sees the same ramp as the last one.
  blockHost_process(se);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    const float x = -1.0f + i * 0.125f;
    EXPECT_FLOAT_EQ(blockHost_out(se, 0)[i], std::fmin(1.0f, std::fmax(-x + 0.5f, 0.0f))) << i;
  }
}

TEST_F(HostTest, SagFilterTypes) {
  BlockHost_Block* identity = place(kSag);
  const std::vector<float> x = measure::sine(40.0, 0.6, 480);
  EXPECT_EQ(measure::run(identity, x), x);

  for (int32_t type : {1, 2}) {
    SCOPED_TRACE(type);
    BlockHost_Block* sag = place(kSag);
    // The impulse response needs a block without history, and sag is left charged by the DC run.
    BlockHost_Block* probe = place(kSag);
    for (BlockHost_Block* b : {sag, probe}) {
      blockHost_setInt(b, 3, type);
      blockHost_setFloat(b, 4, 20.0f);
    }
    // DC passes with gain 1 once settled.
    const std::vector<float> dc = measure::run(sag, std::vector<float>(48000, 0.8f));
    EXPECT_NEAR(dc.back(), 0.8f, 1e-4f);
    const std::vector<float> h = measure::impulseResponse(probe, 48000);
    EXPECT_NEAR(measure::responseDb(h, 20.0, BLOCKHOST_RATE), -3.01, type == 1 ? 0.02 : 0.1);
    // 2000 Hz is two decades above the corner, where a first-order slope reaches about -40 dB and
    // a second-order one about -80 dB. Each limit leaves 2 dB of margin.
    EXPECT_LT(measure::responseDb(h, 2000.0, BLOCKHOST_RATE), type == 1 ? -38.0 : -78.0);
  }
  // Another type leaves the last design in place.
  BlockHost_Block* kept = place(kSag);
  BlockHost_Block* ref = place(kSag);
  for (BlockHost_Block* b : {kept, ref}) {
    blockHost_setInt(b, 3, 2);
    blockHost_setFloat(b, 4, 50.0f);
  }
  blockHost_setInt(kept, 3, 9);
  blockHost_setFloat(kept, 5, 3.0f);  // recomputes with type 9: still unchanged
  EXPECT_EQ(measure::run(kept, x), measure::run(ref, x));
}

TEST_F(HostTest, SagFilterLimitsItsCornerBelowHalfTheRate) {
  BlockHost_Block* high = place(kSag);
  BlockHost_Block* limit = place(kSag);
  blockHost_setInt(high, 3, 2);
  blockHost_setFloat(high, 4, 30000.0f);
  blockHost_setInt(limit, 3, 2);
  // This is 23946.24 Hz, just under half the rate of 24000. The 30000 Hz request must be held to
  // the same corner, so both outputs agree.
  blockHost_setFloat(limit, 4, 0.49888f * 48000.0f);
  const std::vector<float> x = measure::sine(5000.0, 0.5, 256);
  const std::vector<float> a = measure::run(high, x);
  const std::vector<float> b = measure::run(limit, x);
  for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6f);
  for (float v : a) ASSERT_TRUE(std::isfinite(v));
}

}  // namespace
