// The audio entry: bypass crossfades in and out, the plain bypass copy, the
// busy block, in-place hosts, missing channels, and a render path that
// survives a stop and start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio_fixture.h"

namespace processortest {
namespace {

// The gain of the incoming signal at sample i of n: 0 at the first sample and just short of 1 at
// the last. With n = 4 it runs 0, 0.5, 0.707, 0.866.
float Rise(uint32_t i, uint32_t n) {
  return std::sqrt(static_cast<float>(i) / static_cast<float>(n));
}

using ProcessorAudio = AudioFixture;

TEST_F(ProcessorAudio, BypassOnCrossfadesToDryThenCopies) {
  Ready(2, 2);
  Stereo in;
  Stereo out;
  SetBypass(true);
  EXPECT_EQ(RenderLocked(in.Ptrs(), out.Ptrs()), 0);
  for (uint32_t i = 0; i < kBlock; ++i) {
    // The two gains add up to 1. As the processed signal is the negated input, the sum is (2g - 1)
    // times the input: a quarter into the block g is 0.5 and the output passes through zero.
    const float g = Rise(i, kBlock);
    // processed is the negated input
    ASSERT_NEAR(out.left[i], (1 - g) * -in.left[i] + g * in.left[i], 1e-5f) << i;
    ASSERT_NEAR(out.right[i], (1 - g) * -in.right[i] + g * in.right[i], 1e-5f) << i;
  }
  Stereo later(kBlock, 1.0f);
  EXPECT_EQ(RenderLocked(later.Ptrs(), out.Ptrs()), 0);
  // Compared exactly, without a tolerance: once the one fade is spent, a bypassed block must be a
  // bit-for-bit copy.
  EXPECT_EQ(out.left, later.left);
  EXPECT_EQ(out.right, later.right);
}

TEST_F(ProcessorAudio, BypassOffCrossfadesBackOnce) {
  Ready(2, 2);
  Stereo in;
  Stereo out;
  SetBypass(true);
  RenderLocked(in.Ptrs(), out.Ptrs());
  // The second bypassed block uses up the engage fade, so the release fade below starts from a
  // purely dry output.
  RenderLocked(in.Ptrs(), out.Ptrs());
  SetBypass(false);
  RenderLocked(in.Ptrs(), out.Ptrs());
  for (uint32_t i = 0; i < kBlock; ++i) {
    const float g = Rise(i, kBlock);
    ASSERT_NEAR(out.left[i], (1 - g) * in.left[i] + g * -in.left[i], 1e-5f) << i;
  }
  // One edge is worth one fade, so this block must be fully processed from its first sample.
  RenderLocked(in.Ptrs(), out.Ptrs());
  for (uint32_t i = 0; i < kBlock; ++i) ASSERT_NEAR(out.left[i], -in.left[i], 1e-5f) << i;
}

TEST_F(ProcessorAudio, OneInputBypassedReachesBothOutputs) {
  Ready(1, 2);
  Stereo in;
  Stereo out;
  SetBypass(true);
  RenderLocked(in.Ptrs(), out.Ptrs());
  Stereo later(kBlock, 2.0f);
  // The array holds a single pointer, matching the one input set up above; the copy must feed both
  // outputs from it without reading a second entry.
  float* mono[1] = {later.left.data()};
  EXPECT_EQ(RenderLocked(mono, out.Ptrs()), 0);
  EXPECT_EQ(out.left, later.left);
  EXPECT_EQ(out.right, later.left);
}

TEST_F(ProcessorAudio, BusyStereoToMonoFadesOnceThenSilence) {
  Ready(2, 1);
  Stereo in;
  // Filled with 9 so that a sample the busy block left unwritten would show.
  std::vector<float> mono(kBlock, 9.0f);
  float* out[1] = {mono.data()};
  EXPECT_EQ(processor->Render(in.Ptrs(), out, kBlock, true), -5);
  for (uint32_t i = 0; i < kBlock; ++i) {
    // The gain falls by 8 octaves over the block: 1 at the start, 1/16 halfway, near 1/256 at the
    // end. The two inputs are added, not averaged. Render answers -5 and still fills the output.
    const float g = std::exp2(-8.0f * static_cast<float>(i) / kBlock);
    ASSERT_NEAR(mono[i], (in.left[i] + in.right[i]) * g, 1e-5f) << i;
  }
  EXPECT_EQ(processor->Render(in.Ptrs(), out, kBlock, true), -5);
  for (uint32_t i = 0; i < kBlock; ++i) ASSERT_EQ(mono[i], 0.0f) << i;
  // The host's input is only read.
  EXPECT_EQ(in.left, Stereo().left);
  // A normal block in between makes the next busy one fade again.
  RenderLocked(in.Ptrs(), out);
  processor->Render(in.Ptrs(), out, kBlock, true);
  EXPECT_NEAR(mono[0], in.left[0] + in.right[0], 1e-5f);
}

TEST_F(ProcessorAudio, BusyBlocksKeepTheMetersMoving) {
  Ready(2, 2);
  Stereo in;
  Stereo out;
  clock.Advance(5000);
  processor->Render(in.Ptrs(), out.Ptrs(), kBlock, true);
  uint8_t status[QvPluginProcessor2::kRealTimeStatusBytes];
  processor->GetRealTimeStatus(status);
  float inLeft = 0.0f;
  float outLeft = 0.0f;
  // The bytes are copied out because the status array has no float alignment. The input's left
  // value sits at byte 8, the output's at 16 + 8 = 24.
  std::memcpy(&inLeft, status + 8, 4);
  std::memcpy(&outLeft, status + 16 + 8, 4);
  EXPECT_GT(inLeft, -7.0f);
  // The faded block's peak, well above silence.
  EXPECT_GT(outLeft, -20.0f);
}

TEST_F(ProcessorAudio, InPlaceHostCrossfadesFromTheRealDrySignal) {
  Ready(2, 2);
  Stereo io;
  // An untouched twin of the input, since the render overwrites io. If the fade mixed from the
  // overwritten buffer, both of its terms would be the negated signal and no dry sound would come
  // in.
  const Stereo dry;
  SetBypass(true);
  EXPECT_EQ(RenderLocked(io.Ptrs(), io.Ptrs()), 0);
  for (uint32_t i = 0; i < kBlock; ++i) {
    const float g = Rise(i, kBlock);
    ASSERT_NEAR(io.left[i], (1 - g) * -dry.left[i] + g * dry.left[i], 1e-5f) << i;
  }
}

TEST_F(ProcessorAudio, InPlaceBusyBlockFadesTheInput) {
  Ready(2, 2);
  Stereo io;
  const Stereo dry;
  processor->Render(io.Ptrs(), io.Ptrs(), kBlock, true);
  // Sample 1 is checked because the gain at sample 0 is 1, where a fade and a plain copy look the
  // same.
  EXPECT_NEAR(io.left[1], dry.left[1] * std::exp2(-8.0f / kBlock), 1e-6f);
}

TEST_F(ProcessorAudio, MissingChannelsAreSkipped) {
  Ready(2, 2);
  Stereo in;
  std::vector<float> left(kBlock, 3.0f);
  float* ins[2] = {in.left.data(), nullptr};
  float* outs[2] = {left.data(), nullptr};
  EXPECT_EQ(RenderLocked(ins, outs), 0);
  processor->Render(ins, outs, kBlock, true);
  SetBypass(true);
  // The first bypassed block is the crossfade, the second the plain copy, which is why left can
  // equal the input exactly afterwards. Each path meets the null right channel once.
  RenderLocked(ins, outs);
  RenderLocked(ins, outs);
  EXPECT_EQ(left, in.left);
  float* none[2] = {nullptr, nullptr};
  EXPECT_EQ(RenderLocked(none, none), 0);
}

TEST_F(ProcessorAudio, StopAndStartRenderWithoutANewSetup) {
  Ready(2, 2);
  ASSERT_EQ(processor->Stop(), 0);
  EXPECT_FALSE(processor->GetAdapter().IsPrepared());
  // Start has to prepare the adapter again from the setup the processor already holds, as nothing
  // here passes a new one.
  ASSERT_EQ(processor->Start(), 0);
  EXPECT_TRUE(processor->GetAdapter().IsPrepared());
  Stereo in;
  Stereo out;
  EXPECT_EQ(RenderLocked(in.Ptrs(), out.Ptrs()), 0);
}

TEST(SqrtCrossfade, OneOutputIsTheMeanAndZeroCountsDoNothing) {
  std::vector<float> a(4, 1.0f), b(4, 3.0f), c(4, 5.0f), o(4, 7.0f);
  float* from[2] = {a.data(), b.data()};
  float* to[1] = {c.data()};
  float* out[1] = {o.data()};
  QvSqrtCrossfade(from, 2, to, 0, out, 1, 4);
  // With no channels to fade to, the call must return before writing, so the 7 stays.
  EXPECT_EQ(o[2], 7.0f);
  QvSqrtCrossfade(from, 2, to, 1, out, 1, 4);
  for (uint32_t i = 0; i < 4; ++i) {
    // Each source is faded against the single target and the two results are averaged. At i = 0
    // that is (1 + 3) / 2 = 2; at i = 1, g is 0.5 and the sum (0.5 + 2.5 + 1.5 + 2.5) / 2 gives
    // 3.5.
    const float g = std::sqrt(i / 4.0f);
    EXPECT_FLOAT_EQ(o[i], ((1 - g) * 1 + g * 5 + (1 - g) * 3 + g * 5) * 0.5f) << i;
  }
  float* nullOut[1] = {nullptr};
  QvSqrtCrossfade(from, 2, to, 1, nullOut, 1, 4);
}

}  // namespace
}  // namespace processortest
