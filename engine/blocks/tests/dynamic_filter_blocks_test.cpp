// The dynamic EQ, the state-variable filter, the slew-rate limiter and the
// wah.
#include <cmath>
#include <random>
#include <vector>

#include "engine/blocks/tests/filter_measure.h"
#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kDynEq = 9203, kSvf = 609, kSlew = 2095, kWah = 527;
constexpr double kRate = BLOCKHOST_RATE;

struct Post {
  int32_t block;
  float value;
};

// Runs the dynamic EQ with a constant detector level and the audio given
// per block by fn; returns what it posted.
template <typename AudioFn>
std::vector<Post> runDynEq(BlockHost_Engine* engine, BlockHost_Block* eq, float detector, int32_t blocks,
                           AudioFn audio) {
  std::vector<Post> posts;
  for (int32_t b = 0; b < blocks; ++b) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      blockHost_in(eq, 0)[i] = audio(b * BLOCKHOST_N + i);
      blockHost_in(eq, 1)[i] = detector;
    }
    blockHost_clearEvents(engine);
    blockHost_process(eq);
    for (int32_t e = 0; e < engine->events.count; ++e) {
      const TorsaCore_Graph_Event& ev = engine->events.events[e];
      EXPECT_EQ(ev.target, blockHost_port(eq));
      EXPECT_EQ(ev.code, TORSACORE_EVENT_CODE_VALUE);
      posts.push_back({b, ev.value.f});
    }
  }
  return posts;
}

float silence(int32_t) { return 0.0f; }

struct PeriodCase {
  const char* what;
  float intervalMs;  // < -1e8: keep the default
  int32_t every;     // blocks between posts
};

const PeriodCase kPeriods[] = {
    {"default 50 ms", -1e9f, 151},
    {"0 ms posts every 16 blocks", 0.0f, 16},
    {"5 ms is below 16 blocks", 5.0f, 16},
    {"100 ms", 100.0f, 301},
    {"100000 ms is limited to 1500", 100000.0f, 1501},
    {"negative", -20.0f, 16},
};

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.what; }

class DynEqPosts : public HostTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(DynEqPosts, OnItsSchedule) {
  const PeriodCase& c = GetParam();
  BlockHost_Block* eq = place(kDynEq);
  if (c.intervalMs > -1e8f) blockHost_setFloat(eq, 12, c.intervalMs);
  const std::vector<Post> posts = runDynEq(&engine, eq, 0.0f, 4 * c.every + 3, silence);
  ASSERT_EQ(posts.size(), 4u);
  EXPECT_EQ(posts[0].block, c.every - 1);  // the counter starts at 0
  for (size_t k = 1; k < posts.size(); ++k) EXPECT_EQ(posts[k].block - posts[k - 1].block, c.every);
}

INSTANTIATE_TEST_SUITE_P(Periods, DynEqPosts, ::testing::ValuesIn(kPeriods), caseName<PeriodCase>);

struct LevelCase {
  const char* what;
  float threshold1, threshold2, gainA, gainB;
  float detector;  // DC level of the detector input
  double settledDb;
};

// A detector at DC amplitude d has power d^2; 10^(-45.5/20) sits mid-way
// between two whole-dB levels, so it truncates to -45 dB.
const float kMidLevel = static_cast<float>(std::pow(10.0, -45.5 / 20.0));

const LevelCase kLevels[] = {
    {"silence holds gain A", -90, -2, 0, 6, 0.0f, 0.0},
    {"loud reaches gain B", -90, -2, 0, 6, 1.0f, 6.0},
    {"between the thresholds", -90, -2, 0, 6, kMidLevel, 6.0 * 45.0 / 88.001},
    {"silence with other gains", -60, -20, -3, 9, 0.0f, -3.0},
    {"swapped thresholds: silence holds gain B", -2, -90, 0, 6, 0.0f, 6.0},
    {"swapped thresholds: loud falls to gain A", -2, -90, 0, 6, 1.0f, 0.0},
    {"swapped thresholds between", -2, -90, 0, 6, kMidLevel, 6.0 - 6.0 * 45.0 / 88.001},
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.what; }

class DynEqLevel : public HostTest, public ::testing::WithParamInterface<LevelCase> {};

// After settling on a target of T dB the posted value is 10^(T/20).
TEST_P(DynEqLevel, SettlesOnItsTarget) {
  const LevelCase& c = GetParam();
  BlockHost_Block* eq = place(kDynEq);
  blockHost_setFloat(eq, 4, c.threshold1);
  blockHost_setFloat(eq, 5, c.threshold2);
  blockHost_setFloat(eq, 6, c.gainA);
  blockHost_setFloat(eq, 7, c.gainB);
  blockHost_setFloat(eq, 8, 2.0f);
  blockHost_setFloat(eq, 9, 2.0f);
  blockHost_setFloat(eq, 12, 0.0f);
  const std::vector<Post> posts = runDynEq(&engine, eq, c.detector, 3000, silence);
  ASSERT_FALSE(posts.empty());
  EXPECT_NEAR(posts.back().value, measure::lin(c.settledDb), 1e-4 * measure::lin(c.settledDb));
}

INSTANTIATE_TEST_SUITE_P(Levels, DynEqLevel, ::testing::ValuesIn(kLevels), caseName<LevelCase>);

// A rising target glides with the rise time when gain B >= gain A and with
// the fall time when gain B < gain A.
TEST_F(HostTest, DynEqRiseOrFallFollowsTheGainOrder) {
  struct Setup {
    float gainA, gainB;
    float startDetector, nextDetector;  // the second makes the target rise
    bool fast;
  } const setups[] = {{0, 6, 0.0f, 1.0f, true}, {6, 0, 1.0f, 0.0f, false}};
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.gainB);
    BlockHost_Block* eq = place(kDynEq);
    blockHost_setFloat(eq, 6, s.gainA);
    blockHost_setFloat(eq, 7, s.gainB);
    blockHost_setFloat(eq, 8, 2.0f);
    blockHost_setFloat(eq, 9, 2.0f);
    blockHost_setFloat(eq, 12, 0.0f);
    runDynEq(&engine, eq, s.startDetector, 800, silence);  // settled on 0 dB
    blockHost_setFloat(eq, 8, 10.0f);
    blockHost_setFloat(eq, 9, 1000.0f);
    blockHost_setFloat(eq, 12, 0.0f);
    const std::vector<Post> posts = runDynEq(&engine, eq, s.nextDetector, 32, silence);
    ASSERT_EQ(posts.size(), 2u);
    // A 10 ms glide has covered most of the way to +6 dB after 32 blocks
    // (10.7 ms); a 1000 ms one has barely begun.
    const double moved = (posts.back().value - 1.0) / (measure::lin(6.0) - 1.0);
    if (s.fast) {
      EXPECT_GT(moved, 0.5);
    } else {
      EXPECT_GT(moved, 0.0);
      EXPECT_LT(moved, 0.05);
    }
    blockHost_remove(&placed[--placedCount]);
  }
}

// The band itself: gain B = +6 dB with a loud detector, measured where each
// type acts: the peak at fc, the low shelf at DC, the high shelf at half the
// rate.
TEST_F(HostTest, DynEqBandTypesApplyTheGain) {
  struct Band {
    int32_t type;
    double freq;
  } const bands[] = {{0, 1000.0}, {1, 0.0}, {2, 24000.0}};
  for (const Band& band : bands) {
    SCOPED_TRACE(band.type);
    BlockHost_Block* eq = place(kDynEq);
    blockHost_setInt(eq, 3, band.type);
    blockHost_setFloat(eq, 8, 2.0f);
    auto tone = [&](int32_t n) {
      if (band.freq == 0.0) return 0.25f;
      return static_cast<float>(0.25 * std::cos(2.0 * M_PI * band.freq * n / kRate));
    };
    std::vector<float> out;
    for (int32_t b = 0; b < 3000; ++b) {
      runDynEq(&engine, eq, 1.0f, 1, [&](int32_t n) { return tone(b * BLOCKHOST_N + n); });
      if (b >= 2000) out.insert(out.end(), blockHost_out(eq, 0), blockHost_out(eq, 0) + BLOCKHOST_N);
    }
    // DC and half the rate are their own components: read them off the samples.
    const double amp = band.freq == 1000.0 ? measure::amplitudeAt(out, band.freq, 0) : std::fabs(out.back());
    EXPECT_NEAR(amp / 0.25, measure::lin(6.0), 0.01);
    blockHost_remove(&placed[--placedCount]);
  }
}

TEST_F(HostTest, DynEqUnknownTypePassesTheSignal) {
  BlockHost_Block* eq = place(kDynEq);
  blockHost_setInt(eq, 3, 3);
  fill(blockHost_out(eq, 0), 5.0f);
  const std::vector<float> x = measure::sine(300.0, 0.5, BLOCKHOST_N);
  runDynEq(&engine, eq, 1.0f, 1, [&](int32_t n) { return x[n]; });
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(eq, 0)[i], x[i]);
}

// State-variable filter.
BlockHost_Block* svf(BlockHost_Block* b, int32_t mode, float freq, float q, float db) {
  blockHost_setFloat(b, 1, freq);
  blockHost_setFloat(b, 2, q);
  blockHost_setFloat(b, 3, db);
  blockHost_setInt(b, 4, mode);
  measure::settle(b, 3000);  // the frequency glides there
  return b;
}

TEST_F(HostTest, SvfModeZeroPassesTheInput) {
  BlockHost_Block* b = place(kSvf);
  const std::vector<float> x = measure::sine(440.0, 0.9, 512);
  EXPECT_EQ(measure::run(b, x), x);
  blockHost_setInt(b, 4, 0);
  EXPECT_EQ(measure::run(b, x), x);
}

TEST_F(HostTest, SvfPureModes) {
  const std::vector<float> low = measure::impulseResponse(svf(place(kSvf), 1, 1000, 1, 0), 16384);
  const std::vector<float> band = measure::impulseResponse(svf(place(kSvf), 2, 1000, 1, 0), 16384);
  const std::vector<float> high = measure::impulseResponse(svf(place(kSvf), 3, 1000, 1, 0), 16384);
  EXPECT_NEAR(measure::responseDb(low, 0, kRate), 0.0, 1e-3);
  EXPECT_LT(measure::responseDb(low, 12000, kRate), -20.0);
  EXPECT_LT(measure::responseDb(band, 0, kRate), -60.0);
  // The band path peaks at fc with unity gain, whatever the Q.
  EXPECT_NEAR(measure::responseDb(band, 1000, kRate), 0.0, 0.01);
  EXPECT_GT(measure::responseDb(band, 1000, kRate), measure::responseDb(band, 400, kRate) + 3.0);
  EXPECT_GT(measure::responseDb(band, 1000, kRate), measure::responseDb(band, 2500, kRate) + 3.0);
  EXPECT_LT(measure::responseDb(high, 0, kRate), -60.0);
  EXPECT_NEAR(measure::responseDb(high, 15000, kRate), 0.0, 1.0);
  // The damping scales the low-pass path's gain at DC by 1/Q.
  const std::vector<float> lowQ2 = measure::impulseResponse(svf(place(kSvf), 1, 1000, 2, 0), 16384);
  EXPECT_NEAR(measure::responseDb(lowQ2, 0, kRate), -6.02, 0.01);
}

// A boost adds the pure mode's output scaled by lin(dB) - 1 to the input.
TEST_F(HostTest, SvfBoostModesAddTheScaledFilterOutput) {
  const float x6 = std::pow(10.0f, 6.0f / 20.0f) - 1.0f;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> x(1024);
  for (float& v : x) v = u(rng);
  for (int32_t mode : {4, 5, 6}) {
    SCOPED_TRACE(mode);
    const std::vector<float> pure = measure::run(svf(place(kSvf), mode - 3, 1500, 0.7f, 6), x);
    const std::vector<float> boost = measure::run(svf(place(kSvf), mode, 1500, 0.7f, 6), x);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(boost[i], x[i] + x6 * pure[i], 1e-5f) << i;
  }
}

TEST_F(HostTest, SvfCutFeedsBackThePreviousOutputAndCutsTheBand) {
  const std::vector<float> cut = measure::impulseResponse(svf(place(kSvf), 5, 1000, 1, -6), 16384);
  EXPECT_LT(measure::responseDb(cut, 1000, kRate), -4.0);
  EXPECT_NEAR(measure::responseDb(cut, 0, kRate), 0.0, 0.05);
  EXPECT_NEAR(measure::responseDb(cut, 20000, kRate), 0.0, 1.0);
  const std::vector<float> boost = measure::impulseResponse(svf(place(kSvf), 5, 1000, 1, 6), 16384);
  EXPECT_GT(measure::responseDb(boost, 1000, kRate), 4.0);
}

// A mode outside 0-6 keeps the gains it found and picks nothing new.
TEST_F(HostTest, SvfUnknownModeKeepsTheGains) {
  BlockHost_Block* dry = place(kSvf);
  blockHost_setInt(dry, 4, 7);  // after init the gains are those of mode 0
  const std::vector<float> x = measure::sine(700.0, 0.5, 256);
  EXPECT_EQ(measure::run(dry, x), x);
  BlockHost_Block* pure = svf(place(kSvf), 2, 1000, 1, 0);
  blockHost_setInt(pure, 4, -1);  // mode 2's gains: no dry signal, no pick
  for (float v : measure::run(pure, x)) ASSERT_EQ(v, 0.0f);
}

TEST_F(HostTest, SvfFrequencyGlides) {
  BlockHost_Block* b = place(kSvf);
  const float* w = static_cast<const float*>(b->ctx.state);  // current frequency coefficient
  const float w0 = *w;
  EXPECT_FLOAT_EQ(w0, 6.2831855f * 500.0f / 48000.0f);
  blockHost_setFloat(b, 1, 3000.0f);
  const float wt = 2.0f * 3000.0f * 3.1415927f / 48000.0f;
  blockHost_process(b);
  EXPECT_NEAR((*w - wt) / (w0 - wt), std::pow(0.9976, 16), 1e-4);
  blockHost_setFloat(b, 5, 1.0f);  // a 1 ms glide
  const float w1 = *w;
  blockHost_process(b);
  EXPECT_NEAR((*w - wt) / (w1 - wt), std::pow(std::exp(-1000.0 / 48000.0), 16), 1e-3);
  // During a muted edit the frequency is there at once.
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(b, 1, 800.0f);
  blockHost_setImmediate(&engine, false);
  EXPECT_FLOAT_EQ(*w, 2.0f * 800.0f * 3.1415927f / 48000.0f);
}

// Slew-rate limiter: limits per oversampled sample, in quarters of
// (10^6 / fs) per unit of the parameter.
float slewParam(double perSample) { return static_cast<float>(perSample / (1e6 / kRate * 0.25)); }

std::vector<float> slewStep(BlockHost_Block* b, float from, float to, size_t samples) {
  std::vector<float> x(samples, to);
  for (size_t i = 0; i < 64; ++i) x[i] = from;
  return measure::run(b, x);
}

TEST_F(HostTest, SlewLimiterTurnsAStepIntoARamp) {
  BlockHost_Block* b = place(kSlew);
  blockHost_setFloat(b, 1, slewParam(0.001));
  blockHost_setFloat(b, 2, slewParam(0.001));
  blockHost_setFloat(b, 4, slewParam(0.0005));
  blockHost_setFloat(b, 5, slewParam(0.0005));
  const std::vector<float> up = slewStep(b, 0.0f, 0.5f, 400);
  // Six oversampled steps of 0.001 per engine sample, once the filters'
  // delay has passed; then it holds the target.
  for (size_t i = 90; i < 130; ++i) ASSERT_NEAR(up[i] - up[i - 1], 0.006f, 0.0002f) << i;
  EXPECT_NEAR(up.back(), 0.5f, 1e-4f);
  const std::vector<float> down = slewStep(b, 0.5f, -0.5f, 600);
  for (size_t i = 120; i < 300; ++i) ASSERT_NEAR(down[i] - down[i - 1], -0.003f, 0.0002f) << i;
  EXPECT_NEAR(down.back(), -0.5f, 1e-4f);
}

TEST_F(HostTest, SlewLimiterSwitchesLimitsAtItsThresholds) {
  BlockHost_Block* b = place(kSlew);
  blockHost_setFloat(b, 0, 0.8f);  // T1 = 0.2
  blockHost_setFloat(b, 1, slewParam(0.004));  // above T1
  blockHost_setFloat(b, 2, slewParam(0.001));  // at or below
  const std::vector<float> up = slewStep(b, 0.0f, 0.6f, 300);
  size_t crossed = 0;
  while (up[crossed] <= 0.2f) ++crossed;
  EXPECT_NEAR(up[crossed - 10] - up[crossed - 11], 0.006f, 0.0003f);
  EXPECT_NEAR(up[crossed + 10] - up[crossed + 9], 0.024f, 0.001f);
}

TEST_F(HostTest, SlewLimiterDefaultsPassAudio) {
  BlockHost_Block* b = place(kSlew);
  const std::vector<float> out = measure::run(b, measure::sine(1000.0, 0.8, 4800));
  EXPECT_NEAR(measure::amplitudeAt(out, 1000.0, 960), 0.8, 0.002);
}

// Wah.
BlockHost_Block* wah(BlockHost_Engine* engine, BlockHost_Block* b, float position) {
  blockHost_setFloat(b, 1, 500.0f);
  blockHost_setFloat(b, 2, 2000.0f);
  blockHost_setFloat(b, 3, position);
  blockHost_setFloat(b, 4, 4.0f);
  blockHost_setImmediate(engine, true);
  blockHost_setFloat(b, 5, 1.0f);  // while immediate: the targets take effect at once
  blockHost_setImmediate(engine, false);
  return b;
}

double peakFreq(const std::vector<float>& h) {
  double best = 0.0, bestDb = -1e9;
  for (double f = 200.0; f <= 4000.0; f += 5.0) {
    const double db = measure::responseDb(h, f, kRate);
    if (db > bestDb) bestDb = db, best = f;
  }
  return best;
}

TEST_F(HostTest, WahSitsAtTheHeelAndTheToe) {
  const std::vector<float> heel = measure::impulseResponse(wah(&engine, place(kWah), 0.0f), 16384);
  const std::vector<float> toe = measure::impulseResponse(wah(&engine, place(kWah), 1.0f), 16384);
  const std::vector<float> mid = measure::impulseResponse(wah(&engine, place(kWah), 0.5f), 16384);
  EXPECT_NEAR(peakFreq(heel), 500.0, 15.0);
  EXPECT_NEAR(peakFreq(toe), 2000.0, 40.0);
  EXPECT_NEAR(peakFreq(mid), 1250.0, 30.0);  // the coefficient moves linearly with the position
}

TEST_F(HostTest, WahPositionGlidesWithoutTheImmediateFlag) {
  BlockHost_Block* b = wah(&engine, place(kWah), 0.0f);
  const float* freq = static_cast<const float*>(b->ctx.state) + 2;
  const float heel = *freq;
  blockHost_setFloat(b, 3, 1.0f);
  EXPECT_EQ(*freq, heel);
  blockHost_process(b);
  const float toe = 6.2831855f * 2000.0f / 48000.0f;
  EXPECT_NEAR((*freq - toe) / (heel - toe), std::pow(0.998, 16), 1e-4);
}

TEST_F(HostTest, WahWithZeroGainFallsSilent) {
  BlockHost_Block* b = wah(&engine, place(kWah), 0.3f);
  measure::run(b, measure::sine(600.0, 1.0, 2000));
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(b, 5, 0.0f);
  blockHost_setImmediate(&engine, false);
  const std::vector<float> out = measure::run(b, measure::sine(600.0, 1.0, 48000));
  for (size_t i = 40000; i < out.size(); ++i) ASSERT_LT(std::fabs(out[i]), 1e-6f) << i;
}

TEST_F(HostTest, WahPreFilterBoostsTheLows) {
  BlockHost_Block* plain = place(kWah);
  BlockHost_Block* boosted = place(kWah);
  for (BlockHost_Block* b : {plain, boosted}) {
    blockHost_setFloat(b, 1, 100.0f);
    blockHost_setFloat(b, 2, 100.0f);
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(b, 5, 1.0f);
    blockHost_setImmediate(&engine, false);
  }
  blockHost_setFloat(boosted, 6, 3000.0f);
  blockHost_setFloat(boosted, 7, 1.0f);
  const std::vector<float> a = measure::impulseResponse(plain, 48000);
  const std::vector<float> b = measure::impulseResponse(boosted, 48000);
  // Far below the pre-filter's corner its output follows the input: x + e = 2x.
  EXPECT_NEAR(measure::responseDb(b, 100.0, kRate) - measure::responseDb(a, 100.0, kRate), 6.02, 0.1);
}

TEST_F(HostTest, WahWithAQOfZeroStaysFinite) {
  BlockHost_Block* b = place(kWah);
  blockHost_setFloat(b, 4, 0.0f);
  for (float v : measure::run(b, measure::sine(500.0, 0.5, 4800))) ASSERT_TRUE(std::isfinite(v));
}

}  // namespace
