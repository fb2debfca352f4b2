// The second-order family, the gliding variant, Biquad V2 and the dual
// one-pole: each design type's response at the frequencies that define it,
// the clamps, the half-rate variant, and how coefficients and gains glide.
#include <cmath>
#include <ostream>
#include <random>
#include <vector>

#include "engine/blocks/second_order.h"
#include "engine/blocks/tests/filter_measure.h"
#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kIir = 258, kHalf = 295, kSmooth = 9119, kV2 = 284, kDual = 569;
constexpr double kRate = BLOCKHOST_RATE;
constexpr double kNyquist = kRate / 2.0;
constexpr double kBelow = -1e9;  // marks an upper bound instead of a target

struct Point {
  double freq;
  double db;   // the response there
  double tol;  // allowed error in dB; or, with db = kBelow, the highest level allowed
};

struct ResponseCase {
  const char* what;
  int32_t block;
  int32_t type;
  float p2, p3, p4, p5;  // parameters 2..5 (fc, gain, Q; for Dual1P f1, gain 1, f2, gain 2)
  std::vector<Point> points;
};

Point at(double f, double db, double tol = 0.05) { return {f, db, tol}; }
Point under(double f, double db) { return {f, kBelow, db}; }

const ResponseCase kResponses[] = {
    // The 17-type family at 48 kHz: fc 1000, +9 dB.
    {"iir 0 pass", kIir, 0, 1000, 9, 0.7071f, 0, {at(0, 0, 1e-6), at(1000, 0, 1e-6), at(kNyquist, 0, 1e-6)}},
    {"iir 1 first order low pass", kIir, 1, 1000, 9, 0.7071f, 0, {at(0, 0), at(1000, -3.01), under(20000, -20)}},
    {"iir 2 first order high pass", kIir, 2, 1000, 9, 0.7071f, 0, {under(0, -60), at(1000, -3.01), at(kNyquist, 0)}},
    {"iir 3 second order low pass", kIir, 3, 1000, 9, 0.7071f, 0, {at(0, 0), at(1000, -3.01), under(20000, -45)}},
    {"iir 4 second order high pass", kIir, 4, 1000, 9, 0.7071f, 0,
     {under(0, -60), at(1000, -3.01), at(kNyquist, 0)}},
    {"iir 3 at Q 2 peaks by Q at fc", kIir, 3, 1000, 0, 2, 0, {at(0, 0), at(1000, 6.02)}},
    {"iir 5 first order low shelf", kIir, 5, 1000, 9, 0.7071f, 0, {at(0, 9), at(kNyquist, 0, 0.05)}},
    {"iir 5 low shelf cut", kIir, 5, 1000, -9, 0.7071f, 0, {at(0, -9), at(kNyquist, 0, 0.05)}},
    {"iir 6 first order high shelf", kIir, 6, 1000, 9, 0.7071f, 0, {at(0, 0), at(kNyquist, 9, 0.15)}},
    {"iir 6 high shelf cut", kIir, 6, 1000, -9, 0.7071f, 0, {at(0, 0), at(kNyquist, -9, 0.15)}},
    {"iir 7 peaking", kIir, 7, 1000, 9, 2, 0, {at(0, 0), at(1000, 9), at(kNyquist, 0)}},
    {"iir 7 peaking cut", kIir, 7, 1000, -9, 2, 0, {at(0, 0), at(1000, -9), at(kNyquist, 0)}},
    {"iir 8 band pass", kIir, 8, 1000, 9, 2, 0, {under(0, -60), at(1000, 0), under(kNyquist, -60)}},
    {"iir 9 peaking with unity centre", kIir, 9, 1000, 9, 2, 0, {at(0, -9), at(1000, 0), at(kNyquist, -9)}},
    {"iir 10 peaking fixed denominator", kIir, 10, 1000, 9, 2, 0, {at(0, 0), at(1000, 9), at(kNyquist, 0)}},
    {"iir 11 inverter", kIir, 11, 1000, 9, 2, 0, {at(0, 0, 1e-6), at(1000, 0, 1e-6), at(kNyquist, 0, 1e-6)}},
    {"iir 12 peaking V form", kIir, 12, 1000, 9, 2, 0, {at(0, 0), at(1000, 9), at(kNyquist, 0)}},
    // Types 13 and 14 keep the responses of their formulas: 13 lifts the
    // lows and 14 the highs.
    {"iir 13 second order shelf", kIir, 13, 1000, 9, 0.7071f, 0, {at(0, 9), at(1000, 4.5), at(kNyquist, 0)}},
    {"iir 14 second order shelf", kIir, 14, 1000, 9, 0.7071f, 0, {at(0, 0), at(1000, 4.5), at(kNyquist, 9)}},
    {"iir 15 second order allpass", kIir, 15, 1000, 9, 2, 0, {at(0, 0), at(1000, 0), at(kNyquist, 0)}},
    {"iir 16 one pole low pass", kIir, 16, 1000, 9, 2, 0, {at(0, 0), at(1000, -3.0, 0.1), under(20000, -20)}},
    // Biquad V2 at fc 1200, Q 0.8, gains settled.
    {"v2 0 pass", kV2, 0, 1200, 6, 0.8f, 0, {at(0, 0), at(1200, 0), at(kNyquist, 0)}},
    {"v2 1 first order low pass", kV2, 1, 1200, 6, 0.8f, 0, {at(0, 0), at(1200, -3.01), under(20000, -20)}},
    {"v2 2 low shelf boost", kV2, 2, 1200, 6, 0.8f, 0, {at(0, 6), at(kNyquist, 0)}},
    {"v2 2 low shelf cut", kV2, 2, 1200, -6, 0.8f, 0, {at(0, -6), at(kNyquist, 0)}},
    {"v2 3 first order high pass", kV2, 3, 1200, 6, 0.8f, 0, {under(0, -60), at(1200, -3.01), at(kNyquist, 0)}},
    {"v2 4 high shelf boost", kV2, 4, 1200, 6, 0.8f, 0, {at(0, 0), at(kNyquist, 6)}},
    {"v2 4 high shelf cut", kV2, 4, 1200, -6, 0.8f, 0, {at(0, 0), at(kNyquist, -6)}},
    {"v2 5 second order low pass", kV2, 5, 1200, 6, 0.8f, 0, {at(0, 0), at(1200, -1.94), under(20000, -45)}},
    {"v2 6 second order low shelf", kV2, 6, 1200, 6, 0.8f, 0, {at(0, 6), at(kNyquist, 0)}},
    {"v2 6 second order low shelf cut", kV2, 6, 1200, -6, 0.8f, 0, {at(0, -6), at(kNyquist, 0)}},
    {"v2 7 band pass", kV2, 7, 1200, 6, 0.8f, 0, {under(0, -60), at(1200, 0), under(kNyquist, -60)}},
    {"v2 8 band boost", kV2, 8, 1200, 6, 0.8f, 0, {at(0, 0), at(1200, 6), at(kNyquist, 0)}},
    {"v2 8 band cut through feedback", kV2, 8, 1200, -6, 0.8f, 0, {at(0, 0), at(1200, -5.97), at(kNyquist, 0)}},
    {"v2 9 band boost", kV2, 9, 1200, 6, 0.8f, 0, {at(0, 0), at(1200, 6), at(kNyquist, 0)}},
    {"v2 9 band cut", kV2, 9, 1200, -6, 0.8f, 0, {at(0, 0), at(1200, -6), at(kNyquist, 0)}},
    {"v2 10 second order high pass", kV2, 10, 1200, 6, 0.8f, 0, {under(0, -60), at(1200, -1.94), at(kNyquist, 0)}},
    {"v2 11 second order high shelf", kV2, 11, 1200, 6, 0.8f, 0, {at(0, 0), at(kNyquist, 6)}},
    {"v2 11 second order high shelf cut", kV2, 11, 1200, -6, 0.8f, 0, {at(0, 0), at(kNyquist, -6)}},
    {"v2 12 dry gain plus one pole", kV2, 12, 1200, 6, 0.8f, 0, {at(0, 9.53), at(kNyquist, 6.34)}},
    {"v2 13 dry gain plus band pass", kV2, 13, 1200, -6, 0.8f, 0, {at(0, -6), at(1200, 3.53), at(kNyquist, -6)}},
    {"v2 14 one pole low pass", kV2, 14, 1200, 6, 0.8f, 0, {at(0, 0), at(1200, -3.0, 0.1), under(20000, -20)}},
    {"v2 15 one pole low shelf", kV2, 15, 1200, 6, 0.8f, 0, {at(0, 6), at(kNyquist, 0.65)}},
    {"v2 15 one pole low shelf cut", kV2, 15, 1200, -6, 0.8f, 0, {at(0, -6), at(kNyquist, -0.65)}},
    {"v2 16 three equal zeros", kV2, 16, 1200, 6, 0.8f, 0, {at(0, -2.50), under(20000, -45)}},
    {"v2 17 one pole high pass", kV2, 17, 1200, 6, 0.8f, 0, {under(0, -60), at(kNyquist, -0.71)}},
    // Dual1P: two first-order sections in series.
    {"dual 0 pass", kDual, 0, 300, 6, 3000, -6, {at(0, 0, 1e-6), at(kNyquist, 0, 1e-6)}},
    {"dual 1 two low passes", kDual, 1, 1000, 0, 1000, 0, {at(0, 0), at(1000, -6.02), under(20000, -40)}},
    {"dual 2 two high passes", kDual, 2, 1000, 0, 1000, 0, {under(0, -60), at(1000, -6.02), at(kNyquist, 0)}},
    {"dual 3 band pass 100 Hz to 5 kHz", kDual, 3, 5000, 0, 100, 0,
     {under(10, -19), at(100, -3.0, 0.2), at(700, 0, 0.3), at(5000, -3.0, 0.2), under(kNyquist, -40)}},
    {"dual 4 two low shelves", kDual, 4, 200, 6, 2000, 3, {at(0, 9), at(kNyquist, 0, 0.05)}},
    {"dual 5 two high shelves", kDual, 5, 200, 6, 2000, 3, {at(0, 0), at(kNyquist, 9, 0.2)}},
    {"dual 6 low shelf then high shelf", kDual, 6, 200, 6, 2000, -4, {at(0, 6, 0.05), at(kNyquist, -4, 0.2)}},
};

void PrintTo(const ResponseCase& c, std::ostream* os) { *os << c.what; }

class DesignResponse : public HostTest, public ::testing::WithParamInterface<ResponseCase> {};

TEST_P(DesignResponse, MatchesItsDefiningPoints) {
  const ResponseCase& c = GetParam();
  BlockHost_Block* block = place(c.block);
  blockHost_setInt(block, 1, c.type);
  blockHost_setFloat(block, 2, c.p2);
  blockHost_setFloat(block, 3, c.p3);
  blockHost_setFloat(block, 4, c.p4);
  if (c.block == kDual) blockHost_setFloat(block, 5, c.p5);
  measure::settle(block);
  const std::vector<float> h = measure::impulseResponse(block, 16384);
  for (const Point& p : c.points) {
    const double db = measure::responseDb(h, p.freq, kRate);
    if (p.db == kBelow)
      EXPECT_LT(db, p.tol) << "at " << p.freq << " Hz";
    else
      EXPECT_NEAR(db, p.db, p.tol) << "at " << p.freq << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(Types, DesignResponse, ::testing::ValuesIn(kResponses), caseName<ResponseCase>);

TEST_F(HostTest, SecondOrderDefaultsPassAndUnknownTypesAreSilent) {
  BlockHost_Block* fresh = place(kIir);
  BlockHost_Block* bad = place(kIir);
  BlockHost_Block* badV2 = place(kV2);
  BlockHost_Block* badDual = place(kDual);
  blockHost_setInt(bad, 1, 20);
  blockHost_setInt(badV2, 1, 18);
  blockHost_setInt(badDual, 1, 7);
  measure::settle(badV2);
  const std::vector<float> x = measure::sine(440.0, 0.8, 256);
  EXPECT_EQ(measure::run(fresh, x), x);
  for (BlockHost_Block* b : {bad, badV2, badDual})
    for (float v : measure::run(b, x)) ASSERT_EQ(v, 0.0f);
}

TEST_F(HostTest, SecondOrderLowPassHasUnityGainAtDc) {
  BlockHost_Block* block = place(kIir);
  blockHost_setInt(block, 1, 3);
  blockHost_setFloat(block, 2, 1000.0f);
  blockHost_setFloat(block, 4, 0.7071f);
  const std::vector<float> out = measure::run(block, std::vector<float>(4800, 1.0f));
  EXPECT_NEAR(out.back(), 1.0f, 1e-5f);
}

TEST_F(HostTest, SecondOrderClampsItsParameters) {
  // Each pair: the out-of-range value and the limit it must act as.
  struct Clamp {
    uint32_t index;
    float outside, limit;
  } const clamps[] = {{2, 30000.0f, 23000.0f}, {2, -5.0f, 1.0f}, {3, 40.0f, 30.0f}, {3, -50.0f, -30.0f},
                      {4, 0.0f, 0.1f},       {4, 25.0f, 10.0f}, {2, NAN, 1.0f}};
  const std::vector<float> x = measure::sine(3000.0, 0.5, 512);
  for (const Clamp& c : clamps) {
    SCOPED_TRACE(c.index);
    BlockHost_Block* a = place(kIir);
    BlockHost_Block* b = place(kIir);
    for (BlockHost_Block* blk : {a, b}) {
      blockHost_setInt(blk, 1, 7);
      blockHost_setFloat(blk, 2, 8000.0f);
      blockHost_setFloat(blk, 3, 6.0f);
      blockHost_setFloat(blk, 4, 1.0f);
    }
    blockHost_setFloat(a, c.index, c.outside);
    blockHost_setFloat(b, c.index, c.limit);
    EXPECT_EQ(measure::run(a, x), measure::run(b, x));
    blockHost_remove(a);
    blockHost_remove(b);
    placedCount -= 2;
  }
}

TEST_F(HostTest, HalfRateVariantFiltersEvenSamplesAtHalfTheRate) {
  // fc 1000 at 24 kHz sits where fc 2000 sits at 48 kHz.
  BlockHost_Block* half = place(kHalf);
  BlockHost_Block* full = place(kIir);
  blockHost_setInt(half, 1, 7);
  blockHost_setFloat(half, 2, 1000.0f);
  blockHost_setFloat(half, 3, 6.0f);
  blockHost_setInt(full, 1, 7);
  blockHost_setFloat(full, 2, 2000.0f);
  blockHost_setFloat(full, 3, 6.0f);
  // The odd output samples are not the block's to write.
  fill(blockHost_out(half, 0), 7.0f);
  const std::vector<float> x = measure::sine(1234.0, 0.5, 512, kRate / 2);
  const std::vector<float> halfOut = measure::run(half, x, 2);
  const std::vector<float> fullOut = measure::run(full, x);
  for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(halfOut[i], fullOut[i], 2e-6f) << i;
  for (int32_t i = 1; i < BLOCKHOST_N; i += 2) EXPECT_EQ(blockHost_out(half, 0)[i], 7.0f);
}

// Corners from the half rate's Nyquist frequency up to the family's clamp
// would design unstable sections; they act as 0.49888 of the half rate.
TEST_F(HostTest, HalfRateVariantHoldsItsCornerBelowItsOwnNyquist) {
  const std::vector<float> x = measure::sine(3000.0, 0.5, 4096, kRate / 2);
  for (int32_t type : {1, 3, 7, 13}) {
    SCOPED_TRACE(type);
    BlockHost_Block* high = place(kHalf);
    BlockHost_Block* limit = place(kHalf);
    BlockHost_Block* below = place(kHalf);
    for (BlockHost_Block* b : {high, limit, below}) blockHost_setInt(b, 1, type);
    blockHost_setFloat(high, 2, 15000.0f);
    blockHost_setFloat(limit, 2, 0.49888f * 24000.0f);
    blockHost_setFloat(below, 2, 11000.0f);
    const std::vector<float> a = measure::run(high, x, 2);
    for (float v : a) ASSERT_TRUE(std::isfinite(v));
    EXPECT_EQ(a, measure::run(limit, x, 2));
    // Below the limit nothing changes: 11000 Hz designs as the family does.
    BlockHost_Block* full = place(kIir);
    blockHost_setInt(full, 1, type);
    blockHost_setFloat(full, 2, 22000.0f);  // the same place at the full rate
    const std::vector<float> b = measure::run(below, x, 2);
    const std::vector<float> c = measure::run(full, x);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(b[i], c[i], 1e-4f) << i;
    for (int k = 0; k < 4; ++k) blockHost_remove(&placed[--placedCount]);
  }
}

TEST_F(HostTest, ResetClearsFilterMemoryAndKeepsTheDesign) {
  for (int32_t type : {kIir, kHalf, kV2}) {
    SCOPED_TRACE(type);
    BlockHost_Block* used = place(type);
    BlockHost_Block* fresh = place(type);
    for (BlockHost_Block* b : {used, fresh}) {
      blockHost_setInt(b, 1, 3);
      blockHost_setFloat(b, 2, 500.0f);
      measure::settle(b);
    }
    measure::run(used, measure::sine(300.0, 1.0, 333));
    blockHost_reset(used);
    if (type == kV2) {
      measure::settle(used);  // its gains fade in again after a reset
    }
    const std::vector<float> x = measure::sine(700.0, 0.5, 256);
    EXPECT_EQ(measure::run(used, x, type == kHalf ? 2 : 1), measure::run(fresh, x, type == kHalf ? 2 : 1));
    blockHost_remove(used);
    blockHost_remove(fresh);
    placedCount -= 2;
  }
}

// The target moves at once while immediate; otherwise every coefficient
// covers 0.4 % of the remaining distance per sample. From pass (b0 = 1) to
// the inverter (b0 = -1) with a constant input, the output is b0 itself.
TEST_F(HostTest, SmoothVariantGlidesItsCoefficients) {
  BlockHost_Block* glide = place(kSmooth);
  blockHost_setInt(glide, 1, 11);
  const std::vector<float> out = measure::run(glide, std::vector<float>(64, 1.0f));
  float b0 = 1.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_NEAR(out[i], b0, 1e-6f) << i;
    b0 = b0 * 0.996f + -1.0f * 0.004000008f;
  }
  EXPECT_LT(out[63], 0.78f);  // 1 - 2 (1 - 0.996^63), not yet near -1

  BlockHost_Block* jump = place(kSmooth);
  blockHost_setImmediate(&engine, true);
  blockHost_setInt(jump, 1, 11);
  blockHost_setImmediate(&engine, false);
  for (float v : measure::run(jump, std::vector<float>(16, 1.0f))) EXPECT_EQ(v, -1.0f);
}

// V2's three gains move once per block, before the samples, with 0.98347.
TEST_F(HostTest, V2GainsGlidePerBlockAndFadeIn) {
  BlockHost_Block* block = place(kV2);
  float g = 0.0f;
  for (int32_t b = 0; b < 5; ++b) {
    g = g * 0.98347f + 1.0f * 0.016529977f;
    fill(blockHost_in(block, 0), 1.0f);
    blockHost_process(block);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) ASSERT_NEAR(blockHost_out(block, 0)[i], g, 1e-7f) << b << " " << i;
  }
}

// Set during a muted edit, the new gains apply from the first sample: the
// response is that of a block whose gains have long arrived.
TEST_F(HostTest, V2GainsJumpWhileImmediate) {
  BlockHost_Block* jumped = place(kV2);
  BlockHost_Block* settled = place(kV2);
  blockHost_setImmediate(&engine, true);
  blockHost_setInt(jumped, 1, 8);
  blockHost_setFloat(jumped, 3, -6.0f);  // the feedback cut: all three gains in use
  blockHost_setImmediate(&engine, false);
  blockHost_setInt(settled, 1, 8);
  blockHost_setFloat(settled, 3, -6.0f);
  measure::settle(settled);
  const std::vector<float> a = measure::impulseResponse(jumped, 512);
  const std::vector<float> b = measure::impulseResponse(settled, 512);
  // The glide settles a hair short of its target (0.016529977 / (1 - 0.98347)).
  for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5f) << i;
}

TEST_F(HostTest, V2BoostThenCutIsTheIdentity) {
  for (int32_t type : {2, 4, 6, 9, 11, 15}) {
    SCOPED_TRACE(type);
    BlockHost_Block* boost = place(kV2);
    BlockHost_Block* cut = place(kV2);
    for (BlockHost_Block* b : {boost, cut}) {
      blockHost_setInt(b, 1, type);
      blockHost_setFloat(b, 2, 900.0f);
      blockHost_setFloat(b, 4, 1.3f);
    }
    blockHost_setFloat(boost, 3, 6.0f);
    blockHost_setFloat(cut, 3, -6.0f);
    measure::settle(boost);
    measure::settle(cut);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> x(2048);
    for (float& v : x) v = u(rng);
    const std::vector<float> y = measure::run(cut, measure::run(boost, x));
    for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(y[i], x[i], 2e-5f) << i;
    blockHost_remove(boost);
    blockHost_remove(cut);
    placedCount -= 2;
  }
}

// Each design goes into the bank not in use and becomes the active one.
TEST_F(HostTest, V2SecondChangeInARowIsTheActiveDesign) {
  BlockHost_Block* twice = place(kV2);
  BlockHost_Block* once = place(kV2);
  blockHost_setInt(twice, 1, 9);
  blockHost_setFloat(twice, 2, 1000.0f);
  blockHost_setFloat(twice, 3, 6.0f);
  blockHost_setFloat(twice, 3, -6.0f);
  blockHost_setFloat(twice, 9, 0.0f);  // an unknown index redesigns the same
  blockHost_setInt(once, 1, 9);
  blockHost_setFloat(once, 2, 1000.0f);
  blockHost_setFloat(once, 3, -6.0f);
  measure::settle(twice);
  measure::settle(once);
  const std::vector<float> x = measure::sine(1000.0, 0.5, 1024);
  EXPECT_EQ(measure::run(twice, x), measure::run(once, x));
  EXPECT_NEAR(measure::amplitudeAt(measure::run(once, x), 1000.0, 512), 0.5 * measure::lin(-6.0), 0.005);
}

// The transposed form, which the reverb blocks run on the same records,
// computes the same filter as the direct form.
TEST(SecondOrderSection, TransposedFormEqualsDirectForm) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> x(512);
  for (float& v : x) v = u(rng);
  for (int32_t type : {3, 7, 13, 15}) {
    const spb::Section s = spb::designSection(type, 2500.0f, 5.0f, 1.7f, 48000.0f);
    spb::DirectMemory direct{};
    float mem[2] = {};
    std::vector<float> a(x.size()), b(x.size());
    for (size_t at = 0; at < x.size(); at += 16) {  // in pieces: the memories carry over
      spb::runDirect(s, &direct, &x[at], &a[at], 16, 1);
      spb::runTransposed(s, mem, &x[at], &b[at], 16);
    }
    for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5f) << type << " " << i;
  }
}

struct DirectCase {
  const char* what;
  int32_t type;
  float fc, gainDb, q;
  int32_t count, stride;  // per call, as the blocks pass them
  double tolerance;       // of the output's peak
};

// The cabinet's low cut has its poles 0.998 from z = 1: float recursions
// of it carry rounding noise near 1e-4 of peak at a few hertz, in any form.
const DirectCase kDirectCases[] = {
    {"low cut 19.9 Hz, usual block", 4, 19.9f, 0.0f, 0.707f, 16, 1, 2e-3},
    {"low cut 19.9 Hz, odd length", 4, 19.9f, 0.0f, 0.707f, 5, 1, 2e-3},
    {"low pass 8 kHz, half rate", 3, 8000.0f, 0.0f, 0.707f, 8, 2, 1e-5},
    {"peak 1 kHz +6 dB", 7, 1000.0f, 6.0f, 1.7f, 16, 1, 1e-5},
    {"high shelf 3 kHz -9 dB, odd length", 9, 3000.0f, -9.0f, 0.9f, 7, 1, 1e-5},
    {"first-order low pass 300 Hz", 1, 300.0f, 0.0f, 0.707f, 16, 1, 1e-5},
};

class DirectKernels : public ::testing::TestWithParam<DirectCase> {};

// Both builds of the direct-form loop, the baseline's and the machine's
// best (fused multiply-adds where it has them), follow the recursion run in
// double on the same coefficients, with the memories carried from call to
// call and only every stride-th sample read and written.
TEST_P(DirectKernels, FollowTheRecursionInDouble) {
  const DirectCase& c = GetParam();
  const spb::Section s = spb::designSection(c.type, c.fc, c.gainDb, c.q, 48000.0f);
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  const int32_t calls = 9600 / (c.count * c.stride);
  std::vector<float> x(static_cast<size_t>(calls * c.count * c.stride));
  for (float& v : x) v = u(rng);
  std::vector<double> want(x.size(), 0.0);
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0, peak = 0;
  for (size_t i = 0; i < x.size(); i += static_cast<size_t>(c.stride)) {
    const double y = s.b0 * double(x[i]) + s.b1 * x1 + s.b2 * x2 + s.c1 * y1 + s.c2 * y2;
    x2 = x1, x1 = x[i], y2 = y1, y1 = y;
    want[i] = y;
    peak = std::fmax(peak, std::fabs(y));
  }
  std::vector<float> got[2];
  for (int32_t baseline = 0; baseline < 2; ++baseline) {
    spb::selectBaselineSections(baseline != 0);
    spb::DirectMemory m{};
    std::vector<float>& y = got[baseline];
    y.assign(x.size(), 7.0f);
    for (int32_t k = 0; k < calls; ++k) {
      const size_t at = static_cast<size_t>(k * c.count * c.stride);
      spb::runDirect(s, &m, &x[at], &y[at], c.count, c.stride);
    }
    spb::selectBaselineSections(false);
    double worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
      if (i % static_cast<size_t>(c.stride) != 0) {
        ASSERT_EQ(y[i], 7.0f) << c.what << ": sample " << i << " is not the section's";
        continue;
      }
      worst = std::fmax(worst, std::fabs(y[i] - want[i]));
    }
    EXPECT_GT(peak, 0.1) << c.what;
    EXPECT_LE(worst, c.tolerance * peak) << c.what << (baseline ? ", baseline" : ", best");
  }
}

INSTANTIATE_TEST_SUITE_P(Sections, DirectKernels, ::testing::ValuesIn(kDirectCases));

}  // namespace
