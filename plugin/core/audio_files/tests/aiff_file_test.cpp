/*
 * Checks reading and writing of AIFF files against images built chunk by chunk in memory. Read
 * tests pass an image through a memory file and compare the result code, the format and the
 * samples; write tests compare the whole output with an expected image. Many cases are run both
 * with the data loaded at once and with it deferred, since the two must give the same answer.
 * Failure cases also check that the object still holds its constructor defaults.
 */
#include "plugin/core/audio_files/aiff_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "foundation/qv_memory_file.h"
#include "plugin/core/audio_files/iff_common.h"
#include "plugin/core/testing/chunk_image.h"
#include "plugin/core/testing/largest_allocation.h"

namespace {

// Sign and exponent come first: 0x400E less the bias 0x3FFF is 15. The 64-bit mantissa has an
// explicit leading one, and 0xAC44 in its top 16 bits, scaled by 2^15, is 44100.
const std::vector<uint8_t> kRate44100 = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};

// An 18-byte COMM body: 2 for channels, 4 for frames, 2 for bits and 10 for the rate. Nothing ties
// frames to the sound data, so each test has to pass a count that fits its samples.
std::vector<uint8_t> Comm(uint16_t channels, uint32_t frames, uint16_t bits,
                          const std::vector<uint8_t>& rate = kRate44100) {
  ChunkImage c(true);
  c.U16(channels).U32(frames).U16(bits).Raw(rate);
  return c.bytes;
}

// An SSND body starts with two 32-bit words, the first being the offset to the samples. That many
// zero bytes follow before the samples, so offset 6 with 4 sample bytes gives a body of 18.
std::vector<uint8_t> Ssnd(const std::vector<uint8_t>& samples, uint32_t offset = 0) {
  ChunkImage s(true);
  s.U32(offset).U32(0).Zeros(offset).Raw(samples);
  return s.bytes;
}

// The file lives only for this call. A deferred read that succeeds would leave the object pointing
// at a dead file, so tests that defer and then ask for data keep a file of their own.
int32_t ReadImage(QvAIFFFile& aiff, const std::vector<uint8_t>& bytes, bool loadData = true) {
  QvMemoryFileStatic file(bytes.data(), bytes.size());
  return aiff.Read(file, loadData, QvString("default"));
}

// GetData runs before GetDataSize because it is the call that loads deferred data. A null result
// becomes an empty vector, so a failed load shows up as a mismatch in the comparison.
std::vector<uint8_t> DataOf(QvAIFFFile& aiff) {
  const uint8_t* at = static_cast<const uint8_t*>(aiff.GetData());
  return at == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(at, at + aiff.GetDataSize());
}

// The group is returned open: callers add their chunks and then call Close before using the bytes.
ChunkImage Form() {
  ChunkImage image(true);
  image.Open("FORM", "AIFF");
  return image;
}

struct RateBytesCase {
  const char* name;
  std::vector<uint8_t> bytes;
  uint32_t rate;
};

class AiffFileRateBytes : public ::testing::TestWithParam<RateBytesCase> {};

TEST_P(AiffFileRateBytes, ReadsTheExtendedRate) {
  ChunkImage image = Form();
  image.Chunk("COMM", Comm(1, 2, 16, GetParam().bytes)).Chunk("SSND", Ssnd({1, 2, 3, 4})).Close();
  QvAIFFFile aiff;
  ASSERT_EQ(ReadImage(aiff, image.bytes), 0);
  EXPECT_EQ(aiff.GetSampleRate(), GetParam().rate);
}

// The value is the top mantissa bits scaled by the exponent. For 96000 the exponent is 16 and
// 0xBB80 is 48000, doubled. For 22050.5 it is 14 and 0xAC45 is 44101, halved. Exponent 0 with only
// the leading bit set is 1, and exponent 31 takes the top 32 bits as they are, which is
// 0xFFFFFFFE.
INSTANTIATE_TEST_SUITE_P(Rates, AiffFileRateBytes,
                         ::testing::Values(RateBytesCase{"Rate44100", kRate44100, 44100},
                                           RateBytesCase{"Rate96000", {0x40, 0x0F, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}, 96000},
                                           // 22050.5 rounds on the first bit shifted out
                                           RateBytesCase{"Rate22050Half",
                                                         {0x40, 0x0D, 0xAC, 0x45, 0, 0, 0, 0, 0, 0}, 22051},
                                           RateBytesCase{"OneHertz", {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, 1},
                                           RateBytesCase{"Largest", {0x40, 0x1E, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 0},
                                                         0xFFFFFFFEu}),
                         [](const ::testing::TestParamInfo<RateBytesCase>& info) { return info.param.name; });

struct ImpossibleCommCase {
  const char* name;
  uint16_t channels;
  std::vector<uint8_t> rate;
};

class AiffFileImpossibleComm : public ::testing::TestWithParam<std::tuple<ImpossibleCommCase, bool>> {};

// A header no sound can have is a format error, read plainly or deferred,
// and the object keeps what it held: read on, the rate would come out as a
// few hertz or none and the channel count as 65535.
TEST_P(AiffFileImpossibleComm, IsAFormatErrorAndLoadsNothing) {
  const auto& [c, loadData] = GetParam();
  ChunkImage image = Form();
  image.Chunk("COMM", Comm(c.channels, 2, 16, c.rate)).Chunk("SSND", Ssnd({1, 2, 3, 4})).Close();
  QvAIFFFile aiff;
  // The code is the same whether loadData is set or not, so the header has to be judged before the
  // choice between loading and deferring matters.
  EXPECT_EQ(ReadImage(aiff, image.bytes, loadData), QvIFF::kUnsupported);
  EXPECT_EQ(aiff.GetChannels(), 1);
  EXPECT_EQ(aiff.GetSampleRate(), 44100u);
  EXPECT_EQ(aiff.GetDataSize(), 0u);
  // The file inside ReadImage is already gone, so null here also depends on the failed read having
  // left no deferred reference behind.
  EXPECT_EQ(aiff.GetData(), nullptr);
}

// Ten headers, each run loaded and deferred, make 20 tests. 0xFFFF is -1 as a signed channel
// count. Exponent 0x7FFF marks NaN and infinity, 0x403F gives 2^64, and 0xC00E is 0x400E with the
// sign bit set. 0x3FFE gives one half, refused although 22050.5 is accepted and rounded. The
// unnormalised rate is 44100 with its leading mantissa bit cleared, turning 0xAC44 into 0x2C44.
INSTANTIATE_TEST_SUITE_P(
    Headers, AiffFileImpossibleComm,
    ::testing::Combine(
        ::testing::Values(ImpossibleCommCase{"NoChannels", 0, kRate44100},
                          ImpossibleCommCase{"MinusOneChannels", 0xFFFF, kRate44100},
                          ImpossibleCommCase{"RateZero", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                          ImpossibleCommCase{"RateNaN", 1, {0x7F, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 0}},
                          ImpossibleCommCase{"RateInfinity", 1, {0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
                          ImpossibleCommCase{"Rate1e4000", 1, {0x73, 0xE6, 0x9D, 0x5B, 0, 0, 0, 0, 0, 0}},
                          ImpossibleCommCase{"Rate2Pow64", 1, {0x40, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0}},
                          ImpossibleCommCase{"RateMinus44100", 1, {0xC0, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}},
                          ImpossibleCommCase{"RateHalfHertz", 1, {0x3F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0}},
                          ImpossibleCommCase{"RateUnnormalised", 1, {0x40, 0x0E, 0x2C, 0x44, 0, 0, 0, 0, 0, 0}}),
        ::testing::Bool()),
    [](const auto& info) {
      // gtest needs unique test names, and the suffix tells apart the two runs of one header.
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Loaded" : "Deferred");
    });

TEST(AiffFile, SetSampleRateStoresTheExtendedBytes) {
  QvAIFFFile aiff;
  EXPECT_EQ(std::vector<uint8_t>(aiff.GetCommon().sampleRate, aiff.GetCommon().sampleRate + 10), kRate44100);
  // 48000 is 0xBB80 and, like 44100, lies between 2^15 and 2^16, so the exponent bytes stay 0x400E
  // and only the mantissa changes.
  aiff.SetSampleRate(48000);
  const std::vector<uint8_t> expected = {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(aiff.GetCommon().sampleRate, aiff.GetCommon().sampleRate + 10), expected);
}

class AiffFileRateRoundTrip : public ::testing::TestWithParam<uint32_t> {};

TEST_P(AiffFileRateRoundTrip, ReadsBackWhatItStored) {
  QvAIFFFile aiff;
  aiff.SetSampleRate(GetParam());
  EXPECT_EQ(aiff.GetSampleRate(), GetParam());
}

// The list runs to both ends of the range that is promised to read back exactly, 1 and 2^31 - 1,
// with odd values such as 11025 that would show a lost low bit.
INSTANTIATE_TEST_SUITE_P(Rates, AiffFileRateRoundTrip,
                         ::testing::Values(1u, 2u, 3u, 8000u, 11025u, 22050u, 44100u, 48000u, 88200u, 192000u,
                                           768000u, 0x7FFFFFFFu));

struct WordCase {
  const char* name;
  uint16_t bits;
  std::vector<uint8_t> memory;  // little-endian words
  std::vector<uint8_t> file;    // the same words as the file holds them
};

class AiffFileWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(AiffFileWords, ByteOrderTurnsBetweenFileAndMemory) {
  const WordCase& c = GetParam();
  QvAIFFFile aiff;
  aiff.SetChannels(2);
  aiff.SetBitsPerSample(c.bits);
  aiff.SetSampleRate(48000);
  ASSERT_TRUE(aiff.SetData(c.memory.data(), c.memory.size()));
  QvMemoryFile file;
  ASSERT_EQ(aiff.Write(file), 0);

  // 2 * bits / 8 is the size of one stereo frame: 6 bytes at 8 bits are 3 frames, 8 bytes at 16
  // bits are 2, and 8 bytes at 32 bits are 1.
  const uint32_t frames = static_cast<uint32_t>(c.memory.size() / (2 * c.bits / 8));
  ChunkImage expected = Form();
  expected.Chunk("COMM", Comm(2, frames, c.bits, {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}));
  expected.Chunk("SSND", Ssnd(c.file)).Close();
  EXPECT_EQ(std::vector<uint8_t>(file.GetBlock(), file.GetBlock() + file.GetLength()), expected.bytes);

  // Reads the written file back in both modes. file outlives back, so a deferred load in DataOf
  // can still reopen it.
  for (const bool loadData : {true, false}) {
    QvAIFFFile back;
    // Read starts at the file's current position, which is the end after Write and after an
    // earlier pass of this loop may be anywhere.
    file.Seek(0, kQvSeekFromStart);
    ASSERT_EQ(back.Read(file, loadData, QvString("x")), 0);
    EXPECT_EQ(back.GetCommon().sampleFrames, frames);
    EXPECT_EQ(back.GetBitsPerSample(), c.bits);
    EXPECT_EQ(back.GetSampleRate(), 48000u);
    EXPECT_EQ(DataOf(back), c.memory) << (loadData ? "loaded" : "deferred");
  }
}

// Swapping is by word, not by frame or buffer: 8-bit data stays as it is, 16-bit data swaps in
// pairs and 32-bit data reverses in fours.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AiffFileWords,
    ::testing::Values(WordCase{"Bits8", 8, {1, 2, 3, 4, 0xFF, 0x80}, {1, 2, 3, 4, 0xFF, 0x80}},
                      WordCase{"Bits16", 16, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 4, 3, 6, 5, 8, 7}},
                      WordCase{"Bits32", 32, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 8, 7, 6, 5}}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return info.param.name; });

// The word size is not known yet when the sound chunk comes first, so the swap has to wait for
// COMM. Swapping with the default 16 bits would give 2, 1, 4, 3 instead of 4, 3, 2, 1.
TEST(AiffFile, SoundBeforeCommonTurnsWordsByTheCommonsSize) {
  ChunkImage image = Form();
  image.Chunk("SSND", Ssnd({1, 2, 3, 4})).Chunk("COMM", Comm(1, 1, 32)).Close();
  QvAIFFFile aiff;
  ASSERT_EQ(ReadImage(aiff, image.bytes), 0);
  EXPECT_EQ(DataOf(aiff), std::vector<uint8_t>({4, 3, 2, 1}));
}

// The samples begin 14 bytes into the body, after the two words and 6 skipped bytes. The data size
// must leave the skipped bytes out, so it is 4, and a deferred load has to start at the same
// place.
TEST(AiffFile, SoundOffsetSkipsLeadingBytes) {
  ChunkImage image = Form();
  image.Chunk("COMM", Comm(1, 2, 16)).Chunk("SSND", Ssnd({0x12, 0x34, 0x56, 0x78}, 6)).Close();
  for (const bool loadData : {true, false}) {
    QvAIFFFile aiff;
    QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
    ASSERT_EQ(aiff.Read(file, loadData, QvString("d")), 0);
    EXPECT_EQ(aiff.GetDataSize(), 4u);
    EXPECT_EQ(DataOf(aiff), std::vector<uint8_t>({0x34, 0x12, 0x78, 0x56}));
  }
}

// No read has filled in a frame count here, so Write must derive it: 6 bytes of mono 16-bit data
// are 3 frames.
TEST(AiffFile, NewObjectWritesTheFrameCountOfItsData) {
  QvAIFFFile aiff;
  const uint8_t samples[6] = {};
  ASSERT_TRUE(aiff.SetData(samples, sizeof samples));
  QvMemoryFile file;
  ASSERT_EQ(aiff.Write(file), 0);
  // FORM head 12, COMM header 8, channels 2: frames at 22
  const uint8_t* b = file.GetBlock();
  EXPECT_EQ(b[22] << 24 | b[23] << 16 | b[24] << 8 | b[25], 3);
}

TEST(AiffFile, NameIsWrittenAndRead) {
  QvAIFFFile aiff;
  // At 8 bits the three bytes are three frames and no swap hides an error. Both the NAME body (3
  // bytes) and the SSND body (8 + 3 = 11) are then odd, so the comparison covers the pad bytes,
  // and the read back has to step over the one after the name.
  aiff.SetBitsPerSample(8);
  ASSERT_TRUE(aiff.SetData("abc", 3));
  aiff.SetName(QvString("Odd"));
  QvMemoryFile file;
  ASSERT_EQ(aiff.Write(file), 0);
  ChunkImage expected = Form();
  expected.Chunk("COMM", Comm(1, 3, 8)).Chunk("NAME", "Odd").Chunk("SSND", Ssnd({'a', 'b', 'c'})).Close();
  EXPECT_EQ(std::vector<uint8_t>(file.GetBlock(), file.GetBlock() + file.GetLength()), expected.bytes);
  QvAIFFFile back;
  file.Seek(0, kQvSeekFromStart);
  ASSERT_EQ(back.Read(file, true, QvString("x")), 0);
  EXPECT_STREQ(back.GetName().CStr(), "Odd");
  EXPECT_EQ(DataOf(back), std::vector<uint8_t>({'a', 'b', 'c'}));
  EXPECT_EQ(back.GetSampleFormat(), QvAudioFile::kSampleFormatSigned);
}

struct LayoutCase {
  const char* name;
  std::vector<uint8_t> bytes;
  int32_t result;
};

class AiffFileLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AiffFileLayout, WalksTheChunks) {
  QvAIFFFile aiff;
  EXPECT_EQ(ReadImage(aiff, GetParam().bytes), GetParam().result);
  if (GetParam().result == 0) {
    // The samples 1, 2, 3, 4 are two big-endian 16-bit words, so every accepted layout must give
    // 2, 1, 4, 3 in memory.
    EXPECT_EQ(DataOf(aiff), std::vector<uint8_t>({2, 1, 4, 3}));
  } else {
    EXPECT_EQ(aiff.GetDataSize(), 0u);
    // Still the constructor's 16, so the Bits24 case shows that a refused header is not stored.
    EXPECT_EQ(aiff.GetBitsPerSample(), 16);
  }
}

// kUnsupported goes to chunks that are present but unusable: 24 bits, a 20-byte COMM, a 3-byte
// SSND too short for its two words, or an offset of 9 with 4 bytes left. HugeOffset guards against
// 32-bit wrap, where 0xFFFFFFFF + 8 would be 7 and seem to fit the 8-byte body. kBadFile goes to a
// missing COMM or SSND, a chunk claiming more than the file holds, and a group that is not
// FORM/AIFF.
INSTANTIATE_TEST_SUITE_P(
    Files, AiffFileLayout,
    ::testing::Values(
        LayoutCase{"Plain", Form().Chunk("COMM", Comm(1, 2, 16)).Chunk("SSND", Ssnd({1, 2, 3, 4})).Close().bytes, 0},
        LayoutCase{"EmptyChunkSkipped",
                   Form().Chunk("COMM", Comm(1, 2, 16)).Chunk("JUNK", "").Chunk("SSND", Ssnd({1, 2, 3, 4})).Close()
                       .bytes,
                   0},
        LayoutCase{"Bits24", Form().Chunk("COMM", Comm(1, 2, 24)).Chunk("SSND", Ssnd({1, 2, 3, 4})).Close().bytes,
                   QvIFF::kUnsupported},
        LayoutCase{"CommonOf20",
                   Form().Chunk("COMM", ChunkImage(true).Raw(Comm(1, 2, 16)).U16(0).bytes)
                       .Chunk("SSND", Ssnd({1, 2, 3, 4})).Close().bytes,
                   QvIFF::kUnsupported},
        LayoutCase{"OffsetBeyondTheSound",
                   Form().Chunk("COMM", Comm(1, 2, 16)).Chunk("SSND", ChunkImage(true).U32(9).U32(0).Zeros(4).bytes)
                       .Close().bytes,
                   QvIFF::kUnsupported},
        LayoutCase{"HugeOffset",
                   Form().Chunk("COMM", Comm(1, 2, 16)).Chunk("SSND", ChunkImage(true).U32(0xFFFFFFFF).U32(0).bytes)
                       .Close().bytes,
                   QvIFF::kUnsupported},
        LayoutCase{"SoundWithoutOffsetWords",
                   Form().Chunk("COMM", Comm(1, 2, 16)).Chunk("SSND", "abc").Close().bytes, QvIFF::kUnsupported},
        LayoutCase{"NameClaiming4GB",
                   Form().Chunk("COMM", Comm(1, 2, 16)).Id("NAME").U32(0xFFFFFFFF).Text("ab").Close().bytes,
                   QvIFF::kBadFile},
        LayoutCase{"SoundPastTheFile",
                   Form().Chunk("COMM", Comm(1, 2, 16)).Id("SSND").U32(0xFFFFFFF0).U32(0).U32(0).Close().bytes,
                   QvIFF::kBadFile},
        LayoutCase{"CommonPastTheFile", Form().Id("COMM").U32(18).Zeros(4).Close().bytes, QvIFF::kBadFile},
        LayoutCase{"NoSound", Form().Chunk("COMM", Comm(1, 2, 16)).Close().bytes, QvIFF::kBadFile},
        LayoutCase{"NoCommon", Form().Chunk("SSND", Ssnd({1, 2, 3, 4})).Close().bytes, QvIFF::kBadFile},
        LayoutCase{"Aifc",
                   ChunkImage(true).Open("FORM", "AIFC").Chunk("COMM", Comm(1, 2, 16)).Chunk("SSND", Ssnd({1, 2, 3, 4}))
                       .Close().bytes,
                   QvIFF::kBadFile},
        LayoutCase{"Riff", ChunkImage(true).Open("RIFF", "AIFF").Close().bytes, QvIFF::kBadFile}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(AiffFile, NameClaiming4GBIsRefusedBeforeAnyAllocation) {
  if (!LargestAllocation::Available()) GTEST_SKIP() << "allocations are seen only under a sanitizer";
  ChunkImage image = Form();
  image.Chunk("COMM", Comm(1, 2, 16)).Id("NAME").U32(0xFFFFFFFF).Text("ab").Close();
  QvAIFFFile aiff;
  int32_t result = 0;
  // Only the read is measured; the image is built beforehand so its own buffers do not count.
  const size_t largest = LargestAllocation::During([&] { result = ReadImage(aiff, image.bytes); });
  EXPECT_EQ(result, QvIFF::kBadFile);
  // The limit of 1 MiB leaves room for ordinary small allocations while catching a buffer sized
  // from the claimed 4 GB.
  EXPECT_LT(largest, size_t{1} << 20);
}

TEST(AiffFile, Writes24BitsNeverInTheWrongByteOrder) {
  QvAIFFFile aiff;
  aiff.SetBitsPerSample(24);
  // Two 24-bit words are accepted by SetData; the refusal comes from Write.
  ASSERT_TRUE(aiff.SetData("abcdef", 6));
  QvMemoryFile file;
  EXPECT_EQ(aiff.Write(file), QvIFF::kUnsupported);
  // The length of 0 shows that the bit depth is checked before the FORM header goes out, so no
  // partial file is left.
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(AiffFile, NameChunkGivesTheName) {
  ChunkImage image = Form();
  // NAME stands before COMM here, so the name must be picked up wherever its chunk comes in the
  // group.
  image.Chunk("NAME", "Spring").Chunk("COMM", Comm(1, 2, 16)).Chunk("SSND", Ssnd({1, 2, 3, 4})).Close();
  QvAIFFFile aiff;
  ASSERT_EQ(ReadImage(aiff, image.bytes), 0);
  EXPECT_STREQ(aiff.GetName().CStr(), "Spring");
  ChunkImage unnamed = Form();
  unnamed.Chunk("COMM", Comm(1, 2, 16)).Chunk("SSND", Ssnd({1, 2, 3, 4})).Close();
  // The same object is read into again, so the name from the first file must give way to
  // defaultName, not linger when a file has no NAME chunk.
  ASSERT_EQ(ReadImage(aiff, unnamed.bytes), 0);
  EXPECT_STREQ(aiff.GetName().CStr(), "default");
}

}  // namespace
