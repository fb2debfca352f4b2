/*
 * Tests a gain stage that scales samples and meters them per channel, on a clock kept in a
 * variable so that ages come out exact. The fixture prepares a meter at 0 dB with gain and
 * metering on; a test feeds it blocks and then reads its state back. GetLastPeak describes the
 * latest block, while GetPeak adds a held level and a latched clip and hands them over when its
 * last argument is true. The order of blocks, clock moves and consuming readouts is therefore part
 * of what a test checks.
 */
#include "plugin/core/rate/gain_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plugin/core/base/core_clock.h"

namespace {

// Counts milliseconds. It is a plain variable, so it suits tests that move the clock and drive the
// meter from one thread.
uint32_t g_fakeNow = 0;

uint32_t FakeClock() { return g_fakeNow; }

// A meter as the adapter prepares one, on a clock the test moves.
class GainMeterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is a global function pointer, so the old one is kept for TearDown; leaving
    // FakeClock installed would freeze time for later tests in the same program. The swap comes
    // before the meter is built, so the meter runs on the fake clock from its construction on.
    previous_ = g_qvCoreClock.exchange(&FakeClock);
    g_fakeNow = 100000;
    meter_ = std::make_unique<Nvkp_GainMeter>();
    meter_->SetGainActive(true);
    meter_->SetMetering(true);
    // The Now setter skips the glide, so the very first sample already passes at exactly 0 dB.
    meter_->SetGainDbNow(0.0f);
    meter_->SetSampleRate(48000.0f);
  }
  void TearDown() override { g_qvCoreClock.store(previous_); }

  // Runs a block through the meter in place and returns it.
  std::vector<float> Run(std::vector<float> block, uint32_t ch = 0) {
    // The block came in by value, so the in-place write changes a copy and the caller's vector
    // keeps its input.
    meter_->ProcessInPlace(block.data(), ch, static_cast<uint32_t>(block.size()));
    return block;
  }

  std::unique_ptr<Nvkp_GainMeter> meter_;
  QvCoreClockFn previous_ = nullptr;
};

// ---------------------------------------------------------------- clips

struct ClipCase {
  const char* name;
  // Blocks go to channel 0 of one meter in this order, so a run may start in one block and finish
  // in the next. clips needs one entry for each block.
  std::vector<std::vector<float>> blocks;
  std::vector<bool> clips;  // clipNow after each block
};

class GainMeterClip : public GainMeterTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(GainMeterClip, FourSamplesInARowOverFullScaleClip) {
  const ClipCase& c = GetParam();
  bool latched = false;
  for (size_t b = 0; b < c.blocks.size(); ++b) {
    meter_->Meter(c.blocks[b].data(), 0, static_cast<uint32_t>(c.blocks[b].size()));
    bool clip = false;
    meter_->GetLastPeak(0, &clip);
    EXPECT_EQ(clip, c.clips[b]) << "block " << b;
    latched = latched || c.clips[b];
  }
  bool held = false;
  // This readout answers for all the blocks together through the latch, whereas GetLastPeak above
  // answered for one block at a time.
  meter_->GetPeak(0, &held, true);
  EXPECT_EQ(held, latched);
}

// The 0.25 padding is below full scale, so it breaks a run; before sets where the run starts. With
// 5 before, four over samples sit at indices 5 to 8 and straddle the boundary between two groups
// of eight.
std::vector<float> Pad(std::vector<float> core, size_t before, size_t after) {
  std::vector<float> out(before, 0.25f);
  out.insert(out.end(), core.begin(), core.end());
  out.insert(out.end(), after, 0.25f);
  return out;
}

// A sample counts when its magnitude is strictly above 1.0, whatever its sign. In RunAcrossBlocks
// three over samples end the first block at indices 13 to 15, leaving a count of 3, and the first
// sample of the next block makes it 4. In RunAcrossBlocksBroken the 0.5 comes first, so the count
// starts again and reaches just 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GainMeterClip,
    ::testing::Values(
        ClipCase{"ThreeOver", {Pad({1.5f, 1.5f, 1.5f}, 5, 8)}, {false}},
        ClipCase{"FourOver", {Pad({1.5f, 1.5f, 1.5f, 1.5f}, 5, 8)}, {true}},
        ClipCase{"FourNegativeOver", {Pad({-1.5f, 1.5f, -1.5f, -1.01f}, 9, 0)}, {true}},
        ClipCase{"FullScaleNeverCounts", {std::vector<float>(24, 1.0f)}, {false}},
        ClipCase{"RunBrokenByFullScale", {Pad({1.5f, 1.5f, 1.5f, 1.0f, 1.5f, 1.5f, 1.5f}, 3, 3)}, {false}},
        ClipCase{"RunAcrossBlocks", {Pad({1.5f, 1.5f, 1.5f}, 13, 0), Pad({1.5f}, 0, 20)}, {false, true}},
        ClipCase{"RunAcrossBlocksBroken", {Pad({1.5f, 1.5f, 1.5f}, 13, 0), Pad({0.5f, 1.5f}, 0, 20)}, {false, false}},
        ClipCase{"LongRunInEightSampleSteps", {std::vector<float>(64, 2.0f)}, {true}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST_F(GainMeterTest, OverCountCarriesToTheNextBlock) {
  Run(Pad({1.5f, 1.5f, 1.5f}, 13, 0));
  // The run still open at the end of the block stays in the count. The next block starts with 0.5,
  // which ends the run and takes the count to 0.
  EXPECT_EQ(meter_->OverCount(0), 3);
  Run(std::vector<float>(16, 0.5f));
  EXPECT_EQ(meter_->OverCount(0), 0);
}

TEST_F(GainMeterTest, PeakIsTheLargestMagnitudeOfTheBlock) {
  // 37 samples are four groups of eight and a remainder of five. The peak at index 29 lies in the
  // last full group and the smaller 0.5 at index 36 in the remainder, so a result taken from
  // either part alone could be wrong.
  std::vector<float> block(37, 0.1f);
  block[29] = -0.75f;
  block[36] = 0.5f;
  Run(block);
  bool clip = true;
  EXPECT_FLOAT_EQ(meter_->GetLastPeak(0, &clip), 0.75f);
  EXPECT_FALSE(clip);
  EXPECT_NEAR(meter_->GetPeakDb(0, nullptr, false), 20.0 * std::log10(0.75), 1e-4);
}

// ---------------------------------------------------------------- gain

TEST_F(GainMeterTest, MinusHundredDecibelsIsSilenceWithAZeroPeak) {
  Run(std::vector<float>(16, 0.8f));
  // Consuming this readout makes 0.8 the held level, which the readouts at the end depend on.
  meter_->GetPeak(0, nullptr, true);
  meter_->SetGainDbNow(-100.0f);
  EXPECT_EQ(meter_->GainAsPcm16(), 0);
  g_fakeNow += 10;
  const std::vector<float> out = Run(std::vector<float>(16, 0.8f));
  EXPECT_EQ(out, std::vector<float>(16, 0.0f));
  bool clip = true;
  EXPECT_EQ(meter_->GetLastPeak(0, &clip), 0.0f);
  EXPECT_FALSE(clip);
  // The zero peak is a fresh block: the held 0.8 gives way to it on the
  // consuming readout after this one.
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, nullptr, true), 0.8f);
  EXPECT_EQ(meter_->GetPeak(0, nullptr, true), 0.0f);
}

TEST_F(GainMeterTest, LinearZeroStandsForMinusHundredDecibels) {
  meter_->SetGainLinearNow(0.0f);
  EXPECT_FLOAT_EQ(meter_->GetGainDb(), -100.0f);
  EXPECT_EQ(meter_->GainAsPcm16(), 0);
  meter_->SetGainLinear(0.5f);
  EXPECT_NEAR(meter_->GetGainDb(), -6.0206f, 1e-4f);
  // 0.5 * 32767 is 16383.5, and the fraction is dropped. No block has run since SetGainLinear, so
  // this reads the gain that was asked for, not one on its way there.
  EXPECT_EQ(meter_->GainAsPcm16(), 16383);
}

TEST_F(GainMeterTest, HugeOrNaNGainsConvertWithoutOverflow) {
  // 400 dB is a factor of 10^20, which a float holds but an int32_t does not, so the conversion
  // has to saturate. NaN compares false with any limit and needs its own answer, 0.
  meter_->SetGainDb(400.0f);
  EXPECT_EQ(meter_->GainAsPcm16(), INT32_MAX);
  meter_->SetGainDb(std::nanf(""));
  EXPECT_EQ(meter_->GainAsPcm16(), 0);
}

TEST_F(GainMeterTest, MutedOutputsSilence) {
  meter_->SetMuted(true);
  EXPECT_EQ(Run(std::vector<float>(8, 0.5f)), std::vector<float>(8, 0.0f));
}

TEST_F(GainMeterTest, OffsetModeAddsTheOffset) {
  meter_->SetOffsetMode(true);
  meter_->SetGainOffsetDb(6.0f);
  // -6 dB plus the 6 dB offset is 0 dB, so the returned linear gain is 1.0. GetGainDb still
  // reports the -6 that was set, without the offset.
  EXPECT_FLOAT_EQ(meter_->SetGainDb(-6.0f), 1.0f);
  EXPECT_FLOAT_EQ(meter_->Fader().Target(), 1.0f);
  EXPECT_FLOAT_EQ(meter_->GetGainDb(), -6.0f);
  EXPECT_FLOAT_EQ(meter_->GetGainOffsetDb(), 6.0f);
  // A new offset retargets at once in offset mode, and only there.
  meter_->SetGainOffsetDb(0.0f);
  EXPECT_NEAR(meter_->Fader().Target(), std::pow(10.0, -6.0 / 20.0), 1e-6);
  // Out of offset mode the 12 dB is not applied: the target stays at about 0.5012, the linear
  // value of -6 dB.
  meter_->SetOffsetMode(false);
  meter_->SetGainOffsetDb(12.0f);
  EXPECT_NEAR(meter_->Fader().Target(), std::pow(10.0, -6.0 / 20.0), 1e-6);
}

TEST_F(GainMeterTest, GainGlidesToANewValue) {
  meter_->SetGainDb(-6.0f);
  const float target = meter_->Fader().Target();
  // At 48000 Hz one time constant is 6000 samples, so out[5999] should be near 1 - 0.4988 *
  // 0.6321, about 0.685. The whole block spans eight constants, which leaves under 0.0002 of the
  // way to go. With an input of 1.0 each output sample is the gain itself.
  const std::vector<float> out = Run(std::vector<float>(48000, 1.0f));
  // One time constant (0.125 s) covers 1 - 1/e of the way down.
  const float oneConstant = 1.0f + (target - 1.0f) * (1.0f - std::exp(-1.0f));
  EXPECT_NEAR(out[6000 - 1], oneConstant, 1e-3f);
  EXPECT_GT(out[0], 0.9999f);
  EXPECT_NEAR(out.back(), target, 1e-3f);
  EXPECT_NEAR(meter_->GetLastPeak(0, nullptr), out[0], 1e-6f);
}

TEST_F(GainMeterTest, SettledUnityGainPassesSamplesUnchanged) {
  std::vector<float> in(1001);
  for (size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.37f * static_cast<float>(i)) * 0.9f;
  std::vector<float> out(in.size());
  meter_->Process(in.data(), out.data(), 1, static_cast<uint32_t>(in.size()));
  EXPECT_EQ(out, in);
  // A glide that has settled lands exactly on its target too.
  meter_->SetGainDb(-12.0f);
  // Four seconds, or 32 time constants. The comparison below is exact, so the glide must end on
  // the target and not merely come close to it.
  std::vector<float> ones(192000, 1.0f);
  meter_->ProcessInPlace(ones.data(), 0, static_cast<uint32_t>(ones.size()));
  EXPECT_EQ(ones.back(), meter_->Fader().Target());
}

// ---------------------------------------------------------------- dispatch

TEST_F(GainMeterTest, InactiveGainPassesProcessAsACopyAndMeters) {
  meter_->SetGainActive(false);
  meter_->SetGainDbNow(-20.0f);
  const std::vector<float> in(16, 0.5f);
  // Filled with 9 so that samples Process failed to write would show.
  std::vector<float> out(16, 9.0f);
  meter_->Process(in.data(), out.data(), 0, 16);
  EXPECT_EQ(out, in);
  EXPECT_FLOAT_EQ(meter_->GetLastPeak(0, nullptr), 0.5f);
  // In place it only meters.
  EXPECT_EQ(Run(std::vector<float>(16, 0.25f)), std::vector<float>(16, 0.25f));
  EXPECT_FLOAT_EQ(meter_->GetLastPeak(0, nullptr), 0.25f);
}

TEST_F(GainMeterTest, WithoutMeteringNothingIsRecorded) {
  meter_->SetMetering(false);
  meter_->SetGainDbNow(-6.0f);
  // Metering off leaves the gain at work: the samples are scaled, but the peak stays 0.
  const std::vector<float> out = Run(std::vector<float>(16, 1.0f));
  EXPECT_NEAR(out[15], 0.501187f, 1e-5f);
  EXPECT_EQ(meter_->GetLastPeak(0, nullptr), 0.0f);
}

TEST_F(GainMeterTest, ThirdChannelIsProcessedButNotMetered) {
  meter_->SetGainDbNow(-6.0f);
  const std::vector<float> out = Run(std::vector<float>(16, 2.0f), 2);
  EXPECT_NEAR(out[0], 1.002374f, 1e-5f);
  bool clip = true;
  EXPECT_EQ(meter_->GetLastPeak(0, nullptr), 0.0f);
  // A channel without a meter reads as silence, and clip, which starts out true, must still be
  // written. In decibels that silence is the floor of -120.
  EXPECT_EQ(meter_->GetPeak(2, &clip, true), 0.0f);
  EXPECT_FALSE(clip);
  EXPECT_EQ(meter_->GetPeakDb(2, &clip, true), -120.0f);
}

TEST_F(GainMeterTest, TurningMeteringOnClearsThePeaksOnlyFromOff) {
  Run(std::vector<float>(16, 0.5f));
  // Metering is already on here, so this call must leave the 0.5 alone; the step from off to on
  // further down is what clears it.
  meter_->SetMetering(true);
  EXPECT_FLOAT_EQ(meter_->GetLastPeak(0, nullptr), 0.5f);
  meter_->SetMetering(false);
  meter_->SetMetering(true);
  EXPECT_EQ(meter_->GetLastPeak(0, nullptr), 0.0f);
  EXPECT_EQ(meter_->GetPeak(0, nullptr, false), 0.0f);
}

// ---------------------------------------------------------------- readouts

TEST_F(GainMeterTest, HeldLevelAgesOutAfter2999Ms) {
  Run(Pad({1.5f, 1.5f, 1.5f, 1.5f}, 4, 4));
  bool clip = false;
  // The readout at 2999 ms does not consume, so it leaves the level for the check one millisecond
  // later. At 3000 ms both the level and the clip are gone.
  g_fakeNow += 2999;
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, &clip, false), 1.5f);
  EXPECT_TRUE(clip);
  g_fakeNow += 1;
  clip = true;
  EXPECT_EQ(meter_->GetPeakDb(0, &clip, true), -120.0f);
  EXPECT_FALSE(clip);
}

// The age is 0x100 - 0xFFFFFF00, which is 512 in unsigned 32-bit arithmetic. A signed or wider
// subtraction would see a huge or negative age and could drop the level.
TEST_F(GainMeterTest, StampAgesRightAcrossTheClockWrap) {
  g_fakeNow = 0xFFFFFF00u;
  Run(std::vector<float>(8, 0.5f));
  g_fakeNow = 0x100u;  // 512 ms later
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, nullptr, true), 0.5f);
}

TEST_F(GainMeterTest, SecondConsumingReadoutHoldsTheLevel) {
  Run(std::vector<float>(8, 0.5f));
  bool clip = true;
  // A consuming readout returns the larger of the held level and the new peak, then holds the new
  // one. With no new block the held level is returned again.
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, &clip, true), 0.5f);
  EXPECT_FALSE(clip);
  clip = true;
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, &clip, true), 0.5f);
  EXPECT_FALSE(clip);
}

TEST_F(GainMeterTest, ConsumedClipIsHeldButNotLatchedAgain) {
  Run(Pad({1.5f, 1.5f, 1.5f, 1.5f}, 4, 4));
  bool clip = false;
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, &clip, true), 1.5f);
  EXPECT_TRUE(clip);
  // No block in between: the same held level and clip.
  clip = false;
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, &clip, true), 1.5f);
  EXPECT_TRUE(clip);
  // A clean block: the latch was handed over, so no clip comes back.
  Run(std::vector<float>(8, 0.25f));
  clip = true;
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, &clip, true), 1.5f);  // max of held and new
  EXPECT_FALSE(clip);
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, &clip, true), 0.25f);
}

TEST_F(GainMeterTest, LatchedClipOutlivesLaterCleanBlocks) {
  Run(Pad({1.5f, 1.5f, 1.5f, 1.5f}, 4, 4));
  Run(std::vector<float>(8, 0.25f));
  bool clip = false;
  // Without a consuming readout in between, the later block replaces the 1.5 as the level, yet the
  // clip stays latched until it is handed over.
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, &clip, false), 0.25f);
  EXPECT_TRUE(clip);
  meter_->GetLastPeak(0, &clip);
  EXPECT_FALSE(clip);
}

// ---------------------------------------------------------------- state copies

TEST_F(GainMeterTest, PeakSettersStampANewPeak) {
  // The setter also stamps the channel with the current time, so the level is young enough to be
  // read 100 ms later.
  meter_->SetPeakDb(1, -6.0f);
  g_fakeNow += 100;
  EXPECT_NEAR(meter_->GetPeak(1, nullptr, true), 0.501187f, 1e-5f);
  meter_->SetPeak(5, 1.0f);  // ignored
  EXPECT_EQ(meter_->GetPeak(5, nullptr, true), 0.0f);
}

// latchedBefore comes from a real clipping block; clip and previous go to SetClipState. A set clip
// latches, a clear one after a set one unlatches, and clear after clear leaves the latch as it
// was.
struct ClipStateCase {
  const char* name;
  bool latchedBefore;
  bool clip;
  bool previous;
  bool latchedAfter;
};

class GainMeterClipState : public GainMeterTest, public ::testing::WithParamInterface<ClipStateCase> {};

TEST_P(GainMeterClipState, LatchFollowsASetOrChangedClip) {
  const ClipStateCase& c = GetParam();
  Run(c.latchedBefore ? Pad({1.5f, 1.5f, 1.5f, 1.5f}, 0, 4) : std::vector<float>(8, 0.5f));
  meter_->SetClipState(0, c.clip, 2, c.previous);
  EXPECT_EQ(meter_->OverCount(0), 2);
  // Starts as the opposite of the expected value, so a readout that leaves it unwritten fails.
  bool now = !c.clip;
  meter_->GetLastPeak(0, &now);
  EXPECT_EQ(now, c.clip);
  bool latched = !c.latchedAfter;
  meter_->GetPeak(0, &latched, false);
  EXPECT_EQ(latched, c.latchedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, GainMeterClipState,
                         ::testing::Values(ClipStateCase{"SetLatches", false, true, true, true},
                                           ClipStateCase{"ClearedAfterClipUnlatches", true, false, true, false},
                                           ClipStateCase{"StillClearKeepsTheLatch", true, false, false, true}),
                         [](const ::testing::TestParamInfo<ClipStateCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(GainMeterTest, CopyChannelCopiesTheWholeState) {
  Run(Pad({1.5f, 1.5f, 1.5f, 1.5f}, 0, 0));
  // The destination comes first: channel 0 is copied to channel 1, including the over count and
  // the latch.
  meter_->CopyChannel(1, 0);
  bool clip = false;
  EXPECT_FLOAT_EQ(meter_->GetLastPeak(1, &clip), 1.5f);
  EXPECT_TRUE(clip);
  EXPECT_EQ(meter_->OverCount(1), 4);
  EXPECT_FLOAT_EQ(meter_->GetPeak(1, &clip, true), 1.5f);
  EXPECT_TRUE(clip);
}

TEST_F(GainMeterTest, CopyPeaksFromTakesAnotherMetersLastBlocks) {
  Nvkp_GainMeter other;
  other.SetMetering(true);
  std::vector<float> loud = Pad({1.5f, 1.5f, 1.5f, 1.5f}, 0, 0);
  std::vector<float> quiet(8, 0.125f);
  other.Meter(loud.data(), 0, 4);
  other.Meter(quiet.data(), 1, 8);
  // Both channels arrive although 7 is beyond the last metered one. The over count is not taken
  // along: the loud block was a run of four, yet OverCount reads 0 here.
  meter_->CopyPeaksFrom(0, 7, other);
  bool clip = false;
  EXPECT_FLOAT_EQ(meter_->GetLastPeak(0, &clip), 1.5f);
  EXPECT_TRUE(clip);
  EXPECT_EQ(meter_->OverCount(0), 0);
  EXPECT_FLOAT_EQ(meter_->GetPeak(0, &clip, true), 1.5f);
  EXPECT_TRUE(clip);
  EXPECT_FLOAT_EQ(meter_->GetPeak(1, &clip, true), 0.125f);
  EXPECT_FALSE(clip);
}

}  // namespace
