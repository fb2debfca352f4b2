/*
 * Tests a streaming sample rate converter that filters through 36 phases of 36 taps and keeps its
 * input history and position between calls. Setup must succeed before anything converts; from then
 * on blocks of any accepted size continue one stream until Reset. Most tests compare two
 * converters, or one converter before and after an event, and demand identical output, so leftover
 * state shows up at once. Mono and StereoLeft feed a long signal in blocks and join the pieces,
 * while the parameterised suites cover rates, block sizes, sample formats and refusals.
 */
#include "plugin/core/rate/rate_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Both sides get two channels. A refused Setup is recorded as a failure but the converter is
// returned all the same, so the calling test runs on.
std::unique_ptr<QvSPB_RateConvert> Converter(float inRate, float outRate, int32_t inBits = 32, int32_t outBits = 32) {
  auto converter = std::make_unique<QvSPB_RateConvert>();
  EXPECT_TRUE(converter->Setup({inRate, 2, inBits}, {outRate, 2, outBits}));
  return converter;
}

// A deterministic signal with content across the band.
std::vector<float> Signal(size_t n, uint32_t seed = 1) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) {
    // Unsigned overflow wraps, so a seed gives the same sequence on every platform. The top 24
    // bits fit a float exactly and map to -0.5 up to just under 0.5; with the sine the signal
    // stays within 0.65, clear of full scale.
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    x[i] = 0.5f * std::sin(0.05f * static_cast<float>(i)) + 0.3f * noise;
  }
  return x;
}

std::vector<float> Mono(QvSPB_RateConvert& c, const std::vector<float>& in, uint32_t block) {
  std::vector<float> out;
  // A call may give one frame more than OutputFramesFor says, so the buffer has room for two. It
  // is sized for a full block and also serves the shorter last one.
  std::vector<float> part(c.OutputFramesFor(block) + 2);
  for (size_t at = 0; at < in.size(); at += block) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(block, in.size() - at));
    uint32_t produced = 0;
    c.ConvertMono(in.data() + at, n, part.data(), &produced);
    out.insert(out.end(), part.begin(), part.begin() + produced);
  }
  return out;
}

// Returns the left channel and appends the right one to rightOut, which is not cleared first. Left
// and right must have the same length, as the loop runs on left alone.
std::vector<float> StereoLeft(QvSPB_RateConvert& c, const std::vector<float>& left, const std::vector<float>& right,
                              uint32_t block, std::vector<float>* rightOut) {
  std::vector<float> out;
  std::vector<float> l(c.OutputFramesFor(block) + 2), r(l.size());
  for (size_t at = 0; at < left.size(); at += block) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(block, left.size() - at));
    uint32_t produced = 0;
    c.ConvertStereo(left.data() + at, right.data() + at, n, l.data(), r.data(), &produced);
    out.insert(out.end(), l.begin(), l.begin() + produced);
    rightOut->insert(rightOut->end(), r.begin(), r.begin() + produced);
  }
  return out;
}

// ---------------------------------------------------------------- set-up

struct SetupCase {
  const char* name;
  float inRate;
  float outRate;
  int32_t inBits;
  int32_t outBits;
  bool accepted;
  // One output step in units of 1/36 input frame, 36 * inRate / outRate, split into whole and
  // fractional parts. From 44100 to 48000 it is 33.075, stored as 33 and 0.075.
  int32_t stepInt;  // checked when accepted
  float stepFrac;
};

class RateConvertSetup : public ::testing::TestWithParam<SetupCase> {};

TEST_P(RateConvertSetup, AcceptsOnlySupportedRatesAndDepths) {
  const SetupCase& c = GetParam();
  auto converter = std::make_unique<QvSPB_RateConvert>();
  EXPECT_EQ(converter->Setup({c.inRate, 2, c.inBits}, {c.outRate, 2, c.outBits}), c.accepted);
  // The latency is checked for refused set-ups too: it does not depend on the rates.
  EXPECT_EQ(converter->Latency(), 18u);
  if (c.accepted) {
    EXPECT_EQ(converter->StepInt(), c.stepInt);
    EXPECT_NEAR(converter->StepFrac(), c.stepFrac, 1e-5);
  }
}

// Still a denormal, about 1.4e-42: positive, but far below the lowest accepted rate of 100.
const float kDenormal = std::numeric_limits<float>::denorm_min() * 1000.0f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Rates from 100 to 300000 are accepted, both ends included, as long as the step is at least 1.
// From 100 to 3600 it is exactly 1; to 3601 it falls just below and is refused. NaN fails every
// ordered comparison, so a check written as "too low or too high" would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateConvertSetup,
    ::testing::Values(SetupCase{"From44100To48000", 44100, 48000, 32, 32, true, 33, 0.075f},
                      SetupCase{"Same48000", 48000, 48000, 32, 32, true, 36, 0.0f},
                      SetupCase{"From48000To44100", 48000, 44100, 32, 32, true, 39, 0.183673f},
                      SetupCase{"UpsamplingBy36", 100, 3600, 32, 32, true, 1, 0.0f},
                      SetupCase{"UpsamplingBeyond36", 100, 3601, 32, 32, false, 0, 0},
                      SetupCase{"InputBelow100", 99.9f, 48000, 32, 32, false, 0, 0},
                      SetupCase{"OutputAbove300000", 48000, 300000.1f, 32, 32, false, 0, 0},
                      SetupCase{"InputAt300000", 300000, 48000, 32, 32, true, 225, 0.0f},
                      SetupCase{"OutputAt300000", 48000, 300000, 32, 32, true, 5, 0.76f},
                      SetupCase{"InputNaN", kNaN, 48000, 32, 32, false, 0, 0},
                      SetupCase{"OutputNaN", 48000, kNaN, 32, 32, false, 0, 0},
                      SetupCase{"InputDenormal", kDenormal, 48000, 32, 32, false, 0, 0},
                      SetupCase{"InputInfinite", std::numeric_limits<float>::infinity(), 48000, 32, 32, false, 0, 0},
                      SetupCase{"Input8Bits", 44100, 48000, 8, 32, false, 0, 0},
                      SetupCase{"Output8Bits", 44100, 48000, 32, 8, false, 0, 0},
                      SetupCase{"Pcm16To24", 44100, 48000, 16, 24, true, 33, 0.075f}),
    [](const ::testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

TEST(RateConvert, FormatCodesFollowTheBitDepths) {
  auto converter = Converter(44100, 48000, 16, 24);
  EXPECT_EQ(converter->InputFormat(), QvSPB_RateConvert::kPcm16);
  EXPECT_EQ(converter->OutputFormat(), QvSPB_RateConvert::kPcm24);
  // A bad depth on one side refuses the call as a whole.
  EXPECT_FALSE(converter->SetFormats(32, 12));
  EXPECT_EQ(converter->OutputFormat(), QvSPB_RateConvert::kPcm24);  // untouched by the refusal
  EXPECT_TRUE(converter->SetFormats(32, 16));
  EXPECT_EQ(converter->InputFormat(), QvSPB_RateConvert::kFloat32);
  EXPECT_EQ(converter->OutputFormat(), QvSPB_RateConvert::kPcm16);
}

TEST(RateConvert, TapsSumTo36AndVanishAtBothEnds) {
  auto converter = Converter(44100, 48000);
  const float* taps = converter->Taps();
  const double sum = std::accumulate(taps, taps + QvSPB_RateConvert::kTaps, 0.0);
  EXPECT_NEAR(sum, 36.0, 1e-4);
  EXPECT_NEAR(taps[0], 0.0f, 1e-9);
  EXPECT_NEAR(taps[QvSPB_RateConvert::kTaps - 1], 0.0f, 1e-9);
  EXPECT_FLOAT_EQ(converter->Cutoff(), 1.0f / 36.0f);
  // Every phase passes DC at about unity.
  for (int32_t p = 0; p < 36; ++p) {
    double phase = 0.0;
    for (int32_t m = 0; m < 36; ++m) phase += taps[p + 36 * m];
    EXPECT_NEAR(phase, 1.0, 2e-3) << "phase " << p;
  }
}

TEST(RateConvert, DownsamplingCutsOffBelowTheOutputNyquist) {
  auto converter = Converter(48000, 44100);
  // When the output rate is lower, the cutoff shrinks by outRate / inRate, here from 1/36 to about
  // 0.0255. Without that, content above the new Nyquist would fold back into the band.
  EXPECT_FLOAT_EQ(converter->Cutoff(), 44100.0f / (36.0f * 48000.0f));
}

TEST(RateConvert, OutputFramesForRoundsUp) {
  // 512 * 48000 / 44100 is 557.3, so 558. The last case, 480 * 44100 / 48000, is exactly 441, and
  // a rounding error must not push it to 442.
  EXPECT_EQ(Converter(44100, 48000)->OutputFramesFor(512), 558u);
  EXPECT_EQ(Converter(48000, 48000)->OutputFramesFor(512), 512u);
  EXPECT_EQ(Converter(48000, 44100)->OutputFramesFor(480), 441u);
}

// ---------------------------------------------------------------- streams

TEST(RateConvert, SameRateGivesOneOutputPerInputAfterTheLatency) {
  auto converter = Converter(48000, 48000);
  const std::vector<float> in = Signal(164);
  std::vector<float> out(200);
  uint32_t produced = 0;
  converter->ConvertMono(in.data(), 100, out.data(), &produced);
  // The latency is paid once: the first block gives 18 frames fewer than it takes in, the next
  // gives one for one.
  EXPECT_EQ(produced, 100u - 18u);
  converter->ConvertMono(in.data() + 100, 64, out.data(), &produced);
  EXPECT_EQ(produced, 64u);
}

TEST(RateConvert, NothingConvertsBeforeASuccessfulSetup) {
  auto converter = std::make_unique<QvSPB_RateConvert>();
  const std::vector<float> in = Signal(100);
  std::vector<float> out(200);
  // A value no call here would give, so the test sees that the count is really written as 0 and
  // not left alone.
  uint32_t produced = 77;
  converter->ConvertMono(in.data(), 100, out.data(), &produced);
  EXPECT_EQ(produced, 0u);
}

TEST(RateConvert, ARefusedSetupStopsConversionUntilOneSucceeds) {
  auto converter = Converter(44100, 48000);
  const std::vector<float> in = Signal(100);
  std::vector<float> out(200), again(200);
  uint32_t produced = 77;
  // The 8-bit output makes this fail. The earlier good settings do not stay in force, so the
  // converter must stop instead of running on with a mix of old and new ones.
  EXPECT_FALSE(converter->Setup({44100, 2, 32}, {44100, 2, 8}));
  converter->ConvertMono(in.data(), 100, out.data(), &produced);
  EXPECT_EQ(produced, 0u);
  produced = 77;
  converter->ConvertStereo(in.data(), in.data(), 100, out.data(), out.data(), &produced);
  EXPECT_EQ(produced, 0u);

  // Once set up again it converts as a fresh converter does.
  ASSERT_TRUE(converter->Setup({44100, 2, 32}, {48000, 2, 32}));
  auto fresh = Converter(44100, 48000);
  uint32_t freshProduced = 0;
  converter->ConvertMono(in.data(), 100, out.data(), &produced);
  fresh->ConvertMono(in.data(), 100, again.data(), &freshProduced);
  ASSERT_EQ(produced, freshProduced);
  // Compared byte for byte: the blocks offered while it was refused must have left nothing in the
  // history or position.
  EXPECT_EQ(0, std::memcmp(out.data(), again.data(), produced * sizeof(float)));
}

struct OversizedCase {
  const char* name;
  float inRate;
  float outRate;
  // The limit applies to the input frames and to the output they would give. From 100 to 3600 each
  // frame becomes 36, so 1200 frames would need 43200 and are refused although the input is short.
  uint32_t frames;
  bool refused;
};

class RateConvertOversized : public ::testing::TestWithParam<OversizedCase> {};

// A refused block writes 0 and leaves the stream as it was: the following
// blocks come out exactly as from a converter that never saw it.
TEST_P(RateConvertOversized, RefusesBlocksBeyondTheStaging) {
  const OversizedCase& c = GetParam();
  auto converter = Converter(c.inRate, c.outRate);
  auto reference = Converter(c.inRate, c.outRate);
  const std::vector<float> lead = Signal(300, 3);
  const std::vector<float> big(c.frames, 0.25f);
  const std::vector<float> tail = Signal(500, 4);
  // Gives both converters the same history and a position in mid-stream, so damage done by the
  // refused block would show in what follows.
  EXPECT_EQ(Mono(*converter, lead, 300), Mono(*reference, lead, 300));

  std::vector<float> out(QvSPB_RateConvert::kMaxFrames + 64);
  uint32_t produced = 12345;
  converter->ConvertMono(big.data(), c.frames, out.data(), &produced);
  if (!c.refused) {
    EXPECT_GT(produced, 0u);
    // An accepted block may still give one frame beyond the limit, depending on where the position
    // stood. The comparison below is skipped then, as the reference has not seen the block.
    EXPECT_LE(produced, QvSPB_RateConvert::kMaxFrames + 1);
    return;
  }
  EXPECT_EQ(produced, 0u);
  const size_t room = converter->OutputFramesFor(500) + 2;
  std::vector<float> l(room), r(room), refL(room), refR(room);
  uint32_t refProduced = 0;
  converter->ConvertStereo(tail.data(), tail.data(), 500, l.data(), r.data(), &produced);
  reference->ConvertStereo(tail.data(), tail.data(), 500, refL.data(), refR.data(), &refProduced);
  ASSERT_EQ(produced, refProduced);
  // Just the left output is compared, since the lead was mono and gave the right channel no input.
  EXPECT_EQ(0, std::memcmp(l.data(), refL.data(), produced * sizeof(float)));
}

// The cases sit on both sides of 40960 frames. 1137 * 36 is 40932 and fits; one more input frame
// would give 40968.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateConvertOversized,
    ::testing::Values(OversizedCase{"Input40961", 44100, 48000, 40961, true},
                      OversizedCase{"Input40960Downsampling", 48000, 44100, 40960, false},
                      OversizedCase{"Input40960SameRate", 48000, 48000, 40960, false},
                      OversizedCase{"Output43200", 100, 3600, 1200, true},
                      OversizedCase{"Output40932", 100, 3600, 1137, false}),
    [](const ::testing::TestParamInfo<OversizedCase>& info) { return std::string(info.param.name); });

// What a caller must make room for: a call gives at most one frame more than
// OutputFramesFor(n), whatever the block sizes before it.
TEST(RateConvert, ProducedStaysWithinOneFrameOfOutputFramesFor) {
  const float rates[][2] = {{44100, 48000}, {48000, 44100}, {22050, 48000}, {96000, 48000}, {48000, 7999},
                            {48000, 300000}};
  for (const auto& r : rates) {
    auto converter = Converter(r[0], r[1]);
    const std::vector<float> in = Signal(4096, 11);
    std::vector<float> out(4096);
    uint32_t seed = 7;
    uint32_t beyond = 0;
    for (int call = 0; call < 200; ++call) {
      seed = seed * 1664525u + 1013904223u;
      // Block sizes run from 1 to 512. At 48000 to 300000 the largest gives 3200 frames, or 3201
      // with the extra one, so the 4096 in out are enough.
      const uint32_t n = 1 + (seed >> 8) % 512;
      uint32_t produced = 0;
      converter->ConvertMono(in.data(), n, out.data(), &produced);
      ASSERT_LE(produced, converter->OutputFramesFor(n) + 1) << r[0] << " -> " << r[1] << ", " << n << " frames";
      beyond += produced > converter->OutputFramesFor(n);
    }
    // The extra frame has to stay rare: fewer than 4 of the 200 calls may give it. A position that
    // drifted would use it far more often.
    EXPECT_LT(beyond, 4u) << r[0] << " -> " << r[1];
  }
}

struct SplitCase {
  const char* name;
  float inRate;
  float outRate;
  uint32_t block;
};

class RateConvertSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(RateConvertSplit, BlocksGiveTheSameStreamAsOneCall) {
  const SplitCase& c = GetParam();
  const std::vector<float> left = Signal(1000, 5);
  const std::vector<float> right = Signal(1000, 6);
  auto whole = Converter(c.inRate, c.outRate);
  auto split = Converter(c.inRate, c.outRate);
  const std::vector<float> expected = Mono(*whole, left, 1000);
  // Exact equality, not a tolerance: where the input is cut must not change a single sample.
  // Blocks of 7 also end on a short one, as 1000 is 142 * 7 + 6.
  EXPECT_EQ(Mono(*split, left, c.block), expected);

  auto wholeStereo = Converter(c.inRate, c.outRate);
  auto splitStereo = Converter(c.inRate, c.outRate);
  std::vector<float> wholeRight, splitRight;
  const std::vector<float> wholeLeft = StereoLeft(*wholeStereo, left, right, 1000, &wholeRight);
  EXPECT_EQ(StereoLeft(*splitStereo, left, right, c.block, &splitRight), wholeLeft);
  EXPECT_EQ(splitRight, wholeRight);
  ASSERT_EQ(wholeLeft.size(), expected.size());
  // Mono and stereo agree only within a tolerance, so their results may differ in rounding. The
  // size check above keeps the index in range.
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(wholeLeft[i], expected[i], 1e-6) << i;
}

// From 48000 to 1000 one output advances 48 input frames while the window holds 36, so 12 frames
// between windows are never read. With blocks of 1 or 7, the position must carry past the end of
// several blocks before the next output.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateConvertSplit,
    ::testing::Values(SplitCase{"Up44100Blocks1", 44100, 48000, 1}, SplitCase{"Up44100Blocks7", 44100, 48000, 7},
                      SplitCase{"Up44100Blocks512", 44100, 48000, 512},
                      SplitCase{"Down44100Blocks7", 48000, 44100, 7},
                      SplitCase{"Down44100Blocks512", 48000, 44100, 512},
                      // One output steps over more frames than the window
                      // holds: whole blocks go unread.
                      SplitCase{"Down1000Blocks1", 48000, 1000, 1}, SplitCase{"Down1000Blocks7", 48000, 1000, 7},
                      SplitCase{"Down1000Blocks33", 48000, 1000, 33}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

struct DcCase {
  const char* name;
  float inRate;
  float outRate;
  uint32_t frames;
  uint32_t block;
};

class RateConvertDc : public ::testing::TestWithParam<DcCase> {};

// A constant passes at unity, and as many frames come out as the rates
// say, for rates at both ends of the range.
TEST_P(RateConvertDc, PassesAConstantAtTheRatesFrameCount) {
  const DcCase& c = GetParam();
  auto converter = Converter(c.inRate, c.outRate);
  const std::vector<float> in(c.frames, 0.5f);
  const std::vector<float> out = Mono(*converter, in, c.block);
  // The first output comes once 19 frames are in, from the middle of its
  // phase range; one frame in, out/in frames out from then on.
  const double expected = (c.frames - 18.5) * c.outRate / c.inRate;
  EXPECT_NEAR(static_cast<double>(out.size()), expected, 2.0);
  ASSERT_GT(out.size(), 4u);
  // Past the filter's rise, which takes one window of input.
  const size_t settled = static_cast<size_t>(std::ceil(40.0 * c.outRate / c.inRate));
  for (size_t i = settled; i < out.size(); ++i) ASSERT_NEAR(out[i], 0.5f, 1e-3) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RateConvertDc,
    ::testing::Values(DcCase{"From300000To100", 300000, 100, 300000, 40960},
                      DcCase{"From48000To100", 48000, 100, 96000, 480},
                      DcCase{"From100To3600", 100, 3600, 200, 64}, DcCase{"From44100To48000", 44100, 48000, 4410, 512},
                      DcCase{"From48000To300000", 48000, 300000, 480, 96}),
    [](const ::testing::TestParamInfo<DcCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- formats

TEST(RateConvert, IntegerInputReadsAsItsFloatValue) {
  // Both ends of the 16-bit range, the smallest steps around zero and some values between,
  // repeated 20 times to give 200 frames.
  const std::vector<int32_t> values = {0, 16384, -16384, 32767, -32768, 1, -1, 12345, -23456, 8000};
  std::vector<unsigned char> pcm16, pcm24;
  std::vector<float> as16, as24;
  for (size_t k = 0; k < 20; ++k) {
    for (int32_t v : values) {
      pcm16.push_back(static_cast<unsigned char>(v));
      pcm16.push_back(static_cast<unsigned char>(v >> 8));
      // Widens the value to 24 bits and puts k, 0 to 19, in the low byte, so that byte is tested
      // as well. The largest, 32767 * 256 + 19, still fits in 24 bits.
      const int32_t w = v * 256 + static_cast<int32_t>(k);
      pcm24.push_back(static_cast<unsigned char>(w));
      pcm24.push_back(static_cast<unsigned char>(w >> 8));
      pcm24.push_back(static_cast<unsigned char>(w >> 16));
      // The scale makes the positive maximum exactly full scale, so -32768 lands slightly below
      // -1. The outputs are compared bit for bit, which means the converter has to scale in the
      // same way.
      as16.push_back(static_cast<float>(v) * (1.0f / 32767.0f));
      as24.push_back(static_cast<float>(w) * (1.0f / 8388607.0f));
    }
  }
  const auto n = static_cast<uint32_t>(as16.size());
  struct Run {
    int32_t bits;
    const void* data;
    const std::vector<float>* floats;
  };
  // One buffer serves as both left and right input, so the two outputs are each checked against
  // the float converter.
  for (const Run& run : {Run{16, pcm16.data(), &as16}, Run{24, pcm24.data(), &as24}}) {
    auto integer = Converter(44100, 48000, run.bits, 32);
    auto floating = Converter(44100, 48000, 32, 32);
    std::vector<float> l(300), r(300), fl(300), fr(300);
    uint32_t produced = 0, floatProduced = 0;
    integer->ConvertStereo(run.data, run.data, n, l.data(), r.data(), &produced);
    floating->ConvertStereo(run.floats->data(), run.floats->data(), n, fl.data(), fr.data(), &floatProduced);
    ASSERT_EQ(produced, floatProduced);
    ASSERT_GT(produced, 100u);
    EXPECT_EQ(0, std::memcmp(l.data(), fl.data(), produced * sizeof(float))) << run.bits << " bits";
    EXPECT_EQ(0, std::memcmp(r.data(), fr.data(), produced * sizeof(float))) << run.bits << " bits";
  }
}

struct ClampCase {
  const char* name;
  int32_t bits;
  float level;
  int32_t expected;
};

class RateConvertClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(RateConvertClamp, IntegerOutputIsScaledAndClamped) {
  const ClampCase& c = GetParam();
  // Equal rates give one output per input, so the expected level can be read from any settled
  // frame. 200 frames less the latency of 18 make the 182 checked below.
  auto converter = Converter(48000, 48000, 32, c.bits);
  const std::vector<float> in(200, c.level);
  const uint32_t width = c.bits == 16 ? 2 : 3;
  std::vector<unsigned char> l(200 * width), r(200 * width);
  uint32_t produced = 0;
  converter->ConvertStereo(in.data(), in.data(), 200, l.data(), r.data(), &produced);
  ASSERT_EQ(produced, 182u);
  // Frame 150 is well past the filter's rise.
  const unsigned char* s = l.data() + 150 * width;
  // Puts the little-endian bytes together without a sign, then extends it: flipping the top bit
  // and subtracting it turns 0x8000 into -32768 and leaves 0x7FFF at 32767.
  int32_t v = s[0] | s[1] << 8;
  if (width == 3) v |= s[2] << 16;
  const int32_t bits = width * 8;
  v = (v ^ (1 << (bits - 1))) - (1 << (bits - 1));
  // The 16-bit cases may be off by 1, except -32768, which must be exact. For 24 bits the margin
  // is 256, one 16-bit step.
  EXPECT_NEAR(v, c.expected, std::abs(c.expected) < 32768 && c.bits == 16 ? 1 : (c.bits == 24 ? 256 : 0));
  // The whole buffers are compared. Both start zeroed, so the frames past the 182 produced match
  // too.
  EXPECT_EQ(0, std::memcmp(l.data(), r.data(), l.size()));
}

// Levels of 2.0 and -2.0 lie outside the integer range and must stop at its ends. Without the
// clamp 2.0 would become about 65534, whose low 16 bits read as -2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateConvertClamp,
    ::testing::Values(ClampCase{"Pcm16Quarter", 16, 0.25f, 8192}, ClampCase{"Pcm16Over", 16, 2.0f, 32767},
                      ClampCase{"Pcm16Under", 16, -2.0f, -32768}, ClampCase{"Pcm24Quarter", 24, 0.25f, 2097152},
                      ClampCase{"Pcm24Over", 24, 2.0f, 8388607}, ClampCase{"Pcm24Under", 24, -2.0f, -8388608}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

TEST(RateConvert, ResetStartsTheStreamAgain) {
  auto converter = Converter(44100, 48000);
  const std::vector<float> in = Signal(700, 9);
  const std::vector<float> first = Mono(*converter, in, 700);
  // Clears the history and the position but keeps rates and formats, as no Setup follows. Equal
  // output includes an equal frame count, so the start-up latency is paid again.
  converter->Reset();
  EXPECT_EQ(Mono(*converter, in, 700), first);
}

}  // namespace
