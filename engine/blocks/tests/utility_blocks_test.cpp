// Stateless arithmetic, mixers, the engine's channel doors, the sine tone and
// the two lo-fi effects.
#include <cmath>
#include <cstdint>

#include "engine/blocks/tests/host_fixture.h"

namespace {

// Each test places a block by its numeric type, writes its input buffers, processes one engine
// block and reads the outputs back, mostly against a reference worked out beside it. Parameters
// are set between calls to process, and state carried inside a block, such as a gain, a phase or a
// held sample, makes the order and number of those calls part of the expected result. Setting a
// gain while the engine is immediate makes it jump instead of glide, so tests that need a known
// starting gain switch the mode on around the set and off again before processing.
TEST_F(HostTest, StatelessArithmetic) {
  BlockHost_Block* abs = place(9117);
  BlockHost_Block* max = place(9118);
  BlockHost_Block* sum = place(9105);
  BlockHost_Block* sum3 = place(9503);
  BlockHost_Block* zero = place(9102);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    // The ramps cross between i = 4 (a = -3.5, b = -2) and i = 5 (a = -2.5, b = -3), so the
    // maximum has to come from each input in turn. All values are exact in float, which allows
    // exact comparison below.
    const float a = i - 7.5f, b = 2.0f - i, c = 0.25f * i;
    blockHost_in(abs, 0)[i] = a;
    blockHost_in(max, 0)[i] = a;
    blockHost_in(max, 1)[i] = b;
    blockHost_in(sum, 0)[i] = a;
    blockHost_in(sum, 1)[i] = b;
    blockHost_in(sum3, 0)[i] = a;
    blockHost_in(sum3, 1)[i] = b;
    blockHost_in(sum3, 2)[i] = c;
  }
  // Stale non-zero output shows that the block really writes its zeros.
  fill(blockHost_out(zero, 0), 5.0f);
  for (BlockHost_Block* blk : {abs, max, sum, sum3, zero}) blockHost_process(blk);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    const float a = i - 7.5f, b = 2.0f - i, c = 0.25f * i;
    EXPECT_EQ(blockHost_out(abs, 0)[i], std::fabs(a));
    EXPECT_EQ(blockHost_out(max, 0)[i], a > b ? a : b);
    EXPECT_EQ(blockHost_out(sum, 0)[i], a + b);
    EXPECT_EQ(blockHost_out(sum3, 0)[i], a + b + c);
    EXPECT_EQ(blockHost_out(zero, 0)[i], 0.0f);
  }
}

TEST_F(HostTest, MixerFadesInBothInputsWithTheirOwnGains) {
  for (int32_t type : {137, 546, 132}) {
    SCOPED_TRACE(type);
    BlockHost_Block* mix = place(type);
    blockHost_setFloat(mix, 1, 0.0f);
    // Expected to be fully off: a plain 1e-6 gain would add about 2.3e-7 by the last sample, more
    // than the 1e-7 tolerance below.
    blockHost_setFloat(mix, 2, -120.0f);
    fill(blockHost_in(mix, 0), 1.0f);
    fill(blockHost_in(mix, 1), 1.0f);
    blockHost_process(mix);
    float g = 0.0f;
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      g = g * 0.98347f + 1.0f * 0.01653f;  // updated before use
      EXPECT_NEAR(blockHost_out(mix, 0)[i], g, 1e-7f);
    }
    // Set while immediate: both gains apply from the first sample.
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(mix, 1, -6.0f);
    blockHost_setFloat(mix, 2, 6.0f);
    blockHost_setImmediate(&engine, false);
    // Unequal inputs tell the two gains apart: 0.501 * 1 + 1.995 * 2 is about 4.492, while swapped
    // gains would give about 2.997.
    fill(blockHost_in(mix, 1), 2.0f);
    blockHost_process(mix);
    const float expected = std::pow(10.0f, -0.3f) + 2.0f * std::pow(10.0f, 0.3f);
    EXPECT_NEAR(blockHost_out(mix, 0)[0], expected, 1e-5f);
    // The last sample must match the first, since a glide still running would have moved it.
    EXPECT_NEAR(blockHost_out(mix, 0)[BLOCKHOST_N - 1], expected, 1e-5f);
  }
}

// Each gain follows its own glide: one at rest does not hold the other, and
// once both rest the output is exactly their weighted sum.
TEST_F(HostTest, MixerGlidesOneGainWhileTheOtherRests) {
  BlockHost_Block* mix = place(137);
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(mix, 1, -6.0f);
  blockHost_setImmediate(&engine, false);
  blockHost_setFloat(mix, 2, 3.0f);
  // Targets come from the block's own coefficient words, so no separate dB conversion can add
  // rounding and the samples can be compared exactly.
  const float* target = static_cast<const float*>(mix->ctx.coef);
  float g1 = static_cast<const float*>(mix->ctx.state)[0];
  float g2 = static_cast<const float*>(mix->ctx.state)[1];
  ASSERT_EQ(g1, target[0]);
  ASSERT_EQ(g2, 0.0f);
  float* a = blockHost_in(mix, 0);
  float* b = blockHost_in(mix, 1);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    a[i] = 0.1f * static_cast<float>(i) - 0.7f;
    b[i] = 0.5f - 0.05f * static_cast<float>(i);
  }
  for (int32_t block = 0; block < 400; ++block) {
    blockHost_process(mix);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      // The two factors add up to 1, so a gain on its target stays there to within rounding. The
      // reference keeps running the recurrence for the resting gain too, as the comparison is
      // exact.
      g1 = g1 * 0.98347f + target[0] * 0.01653f;
      g2 = g2 * 0.98347f + target[1] * 0.01653f;
      ASSERT_EQ(blockHost_out(mix, 0)[i], g1 * a[i] + g2 * b[i]) << "block " << block << " sample " << i;
    }
  }
  // Over 6400 samples the remaining distance fades to nothing in theory, but float rounding can
  // stall the glide just short of the target, hence a tolerance.
  EXPECT_NEAR(g2, target[1], 1e-5f);
}

TEST_F(HostTest, GlobalInputAndOutputMoveOneEngineChannel) {
  BlockHost_Block* in = place(11000);
  BlockHost_Block* out = place(11001);
  // Each channel holds its own number plus one, so reading 8 proves that channel 7 was picked.
  for (int32_t c = 0; c < BLOCKHOST_ENGINE_CHANNELS; ++c) fill(engine.inputs[c], 1.0f + c);

  fill(blockHost_out(in, 0), 9.0f);
  blockHost_process(in);  // no channel yet: silence
  EXPECT_EQ(blockHost_out(in, 0)[0], 0.0f);
  blockHost_setInt(in, 1, 7);
  blockHost_process(in);
  EXPECT_EQ(blockHost_out(in, 0)[BLOCKHOST_N - 1], 8.0f);
  blockHost_setInt(in, 1, 8);  // past the engine's channels: as none
  blockHost_process(in);
  EXPECT_EQ(blockHost_out(in, 0)[0], 0.0f);

  fill(blockHost_in(out, 0), 0.5f);
  blockHost_process(out);  // no channel: nothing written
  for (int32_t c = 0; c < BLOCKHOST_ENGINE_CHANNELS; ++c) EXPECT_EQ(engine.outputs[c][0], 0.0f);
  blockHost_setInt(out, 1, 3);
  blockHost_process(out);
  EXPECT_EQ(engine.outputs[3][BLOCKHOST_N - 1], 0.5f);
  blockHost_setInt(out, 1, 8);
  // A new value separates a stray write from the 0.5 sent to channel 3 earlier.
  fill(blockHost_in(out, 0), 0.75f);
  blockHost_process(out);
  for (int32_t c = 0; c < BLOCKHOST_ENGINE_CHANNELS; ++c) EXPECT_NE(engine.outputs[c][0], 0.75f);
}

TEST_F(HostTest, SineKeepsItsPhaseAcrossBlocksAndRestsWhileImmediate) {
  BlockHost_Block* sine = place(9100);
  float samples[3 * BLOCKHOST_N];
  for (int32_t b = 0; b < 3; ++b) {
    blockHost_process(sine);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) samples[b * BLOCKHOST_N + i] = blockHost_out(sine, 0)[i];
  }
  for (int32_t n = 0; n < 3 * BLOCKHOST_N; ++n)
    EXPECT_NEAR(samples[n], std::sin(2.0 * M_PI * 100.0 * n / 48000.0), 0.0021) << n;

  // Immediate mode both silences the tone and resets its phase, as the block processed after it
  // shows.
  blockHost_setImmediate(&engine, true);
  blockHost_process(sine);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(sine, 0)[i], 0.0f);
  blockHost_setImmediate(&engine, false);
  blockHost_process(sine);
  EXPECT_EQ(blockHost_out(sine, 0)[0], 0.0f);  // restarted at phase 0
  EXPECT_EQ(blockHost_out(sine, 0)[5], samples[5]);

  blockHost_setFloat(sine, 1, 1000.0f);
  blockHost_process(sine);
  // A sample is read before the phase advances, so the first one still sits where 16 steps at 100
  // Hz left it (1600/48000 of a turn, about 0.208). The new frequency shows from the second
  // sample, at 2600/48000 of a turn, about 0.334.
  EXPECT_NEAR(blockHost_out(sine, 0)[0], std::sin(2.0 * M_PI * 100.0 * 16 / 48000.0), 0.0021);
  EXPECT_NEAR(blockHost_out(sine, 0)[1], std::sin(2.0 * M_PI * (100.0 * 16 + 1000.0) / 48000.0), 0.0021);
}

// The reducer's reference: top n bits of the 32-bit fixed-point word.
float keepTopBits(float x, int32_t n) {
  // Full scale is caught first because 1.0 * 2^31 does not fit in int32_t. NaN fails both
  // comparisons and would reach the cast, so callers must pass numbers only.
  const int64_t v = x >= 1.0f ? INT32_MAX : x <= -1.0f ? INT32_MIN : static_cast<int64_t>(x * 2147483648.0);
  // For n = 8 the mask is 0xff000000. n must be at least 1, since 0 would shift by the full word
  // width.
  const uint32_t mask = n >= 32 ? 0xffffffffu : ~((1u << (32 - n)) - 1u);
  // Clearing low bits of a two's complement word rounds down, not toward zero: at 8 bits 0.3
  // becomes 38/128, -0.3 becomes -39/128 and -1e-7 becomes -1/128.
  return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(v) & mask)) / 2147483648.0f;
}

TEST_F(HostTest, BitReducerKeepsTheTopBitsAndBlendsFractionalDepths) {
  BlockHost_Block* bits = place(1079);
  const float inputs[BLOCKHOST_N] = {0.0f, 0.3f, -0.3f,  0.123456f, -0.987654f, 1.0f,   -1.0f, 1.5f,
                                     -7.0f, 0.5f, 1e-7f, -1e-7f,    0.999999f,  0.001f, -0.5f, 0.75f};
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(bits, 0)[i] = inputs[i];

  blockHost_process(bits);  // the default passes the signal (as 32-bit words)
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(bits, 0)[i], keepTopBits(inputs[i], 32)) << i;

  blockHost_setFloat(bits, 1, 8.0f);
  blockHost_process(bits);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(bits, 0)[i], keepTopBits(inputs[i], 8)) << i;
  // Full scale saturates to 2^31 - 1 before masking.
  EXPECT_EQ(blockHost_out(bits, 0)[5], static_cast<float>(0x7f000000) / 2147483648.0f);
  EXPECT_EQ(blockHost_out(bits, 0)[7], blockHost_out(bits, 0)[5]);
  EXPECT_EQ(blockHost_out(bits, 0)[6], -1.0f);
  EXPECT_EQ(blockHost_out(bits, 0)[8], -1.0f);

  blockHost_setFloat(bits, 1, 8.5f);
  blockHost_process(bits);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    // Half a bit weighs both depths equally: -0.3 gives -39/128 at 8 bits and -77/256 at 9, so the
    // mean is about -0.30273.
    const float mean = 0.5f * (keepTopBits(inputs[i], 8) + keepTopBits(inputs[i], 9));
    EXPECT_NEAR(blockHost_out(bits, 0)[i], mean, 1e-7f) << i;
  }

  // Depths outside [1, 32] are held there; NaN passes the signal.
  const float odd[] = {0.0f, -5.0f, 40.0f, NAN, 1e30f};
  // Pairs with odd[] by index.
  const int32_t held[] = {1, 1, 32, 32, 32};
  for (int32_t k = 0; k < 5; ++k) {
    blockHost_setFloat(bits, 1, odd[k]);
    blockHost_process(bits);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i)
      EXPECT_EQ(blockHost_out(bits, 0)[i], keepTopBits(inputs[i], held[k])) << odd[k] << " " << i;
  }
}

TEST_F(HostTest, BitReducerTurnsANanSampleIntoZero) {
  BlockHost_Block* bits = place(1079);
  blockHost_setFloat(bits, 1, 8.0f);
  fill(blockHost_in(bits, 0), NAN);
  blockHost_process(bits);
  // The expected value is written out because keepTopBits cannot take NaN.
  EXPECT_EQ(blockHost_out(bits, 0)[0], 0.0f);
}

TEST_F(HostTest, SampleRateReducerAtStepTwoHoldsEverySecondSample) {
  BlockHost_Block* srr = place(9123);
  float x[2 * BLOCKHOST_N];
  // Irregular signs make a wrongly taken sample visible.
  for (int32_t n = 0; n < 2 * BLOCKHOST_N; ++n) x[n] = 0.1f * n * ((n % 3) ? 1.0f : -1.0f);
  float out[2 * BLOCKHOST_N];
  // Two blocks check that the held value survives the boundary: out[16] must be x[14] from the
  // block before.
  for (int32_t b = 0; b < 2; ++b) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(srr, 0)[i] = x[b * BLOCKHOST_N + i];
    blockHost_process(srr);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) out[b * BLOCKHOST_N + i] = blockHost_out(srr, 0)[i];
  }
  // Samples 0, 2, 4 ... are taken; each output glides from the held value
  // before to the newest: the previous held at a take, the mean halfway.
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 0.5f * x[0]);
  for (int32_t n = 2; n < 2 * BLOCKHOST_N; n += 2) {
    // At n = 4 the output is x[2] = 0.2, then the mean of x[4] = 0.4 and x[2], 0.3; x[3] = -0.3
    // never shows.
    EXPECT_FLOAT_EQ(out[n], x[n - 2]) << n;
    EXPECT_FLOAT_EQ(out[n + 1], 0.5f * x[n] + 0.5f * x[n - 2]) << n;
  }
}

TEST_F(HostTest, SampleRateReducerKeepsItsRateWithinTheEngineRate) {
  BlockHost_Block* srr = place(9123);
  blockHost_setFloat(srr, 1, 0.0f);       // ignored: step 2 stays
  blockHost_setFloat(srr, 1, -100.0f);    // ignored
  blockHost_setFloat(srr, 1, NAN);        // ignored
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(srr, 0)[i] = static_cast<float>(i);
  blockHost_process(srr);
  // Still step 2 on a ramp: sample 4 gives the previous take, 2, and sample 5 the mean of 2 and 4.
  EXPECT_FLOAT_EQ(blockHost_out(srr, 0)[4], 2.0f);
  EXPECT_FLOAT_EQ(blockHost_out(srr, 0)[5], 3.0f);

  // Above the engine rate it becomes the engine rate: a one-sample delay,
  // and the output stays bounded.
  blockHost_setFloat(srr, 1, 96000.0f);
  for (int32_t b = 0; b < 50; ++b) {
    fill(blockHost_in(srr, 0), 1.0f);
    blockHost_process(srr);
  }
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_FLOAT_EQ(blockHost_out(srr, 0)[i], 1.0f);

  blockHost_setFloat(srr, 1, 12000.0f);  // step 4
  // 64 samples make 16 takes at step 4, enough to replace the old held values of 1.
  for (int32_t b = 0; b < 4; ++b) {
    fill(blockHost_in(srr, 0), -0.5f);
    blockHost_process(srr);
  }
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_FLOAT_EQ(blockHost_out(srr, 0)[i], -0.5f);
}

}  // namespace

namespace {

TEST_F(HostTest, SineStaysBoundedForOutOfRangeFrequencies) {
  BlockHost_Block* sine = place(9100);
  // 48000 Hz is one whole turn per sample, the edge case for wrapping the phase.
  for (float f : {-100.0f, 1e9f, -1e9f, NAN, 48000.0f}) {
    blockHost_setFloat(sine, 1, f);
    for (int32_t b = 0; b < 50; ++b) {
      blockHost_process(sine);
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) ASSERT_LE(std::fabs(blockHost_out(sine, 0)[i]), 1.0f) << f;
    }
  }
  // A valid frequency afterwards gives the tone back.
  blockHost_setFloat(sine, 1, 1000.0f);
  float peak = 0.0f;
  // Three blocks are 48 samples, one full period at 1 kHz, so a crest is met from any starting
  // phase. Samples lie 7.5 degrees apart, so one falls within 3.75 degrees of the crest, where the
  // sine is about 0.998.
  for (int32_t b = 0; b < 3; ++b) {
    blockHost_process(sine);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) peak = std::fmax(peak, std::fabs(blockHost_out(sine, 0)[i]));
  }
  EXPECT_GT(peak, 0.99f);
}

}  // namespace
