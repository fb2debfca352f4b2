// The compander's laws, the feedback and feed-forward compressors' static
// curves, their attack and release against the time constants they are
// given, and their gain reports.
#include <cmath>
#include <vector>

#include "engine/blocks/tests/dynamics_helpers.h"

namespace {

// Type numbers handed to place. kR27 and kFeedforward detect the level on input 2, while kWv
// detects on its signal input. kFeedbackRatio is the feedback block with two smoothing stages.
constexpr int32_t kCompander = 1135, kFeedback = 10000, kFeedbackRatio = 10009, kR27 = 1110, kWv = 543,
                  kFeedforward = 10010;

// Places of the state fields the tests read.
constexpr size_t kFeedbackGain = 0, kFeedbackSmoothed = 4, kForwardEnvelope = 0;

// Runs the block with input 1 held at x1 and input 2 at x2; returns the last
// output sample.
float runHeld(BlockHost_Block* b, float x1, float x2, int32_t blocks) {
  // A block with one input has no second buffer to fill, so the count is checked before x2 is
  // used.
  const int32_t inputs = b->desc->inputCount;
  for (int32_t k = 0; k < blocks; ++k) {
    fillWith(blockHost_in(b, 0), x1);
    if (inputs > 1) fillWith(blockHost_in(b, 1), x2);
    blockHost_process(b);
  }
  return blockHost_out(b, 0)[BLOCKHOST_N - 1];
}

// Per-sample smoothing coefficients at 48 kHz. msCoef has a time constant of 96 samples per ms
// given, so 5 ms gives 480 samples, which is 10 ms of real time. sCoef treats its time as a
// period: s * 48000 / 2π samples, about 76.4 for 0.01 s.
float msCoef(float ms) { return std::exp(-500.0f / (ms * 48000.0f)); }
float sCoef(float s) { return std::exp(-6.2831855f / (s * 48000.0f)); }

// ---- Compander ----

TEST_F(HostTest, CompanderSettlesOnItsSquareRootAndSquareLaws) {
  // With both inputs held at c, mode 1 settles at sqrt(0.7c) and mode 2 at c²/0.7. For c = 0.5
  // that is about 0.592 and 0.357. A level of 0.7 would pass both laws unchanged.
  for (float c : {0.1f, 0.5f, 0.02f}) {
    BlockHost_Block* compress = place(kCompander);
    BlockHost_Block* expand = place(kCompander);
    blockHost_setInt(compress, 1, 1);
    blockHost_setInt(expand, 1, 2);
    blockHost_setFloat(compress, 2, 50.0f);
    blockHost_setFloat(expand, 2, 50.0f);
    EXPECT_NEAR(runHeld(compress, c, c, 3000), std::sqrt(0.7f * c), 1e-4f) << c;
    EXPECT_NEAR(runHeld(expand, c, c, 3000), c * c / 0.7f, 1e-5f) << c;
    blockHost_remove(compress);
    blockHost_remove(expand);
    // The two blocks were removed by hand, so the fixture's count is lowered to match before the
    // next pass places more.
    placedCount -= 2;
  }
}

TEST_F(HostTest, CompanderGainIsAtMost700) {
  BlockHost_Block* b = place(kCompander);
  blockHost_setInt(b, 1, 1);
  blockHost_setFloat(b, 2, 100.0f);
  // With a silent detector the square-root law would ask for unbounded gain. The cap gives 0.001 *
  // 700 = 0.7.
  fill(blockHost_in(b, 0), 0.001f);
  fill(blockHost_in(b, 1), 0.0f);  // the envelope stays 0
  blockHost_process(b);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_FLOAT_EQ(blockHost_out(b, 0)[i], 0.7f);
}

TEST_F(HostTest, CompanderNegativeCutOffHoldsTheEnvelope) {
  BlockHost_Block* b = place(kCompander);
  blockHost_setInt(b, 1, 2);
  blockHost_setFloat(b, 2, 100.0f);
  const float settled = runHeld(b, 0.5f, 0.5f, 500);
  blockHost_setFloat(b, 2, -100.0f);
  // Only the detector input rises, from 0.5 to 0.9. An exactly unchanged output shows that the
  // envelope did not move at all.
  EXPECT_EQ(runHeld(b, 0.5f, 0.9f, 500), settled);
}

TEST_F(HostTest, CompanderModeZeroAndUnknownModesPassInputOne) {
  for (int32_t mode : {0, 3, -1, 1000}) {
    BlockHost_Block* b = place(kCompander);
    blockHost_setInt(b, 1, mode);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      blockHost_in(b, 0)[i] = 0.01f * (i - 8);
      // Input 2 is loud and differs from input 1, so any gain taken from it would show in the
      // output.
      blockHost_in(b, 1)[i] = 0.9f;
    }
    fill(blockHost_out(b, 0), 123.0f);  // stale contents must not survive
    blockHost_process(b);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(b, 0)[i], 0.01f * (i - 8)) << mode;
    blockHost_remove(b);
    --placedCount;
  }
}

// ---- Feedback compressors ----

void setFeedback(BlockHost_Block* b, float threshold, float ratio, float knee) {
  // Inputs not set here keep their defaults. The clip level has to be set, because the block is
  // silent without it.
  blockHost_setFloat(b, 1, threshold);
  blockHost_setFloat(b, 5, 0.0f);  // clip at unity
  blockHost_setFloat(b, 8, ratio);
  blockHost_setFloat(b, 9, knee);
}

// The level a feedback compressor settles at: the detector sees the output,
// so the gain g (dB) solves g = curve(input + g).
float feedbackSteadyDb(float inDb, float threshold, float ratio, float knee) {
  // The slope is 1 - ratio, not 1/ratio - 1, because the curve acts on the already reduced output.
  // For -6 dB in, threshold -18 and ratio 4: g = -3 * (12 + g), so g = -9 and the output is -15
  // dB, a quarter of the 12 dB excess. A zero knee sets k to 0 to avoid dividing by zero; the
  // quadratic branch is then never reached.
  const double slope = 1.0 - ratio, w = knee / 2.0, k = knee == 0.0f ? 0.0 : 1.0 / (2.0 * knee);
  double lo = -200.0, hi = 0.0;
  // Bisection for the point where the curve returns g itself. For ratios of 1 and above, the
  // target never rises as g rises, so there is one crossing: a target below g puts the answer in
  // the lower half. 200 halvings go past what a double can resolve.
  for (int i = 0; i < 200; ++i) {
    const double g = 0.5 * (lo + hi);
    const double l = inDb + g - threshold;
    double target = 0.0;
    if (w + l <= 0.0) target = 0.0;
    else if (l - w >= 0.0) target = l * slope;
    else target = (w + l) * (w + l) * k * slope;
    (target < g ? hi : lo) = g;
  }
  return static_cast<float>(inDb + 0.5 * (lo + hi));
}

// The levels are in dB. inDb is the held input and outDb the level at which the output should
// settle.
struct FeedbackCurveCase {
  const char* what;
  int32_t type;
  float threshold, ratio, knee, inDb, outDb;
};

// With no knee the output is the threshold plus the excess divided by the ratio: -2 dB in is 16 dB
// over -18, and ratio 4 leaves 4, hence -14. The knee case has no such short form and is solved
// numerically, to about -18.25 dB.
const FeedbackCurveCase kFeedbackCurves[] = {
    {"ratio 4 leaves a quarter of the excess", kFeedback, -18.0f, 4.0f, 0.0f, -6.0f, -15.0f},
    {"ratio 2 leaves half", kFeedback, -18.0f, 2.0f, 0.0f, -6.0f, -12.0f},
    {"ratio 4 on the two-stage block", kFeedbackRatio, -18.0f, 4.0f, 0.0f, -2.0f, -14.0f},
    {"below threshold untouched", kFeedback, -18.0f, 4.0f, 0.0f, -24.0f, -24.0f},
    {"ratio 1 leaves the level", kFeedback, -30.0f, 1.0f, 0.0f, -6.0f, -6.0f},
    {"a 10 dB knee near threshold", kFeedback, -18.0f, 3.0f, 10.0f, -16.0f,
     feedbackSteadyDb(-16.0f, -18.0f, 3.0f, 10.0f)},
};

class FeedbackCurve : public HostTest, public ::testing::WithParamInterface<FeedbackCurveCase> {};

TEST_P(FeedbackCurve, SettlesOnTheStaticCurve) {
  const FeedbackCurveCase& c = GetParam();
  BlockHost_Block* b = place(c.type);
  setFeedback(b, c.threshold, c.ratio, c.knee);
  const float x = gainOf(c.inDb);
  // The input is a constant, so one sample of the settled output gives its level. 9000 blocks of
  // 16 samples are 3 s, long enough for the gain loop to come to rest.
  EXPECT_NEAR(dbOf(runHeld(b, x, x, 9000)), c.outDb, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FeedbackCurve, ::testing::ValuesIn(kFeedbackCurves), caseName<FeedbackCurveCase>);

TEST_F(HostTest, FeedbackCompressorAtRatioOneOnlyClipsAndAppliesOutputGain) {
  BlockHost_Block* b = place(kFeedback);
  // At ratio 1 the slope is 0, so the gain stays at 1 even though the signal is far above the -40
  // dB threshold.
  setFeedback(b, -40.0f, 1.0f, 0.0f);
  blockHost_setFloat(b, 6, 6.0f);
  const float out = gainOf(6.0f);
  for (int32_t k = 0; k < 200; ++k) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      // The phase runs on across blocks, and the peak of 1.5 makes the clipper work.
      const float x = 1.5f * std::sin(0.05f * static_cast<float>(k * BLOCKHOST_N + i));
      blockHost_in(b, 0)[i] = x;
      blockHost_in(b, 1)[i] = x;
    }
    blockHost_process(b);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const float x = blockHost_in(b, 0)[i];
      // The clip comes before the output gain: a sample of 1.5 becomes 1.0 and then about 1.995,
      // so the output may exceed 1.
      ASSERT_FLOAT_EQ(blockHost_out(b, 0)[i], std::fmax(std::fmin(x, 1.0f), -1.0f) * out);
    }
  }
}

TEST_F(HostTest, FeedbackCompressorWithoutAClipLevelIsSilent) {
  BlockHost_Block* b = place(kFeedback);
  EXPECT_EQ(runHeld(b, 0.5f, 0.5f, 10), 0.0f);
}

// Drives the gain towards the floor: a threshold no level stays under and an
// enormous ratio make every target the floor of -40 dB.
BlockHost_Block* placeAtFloor(HostTest* t, BlockHost_Block* b) {
  (void)t;
  // An input of 1.0 is 0 dB, 119 dB over the threshold. Even with the gain already at -40 dB, the
  // remaining 79 dB times a slope of -999 lies far below the floor, so the target is a steady 0.01
  // throughout the attack.
  setFeedback(b, -119.0f, 1000.0f, 0.0f);
  blockHost_setFloat(b, 4, -40.0f);
  blockHost_setFloat(b, 7, 0.001f);  // output smoothing out of the way
  return b;
}

TEST_F(HostTest, FeedbackCompressorAttackAndReleaseFollowTheirTimeConstants) {
  BlockHost_Block* b = placeAtFloor(this, place(kFeedback));
  blockHost_setFloat(b, 2, 5.0f);    // attack: time constant 10 ms, 480 samples
  blockHost_setFloat(b, 3, 50.0f);   // release: 100 ms, 4800 samples
  // 30 blocks are 480 samples, exactly one attack time constant. The gain falls from 1 towards
  // 0.01 and should stand at 0.01 + 0.99 / e, about 0.374.
  runHeld(b, 1.0f, 1.0f, 30);
  const float floor = 0.01f;
  EXPECT_NEAR(stateFloat(b, kFeedbackGain), floor + (1.0f - floor) * std::pow(msCoef(5.0f), 480.0f), 1e-4f);
  // Repeats the check with plain 1/e, so an error in msCoef cannot hide in the line above.
  EXPECT_NEAR(stateFloat(b, kFeedbackGain), floor + (1.0f - floor) / std::exp(1.0f), 2e-3f);
  // Ten more time constants bring the gain to within about 2e-5 of the floor. The value reached is
  // kept as the start of the release.
  runHeld(b, 1.0f, 1.0f, 300);
  const float g0 = stateFloat(b, kFeedbackGain);
  EXPECT_NEAR(g0, floor, 1e-4f);

  blockHost_setFloat(b, 1, 200.0f);  // nothing reaches the threshold now: the gain returns to 1
  // 300 blocks are 4800 samples, one release time constant, so the gain climbs back to about
  // 0.636.
  runHeld(b, 1.0f, 1.0f, 300);
  EXPECT_NEAR(stateFloat(b, kFeedbackGain), 1.0f - (1.0f - g0) * std::pow(msCoef(50.0f), 4800.0f), 1e-4f);
  EXPECT_NEAR(stateFloat(b, kFeedbackGain), 1.0f - (1.0f - g0) / std::exp(1.0f), 2e-3f);
}

TEST_F(HostTest, FeedbackCompressorZeroAttackHoldsTheGain) {
  BlockHost_Block* b = placeAtFloor(this, place(kFeedback));
  // The target is the floor while the gain starts at 1. Staying at exactly 1 tells a hold from an
  // instant attack, which would jump to 0.01.
  blockHost_setFloat(b, 2, 0.0f);
  runHeld(b, 1.0f, 1.0f, 100);
  EXPECT_EQ(stateFloat(b, kFeedbackGain), 1.0f);
  blockHost_setFloat(b, 2, -3.0f);  // a negative time holds too instead of running away
  runHeld(b, 1.0f, 1.0f, 100);
  EXPECT_EQ(stateFloat(b, kFeedbackGain), 1.0f);
}

// The two-stage smoothing step, written out as the test's own reference.
TEST_F(HostTest, FeedbackTwoStageBlendsItsStagesByTheGain) {
  BlockHost_Block* two = placeAtFloor(this, place(kFeedbackRatio));
  BlockHost_Block* plain = placeAtFloor(this, place(kFeedback));
  for (BlockHost_Block* b : {two, plain}) {
    blockHost_setFloat(b, 2, 2.0f);    // attack 1
    blockHost_setFloat(b, 3, 30.0f);   // release 1
    blockHost_setFloat(b, 10, 1.0f);   // two stages (the plain block has none)
    blockHost_setFloat(b, 11, 300.0f); // release 2
    blockHost_setFloat(b, 12, 40.0f);  // attack 2
    blockHost_setFloat(b, 13, 0.5f);   // attack blend
    blockHost_setFloat(b, 14, 0.25f);  // release blend 1 / 0.25
  }
  const float o = 0.01f, a1 = msCoef(2.0f), a2 = msCoef(40.0f), r1 = msCoef(30.0f), r2 = msCoef(300.0f);
  // g2 follows the two-stage block and g1 the plain one. Both start at 1, the gain of a newly
  // placed block.
  float g2 = 1.0f, g1 = 1.0f;
  // The first phase is the attack down to the floor. The second raises the threshold out of reach
  // and releases towards 1 from wherever the first ended.
  for (int32_t phase = 0; phase < 2; ++phase) {
    const float target = phase == 0 ? o : 1.0f;
    if (phase == 1) {
      blockHost_setFloat(two, 1, 200.0f);
      blockHost_setFloat(plain, 1, 200.0f);
    }
    for (int32_t k = 0; k < 200; ++k) {
      runHeld(two, 1.0f, 1.0f, 1);
      runHeld(plain, 1.0f, 1.0f, 1);
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
        const bool falling = target < g2;
        const float A1 = falling ? a1 : r1, A2 = falling ? a2 : r2, blend = falling ? 0.5f : 4.0f;
        // d is the share of the second stage and depends on the gain itself. In the attack it
        // starts at 0.5 and shrinks to 0.005 near the floor, leaving the fast stage. In the
        // release it is 0.04 at the floor and reaches 1 once the gain is 0.25, so the slow stage
        // finishes the recovery.
        const float d = std::fmin(g2 * blend, 1.0f);
        // Both stages step from the same previous g2 and are then mixed. There is one stored gain,
        // not one per stage, so d must be taken before g2 is overwritten.
        g2 = ((1.0f - A1) * target + A1 * g2) * (1.0f - d) + ((1.0f - A2) * target + A2 * g2) * d;
        const float P = target < g1 ? a1 : r1;
        g1 = (1.0f - P) * target + P * g1;
      }
      // The state can be read only between blocks, so the reference is run for a whole block
      // before each comparison.
      ASSERT_NEAR(stateFloat(two, kFeedbackGain), g2, 2e-5f) << "phase " << phase << " block " << k;
      ASSERT_NEAR(stateFloat(plain, kFeedbackGain), g1, 2e-5f) << "phase " << phase << " block " << k;
    }
  }
}

TEST_F(HostTest, FeedbackCompressorReportsItsGainEvery300Blocks) {
  for (int32_t type : {kFeedback, kFeedbackRatio}) {
    // Clearing the events for each type keeps the event count in step with posts, which starts
    // empty.
    blockHost_clearEvents(&engine);
    BlockHost_Block* b = place(type);
    setFeedback(b, -18.0f, 4.0f, 0.0f);
    std::vector<int32_t> posts;
    for (int32_t k = 1; k <= 900; ++k) {
      runHeld(b, 0.5f, 0.5f, 1);
      // A count above the number recorded means this block posted. The value is compared at once,
      // because the smoothed gain moves on with the next block.
      if (engine.events.count > static_cast<int32_t>(posts.size())) {
        posts.push_back(k);
        EXPECT_EQ(eventFloat(engine.events.events[posts.size() - 1]), stateFloat(b, kFeedbackSmoothed));
      }
    }
    EXPECT_EQ(posts, (std::vector<int32_t>{300, 600, 900}));
    // 0.5 is about 12 dB over the threshold, and ratio 4 takes off 9 dB, so the reported gain
    // heads for about 0.36.
    EXPECT_LT(eventFloat(engine.events.events[2]), 0.5f);
    EXPECT_EQ(engine.events.events[0].target, blockHost_port(b));
    EXPECT_EQ(engine.events.events[0].code, TORSACORE_EVENT_CODE_VALUE);
  }
}

// ---- Feed-forward compressors ----

struct ForwardCurveCase {
  const char* what;
  int32_t type;
  // excessDb is the detector level relative to the threshold, negative when below it. reductionDb
  // is positive for gain taken away.
  float ratio, knee, excessDb, reductionDb;
};

// Without a knee the reduction is excess * (1 - 1/ratio): 20 dB at ratio 4 gives 15. Inside a knee
// of width W it is (excess + W/2)² / 2W times the same slope: at threshold with W = 12 and ratio
// 2, 36 / 24 * 0.5 = 0.75. Ratio 0 takes off the whole excess.
const ForwardCurveCase kForwardCurves[] = {
    {"ratio 2 at 20 dB over gives 10 dB", kFeedforward, 2.0f, 0.0f, 20.0f, 10.0f},
    {"ratio 4 at 20 dB over gives 15 dB", kFeedforward, 4.0f, 0.0f, 20.0f, 15.0f},
    {"below threshold nothing", kFeedforward, 4.0f, 0.0f, -3.0f, 0.0f},
    {"12 dB knee at 6 dB under", kFeedforward, 2.0f, 12.0f, -6.0f, 0.0f},
    {"12 dB knee at threshold", kFeedforward, 2.0f, 12.0f, 0.0f, 0.75f},
    {"12 dB knee joins at 6 dB over", kFeedforward, 2.0f, 12.0f, 6.0f, 3.0f},
    {"12 dB knee past its end", kFeedforward, 2.0f, 12.0f, 10.0f, 5.0f},
    {"R27 ratio 2", kR27, 2.0f, 0.0f, 20.0f, 10.0f},
    {"R27 has no knee", kR27, 2.0f, 12.0f, 0.0f, 0.0f},
    {"Wv ratio 3", kWv, 3.0f, 0.0f, 12.0f, 8.0f},
    {"Wv ignores a knee", kWv, 2.0f, 12.0f, 0.0f, 0.0f},
    {"ratio 0 limits", kFeedforward, 0.0f, 0.0f, 12.0f, 12.0f},
};

class ForwardCurve : public HostTest, public ::testing::WithParamInterface<ForwardCurveCase> {};

TEST_P(ForwardCurve, SettlesOnTheStaticCurve) {
  const ForwardCurveCase& c = GetParam();
  BlockHost_Block* b = place(c.type);
  blockHost_setFloat(b, 1, -30.0f);
  blockHost_setFloat(b, 2, c.ratio);
  // The knee is sent to every type, since the cases for kR27 and kWv check that it has no effect
  // there.
  blockHost_setFloat(b, 8, c.knee);
  const float level = gainOf(-30.0f + c.excessDb);
  // The signal is a fixed 0.1 on input 1 where the detector is input 2.
  const bool mono = c.type == kWv;
  const float x1 = mono ? level : 0.1f;
  // Dividing by x1 gives the gain alone, whatever signal was used. 6000 blocks also carry the run
  // well past the fade-in.
  const float y = runHeld(b, x1, level, 6000);
  EXPECT_NEAR(dbOf(y / x1), -c.reductionDb, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForwardCurve, ::testing::ValuesIn(kForwardCurves), caseName<ForwardCurveCase>);

TEST_F(HostTest, FeedforwardDetectorAttackAndReleaseFollowTheirTimeConstants) {
  BlockHost_Block* b = place(kR27);
  blockHost_setFloat(b, 3, 0.01f);  // attack: exp(-2π/(0.01 fs)), time constant 76.4 samples
  blockHost_setFloat(b, 4, 0.1f);   // release: 764 samples
  runHeld(b, 0.1f, 0.01f, 3000);    // the input-gain ramp has reached 1
  const float e0 = stateFloat(b, kForwardEnvelope);
  EXPECT_NEAR(e0, 0.01f, 1e-6f);
  // Just over one attack time constant: the envelope should reach about 0.65.
  runHeld(b, 0.1f, 1.0f, 5);  // 80 samples
  EXPECT_NEAR(stateFloat(b, kForwardEnvelope), 1.0f - (1.0f - e0) * std::pow(sCoef(0.01f), 80.0f), 1e-4f);
  runHeld(b, 0.1f, 1.0f, 200);
  const float e1 = stateFloat(b, kForwardEnvelope);
  EXPECT_NEAR(e1, 1.0f, 1e-4f);
  runHeld(b, 0.1f, 0.0f, 48);  // 768 samples, about one time constant
  // The detector input is now 0, so the envelope simply decays from e1 to about 0.37.
  EXPECT_NEAR(stateFloat(b, kForwardEnvelope), e1 * std::pow(sCoef(0.1f), 768.0f), 1e-4f);
  // The same check from the time constant itself, 0.1 * 48000 / 2π = 763.9 samples, without using
  // sCoef.
  EXPECT_NEAR(stateFloat(b, kForwardEnvelope), std::exp(-768.0f / 763.9f), 2e-3f);
}

TEST_F(HostTest, FeedforwardFadesInFromSilence) {
  BlockHost_Block* b = place(kFeedforward);
  blockHost_setFloat(b, 1, 0.0f);  // no compression of the test level
  fill(blockHost_in(b, 0), 0.5f);
  fill(blockHost_in(b, 1), 0.5f);
  blockHost_process(b);
  EXPECT_EQ(blockHost_out(b, 0)[0], 0.0f);
  // After 417 samples both ramps stand near 1 - 1/e, the output near their product.
  runHeld(b, 0.5f, 0.5f, 25);
  // The first block plus 25 more make 416 samples. The first of them is 0, so the last stands 415
  // steps up the ramp, at about 0.63. Two such ramps multiply to give an output near 0.2.
  const float ramp = 1.0f - std::pow(0.9976f, 415.0f);
  EXPECT_NEAR(blockHost_out(b, 0)[BLOCKHOST_N - 1], 0.5f * ramp * ramp, 2e-3f);
}

struct ReportCase {
  const char* what;
  int32_t type;
  // When false, the block keeps its default interval and ms is not used.
  bool setInterval;
  float ms;
  int32_t blocks;
};

// One block of 16 samples lasts a third of a millisecond, so 100 ms is 300 blocks. The limits of
// 15 and 1500 blocks correspond to 5 ms and 500 ms; 1 ms would otherwise give 3 blocks.
const ReportCase kReports[] = {
    {"feed-forward default 150 blocks", kFeedforward, false, 0.0f, 150},
    {"Wv default", kWv, false, 0.0f, 150},
    {"100 ms gives 300 blocks", kR27, true, 100.0f, 300},
    {"1 ms is raised to 15 blocks", kFeedforward, true, 1.0f, 15},
    {"a negative interval gives 15 blocks", kFeedforward, true, -20.0f, 15},
    {"10 s is limited to 1500 blocks", kWv, true, 10000.0f, 1500},
};

class ForwardReport : public HostTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ForwardReport, PostsTheGainAtItsInterval) {
  const ReportCase& c = GetParam();
  BlockHost_Block* b = place(c.type);
  if (c.setInterval) {
    // These ten blocks advance the counter first. If setting the interval did not restart it, the
    // first report would come ten blocks early.
    runHeld(b, 0.2f, 0.2f, 10);  // the counter restarts with the new interval
    blockHost_setFloat(b, 7, c.ms);
  }
  blockHost_clearEvents(&engine);
  // Two full intervals are run, to show that the counter starts again after a report.
  std::vector<int32_t> posts = runSteady(b, &engine, b->desc->inputCount, 0.2f, 2 * c.blocks);
  EXPECT_EQ(posts, (std::vector<int32_t>{c.blocks, 2 * c.blocks}));
  const float gain = eventFloat(engine.events.events[engine.events.count - 1]);
  EXPECT_GT(gain, 0.0f);
  EXPECT_LT(gain, 1.0f);  // 0.2 lies well over the -40 dB threshold
}

INSTANTIATE_TEST_SUITE_P(Cases, ForwardReport, ::testing::ValuesIn(kReports), caseName<ReportCase>);

TEST_F(HostTest, CompressorReportDroppedWhenTheRingIsFull) {
  BlockHost_Block* b = place(kFeedforward);
  // With no room at all, the report due at block 150 can only be counted as dropped. The next 150
  // blocks must lead to exactly one more.
  engine.events.capacity = 0;
  runSteady(b, &engine, 2, 0.2f, 150);
  EXPECT_EQ(engine.events.count, 0);
  EXPECT_EQ(engine.events.dropped, 1);
  runSteady(b, &engine, 2, 0.2f, 150);  // and it goes on processing and counting
  EXPECT_EQ(engine.events.dropped, 2);
}

}  // namespace
