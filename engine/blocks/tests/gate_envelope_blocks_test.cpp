// The look-ahead gate's opening, delay, hold and release, the noise gates'
// threshold and smoothing, the envelope followers' timing, and their reports.
#include <cmath>
#include <vector>

#include "engine/blocks/tests/dynamics_helpers.h"

namespace {

constexpr int32_t kLookAheadGate = 9200, kNoiseGate = 10016, kWvNoiseGate = 525, kG5X = 1037, kKfEnvelope = 9124;
constexpr size_t kEnvelope = 0;  // first state field of the noise gates and followers

// The gate's opening gains, one per sample, from exactly 0 to exactly 1. The burst test compares
// the output with these entries directly.
const float kFade[32] = {0,          0.00020439f, 0.00067821f, 0.00160425f, 0.00318655f, 0.00570926f, 0.00953362f,
                         0.01509227f, 0.02287977f, 0.03343847f, 0.04733917f, 0.06515623f, 0.08743762f, 0.11467073f,
                         0.14724541f, 0.1854163f,  0.2292667f,  0.27867696f, 0.33329946f, 0.39254329f, 0.45557022f,
                         0.52130383f, 0.58845198f, 0.65554333f, 0.72097534f, 0.78307378f, 0.84015858f, 0.89061487f,
                         0.93296361f, 0.96592838f, 0.98849481f, 1.0f};

// Per-sample factor of a one-pole smoother at 48 kHz, where s seconds span 2π time constants. For
// s = 0.01 that is 480 / 6.283, about 76 samples to cover 63% of a step.
float sCoef(float s) { return std::exp(-6.2831855f / (s * 48000.0f)); }

// Runs a gate over whole signals (input 1 and detector), returning the output.
std::vector<float> runGate(BlockHost_Block* b, const std::vector<float>& x1, const std::vector<float>& x2) {
  // Only whole blocks are run, so a tail shorter than a block is left out and y may be shorter
  // than x1. x2 must be at least as long as x1 for gates with two inputs. The gate's state carries
  // over from one block to the next.
  std::vector<float> y;
  for (size_t start = 0; start + BLOCKHOST_N <= x1.size(); start += BLOCKHOST_N) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      blockHost_in(b, 0)[i] = x1[start + i];
      if (b->desc->inputCount > 1) blockHost_in(b, 1)[i] = x2[start + i];
    }
    blockHost_process(b);
    y.insert(y.end(), blockHost_out(b, 0), blockHost_out(b, 0) + BLOCKHOST_N);
  }
  return y;
}

// ---- Look-ahead gate ----

TEST_F(HostTest, LookAheadGateIsFullyOpenOneSampleBeforeTheBurstLeavesTheDelay) {
  BlockHost_Block* gate = place(kLookAheadGate);
  const int32_t burstBlock = 4;
  std::vector<float> x1(16 * 10, 1.0f), x2(16 * 10, 0.0f);
  // The fade starts on the very sample that crosses the threshold, index 69. Its 32 entries cover
  // offsets 5 to 36 and the delayed burst comes out at offset 37, so gain 1 is reached one sample
  // ahead of it.
  x2[burstBlock * 16 + 5] = 0.02f;  // a single sample over the -40 dB open threshold
  x1[burstBlock * 16 + 5] = 0.5f;   // marks the burst sample on its way through the delay
  const std::vector<float> y = runGate(gate, x1, x2);
  // x1 is 1 everywhere but at the marker, so once the delay has filled, the output is the gain
  // itself.
  for (int32_t j = -burstBlock * 16; j < 5; ++j) ASSERT_EQ(y[burstBlock * 16 + j], 0.0f) << j;
  for (int32_t j = 5; j <= 36; ++j) ASSERT_FLOAT_EQ(y[burstBlock * 16 + j], kFade[j - 5]) << j;
  EXPECT_EQ(y[burstBlock * 16 + 37], 0.5f);  // the burst, delayed by 32, passes at full gain
  for (int32_t j = 38; j < 16 * 6; ++j) ASSERT_EQ(y[burstBlock * 16 + j], 1.0f) << j;
}

TEST_F(HostTest, LookAheadGateDelaysBy32SamplesWhenOpen) {
  BlockHost_Block* gate = place(kLookAheadGate);
  std::vector<float> x(16 * 20);
  // The pattern repeats only after 97 samples, so a delay that is off by a few samples gives
  // different values.
  for (size_t n = 0; n < x.size(); ++n) x[n] = 0.5f + 0.001f * static_cast<float>(n % 97);
  const std::vector<float> y = runGate(gate, x, x);
  // Skips the 32 samples the delay needs to fill and a further 32 as room for the opening fade.
  for (size_t n = 32 + 32; n < y.size(); ++n) ASSERT_EQ(y[n], x[n - 32]) << n;
}

struct HoldCase {
  const char* what;
  bool setHold;
  // Used only when setHold is true; otherwise the gate keeps its default and holdSamples states
  // what that should be.
  float holdSeconds;
  int32_t holdSamples;
};

const HoldCase kHolds[] = {
    {"default half second", false, 0.0f, 24000},
    {"a tenth of a second", true, 0.1f, 4800},
};

class LookAheadHold : public HostTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LookAheadHold, ClosesAfterTheHoldThenDecaysBy100DbPerDecayTime) {
  const HoldCase& c = GetParam();
  BlockHost_Block* gate = place(kLookAheadGate);
  if (c.setHold) blockHost_setFloat(gate, 3, c.holdSeconds);
  // Room for the hold, the full second in which the gain falls by 100 dB, and 200 spare blocks.
  // The last check reads 48016 samples past the drop.
  const size_t length = static_cast<size_t>(c.holdSamples) + 48000 + 16 * 200;
  std::vector<float> x1(length, 1.0f), x2(length, 0.0f);
  // The detector is loud from sample 48 to 57, and the hold is measured from this last loud
  // sample.
  const size_t last = 16 * 3 + 9;
  for (size_t n = 16 * 3; n <= last; ++n) x2[n] = 0.1f;
  // Under the close threshold: not enough to keep the gate open.
  for (size_t n = last + 1; n < last + 2000; ++n) x2[n] = 0.001f;
  const std::vector<float> y = runGate(gate, x1, x2);

  // The opening fade runs from sample 48 to 79 and is also below 1, so the search starts past it,
  // at sample 97. If the gate never closes, drop stays 0 and the assertion below fails.
  size_t drop = 0;
  for (size_t n = last + 40; n < y.size(); ++n) {
    if (y[n] < 1.0f) {
      drop = n;
      break;
    }
  }
  ASSERT_GT(drop, 0u);
  // Closed within a block of the hold, then the samples still in flight pass.
  EXPECT_GE(static_cast<int64_t>(drop - last), c.holdSamples - 16);
  // The upper bound allows for the 32 samples of delay plus one block.
  EXPECT_LE(static_cast<int64_t>(drop - last), c.holdSamples + 32 + 16);
  // 100 dB per second by default: -10 dB after a tenth of a second.
  EXPECT_NEAR(dbOf(y[drop + 4799]), -10.0f, 0.05f);
  // drop is already the first sample of the fall, so offset 23999 is the 24000th: half a second,
  // or 50 dB.
  EXPECT_NEAR(dbOf(y[drop + 23999]), -50.0f, 0.1f);
  // Below -100 dB the release gain snaps to nothing.
  EXPECT_EQ(y[drop + 48000 + 16], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookAheadHold, ::testing::ValuesIn(kHolds), caseName<HoldCase>);

TEST_F(HostTest, LookAheadGateBetweenThresholdsKeepsItsState) {
  BlockHost_Block* closed = place(kLookAheadGate);
  BlockHost_Block* open = place(kLookAheadGate);
  blockHost_setFloat(open, 3, 0.01f);  // a hold of 480 samples
  const size_t length = 16 * 400;
  // -45 dB is under the -40 dB needed to open but not low enough to close. The same level must
  // leave one gate shut and the other open.
  std::vector<float> x1(length, 1.0f), between(length, gainOf(-45.0f));
  std::vector<float> opening = between;
  // One sample at -20 dB opens this gate. The hold is only 480 of the 6400 samples, so the level
  // in between has to keep it open, not the hold.
  opening[20] = 0.1f;
  const std::vector<float> yClosed = runGate(closed, x1, between);
  const std::vector<float> yOpen = runGate(open, x1, opening);
  for (size_t n = 0; n < length; ++n) ASSERT_EQ(yClosed[n], 0.0f) << n;
  for (size_t n = 16 * 4; n < length; ++n) ASSERT_EQ(yOpen[n], 1.0f) << n;
}

TEST_F(HostTest, LookAheadGateDecayTimesOfZeroOrLessDoNotDecay) {
  for (float seconds : {0.0f, -2.0f}) {
    BlockHost_Block* gate = place(kLookAheadGate);
    blockHost_setFloat(gate, 3, 0.001f);  // 48 samples of hold
    blockHost_setFloat(gate, 4, seconds);
    std::vector<float> x1(16 * 100, 1.0f), x2(16 * 100, 0.0f);
    // Opens the gate at sample 3; the fade is complete by sample 34, before the comparison starts
    // at 40.
    x2[3] = 1.0f;
    const std::vector<float> y = runGate(gate, x1, x2);
    // The gate has closed; the release gain stays 1 instead of falling (or growing).
    for (size_t n = 40; n < y.size(); ++n) ASSERT_EQ(y[n], 1.0f) << seconds << " sample " << n;
    EXPECT_EQ(stateInt(gate, 0), 0);  // closed
    // The block is removed by hand, so the fixture's count of placed blocks is lowered with it.
    blockHost_remove(gate);
    --placedCount;
  }
}

TEST_F(HostTest, LookAheadGateReportsItsGain) {
  BlockHost_Block* gate = place(kLookAheadGate);
  std::vector<float> x1(16 * 900, 1.0f), x2(16 * 900, 0.0f);
  // The detector turns loud at block 310, between the first report at 300 and the second at 600,
  // so those two show a closed and then an open gate.
  for (size_t n = 16 * 310; n < x2.size(); ++n) x2[n] = 0.5f;
  runGate(gate, x1, x2);
  ASSERT_EQ(engine.events.count, 3);  // every 300 blocks
  EXPECT_EQ(eventFloat(engine.events.events[0]), 0.0f);
  EXPECT_EQ(eventFloat(engine.events.events[1]), 1.0f);
  EXPECT_EQ(engine.events.events[1].target, blockHost_port(gate));

  // The interval is in milliseconds and the .4 has no effect: 10.4 ms would be 31.2 blocks, but
  // reports come every 30. The run before ended on a report, so the count starts afresh.
  blockHost_setFloat(gate, 5, 10.4f);  // 10 ms: 30 blocks
  blockHost_clearEvents(&engine);
  EXPECT_EQ(runSteady(gate, &engine, 2, 0.5f, 60), (std::vector<int32_t>{30, 60}));
}

// ---- Noise gates ----

struct GateLevelCase {
  const char* what;
  int32_t type;
  float threshold;
  float levelDb;
  // With r the level divided by the threshold, the gain below the threshold is 1 - (1 - r)². Half
  // the threshold gives 1 - 0.25 = 0.75, a quarter gives 1 - 0.5625 = 0.4375.
  float gain;
};

const GateLevelCase kGateLevels[] = {
    {"at the threshold the gain is 1", kNoiseGate, -50.0f, -50.0f, 1.0f},
    {"above it too", kNoiseGate, -50.0f, -20.0f, 1.0f},
    {"6.02 dB under it 0.75", kNoiseGate, -50.0f, -56.0206f, 0.75f},
    {"a quarter of the threshold", kNoiseGate, -30.0f, -42.0412f, 0.4375f},
    {"Wv gate at its threshold", kWvNoiseGate, -40.0f, -40.0f, 1.0f},
    {"Wv gate 6.02 dB under", kWvNoiseGate, -40.0f, -46.0206f, 0.75f},
};

class NoiseGateLevel : public HostTest, public ::testing::WithParamInterface<GateLevelCase> {};

TEST_P(NoiseGateLevel, GainFollowsTheParabolaUnderTheThreshold) {
  const GateLevelCase& c = GetParam();
  BlockHost_Block* gate = place(c.type);
  blockHost_setFloat(gate, 0, c.threshold);
  const float level = gainOf(c.levelDb);
  // The Wv gate has a single input that is both signal and detector. The other gate takes the
  // level on input 1, which leaves its signal free to be a fixed 0.3.
  const bool mono = c.type == kWvNoiseGate;
  const float x1 = mono ? level : 0.3f;
  runSteady(gate, &engine, 1, 0.0f, 1);
  // 2000 blocks are 32000 samples, two thirds of a second, for the smoothing to settle. Dividing
  // the output by the input then leaves the gain.
  for (int32_t k = 0; k < 2000; ++k) {
    fillWith(blockHost_in(gate, 0), x1);
    if (!mono) fillWith(blockHost_in(gate, 1), level);
    blockHost_process(gate);
  }
  EXPECT_NEAR(blockHost_out(gate, 0)[BLOCKHOST_N - 1] / x1, c.gain, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoiseGateLevel, ::testing::ValuesIn(kGateLevels), caseName<GateLevelCase>);

TEST_F(HostTest, NoiseGateEnvelopeRisesAtAFixedRateAndFallsAtItsRelease) {
  // Two very different release times must give the same rise, since the attack doesn't depend on
  // them.
  for (float release : {0.001f, 2.0f}) {
    BlockHost_Block* gate = place(kNoiseGate);
    blockHost_setFloat(gate, 1, release);
    runSteady(gate, &engine, 2, 0.5f, 26);  // 416 samples
    // 0.9976 to the power of 416 is about 0.368, so the envelope has covered 63% of the step and
    // stands near 0.316.
    EXPECT_NEAR(stateFloat(gate, kEnvelope), 0.5f * (1.0f - std::pow(0.9976f, 416.0f)), 1e-5f) << release;
    blockHost_remove(gate);
    --placedCount;
  }
  // Each entry sets one parameter and gives the release time expected from it. Parameter 2 at 0.05
  // must act as 0.06 s.
  struct {
    uint32_t index;
    float value, seconds;
  } releases[] = {{1, 0.05f, 0.05f}, {2, 0.05f, 0.06f}};
  for (const auto& r : releases) {
    BlockHost_Block* gate = place(kNoiseGate);
    blockHost_setFloat(gate, r.index, r.value);
    runSteady(gate, &engine, 2, 0.5f, 1000);
    const float e0 = stateFloat(gate, kEnvelope);
    ASSERT_NEAR(e0, 0.5f, 1e-5f);
    runSteady(gate, &engine, 2, 0.0f, 30);  // 480 samples
    // Over 480 samples a release of 0.05 s leaves about 0.285 of the envelope and 0.06 s about
    // 0.351, so the two cases are well apart.
    EXPECT_NEAR(stateFloat(gate, kEnvelope), e0 * std::pow(sCoef(r.seconds), 480.0f), 1e-5f) << r.index;
    blockHost_remove(gate);
    --placedCount;
  }
}

TEST_F(HostTest, NoiseGateReportsItsGain) {
  for (int32_t type : {kNoiseGate, kWvNoiseGate}) {
    // The first gate's events would otherwise still be in the ring and shift the indices read for
    // the second.
    blockHost_clearEvents(&engine);
    BlockHost_Block* gate = place(type);
    blockHost_setFloat(gate, 0, -40.0f);
    const int32_t channels = gate->desc->inputCount;
    EXPECT_EQ(runSteady(gate, &engine, channels, 0.5f, 300), (std::vector<int32_t>{150, 300}));
    EXPECT_EQ(eventFloat(engine.events.events[1]), 1.0f);
    // This interval is in milliseconds too: at 3000 blocks per second, 20 ms are 60 blocks, so 120
    // blocks bring two reports.
    blockHost_setFloat(gate, 3, 20.0f);  // 60 blocks
    blockHost_clearEvents(&engine);
    runSteady(gate, &engine, channels, 0.0f, 120);
    EXPECT_EQ(engine.events.count, 2);
    EXPECT_LT(eventFloat(engine.events.events[1]), 1.0f);  // closing
  }
}

// ---- Envelope followers ----

TEST_F(HostTest, EnvelopeFollowersStartWithoutSmoothing) {
  for (int32_t type : {kG5X, kKfEnvelope}) {
    BlockHost_Block* env = place(type);
    blockHost_setFloat(env, 4, 1.0f);
    blockHost_setInt(env, 6, 1);
    // Covers both signs, zero and values beyond 1: the level is the magnitude, limited to 1, and
    // each output sample must match its own input sample at once.
    const float xs[] = {0.25f, -0.5f, 2.0f, -3.0f, 0.0f, 0.75f};
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(env, 0)[i] = xs[i % 6];
    blockHost_process(env);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i)
      EXPECT_EQ(blockHost_out(env, 0)[i], std::fmin(std::fabs(xs[i % 6]), 1.0f)) << type << " " << i;

    blockHost_setInt(env, 6, 0);  // squared
    // The input buffer isn't refilled, so this pass and the next read the same wave again. 0.25
    // squared is 0.0625.
    blockHost_process(env);
    EXPECT_EQ(blockHost_out(env, 0)[0], 0.0625f);
    // The order shows in the second sample: 1 - 0.5 = 0.5, squared 0.25, whereas squaring first
    // would give 0.75. The third is limited from 2 to 1 before it is inverted, hence 0.
    blockHost_setInt(env, 5, 1);  // inverted, then squared
    blockHost_process(env);
    EXPECT_EQ(blockHost_out(env, 0)[1], 0.25f);
    EXPECT_EQ(blockHost_out(env, 0)[2], 0.0f);
  }
}

TEST_F(HostTest, G5XEnvelopeIsSilentUntilScaled) {
  BlockHost_Block* env = place(kG5X);
  // Parameter 4, the scale, is deliberately left at its default here, which must mute the output.
  blockHost_setInt(env, 6, 1);
  fillWith(blockHost_in(env, 0), 0.7f);
  blockHost_process(env);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(env, 0)[i], 0.0f);
}

TEST_F(HostTest, EnvelopeFollowerAttackAndReleaseFollowTheirTimes) {
  BlockHost_Block* env = place(kKfEnvelope);
  blockHost_setFloat(env, 2, 0.01f);  // attack: time constant 76 samples
  blockHost_setFloat(env, 3, 0.1f);   // release: 764 samples
  blockHost_setFloat(env, 4, 1.0f);
  blockHost_setInt(env, 6, 1);
  // Five blocks are 80 samples, just over one attack time constant, so the curve is checked while
  // it is still rising.
  runSteady(env, &engine, 1, 1.0f, 5);
  EXPECT_NEAR(blockHost_out(env, 0)[BLOCKHOST_N - 1], 1.0f - std::pow(sCoef(0.01f), 80.0f), 1e-5f);
  runSteady(env, &engine, 1, 1.0f, 200);
  // After 200 more blocks the follower has settled; the release is measured from the value it
  // really has.
  const float e0 = stateFloat(env, kEnvelope);
  runSteady(env, &engine, 1, 0.0f, 48);
  EXPECT_NEAR(blockHost_out(env, 0)[BLOCKHOST_N - 1], e0 * std::pow(sCoef(0.1f), 768.0f), 1e-5f);
  // The same point worked out without sCoef, from a time constant of 4800 / 2π = 763.9 samples. It
  // takes the start as exactly 1, hence the wider tolerance.
  EXPECT_NEAR(blockHost_out(env, 0)[BLOCKHOST_N - 1], std::exp(-768.0f / 763.9f), 2e-3f);

  // Pre-smoothing shapes the level the follower sees.
  BlockHost_Block* pre = place(kG5X);
  // Attack and release keep their defaults, which don't smooth, so the curve seen comes from the
  // pre-smoothing alone.
  blockHost_setFloat(pre, 1, 0.02f);
  blockHost_setFloat(pre, 4, 1.0f);
  blockHost_setInt(pre, 6, 1);
  runSteady(pre, &engine, 1, 1.0f, 10);
  EXPECT_NEAR(blockHost_out(pre, 0)[BLOCKHOST_N - 1], 1.0f - std::pow(sCoef(0.02f), 160.0f), 1e-5f);
}

TEST_F(HostTest, EnvelopeFollowerTimeZeroFreezesItsSmoother) {
  BlockHost_Block* env = place(kG5X);
  blockHost_setFloat(env, 4, 1.0f);
  blockHost_setInt(env, 6, 1);
  // One block is enough to reach 0.5 because the follower starts without smoothing.
  runSteady(env, &engine, 1, 0.5f, 1);
  // Zero doesn't mean instant: it stops the follower from moving, unlike the default. A louder
  // input then tests the attack and a quieter one the release.
  blockHost_setFloat(env, 2, 0.0f);  // attack frozen
  blockHost_setFloat(env, 3, 0.0f);  // release frozen
  runSteady(env, &engine, 1, 0.9f, 3);
  EXPECT_EQ(blockHost_out(env, 0)[BLOCKHOST_N - 1], 0.5f);
  runSteady(env, &engine, 1, 0.1f, 3);
  EXPECT_EQ(blockHost_out(env, 0)[BLOCKHOST_N - 1], 0.5f);
  blockHost_setFloat(env, 3, -1.0f);  // a negative time holds as well
  runSteady(env, &engine, 1, 0.1f, 3);
  EXPECT_EQ(blockHost_out(env, 0)[BLOCKHOST_N - 1], 0.5f);
}

TEST_F(HostTest, KfEnvelopeReportsEvery90BlocksAndShortensAtOnce) {
  BlockHost_Block* env = place(kKfEnvelope);
  blockHost_setFloat(env, 4, 1.0f);
  blockHost_setInt(env, 6, 1);
  EXPECT_EQ(runSteady(env, &engine, 1, 0.4f, 180), (std::vector<int32_t>{90, 180}));
  EXPECT_EQ(eventFloat(engine.events.events[0]), 0.4f);
  EXPECT_EQ(engine.events.events[0].target, blockHost_port(env));

  blockHost_clearEvents(&engine);
  runSteady(env, &engine, 1, 0.4f, 10);     // 80 blocks to go
  blockHost_setFloat(env, 7, 0.005f);       // 15 engine blocks: 45
  // The shorter interval cuts the 80 blocks still to go down to 45, so the first report comes at
  // 45 and not at 80.
  EXPECT_EQ(runSteady(env, &engine, 1, 0.4f, 90), (std::vector<int32_t>{45, 90}));
  blockHost_setFloat(env, 7, 0.01f);        // back to 90, from the next report on
  blockHost_clearEvents(&engine);
  // Lengthening doesn't stretch a countdown already running: the 45 blocks loaded at the last
  // report run out first, then 90 more lead to 135.
  EXPECT_EQ(runSteady(env, &engine, 1, 0.4f, 180), (std::vector<int32_t>{45, 135}));
}

TEST_F(HostTest, G5XEnvelopeReportsNothingAndIgnoresAReportInterval) {
  BlockHost_Block* env = place(kG5X);
  blockHost_setFloat(env, 4, 1.0f);
  blockHost_setFloat(env, 7, 0.001f);
  // 400 blocks would hold several reports even at the other follower's default of 90.
  runSteady(env, &engine, 1, 0.4f, 400);
  EXPECT_EQ(engine.events.count, 0);
}

}  // namespace

namespace {

// Every reporting block posts through the runtime's call: its own port,
// code 1, and the kind the runtime gives the port.
struct KindCase {
  const char* what;
  int32_t type;
  // At 3000 blocks per second, 90 blocks are 30 ms, 150 are 50 ms, 300 are 100 ms and 600 are 200
  // ms.
  int32_t blocks;  // its default report interval
};

const KindCase kKinds[] = {
    {"peak meter", 9104, 300},          {"tuner", 135, 600},          {"octave tuner", 10013, 600},
    {"feedback compressor", 10000, 300}, {"two-stage compressor", 10009, 300}, {"R27 compressor", 1110, 150},
    {"Wv compressor", 543, 150},        {"feed-forward compressor", 10010, 150}, {"look-ahead gate", 9200, 300},
    {"noise gate", 10016, 150},         {"Wv noise gate", 525, 150},   {"envelope with event", 9124, 90},
};

class ReportKind : public HostTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ReportKind, PostsForItsPortWithTheRuntimesKind) {
  const KindCase& c = GetParam();
  engine.events.blockKind = TORSACORE_EVENT_KIND_PROGRAM_VALUE;
  BlockHost_Block* b = place(c.type);
  // The two tuners have parameter 1 switched on first; the other blocks run on their defaults.
  if (c.type == 135 || c.type == 10013) blockHost_setInt(b, 1, 1);
  // Runs exactly one interval, so the single report must fall on the last block. A shorter
  // interval would add entries to the list and a longer one would leave it empty.
  EXPECT_EQ(runSteady(b, &engine, b->desc->inputCount, 0.2f, c.blocks), (std::vector<int32_t>{c.blocks}));
  ASSERT_EQ(engine.events.count, 1);
  const TorsaCore_Graph_Event& e = engine.events.events[0];
  EXPECT_EQ(e.target, blockHost_port(b));
  EXPECT_EQ(e.code, TORSACORE_EVENT_CODE_VALUE);
  EXPECT_EQ(e.kind, TORSACORE_EVENT_KIND_PROGRAM_VALUE);
  EXPECT_EQ(e.flags, static_cast<uint32_t>(TORSACORE_EVENT_LIVE));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportKind, ::testing::ValuesIn(kKinds), caseName<KindCase>);

}  // namespace
