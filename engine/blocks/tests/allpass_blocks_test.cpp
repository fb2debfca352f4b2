// First-order allpasses, allpass chains with feedback, and the half-rate
// converter pair.
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/blocks/tests/filter_measure.h"
#include "engine/blocks/tests/host_fixture.h"

namespace {

// Feeds impulses, sines or constants through blocks placed in the fixture's host and compares the
// output with closed-form values, with a second block at equivalent settings, or with the input
// itself. Parameters go in by index before the audio runs. A coefficient set while the engine's
// immediate flag is on applies from the first sample, otherwise it glides, so tests of a settled
// filter either raise the flag or run silence first. Exact comparisons rely on both blocks having
// had the same glide and the same memory.
constexpr int32_t kAllpass = 589, kAllpassFc = 617, kStages = 10001, kStagesCoef = 10020, kDecimate = 513,
                  kUpsample = 514, kUpsamplePair = 515;
constexpr double kRate = BLOCKHOST_RATE;

TEST_F(HostTest, FirstOrderAllpassImpulseResponse) {
  BlockHost_Block* block = place(kAllpass);
  // Without the flag the coefficient would still be near 0 at the impulse, and the first tap would
  // be about 0 instead of 0.5.
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(block, 1, 0.5f);
  blockHost_setImmediate(&engine, false);
  const std::vector<float> h = measure::impulseResponse(block, 6);
  // a, 1 - a^2, then each further tap times -a: (a + z^-1) / (1 + a z^-1).
  const float want[6] = {0.5f, 0.75f, -0.375f, 0.1875f, -0.09375f, 0.046875f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(h[i], want[i], 1e-6f) << i;
}

TEST_F(HostTest, FirstOrderAllpassByFrequencyIsFlatWithQuarterTurnAtFc) {
  BlockHost_Block* block = place(kAllpassFc);
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(block, 1, 2000.0f);
  blockHost_setImmediate(&engine, false);
  const std::vector<float> h = measure::impulseResponse(block, 8192);
  // The magnitude is 0 dB for whatever coefficient the section holds, so the phase check below is
  // what proves that 2000 Hz became the corner.
  for (double f : {50.0, 2000.0, 15000.0}) EXPECT_NEAR(measure::responseDb(h, f, kRate), 0.0, 1e-3) << f;
  EXPECT_NEAR(std::arg(measure::response(h, 2000.0, kRate)), -M_PI / 2, 1e-3);
}

// Without the immediate flag the coefficient glides from 0 at 0.9976.
TEST_F(HostTest, FirstOrderAllpassCoefficientGlides) {
  BlockHost_Block* block = place(kAllpass);
  blockHost_setFloat(block, 1, 0.8f);
  fill(blockHost_in(block, 0), 1.0f);
  blockHost_process(block);
  // With a = 0 the section is a one-sample delay; the coefficient moves
  // after each sample.
  EXPECT_EQ(blockHost_out(block, 0)[0], 0.0f);
  // A model of the block for x = 1: y = a x + z, z = x - a y, then the glide step, whose
  // 0.002399981 is 1 - 0.9976 in float. The first sample gives y = 0, z = 1, a = 0.00192; the
  // second gives y = 1.00192.
  float a = 0.0f, z = 0.0f;
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    const float y = a * 1.0f + z;
    z = 1.0f - a * y;
    a = a * 0.9976f + 0.8f * 0.002399981f;
    EXPECT_NEAR(blockHost_out(block, 0)[i], y, 1e-6f) << i;
  }
  // These two test the model, not the block: a is 0.8 (1 - 0.9976^N) after N samples, which lies
  // between the bounds for block lengths of 11 to 21.
  EXPECT_GT(a, 0.02f);
  EXPECT_LT(a, 0.04f);
}

// Both chain types at the same settings: corner 1500 Hz or coefficient
// -0.6, damping corner 30 Hz.
void setChain(BlockHost_Block* b, int32_t type, float stages, float tap, float feedback) {
  blockHost_setFloat(b, 1, type == kStages ? 1500.0f : -0.6f);
  blockHost_setFloat(b, 2, 30.0f);
  blockHost_setFloat(b, 3, stages);
  blockHost_setFloat(b, 4, tap);
  blockHost_setFloat(b, 5, feedback);
}

// With 3 stages a tap at 5 has no stage to read, so a feedback of 0.7 must match a feedback of 0
// exactly. The third block, tapped at stage 2, shows that the same feedback is audible when the
// tap exists.
TEST_F(HostTest, AllpassChainTapBeyondTheStagesNeverFeedsBack) {
  for (int32_t type : {kStages, kStagesCoef}) {
    SCOPED_TRACE(type);
    BlockHost_Block* tapOut = place(type);
    BlockHost_Block* noFeedback = place(type);
    BlockHost_Block* feedback = place(type);
    setChain(tapOut, type, 3, 5, 0.7f);
    setChain(noFeedback, type, 3, 1, 0.0f);
    setChain(feedback, type, 3, 2, 0.7f);
    const std::vector<float> x = measure::sine(800.0, 0.5, 2048);
    const std::vector<float> plain = measure::run(noFeedback, x);
    EXPECT_EQ(measure::run(tapOut, x), plain);
    EXPECT_NE(measure::run(feedback, x), plain);
    // Takes the newest block first and lowers the count with it, so the fixture's list never
    // counts a removed block.
    for (int i = 0; i < 3; ++i) blockHost_remove(&placed[--placedCount]);
  }
}

TEST_F(HostTest, AllpassChainWithoutFeedbackIsFlat) {
  BlockHost_Block* b = place(kStagesCoef);
  setChain(b, kStagesCoef, 6, 1, 0.0f);
  // Zeros let the coefficient arrive while the stages' memories stay empty, so the impulse meets a
  // settled chain.
  measure::run(b, std::vector<float>(48000, 0.0f));  // the coefficient glides there
  const std::vector<float> h = measure::impulseResponse(b, 8192);
  for (double f : {100.0, 1000.0, 9000.0}) EXPECT_NEAR(measure::responseDb(h, f, kRate), 0.0, 1e-3) << f;
}

TEST_F(HostTest, AllpassChainCoefficientJumpsWhileImmediate) {
  for (int32_t type : {kStages, kStagesCoef}) {
    SCOPED_TRACE(type);
    BlockHost_Block* b = place(type);
    blockHost_setImmediate(&engine, true);
    // Stage count, tap and feedback stay at their defaults, so this also relies on a new chain
    // having one stage and no feedback.
    blockHost_setFloat(b, 1, type == kStages ? 4000.0f : -0.6f);
    blockHost_setImmediate(&engine, false);
    // At 4000 Hz the tangent is 0.26795, so a = -0.57735 and the taps are -0.577, 0.667 and 0.385.
    const float a = type == kStages ? (std::tan(3.1415927f * 4000.0f / 48000.0f) - 1.0f) /
                                          (std::tan(3.1415927f * 4000.0f / 48000.0f) + 1.0f)
                                    : -0.6f;
    // One stage without feedback: (a + z^-1) / (1 + a z^-1) from the first sample.
    const std::vector<float> h = measure::impulseResponse(b, 3);
    EXPECT_NEAR(h[0], a, 1e-6f);
    EXPECT_NEAR(h[1], 1.0f - a * a, 1e-5f);
    EXPECT_NEAR(h[2], -a * (1.0f - a * a), 1e-5f);
  }
}

TEST_F(HostTest, AllpassChainStageCountLimits) {
  // The by-coefficient type takes a count of 0 and then runs no stage: silence.
  BlockHost_Block* none = place(kStagesCoef);
  setChain(none, kStagesCoef, 0, 1, 0.9f);
  for (float v : measure::run(none, measure::sine(500.0, 1.0, 256))) ASSERT_EQ(v, 0.0f);

  // 32 and more stages are refused by both; the frequency type also refuses 0.
  const std::vector<float> x = measure::sine(700.0, 0.5, 512);
  for (int32_t type : {kStages, kStagesCoef}) {
    BlockHost_Block* refused = place(type);
    BlockHost_Block* four = place(type);
    setChain(refused, type, 4, 1, 0.0f);
    setChain(four, type, 4, 1, 0.0f);
    // Both values must leave the count at 4. The second is also too large for an int32_t.
    blockHost_setFloat(refused, 3, 32.0f);
    blockHost_setFloat(refused, 3, 1e12f);
    // The by-coefficient type would accept the 0 and fall silent, so it is left out here.
    if (type == kStages) blockHost_setFloat(refused, 3, 0.0f);
    EXPECT_EQ(measure::run(refused, x), measure::run(four, x)) << type;
  }
}

TEST_F(HostTest, HalfDecimatorWritesEvenSamplesAndUpsamplerRestoresTheRate) {
  BlockHost_Block* down = place(kDecimate);
  BlockHost_Block* up = place(kUpsample);
  const std::vector<float> x = measure::sine(1000.0, 0.5, 4800);
  std::vector<float> y;
  // The signal length must be a multiple of BLOCKHOST_N, or the last block reads past the end of
  // x.
  for (size_t at = 0; at < x.size(); at += BLOCKHOST_N) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      blockHost_in(down, 0)[i] = x[at + i];
      blockHost_out(down, 0)[i] = 9.0f;
    }
    blockHost_process(down);
    for (int32_t i = 1; i < BLOCKHOST_N; i += 2) ASSERT_EQ(blockHost_out(down, 0)[i], 9.0f);
    // The 9.0 markers at the odd positions go along, so an upsampler that read them would fail the
    // comparison below.
    std::copy(blockHost_out(down, 0), blockHost_out(down, 0) + BLOCKHOST_N, blockHost_in(up, 0));
    blockHost_process(up);
    y.insert(y.end(), blockHost_out(up, 0), blockHost_out(up, 0) + BLOCKHOST_N);
  }
  // A delayed copy: find the delay, then the copy must hold within the
  // filters' pass-band accuracy.
  size_t best = 0;
  double bestErr = 1e9;
  for (size_t d = 0; d < 64; ++d) {
    double err = 0.0;
    // Starting at 2000 skips the filters' onset and keeps n - d from going below 0.
    for (size_t n = 2000; n < x.size(); ++n) err = std::max(err, std::fabs(static_cast<double>(y[n]) - x[n - d]));
    if (err < bestErr) bestErr = err, best = d;
  }
  // The tone's period is 48 samples, so the 64 delays tried cover a full cycle. Its slope reaches
  // 0.065 per sample, so the limit of 0.02 also requires a delay within about 0.3 of a whole
  // sample.
  EXPECT_LT(bestErr, 0.02) << "delay " << best;
  EXPECT_NEAR(measure::amplitudeAt(y, 1000.0, 2000), 0.5, 0.001);
  // Above the half rate's band nothing comes back.
  BlockHost_Block* down2 = place(kDecimate);
  BlockHost_Block* up2 = place(kUpsample);
  // 15 kHz lies above the half rate's 12 kHz Nyquist frequency; unfiltered, it would fold to 9
  // kHz. The limit below is 0.5 * 10^(-70/20), about 0.00016.
  const std::vector<float> high = measure::sine(15000.0, 0.5, 4800);
  std::vector<float> z;
  for (size_t at = 0; at < high.size(); at += BLOCKHOST_N) {
    std::copy(&high[at], &high[at] + BLOCKHOST_N, blockHost_in(down2, 0));
    blockHost_process(down2);
    std::copy(blockHost_out(down2, 0), blockHost_out(down2, 0) + BLOCKHOST_N, blockHost_in(up2, 0));
    blockHost_process(up2);
    z.insert(z.end(), blockHost_out(up2, 0), blockHost_out(up2, 0) + BLOCKHOST_N);
  }
  double peak = 0.0;
  for (size_t n = 2000; n < z.size(); ++n) peak = std::max(peak, std::fabs(static_cast<double>(z[n])));
  EXPECT_LT(peak, 0.5 * measure::lin(-70.0));
}

TEST_F(HostTest, HalfRateConvertersResetToZeroMemory) {
  for (int32_t type : {kDecimate, kUpsample}) {
    BlockHost_Block* used = place(type);
    BlockHost_Block* fresh = place(type);
    // Leaves a full-scale tone in the filter memory, so a reset that missed part of it would show
    // against the fresh block.
    measure::run(used, measure::sine(900.0, 1.0, 160));
    blockHost_reset(used);
    const std::vector<float> x = measure::sine(400.0, 0.5, 160);
    EXPECT_EQ(measure::run(used, x), measure::run(fresh, x)) << type;
  }
}

// The pair block plays each channel as a single upsampler would, through a
// change of signal, a reset of both and silence after it.
TEST_F(HostTest, UpsamplerPairPlaysTheBitsOfTwoUpsamplers) {
  BlockHost_Block* pair = place(kUpsamplePair);
  BlockHost_Block* single[2] = {place(kUpsample), place(kUpsample)};
  // Different pitches and levels make swapped or mixed channels show up.
  const std::vector<float> x[2] = {measure::sine(700.0, 0.8, 60 * BLOCKHOST_N),
                                   measure::sine(5300.0, 0.4, 60 * BLOCKHOST_N)};
  for (int32_t block = 0; block < 60; ++block) {
    if (block == 40) {
      blockHost_reset(pair);
      for (BlockHost_Block* b : single) blockHost_reset(b);
    }
    for (int ch = 0; ch < 2; ++ch) {
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
        // The tones stop at block 30, ten blocks before the reset, so the decaying tails are
        // compared as well.
        const float v = block < 30 ? x[ch][static_cast<size_t>(block * BLOCKHOST_N + i)] : 0.0f;
        blockHost_in(pair, ch)[i] = v;
        blockHost_in(single[ch], 0)[i] = v;
      }
    }
    blockHost_process(pair);
    for (BlockHost_Block* b : single) blockHost_process(b);
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different.
    for (int ch = 0; ch < 2; ++ch)
      ASSERT_EQ(std::memcmp(blockHost_out(pair, ch), blockHost_out(single[ch], 0), sizeof(float) * BLOCKHOST_N), 0)
          << "block " << block << " channel " << ch;
  }
}

}  // namespace
