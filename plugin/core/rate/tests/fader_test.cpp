/*
 * Checks the gain smoother's coefficient, its refusal of bad settings and its block processing
 * against values worked out from the formulas. Most tests start from a fresh fader, whose rate is
 * 44100 Hz, unless they set another.
 */
#include "plugin/core/rate/fader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

TEST(Fader, StartsWithAOneHertzCutoffAt44100) {
  QvSPESU_Fader fader;
  EXPECT_NEAR(fader.Coeff(), 0.9998575f, 1e-7f);
  EXPECT_FLOAT_EQ(fader.CutoffHz(), 1.0f);
  EXPECT_FLOAT_EQ(fader.SampleRate(), 44100.0f);
  EXPECT_FLOAT_EQ(fader.Target(), 1e-15f);
  EXPECT_FLOAT_EQ(fader.State(), 1e-15f);
}

TEST(Fader, TimeSetsTheCoefficientFromTheTimeConstants) {
  QvSPESU_Fader fader;
  fader.SetSampleRate(48000.0f);
  EXPECT_EQ(fader.SetTime(0.5f, 4.0f), 0);
  EXPECT_FLOAT_EQ(fader.Coeff(), static_cast<float>(std::exp(-8.0 / 48000.0)));
  // Four time constants in 0.5 s are a decay rate of 8 per second, which as a cutoff is 8 / (2
  // pi), about 1.27 Hz.
  EXPECT_NEAR(fader.CutoffHz(), 4.0 / (2.0 * std::numbers::pi * 0.5), 1e-5);
  // A new rate keeps the cutoff.
  fader.SetSampleRate(96000.0f);
  EXPECT_NEAR(fader.Coeff(), std::exp(-8.0 / 96000.0), 1e-7);
}

TEST(Fader, CutoffSetsTheCoefficient) {
  QvSPESU_Fader fader;
  EXPECT_EQ(fader.SetCutoff(10.0f), 0);
  EXPECT_NEAR(fader.Coeff(), std::exp(-2.0 * std::numbers::pi * 10.0 / 44100.0), 1e-7);
}

TEST(Fader, NegativeOrNaNSettingsAreRefusedAndChangeNothing) {
  QvSPESU_Fader fader;
  const float before = fader.Coeff();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(fader.SetCutoff(-1.0f), -4);
  EXPECT_EQ(fader.SetTime(-1.0f, 4.0f), -4);
  // NaN is tried apart from -1 because a plain "less than zero" test would let it through.
  EXPECT_EQ(fader.SetCutoff(nan), -4);
  EXPECT_EQ(fader.SetTime(nan, 4.0f), -4);
  EXPECT_EQ(fader.Coeff(), before);
  EXPECT_FLOAT_EQ(fader.CutoffHz(), 1.0f);
}

TEST(Fader, TargetTermFollowsTheCoefficient) {
  QvSPESU_Fader fader;
  fader.SetTarget(0.5f);
  // The target is set before rate and time on purpose: a target term left over from the old
  // coefficient would make the state drift away from 0.5.
  fader.SetSampleRate(48000.0f);
  fader.SetTime(0.5f, 4.0f);
  // From state 0.5 (after a jump) the state holds.
  fader.Jump();
  for (int i = 0; i < 1000; ++i) fader.Next();
  EXPECT_NEAR(fader.State(), 0.5f, 1e-6f);
}

// The block form equals the per-sample recurrence up to rounding, for block
// lengths around its four-sample step.
TEST(Fader, ApplyFollowsTheRecurrence) {
  // 1 and 3 stay below the four-sample step, 4 fills it, and 5 and 1023 leave remainders of 1 and
  // 3.
  for (uint32_t n : {1u, 3u, 4u, 5u, 16u, 1023u}) {
    QvSPESU_Fader block, sample;
    for (QvSPESU_Fader* f : {&block, &sample}) {
      f->SetSampleRate(48000.0f);
      f->SetTime(0.01f, 4.0f);
      f->SetTarget(0.25f);
    }
    std::vector<float> in(n), out(n);
    for (uint32_t i = 0; i < n; ++i) in[i] = 1.0f - 0.001f * static_cast<float>(i);
    block.Apply(in.data(), out.data(), n);
    for (uint32_t i = 0; i < n; ++i) ASSERT_NEAR(out[i], in[i] * sample.Next(), 1e-6f) << n << " at " << i;
    EXPECT_NEAR(block.State(), sample.State(), 1e-6f);
    // In place as well.
    block.Apply(in.data(), in.data(), n);
    // The input is rebuilt from its formula, since the call has overwritten it. Both faders carry
    // on from the first block, so this also checks the state handed between blocks.
    for (uint32_t i = 0; i < n; ++i) ASSERT_NEAR(in[i], (1.0f - 0.001f * static_cast<float>(i)) * sample.Next(), 1e-6f);
  }
}

}  // namespace
