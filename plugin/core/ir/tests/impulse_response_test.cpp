/*
 * Checks QvImpulseResponse from loading to its engine form, its blobs and its 32-bit samples. Most
 * tests build a WAV or blob image in memory, load it, and call Convert, which turns the returned C
 * array into a vector. The expected values are computed apart from the class by Pcm16Value and
 * Hann, and many are compared for exact equality. The engine form checked here is one channel of
 * 2048 floats at 48 kHz, faded over its last 120 samples when it is cut. The blob tests read
 * header fields at fixed byte offsets.
 */
#include "plugin/core/ir/impulse_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "plugin/core/base/byte_order.h"
#include "plugin/core/ir/ir_blob.h"
#include "plugin/core/ir/ir_sample_convert.h"
#include "plugin/core/ir/window_hann.h"
#include "plugin/core/testing/ir_test_images.h"

namespace {

using namespace IRTestImages;

// The sample arrays handed out by the class are released with free; the default deleter of
// unique_ptr would call delete instead.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// The engine form of an IR, with its result.
struct Converted {
  // 0 is success. A failure does not imply empty samples: audio that is too loud comes with its
  // result code and its samples.
  int32_t result = 0;
  std::vector<float> samples;
  uint64_t channels = 0;
};

// hold takes the array before the copy, so it is freed even if assign throws. A conversion that
// returns no array leaves the vector empty.
Converted Convert(QvImpulseResponse& ir, int32_t mode = 0) {
  float* samples = nullptr;
  uint64_t count = 0;
  Converted c;
  c.result = ir.ConvertToEngineFormat(samples, count, c.channels, mode);
  std::unique_ptr<float, FreeDeleter> hold(samples);
  if (samples != nullptr) c.samples.assign(samples, samples + count);
  return c;
}

// An image without a name of its own takes the name passed here, which the name tests rely on.
int32_t LoadWav(QvImpulseResponse& ir, const std::vector<uint8_t>& image, const char* name = "ir.wav") {
  return ir.LoadWAV(image.data(), image.size(), QvString(name), true);
}

// The same steps as WordsToFloats, in double with one final narrowing, so that results can be
// compared bit for bit. -32768 gives -1, 32767 gives 1, and 0 gives 1/65535, not 0.
float Pcm16Value(int16_t v) { return static_cast<float>((v + 32768.0) / 65535.0 * 2.0 - 1.0); }

// The weights count from the end of the IR: w[0] belongs to the last sample and w[119] to the
// first faded one.
std::vector<float> Hann() {
  std::vector<float> w(WindowHann::kLength);
  WindowHann().Generate(w.data());
  return w;
}

// ---------------------------------------------------------------- 48000 Hz

TEST(ImpulseResponse, ShortFileIsPaddedWithZerosAndNotFaded) {
  const auto samples = Decay(1000);
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 48000, 16, Pcm16(samples))), 0);
  const Converted c = Convert(ir);
  ASSERT_EQ(c.result, 0);
  ASSERT_EQ(c.samples.size(), 2048u);
  EXPECT_EQ(c.channels, 1u);
  // The real samples must come through unchanged right up to number 999; a fade placed at the end
  // of the file instead of the end of the output would alter them.
  for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(c.samples[i], Pcm16Value(samples[i])) << i;
  for (size_t i = 1000; i < 2048; ++i) ASSERT_EQ(c.samples[i], 0.0f) << i;
}

TEST(ImpulseResponse, LongFileIsCutTo2048WithTheLast120Faded) {
  const auto samples = Decay(5000);
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 48000, 16, Pcm16(samples))), 0);
  const Converted c = Convert(ir);
  ASSERT_EQ(c.result, 0);
  ASSERT_EQ(c.samples.size(), 2048u);
  const auto w = Hann();
  // Outputs 0 to 1927 lie before the fade and are plain conversions of the file's first samples.
  for (size_t i = 0; i < 2048 - 120; ++i) ASSERT_EQ(c.samples[i], Pcm16Value(samples[i])) << i;
  // k runs backwards from the end: k = 0 is output 2047 with w[0], k = 119 is output 1928 with
  // w[119].
  for (size_t k = 0; k < 120; ++k) {
    ASSERT_EQ(c.samples[2047 - k], Pcm16Value(samples[2047 - k]) * w[k]) << k;
  }
  // The last sample is silenced completely, while output 1928, the first in the fade, still
  // carries signal.
  EXPECT_EQ(c.samples[2047], 0.0f);
  EXPECT_NE(c.samples[2047 - 119], 0.0f);
}

// A buffer that already ends in exactly 0 is left as it is, so an IR that was faded once is not
// faded again. Each sample must be 0.5 or 0; a weight between 0 and 1 would give some other value.
TEST(ImpulseResponse, FadeLeavesATailAtExactlyZeroAlone) {
  std::vector<float> x(300, 0.5f);
  x.back() = 0.0f;
  QvImpulseResponse ir;
  ir.FadeTail(x.data(), x.size());
  for (const float v : x) EXPECT_TRUE(v == 0.5f || v == 0.0f);
  // Shorter than the fade: only the samples there are faded.
  std::vector<float> shortTail(5, 1.0f);
  ir.FadeTail(shortTail.data(), shortTail.size());
  // With five samples the weights used are w[4] down to w[0], so the end still reaches 0 and the
  // start stays above it.
  EXPECT_EQ(shortTail[4], 0.0f);
  EXPECT_GT(shortTail[0], 0.0f);
}

// ---------------------------------------------------------------- resampling

TEST(ImpulseResponse, File44100HzIsResampledThenCutAndFaded) {
  const auto samples = Decay(2048);
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 44100, 16, Pcm16(samples))), 0);
  const Converted c = Convert(ir);
  ASSERT_EQ(c.result, 0);
  ASSERT_EQ(c.samples.size(), 2048u);
  EXPECT_EQ(c.samples[2047], 0.0f);

  // The expected output is made by hand from the same floats: resample them all, then cut and
  // fade.
  std::vector<float> floats;
  for (const int16_t s : samples) floats.push_back(Pcm16Value(s));
  float* resampled = nullptr;
  const uint32_t m = ir.Resample(44100, floats.data(), floats.size(), resampled);
  std::unique_ptr<float, FreeDeleter> hold(resampled);
  // 2048 × 48000 / 44100 is about 2229.1, so the resampled audio is longer than 2048 and has to be
  // cut.
  ASSERT_EQ(m, 2229u);
  const auto w = Hann();
  for (size_t i = 0; i < 2048 - 120; ++i) ASSERT_EQ(c.samples[i], resampled[i]) << i;
  // The fade comes after resampling and counts output samples, so it covers 120 samples at 48 kHz
  // whatever the source rate was.
  for (size_t k = 0; k < 120; ++k) ASSERT_EQ(c.samples[2047 - k], resampled[2047 - k] * w[k]) << k;
}

TEST(ImpulseResponse, LongResampledFileGivesWhatItsWholeConversionGives) {
  // Only the samples that reach the 2048 outputs are converted.
  const auto samples = Decay(9000);
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 96000, 16, Pcm16(samples))), 0);
  const Converted c = Convert(ir);
  ASSERT_EQ(c.result, 0);
  std::vector<float> floats;
  for (const int16_t s : samples) floats.push_back(Pcm16Value(s));
  float* whole = nullptr;
  const uint32_t m = ir.Resample(96000, floats.data(), floats.size(), whole);
  std::unique_ptr<float, FreeDeleter> hold(whole);
  // Halving the rate turns 9000 samples into 4500, more than twice what the engine form keeps.
  ASSERT_EQ(m, 4500u);
  // Exact equality shows that leaving out the later input changes none of these outputs. The last
  // 120 are not compared, because the direct resampling is not faded.
  for (size_t i = 0; i < 2048 - 120; ++i) ASSERT_EQ(c.samples[i], whole[i]) << i;
}

// The load accepts a rate of 99 Hz; the refusal comes with the conversion. The direct call goes
// past the other end of the range, 300000 Hz, and must return 0 and leave the pointer null.
TEST(ImpulseResponse, RateTheConverterRefusesGivesNoMemoryResult) {
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 99, 16, Pcm16(Decay(100)))), 0);
  EXPECT_EQ(Convert(ir).result, QvImpulseResponse::kNoMemory);
  float* out = nullptr;
  const float one = 1.0f;
  EXPECT_EQ(ir.Resample(300001, &one, 1, out), 0u);
  EXPECT_EQ(out, nullptr);
}

// ---------------------------------------------------------------- formats

struct StereoCase {
  const char* name;
  // 0 is left, 1 is right and 2 is the mean of both; any other value is expected to act as 0,
  // which the case with 7 samples.
  int32_t mode;
  float expected;
};

class ImpulseResponseStereo : public ::testing::TestWithParam<StereoCase> {};

TEST_P(ImpulseResponseStereo, ModeChoosesTheChannel) {
  // Left 0.25, right -0.5 (as 16-bit words).
  std::vector<int16_t> frames;
  // 8191 becomes 40959 / 65535 × 2 - 1, about 0.24999, and -16384 becomes about -0.49999. The
  // channels differ in sign and size, so a swap or a wrong mean shows.
  for (int i = 0; i < 100; ++i) {
    frames.push_back(8191);
    frames.push_back(-16384);
  }
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, Wav(1, 2, 48000, 16, Pcm16(frames))), 0);
  const Converted c = Convert(ir, GetParam().mode);
  ASSERT_EQ(c.result, 0);
  EXPECT_EQ(c.channels, 1u);
  for (size_t i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(c.samples[i], GetParam().expected) << i;
  // 200 words are 100 frames, so the padding starts at output 100. Reading the words as mono would
  // put signal here.
  EXPECT_EQ(c.samples[100], 0.0f);
}

const float kLeft = Pcm16Value(8191);
const float kRight = Pcm16Value(-16384);

// The mean of about -0.5 and 0.25 is about -0.125, which neither channel alone could give.
INSTANTIATE_TEST_SUITE_P(Modes, ImpulseResponseStereo,
                         ::testing::Values(StereoCase{"Left", 0, kLeft}, StereoCase{"Right", 1, kRight},
                                           StereoCase{"Mean", 2, 0.5f * kRight + 0.5f * kLeft},
                                           StereoCase{"OtherIsLeft", 7, kLeft}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two formats store silence differently: 8-bit WAV words are unsigned with 128 in the middle,
// 8-bit AIFF words are signed with 0. Both become offset word 128 and so 1/255, about 0.0039.
TEST(ImpulseResponse, EightBitMidpointsConvertJustAboveZero) {
  const float expected = static_cast<float>(128.0 / 255.0 * 2.0 - 1.0);
  QvImpulseResponse wav;
  ASSERT_EQ(LoadWav(wav, Wav(1, 1, 48000, 8, {128, 128})), 0);
  EXPECT_FLOAT_EQ(Convert(wav).samples[0], expected);
  QvImpulseResponse aiff;
  const auto image = Aiff48k(1, 8, {0, 0});
  ASSERT_EQ(aiff.LoadAIFF(image.data(), image.size(), QvString("ir.aif"), true), 0);
  EXPECT_FLOAT_EQ(Convert(aiff).samples[0], expected);
  EXPECT_NEAR(expected, 0.0039, 1e-4);
}

struct PeakCase {
  const char* name;
  // The first of three float samples; the other two are quiet, so this one decides the result.
  float first;
  int32_t result;
};

class ImpulseResponsePeak : public ::testing::TestWithParam<PeakCase> {};

TEST_P(ImpulseResponsePeak, LouderThan24DbIsRefused) {
  QvImpulseResponse ir;
  // Format tag 3 is IEEE float, which lets values beyond -1..1 reach the peak check unclipped.
  ASSERT_EQ(LoadWav(ir, Wav(3, 1, 48000, 32, Floats({GetParam().first, 0.5f, 0.25f}))), 0);
  const Converted c = Convert(ir);
  EXPECT_EQ(c.result, GetParam().result);
  // The samples come all the same.
  ASSERT_EQ(c.samples.size(), 2048u);
  EXPECT_EQ(c.samples[1], 0.5f);
  // A blob is not built from them.
  QvBuffer out;
  QvVariant info;
  // BuildBlob passes on the conversion's result and writes nothing when it fails. On success the
  // size is 64 header bytes plus 2048 × 4 sample bytes, 8256.
  EXPECT_EQ(ir.BuildBlob(out, info, 0), GetParam().result);
  EXPECT_EQ(out.GetLength(), GetParam().result == 0 ? 8256u : 0u);
}

// 24 dB is a factor of about 15.85, so 15.8 passes and 16 does not; the negative case shows that
// the magnitude counts. NaN compares false with everything, so a plain test for "greater than the
// limit" would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Peaks, ImpulseResponsePeak,
    ::testing::Values(PeakCase{"Sixteen", 16.0f, QvImpulseResponse::kTooLoud}, PeakCase{"JustBelow", 15.8f, 0},
                      PeakCase{"NegativeSixteen", -16.0f, QvImpulseResponse::kTooLoud},
                      PeakCase{"NaN", std::numeric_limits<float>::quiet_NaN(), QvImpulseResponse::kTooLoud},
                      PeakCase{"Infinity", std::numeric_limits<float>::infinity(), QvImpulseResponse::kTooLoud}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnsupportedCase {
  const char* name;
  std::vector<uint8_t> image;
};

class ImpulseResponseUnsupported : public ::testing::TestWithParam<UnsupportedCase> {};

// The WAV reader takes these images, so loading succeeds and the refusal comes from the
// conversion. The legacy builder must give the same code and leave its output empty.
TEST_P(ImpulseResponseUnsupported, AudioTheEngineFormCannotTake) {
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, GetParam().image), 0);
  EXPECT_EQ(Convert(ir).result, QvImpulseResponse::kUnsupportedAudio);
  QvBuffer out;
  QvVariant info;
  EXPECT_EQ(ir.BuildLegacyBlob(out, info, 0), QvImpulseResponse::kUnsupportedAudio);
  EXPECT_EQ(out.GetLength(), 0u);
}

// Each case breaks one condition: the channel count, a word narrower than a byte, and a float
// width of 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImpulseResponseUnsupported,
    ::testing::Values(UnsupportedCase{"ThreeChannels", Wav(1, 3, 48000, 16, Pcm16({1, 2, 3, 4, 5, 6}))},
                      UnsupportedCase{"FourBits", Wav(1, 1, 48000, 4, {0x12, 0x34})},
                      UnsupportedCase{"Float64", WavExtensibleFloat(1, 48000, 64, std::vector<uint8_t>(16, 0))}),
    [](const auto& info) { return std::string(info.param.name); });

struct WordCase {
  const char* name;
  // Little-endian bytes of a single sample; width must match their number, as that many bytes are
  // read.
  std::vector<uint8_t> bytes;
  uint32_t width;
  bool isSigned;
  double expected;
};

class ImpulseResponseWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(ImpulseResponseWords, MapTheWholeRangeOntoMinusOneToOne) {
  const WordCase& c = GetParam();
  // 99 lies outside -1..1, so a converter that wrote nothing would fail the comparison.
  float out = 99.0f;
  QvIRSamples::WordsToFloats(c.bytes.data(), 1, c.width, c.isSigned, &out);
  EXPECT_EQ(out, static_cast<float>(c.expected));
}

// The same bytes mean different things by sign. FF FF FF signed is -1, moves up by 8388608 to
// 8388607 and gives -1/16777215, just below zero; unsigned it is all ones and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Words, ImpulseResponseWords,
    ::testing::Values(WordCase{"Signed8Min", {0x80}, 1, true, -1.0}, WordCase{"Signed8Zero", {0x00}, 1, true, 1.0 / 255},
                      WordCase{"Unsigned8Max", {0xFF}, 1, false, 1.0},
                      WordCase{"Signed16Min", {0x00, 0x80}, 2, true, -1.0},
                      WordCase{"Signed16Max", {0xFF, 0x7F}, 2, true, 1.0},
                      WordCase{"Unsigned16Half", {0x00, 0x80}, 2, false, 32768.0 / 65535 * 2 - 1},
                      WordCase{"Signed24MinusOne", {0xFF, 0xFF, 0xFF}, 3, true, 8388607.0 / 16777215 * 2 - 1},
                      WordCase{"Signed24Min", {0x00, 0x00, 0x80}, 3, true, -1.0},
                      WordCase{"Unsigned24Max", {0xFF, 0xFF, 0xFF}, 3, false, 1.0},
                      WordCase{"Signed32Zero", {0, 0, 0, 0}, 4, true, 2147483648.0 / 4294967295 * 2 - 1},
                      WordCase{"Signed32Min", {0, 0, 0, 0x80}, 4, true, -1.0},
                      WordCase{"Unsigned32Max", {0xFF, 0xFF, 0xFF, 0xFF}, 4, false, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImpulseResponse, FloatToInt32WrapsOutsideTheRange) {
  using QvIRSamples::FloatToInt32;
  // 1 × 0.5 × (2^32 - 1) + 0.5 is exactly 2^31, and taking off 2^31 leaves 0. Without the added
  // half the truncation would give -1.
  EXPECT_EQ(FloatToInt32(0.0f), 0);
  EXPECT_EQ(FloatToInt32(1.0f), 2147483647);
  // The sum is 0.5, which truncates to offset word 0, the lowest signed value.
  EXPECT_EQ(FloatToInt32(-1.0f), std::numeric_limits<int32_t>::min());
  // 1.5 × (2^32 - 1) + 0.5 - 2^31, kept to 32 bits: all ones.
  EXPECT_EQ(FloatToInt32(2.0f), -1);
  EXPECT_EQ(FloatToInt32(std::numeric_limits<float>::quiet_NaN()), 0);
  // The word would be about 2 × 10^39, past the 2^63 limit, so it gives 0 instead of wrapping like
  // 2.0 above.
  EXPECT_EQ(FloatToInt32(1e30f), 0);
}

// ---------------------------------------------------------------- blobs

TEST(ImpulseResponse, BlobsOfA48kMonoIR) {
  const auto samples = Decay(3000);
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 48000, 16, Pcm16(samples)), "Room 1"), 0);
  const Converted c = Convert(ir);

  QvBuffer blob;
  QvVariant info;
  // BuildBlob adds its fields as members, so info is made a dictionary first.
  info.MakeDictionary();
  ASSERT_EQ(ir.BuildBlob(blob, info, 0), 0);
  ASSERT_EQ(blob.GetLength(), 8256u);
  const uint8_t* b = blob.GetBlock();
  // The header is read field by field: magic at 0, total size at 8, the name from 12, sample count
  // at 56 and channels at 60, with the samples from 64.
  EXPECT_EQ(std::memcmp(b, "QvIR", 4), 0);
  EXPECT_EQ(QvByteOrder::LoadU32LE(b + 4), 1u);
  EXPECT_EQ(QvByteOrder::LoadU32LE(b + 8), 8256u);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 12), "Room 1");
  EXPECT_EQ(QvByteOrder::LoadU32LE(b + 56), 2048u);
  EXPECT_EQ(QvByteOrder::LoadU32LE(b + 60), 1u);
  for (size_t i = 0; i < 2048; ++i) {
    // The bits are taken from a little-endian word, so the check does not depend on the byte order
    // of the machine running it.
    ASSERT_EQ(std::bit_cast<float>(QvByteOrder::LoadU32LE(b + 64 + 4 * i)), c.samples[i]) << i;
  }
  EXPECT_EQ(info.MemberConst("tradewell").MemberConst("pbn").GetType(), kQvVariantUInt32);
  // BuildBlob leaves "name" out of info. The legacy builder below fills it in the same dictionary,
  // so this check has to come first.
  EXPECT_EQ(info.MemberConst("name").GetType(), kQvVariantEmpty);

  // The legacy form has a 40-byte header, with the name at 0, the count at 32 and the channels at
  // 36, so its size is 40 + 8192. It carries no magic, but its samples are byte for byte those of
  // the other blob.
  QvBuffer legacy;
  ASSERT_EQ(ir.BuildLegacyBlob(legacy, info, 0), 0);
  ASSERT_EQ(legacy.GetLength(), 8232u);
  const uint8_t* l = legacy.GetBlock();
  EXPECT_STREQ(reinterpret_cast<const char*>(l), "Room 1");
  EXPECT_EQ(QvByteOrder::LoadU32LE(l + 32), 2048u);
  EXPECT_EQ(QvByteOrder::LoadU32LE(l + 36), 1u);
  EXPECT_EQ(std::memcmp(l + 40, b + 64, 8192), 0);
  EXPECT_STREQ(info.MemberConst("name").GetString().CStr(), "Room 1");

  // The blob loads back as the same 48 kHz float IR.
  QvImpulseResponse back;
  ASSERT_EQ(back.LoadBlob(b, blob.GetLength()), 0);
  EXPECT_STREQ(back.GetName().CStr(), "Room 1");
  EXPECT_EQ(back.GetAudioFile()->GetSampleRate(), 48000u);
  EXPECT_EQ(back.GetAudioFile()->GetSampleFormat(), QvAudioFile::kSampleFormatFloat);
  const Converted again = Convert(back);
  ASSERT_EQ(again.result, 0);
  // Converting a second time changes nothing: the length and the rate already fit, and the last
  // sample is 0, which keeps the fade from being applied twice.
  EXPECT_EQ(again.samples, c.samples);
}

// A result of 0 does not prove that a blob was written. A caller whose buffer may be locked has to
// look at its length too.
TEST(ImpulseResponse, LockedOutputTakesNothingYetSucceeds) {
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 48000, 16, Pcm16(Decay(10)))), 0);
  QvBuffer out;
  out.Append("x", 1);
  // Locking comes after the first byte, so a length of 1 shows that the build neither added to the
  // buffer nor cleared it.
  out.LockData();
  QvVariant info;
  EXPECT_EQ(ir.BuildBlob(out, info, 0), 0);
  EXPECT_EQ(out.GetLength(), 1u);
}

struct NameCase {
  const char* name;
  std::string text;
  // The bytes expected before the first zero of the name field.
  std::string stored;
};

class ImpulseResponseName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ImpulseResponseName, BlobKeepsAtMost31BytesOfWholeCharacters) {
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 48000, 16, Pcm16(Decay(10))), GetParam().text.c_str()), 0);
  QvBuffer blob;
  QvVariant info;
  ASSERT_EQ(ir.BuildBlob(blob, info, 0), 0);
  const uint8_t* field = blob.GetBlock() + 12;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(field)), GetParam().stored);
  // The rest of the 32-byte field must be zero, which ends the string and keeps stray memory out
  // of the blob. A 31-byte name leaves just the final byte.
  for (size_t i = GetParam().stored.size(); i < 32; ++i) ASSERT_EQ(field[i], 0) << i;
}

// Forty bytes are cut to 31 and exactly 31 are kept whole, which puts the limit between 31 and 32.
INSTANTIATE_TEST_SUITE_P(
    Names, ImpulseResponseName,
    ::testing::Values(NameCase{"Forty", std::string(40, 'a'), std::string(31, 'a')},
                      NameCase{"Exactly31", std::string(31, 'b'), std::string(31, 'b')},
                      // A two-byte character across byte 31 is left out whole.
                      NameCase{"Utf8AtTheCut", std::string(30, 'c') + "\xC3\xA9", std::string(30, 'c')}),
    [](const auto& info) { return std::string(info.param.name); });

// Makes a blob with the header values as given, so it also serves for headers that the loader must
// refuse or correct. count is per channel: two channels of 4 samples take 8 floats after the
// header.
std::vector<uint8_t> BlobBytes(uint32_t channels, uint32_t count, uint32_t premium, uint32_t original,
                               uint32_t pbn) {
  std::vector<uint8_t> b(QvIRBlob::BlobSize(QvIRBlob::kHeaderSize, count, channels));
  QvIRBlob::Header h;
  h.name = "Stored";
  h.premium = premium;
  h.original = original;
  h.pbn = pbn;
  h.count = count;
  h.channels = channels;
  QvIRBlob::StoreHeader(b.data(), h);
  for (uint32_t i = 0; i < count * channels; ++i) {
    // 0.125 is exact in binary and well under the peak limit, so BuildBlob accepts these samples.
    // With 0 channels the loop does not run and there is just a header.
    QvByteOrder::StoreU32LE(b.data() + 64 + 4 * i, std::bit_cast<uint32_t>(0.125f));
  }
  return b;
}

// The first row of numbers is what the blob stores, the second what must be left after the rule
// has been applied.
struct StoreCase {
  const char* name;
  uint32_t premium, original, pbn;
  uint32_t wantPremium, wantOriginal, wantPbn;
};

class ImpulseResponseStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(ImpulseResponseStore, FieldsFollowTheStoreRule) {
  const StoreCase& c = GetParam();
  uint32_t pbn = c.pbn, premium = c.premium, original = c.original;
  // The fields are changed in place. They are all uint32_t and pbn comes first, unlike in
  // StoreCase, so a swapped argument would still compile.
  QvImpulseResponse::NormaliseStoreFields(pbn, premium, original);
  EXPECT_EQ(premium, c.wantPremium);
  EXPECT_EQ(original, c.wantOriginal);
  EXPECT_EQ(pbn, c.wantPbn);

  QvImpulseResponse ir;
  // The same raw values go through a load, which must apply the rule by itself, and then out again
  // into a new blob and its info.
  const auto blob = BlobBytes(1, 4, c.premium, c.original, c.pbn);
  ASSERT_EQ(ir.LoadBlob(blob.data(), blob.size()), 0);
  EXPECT_EQ(ir.GetPremium(), c.wantPremium);
  EXPECT_EQ(ir.GetOriginal(), c.wantOriginal);
  EXPECT_EQ(ir.GetPbn(), c.wantPbn);
  QvBuffer out;
  QvVariant info;
  info.MakeDictionary();
  ASSERT_EQ(ir.BuildBlob(out, info, 0), 0);
  // Premium lies at byte 44 and pbn at byte 52 of the header; original is checked through info.
  EXPECT_EQ(QvByteOrder::LoadU32LE(out.GetBlock() + 44), c.wantPremium);
  EXPECT_EQ(QvByteOrder::LoadU32LE(out.GetBlock() + 52), c.wantPbn);
  EXPECT_EQ(info.MemberConst("tradewell").MemberConst("original").ToUInt32(), c.wantOriginal);
  // A new load starts from zero.
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 48000, 16, Pcm16(Decay(10)))), 0);
  EXPECT_EQ(ir.GetPremium() + ir.GetOriginal() + ir.GetPbn(), 0u);
}

// The fields survive with premium exactly 1 and pbn from 64000 to 73999; otherwise all three
// become 0. An original other than 1 is dropped alone, so 1, 5, 64000 turns into 1, 0, 64000.
INSTANTIATE_TEST_SUITE_P(Fields, ImpulseResponseStore,
                         ::testing::Values(StoreCase{"OriginalOtherThanOne", 1, 5, 64000, 1, 0, 64000},
                                           StoreCase{"PbnTooHigh", 1, 1, 74000, 0, 0, 0},
                                           StoreCase{"PbnTooLow", 1, 1, 63999, 0, 0, 0},
                                           StoreCase{"LastPbnWithOriginal", 1, 1, 73999, 1, 1, 73999},
                                           StoreCase{"NotPremium", 2, 1, 65000, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadBlobCase {
  const char* name;
  std::vector<uint8_t> bytes;
};

class ImpulseResponseBadBlob : public ::testing::TestWithParam<BadBlobCase> {};

// A WAV is loaded first so that there is audio to lose: a refused blob must drop it, whereas a
// null or empty argument leaves the current audio in place.
TEST_P(ImpulseResponseBadBlob, IsRefusedAndLeavesNoAudio) {
  QvImpulseResponse ir;
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 48000, 16, Pcm16(Decay(10)))), 0);
  const auto& bytes = GetParam().bytes;
  EXPECT_EQ(QvImpulseResponse::ValidateBlob(bytes.data(), bytes.size()), QvImpulseResponse::kNotIRBlob);
  EXPECT_EQ(ir.LoadBlob(bytes.data(), bytes.size()), QvImpulseResponse::kNotIRBlob);
  EXPECT_EQ(ir.GetAudioFile(), nullptr);
}

// A valid blob except for the case of the fourth magic byte, so nothing else can be the cause of
// the refusal.
std::vector<uint8_t> WrongMagic() {
  auto b = BlobBytes(1, 4, 0, 0, 0);
  b[3] = 'r';
  return b;
}

// Works on its own copy of the blob. drop must not exceed the size, as the unsigned difference
// would wrap around.
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

// SamplesPastTheEnd declares 64 + 2 × 4 × 4 = 96 bytes and has 95. ShortHeader declares no samples
// and is one byte short of the header itself, so the length has to be checked before the fields
// are read.
INSTANTIATE_TEST_SUITE_P(Blobs, ImpulseResponseBadBlob,
                         ::testing::Values(BadBlobCase{"ThreeChannels", BlobBytes(3, 4, 0, 0, 0)},
                                           BadBlobCase{"NoChannels", BlobBytes(0, 4, 0, 0, 0)},
                                           BadBlobCase{"WrongMagic", WrongMagic()},
                                           BadBlobCase{"SamplesPastTheEnd", Cut(BlobBytes(2, 4, 0, 0, 0), 1)},
                                           BadBlobCase{"ShortHeader", Cut(BlobBytes(1, 0, 0, 0, 0), 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImpulseResponse, StereoBlobLoadsBothChannels) {
  const auto blob = BlobBytes(2, 4, 0, 0, 0);
  QvImpulseResponse ir;
  ASSERT_EQ(ir.LoadBlob(blob.data(), blob.size()), 0);
  EXPECT_EQ(ir.GetAudioFile()->GetChannels(), 2u);
  // 4 samples in each of 2 channels at 4 bytes make 32 bytes; the load keeps both channels and
  // leaves mixing to the conversion.
  EXPECT_EQ(ir.GetAudioFile()->GetDataSize(), 32u);
  EXPECT_STREQ(ir.GetName().CStr(), "Stored");
}

// ---------------------------------------------------------------- 32-bit samples

TEST(ImpulseResponse, SamplesInt32ReportTheSizeOfTheirArray) {
  QvImpulseResponse ir;
  // The source name is empty here, so the IR has no name and GetSamplesInt32 must fall back on the
  // one passed to it.
  ASSERT_EQ(LoadWav(ir, Wav(1, 1, 48000, 16, Pcm16({0, 32767, -32768})), ""), 0);
  uint64_t byteSize = 0;
  int32_t* samples = nullptr;
  QvString name;
  ASSERT_EQ(ir.GetSamplesInt32(byteSize, samples, QvString("Cabinet \xC3\xA9 with a long file name.wav"), name, 0), 0);
  std::unique_ptr<int32_t, FreeDeleter> hold(samples);
  // The size is in bytes, not samples, and covers the padded 2048 samples although the file has
  // three.
  EXPECT_EQ(byteSize, 2048u * 4u);
  // A source word of 0 does not come back as 0: it is 1/65535 as a float and 32768 as a 32-bit
  // word. The padding at index 3 is a true 0.0 and gives 0.
  EXPECT_EQ(samples[0], QvIRSamples::FloatToInt32(Pcm16Value(0)));
  EXPECT_EQ(samples[1], 2147483647);
  EXPECT_EQ(samples[2], std::numeric_limits<int32_t>::min());
  EXPECT_EQ(samples[3], 0);
  // No name of its own: the source name less ".wav", cut to 31 bytes.
  EXPECT_STREQ(name.CStr(), "Cabinet \xC3\xA9 with a long file nam");
}

// ---------------------------------------------------------------- loads

TEST(ImpulseResponse, LoadMemoryArguments) {
  QvImpulseResponse ir;
  const auto image = Wav(1, 1, 48000, 16, Pcm16(Decay(10)));
  ASSERT_EQ(LoadWav(ir, image), 0);
  EXPECT_EQ(ir.LoadWAV(nullptr, 10, QvString("x"), true), QvImpulseResponse::kBadArgument);
  EXPECT_EQ(ir.LoadWAV(image.data(), 0, QvString("x"), true), QvImpulseResponse::kBadArgument);
  // The current audio stays.
  EXPECT_STREQ(ir.GetName().CStr(), "ir.wav");
  // An unknown format number is refused later than a null pointer or an empty length: by then the
  // previous audio and its name are gone.
  EXPECT_EQ(ir.LoadMemory(image.data(), image.size(), 2, QvString("x"), true), QvImpulseResponse::kBadArgument);
  EXPECT_EQ(ir.GetAudioFile(), nullptr);
  EXPECT_EQ(ir.GetName().CStr(), std::string());
}

TEST(ImpulseResponse, FailedReadKeepsAnEmptyFileThatCannotBuild) {
  QvImpulseResponse ir;
  // The remaining bytes are zeros, so there is no RIFF header for the reader to find.
  const uint8_t junk[16] = {'J', 'U', 'N', 'K'};
  EXPECT_LT(ir.LoadWAV(junk, sizeof junk, QvString("junk.wav"), true), 0);
  ASSERT_NE(ir.GetAudioFile(), nullptr);
  QvBuffer out;
  QvVariant info;
  info.MakeDictionary();
  // The empty file object gets past the kNoAudio check, and the failure comes from the conversion
  // instead.
  EXPECT_EQ(ir.BuildBlob(out, info, 0), QvImpulseResponse::kNoMemory);
  EXPECT_EQ(out.GetLength(), 0u);
  // The fields set before the conversion stay.
  EXPECT_EQ(info.MemberConst("tradewell").GetType(), kQvVariantDictionary);
}

TEST(ImpulseResponse, NoAudioAndReservedOperations) {
  QvImpulseResponse ir;
  QvBuffer out;
  QvVariant info;
  EXPECT_EQ(ir.BuildBlob(out, info, 0), QvImpulseResponse::kNoAudio);
  EXPECT_EQ(ir.BuildLegacyBlob(out, info, 0), QvImpulseResponse::kNoAudio);
  uint64_t byteSize = 7;
  int32_t* samples = nullptr;
  QvString name;
  EXPECT_EQ(ir.GetSamplesInt32(byteSize, samples, QvString("a.wav"), name, 0), QvImpulseResponse::kNoAudio);
  EXPECT_EQ(samples, nullptr);
  // Without audio the builders return before touching info, unlike after a failed read, where the
  // "tradewell" fields are already set.
  EXPECT_EQ(info.GetType(), kQvVariantEmpty);

  // The query starts as an integer to show that the call replaces it with an empty dictionary even
  // though it reports kNotSupported.
  QvVariant query(int32_t{5});
  EXPECT_EQ(ir.ReservedQuery(query), QvImpulseResponse::kNotSupported);
  EXPECT_EQ(query.GetType(), kQvVariantDictionary);
  EXPECT_EQ(query.GetCount(), 0u);
  EXPECT_EQ(ir.ReservedSet(QvVariant(), true), QvImpulseResponse::kNotSupported);
  EXPECT_EQ(ir.GetVersion(), 1u);
  EXPECT_EQ(ir.ClearStoreFields(), 0);
}

}  // namespace
