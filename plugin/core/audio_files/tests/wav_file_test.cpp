/*
 * Checks QvWAVFile in both directions: reading chunk images built by ChunkImage, and writing files
 * that are compared byte for byte or read back. Parameterized suites cover the format chunk, the
 * chunk layout and the name, while single tests cover writing, failed reads and deferred samples.
 * A deferred Read records where the samples are, and the first GetData fetches them, so those
 * tests control what happens to the file between the two calls. Read starts at the file's current
 * position, which is why a file just written is rewound first.
 */
#include "plugin/core/audio_files/wav_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "foundation/qv_file.h"
#include "foundation/qv_memory_file.h"
#include "plugin/core/audio_files/iff_common.h"
#include "plugin/core/testing/chunk_image.h"

namespace {

// Distinct nonzero values, so samples taken from a wrong offset or from zero padding do not
// compare equal.
const std::vector<uint8_t> kSamples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

int32_t ReadImage(QvWAVFile& wav, const std::vector<uint8_t>& bytes, bool loadData = true) {
  // This file object ends with the call. Tests that fetch deferred samples afterwards therefore
  // keep a file of their own.
  QvMemoryFileStatic file(bytes.data(), bytes.size());
  return wav.Read(file, loadData, QvString("default"));
}

std::vector<uint8_t> DataOf(QvWAVFile& wav) {
  // GetData goes first because it may load deferred samples, and a failed load resets the size
  // that is read next.
  const uint8_t* at = static_cast<const uint8_t*>(wav.GetData());
  return at == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(at, at + wav.GetDataSize());
}

// A "fmt " body with the extensible header: cbSize, valid bits, channel
// mask, SubFormat GUID {0000000x-0000-0010-8000-00AA00389B71}.
std::vector<uint8_t> Extensible(uint16_t bits, uint32_t sub, uint16_t extraSize = 22, uint16_t validBits = 0,
                                uint8_t lastGuidByte = 0x71) {
  ChunkImage f;
  // The plain 16-byte body comes first and 24 bytes follow it, for a body of 40 bytes in all.
  f.Raw(WavFormat(QvWAVFile::kTagExtensible, 2, 48000, bits));
  // A validBits of 0 means "same as bits", so the default describes a container without unused
  // bits. The sub value fills the first four GUID bytes and takes the place of the plain format
  // tag.
  f.U16(extraSize).U16(validBits != 0 ? validBits : bits).U32(3).U32(sub);
  f.Raw({0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, lastGuidByte});
  return f.bytes;
}

struct FormatCase {
  const char* name;
  std::vector<uint8_t> fmt;
  int32_t result;
  // This field and the two below it are compared only when result is 0; failing cases leave them
  // at 0.
  uint16_t tag;
  uint16_t bits;
  int32_t sampleFormat;
};

class WavFileFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFileFormat, ReadsTheFormatChunk) {
  const FormatCase& c = GetParam();
  ChunkImage image;
  image.Open("RIFF", "WAVE").Chunk("fmt ", c.fmt).Chunk("data", kSamples).Close();
  QvWAVFile wav;
  ASSERT_EQ(ReadImage(wav, image.bytes), c.result);
  if (c.result != 0) {
    // These are the values of a new object: a rejected format chunk must leave no trace in it.
    EXPECT_EQ(wav.GetFormat().tag, QvWAVFile::kTagPCM);
    EXPECT_EQ(wav.GetBitsPerSample(), 16);
    EXPECT_EQ(wav.GetDataSize(), 0u);
    return;
  }
  EXPECT_EQ(wav.GetFormat().tag, c.tag);
  EXPECT_EQ(wav.GetBitsPerSample(), c.bits);
  EXPECT_EQ(wav.GetSampleFormat(), c.sampleFormat);
  // Nothing requires whole frames: ExtensibleFloat64 has 2 channels of 8 bytes, a frame of 16, yet
  // its 12 bytes come back unchanged.
  EXPECT_EQ(DataOf(wav), kSamples);
}

// An accepted extensible header reports the tag from its GUID, 1 or 3, and not 0xFFFE. Float64 is
// accepted only in that form. A body of 14 bytes is too short for the basic fields and gives
// kBadFile, whereas a header that is readable but not handled, including an extensible tag without
// its extra fields, gives kUnsupported.
INSTANTIATE_TEST_SUITE_P(
    Headers, WavFileFormat,
    ::testing::Values(FormatCase{"Pcm8", WavFormat(1, 1, 8000, 8), 0, 1, 8, 2},
                      FormatCase{"Pcm16", WavFormat(1, 2, 44100, 16), 0, 1, 16, 1},
                      FormatCase{"Pcm24", WavFormat(1, 2, 48000, 24, true), 0, 1, 24, 1},
                      FormatCase{"Float32", WavFormat(3, 1, 48000, 32, true), 0, 3, 32, 3},
                      FormatCase{"Float64", WavFormat(3, 1, 48000, 64, true), QvIFF::kUnsupported, 0, 0, 0},
                      FormatCase{"ExtensiblePcm24", Extensible(24, 1), 0, 1, 24, 1},
                      FormatCase{"ExtensibleFloat64", Extensible(64, 3), 0, 3, 64, 3},
                      FormatCase{"ExtensibleExtraSize20", Extensible(24, 1, 20), QvIFF::kUnsupported, 0, 0, 0},
                      FormatCase{"ExtensibleValidBits20", Extensible(24, 1, 22, 20), QvIFF::kUnsupported, 0, 0, 0},
                      FormatCase{"ExtensibleOtherGuid", Extensible(16, 1, 22, 0, 0x72), QvIFF::kUnsupported, 0, 0, 0},
                      FormatCase{"ExtensibleAdpcm", Extensible(16, 2), QvIFF::kUnsupported, 0, 0, 0},
                      FormatCase{"ExtensibleCut", WavFormat(0xFFFE, 2, 48000, 16, true), QvIFF::kUnsupported, 0, 0,
                                 0},
                      FormatCase{"Adpcm", WavFormat(2, 1, 8000, 4), QvIFF::kUnsupported, 0, 0, 0},
                      FormatCase{"Short", std::vector<uint8_t>(14, 1), QvIFF::kBadFile, 0, 0, 0}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

struct ImpossibleFormatCase {
  const char* name;
  std::vector<uint8_t> fmt;
};

class WavFileImpossibleFormat : public ::testing::TestWithParam<std::tuple<ImpossibleFormatCase, bool>> {};

// No sound has no channels or a rate of 0 Hz: a format error, read plainly
// or deferred, and the object keeps what it held.
TEST_P(WavFileImpossibleFormat, IsAFormatErrorAndLoadsNothing) {
  const auto& [c, loadData] = GetParam();
  ChunkImage image;
  image.Open("RIFF", "WAVE").Chunk("fmt ", c.fmt).Chunk("data", kSamples).Close();
  QvWAVFile wav;
  EXPECT_EQ(ReadImage(wav, image.bytes, loadData), QvIFF::kUnsupported);
  // One channel at 44100 Hz is what a new object holds, so none of the rejected header was copied
  // into it.
  EXPECT_EQ(wav.GetChannels(), 1);
  EXPECT_EQ(wav.GetSampleRate(), 44100u);
  EXPECT_EQ(wav.GetDataSize(), 0u);
  EXPECT_EQ(wav.GetData(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, WavFileImpossibleFormat,
    ::testing::Combine(::testing::Values(ImpossibleFormatCase{"NoChannels", WavFormat(1, 0, 48000, 16)},
                                         ImpossibleFormatCase{"RateZero", WavFormat(1, 2, 0, 16)},
                                         ImpossibleFormatCase{"FloatRateZero", WavFormat(3, 1, 0, 32, true)},
                                         ImpossibleFormatCase{"ExtensibleNoChannels", [] {
                                                                // Extensible has no parameter for channels and
                                                                // writes 2, so the count at bytes 2 and 3 of the
                                                                // body is cleared afterwards. The lambda is called
                                                                // on the spot to give one expression for the list.
                                                                std::vector<uint8_t> f = Extensible(24, 1);
                                                                f[2] = f[3] = 0;
                                                                return f;
                                                              }()}),
                       ::testing::Bool()),
    [](const auto& info) {
      // Each header runs once per flag, and the suffix keeps the test names unique, as googletest
      // requires.
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Loaded" : "Deferred");
    });

// Returns an image whose RIFF group is still open, so that the caller can add chunks; the caller
// must call Close to settle the group's size. The next chunk starts at offset 12 + 24 = 36.
ChunkImage Fmt16() {
  ChunkImage image;
  image.Open("RIFF", "WAVE").Chunk("fmt ", WavFormat(1, 1, 44100, 16));
  return image;
}

struct LayoutCase {
  const char* name;
  std::vector<uint8_t> bytes;
  int32_t result;
};

class WavFileLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WavFileLayout, WalksTheChunks) {
  QvWAVFile wav;
  EXPECT_EQ(ReadImage(wav, GetParam().bytes), GetParam().result);
  if (GetParam().result == 0) {
    // The samples are compared only after a successful read; failing layouts are judged by their
    // code alone.
    EXPECT_EQ(DataOf(wav), kSamples);
  }
}

// In DataPastItsGroup the data chunk claims 16 bytes, the group holds 12, and 8 zeros after the
// group make the file long enough, so only the group's limit can reject it. A LIST of form INFO is
// entered, so one that is too long is an error, unlike a skipped chunk. Data may come before the
// format, but both must be present. An empty file gives kBadFile too, not a file error code.
INSTANTIATE_TEST_SUITE_P(
    Files, WavFileLayout,
    ::testing::Values(
        LayoutCase{"EmptyJunkBeforeData", Fmt16().Chunk("JUNK", "").Chunk("data", kSamples).Close().bytes, 0},
        LayoutCase{"PaddedOddChunkBeforeData",
                   Fmt16().Chunk("bext", "abcde").Chunk("data", kSamples).Close().bytes, 0},
        LayoutCase{"UnpaddedOddChunkBeforeData",
                   Fmt16().Chunk("bext", "abcde", false).Chunk("data", kSamples).Close().bytes, 0},
        LayoutCase{"DataBeforeFormat",
                   ChunkImage().Open("RIFF", "WAVE").Chunk("data", kSamples).Chunk("fmt ", WavFormat(1, 1, 8000, 16))
                       .Close().bytes,
                   0},
        LayoutCase{"NoData", Fmt16().Close().bytes, QvIFF::kBadFile},
        LayoutCase{"NoFormat", ChunkImage().Open("RIFF", "WAVE").Chunk("data", kSamples).Close().bytes,
                   QvIFF::kBadFile},
        LayoutCase{"NotRiff", ChunkImage().Open("RIFX", "WAVE").Close().bytes, QvIFF::kBadFile},
        LayoutCase{"NotWave", ChunkImage().Open("RIFF", "AVI ").Close().bytes, QvIFF::kBadFile},
        LayoutCase{"Empty", {}, QvIFF::kBadFile},
        LayoutCase{"DataPastTheFile", Fmt16().Id("data").U32(100).Raw(kSamples).Close().bytes, QvIFF::kBadFile},
        LayoutCase{"DataPastItsGroup",
                   Fmt16().Id("data").U32(16).Raw(kSamples).Close().Zeros(8).bytes, QvIFF::kBadFile},
        LayoutCase{"FormatPastTheFile", ChunkImage().Open("RIFF", "WAVE").Id("fmt ").U32(0xFFFFFFF0).Close().bytes,
                   QvIFF::kBadFile},
        LayoutCase{"ListPastTheFile", Fmt16().Chunk("data", kSamples).Id("LIST").U32(1000).Id("INFO").Close().bytes,
                   QvIFF::kBadFile},
        LayoutCase{"NamePastItsList",
                   Fmt16().Chunk("data", kSamples).Open("LIST", "INFO").Id("INAM").U32(0xFFFFFFFF).Close().Zeros(64)
                       .Close().bytes,
                   QvIFF::kBadFile},
        // A skipped chunk that claims more than is left ends the walk at
        // the end of the file, after what was found before it.
        LayoutCase{"JunkPastTheFileAfterData",
                   Fmt16().Chunk("data", kSamples).Id("JUNK").U32(5000).Close().bytes, 0}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(WavFile, PaddedOddListBeforeDataGivesItsName) {
  ChunkImage image = Fmt16();
  // The INAM ends the list, so the list's body is odd and its pad follows.
  image.Open("LIST", "INFO").Chunk("INAM", std::string("Room\0", 5), false).Close().Zeros(1);
  image.Chunk("data", kSamples).Close();
  // Offset 40 is the low byte of the LIST size: 4 for the form type, 8 for the INAM header and 5
  // for its text make 17. The check makes sure the list really is odd, since with an even one the
  // pad would go untested.
  ASSERT_EQ(image.bytes[12 + 24 + 4], 17);
  QvWAVFile wav;
  ASSERT_EQ(ReadImage(wav, image.bytes), 0);
  EXPECT_STREQ(wav.GetName().CStr(), "Room");
  // The list ends at 61 and data starts at 62. Without stepping over the zero between them, the
  // walk would look for a header one byte early and miss the samples.
  EXPECT_EQ(DataOf(wav), kSamples);
}

struct NameCase {
  const char* name;
  std::vector<uint8_t> info;  // the INFO list's chunks; empty for no LIST
  const char* expected;
};

class WavFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(WavFileName, ComesFromInamOrTheDefault) {
  ChunkImage image = Fmt16();
  image.Chunk("data", kSamples);
  // An empty vector leaves the whole LIST out, which differs from a LIST that has no INAM.
  if (!GetParam().info.empty()) image.Open("LIST", "INFO").Raw(GetParam().info).Close();
  image.Close();
  QvWAVFile wav;
  ASSERT_EQ(ReadImage(wav, image.bytes), 0);
  EXPECT_STREQ(wav.GetName().CStr(), GetParam().expected);
}

// The default applies only when there is no INAM at all. An INAM that is present but empty gives
// an empty name. The text ends at its first zero or at the end of the chunk, so "A\0B" reads as
// "A" and "Plate" needs no terminator.
INSTANTIATE_TEST_SUITE_P(
    Lists, WavFileName,
    ::testing::Values(NameCase{"NoList", {}, "default"},
                      NameCase{"OtherInfoOnly", ChunkImage().Chunk("ICMT", "note").bytes, "default"},
                      NameCase{"Named", ChunkImage().Chunk("ICMT", "x").Chunk("INAM", std::string("Hall\0", 5)).bytes,
                               "Hall"},
                      NameCase{"Unterminated", ChunkImage().Chunk("INAM", "Plate").bytes, "Plate"},
                      NameCase{"EmptyText", ChunkImage().Chunk("INAM", std::string("\0", 1)).bytes, ""},
                      NameCase{"EmptyChunk", ChunkImage().Chunk("INAM", "").bytes, ""},
                      NameCase{"CutAtNul", ChunkImage().Chunk("INAM", std::string("A\0B", 3)).bytes, "A"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(WavFile, ListOfAnotherFormIsSkipped) {
  ChunkImage image = Fmt16();
  // The INAM sits in a list of form "adtl", so it must not become the name, and the data chunk
  // behind that list must still be found.
  image.Open("LIST", "adtl").Chunk("INAM", "Other").Close().Chunk("data", kSamples).Close();
  QvWAVFile wav;
  ASSERT_EQ(ReadImage(wav, image.bytes), 0);
  EXPECT_STREQ(wav.GetName().CStr(), "default");
}

TEST(WavFile, WriteDerivesByteRateAndBlockAlign) {
  QvWAVFile wav;
  // Only channels, rate and bits are set. Write works out the rest: 48000 * 2 * 16 / 8 = 192000
  // bytes per second and 2 * 16 / 8 = 4 bytes per frame.
  wav.SetChannels(2);
  wav.SetSampleRate(48000);
  wav.SetBitsPerSample(16);
  ASSERT_TRUE(wav.SetData(kSamples.data(), kSamples.size()));
  wav.SetName(QvString("Cab"));
  QvMemoryFile file;
  ASSERT_EQ(wav.Write(file), 0);

  ChunkImage expected;
  // The last argument adds an empty 2-byte extension size, so the written format body is 18 bytes
  // and data starts at 12 + 26 = 38.
  expected.Open("RIFF", "WAVE").Chunk("fmt ", WavFormat(1, 2, 48000, 16, true)).Chunk("data", kSamples);
  expected.Open("LIST", "INFO").Chunk("INAM", std::string("Cab\0", 4)).Close().Close();
  const std::vector<uint8_t> written(file.GetBlock(), file.GetBlock() + file.GetLength());
  EXPECT_EQ(written, expected.bytes);
  // byte rate 192000 at 28, block align 4 at 32
  EXPECT_EQ(written[28] | written[29] << 8 | written[30] << 16, 192000);
  EXPECT_EQ(written[32], 4);

  QvWAVFile back;
  // Write leaves the position at the end, where Read would find nothing.
  file.Seek(0, kQvSeekFromStart);
  ASSERT_EQ(back.Read(file, true, QvString("x")), 0);
  EXPECT_EQ(back.GetChannels(), 2);
  EXPECT_EQ(back.GetSampleRate(), 48000u);
  EXPECT_EQ(back.GetFormat().byteRate, 192000u);
  EXPECT_EQ(back.GetFormat().blockAlign, 4);
  EXPECT_STREQ(back.GetName().CStr(), "Cab");
  EXPECT_EQ(DataOf(back), kSamples);
}

TEST(WavFile, OddDataIsPaddedAndReadsBack) {
  QvWAVFile wav;
  // The channel count and rate keep their defaults; 8 bits with 5 bytes gives the odd data size
  // this test needs.
  wav.SetBitsPerSample(8);
  const uint8_t samples[5] = {0x80, 0x90, 0x70, 0xFF, 0x00};
  ASSERT_TRUE(wav.SetData(samples, sizeof samples));
  wav.SetName(QvString("Five"));
  QvMemoryFile file;
  ASSERT_EQ(wav.Write(file), 0);
  const uint8_t* bytes = file.GetBlock();
  // data at 38: header, 5 bytes, the pad; the LIST at an even offset
  EXPECT_EQ(bytes[38 + 8 + 5], 0);
  EXPECT_EQ(std::memcmp(bytes + 52, "LIST", 4), 0);
  EXPECT_EQ(file.GetLength() % 2, 0u);

  QvWAVFile back;
  file.Seek(0, kQvSeekFromStart);
  ASSERT_EQ(back.Read(file, true, QvString("x")), 0);
  EXPECT_STREQ(back.GetName().CStr(), "Five");
  // The size is the 5 sample bytes; the pad must not be counted as a sample.
  ASSERT_EQ(back.GetDataSize(), 5u);
  EXPECT_EQ(std::memcmp(back.GetData(), samples, 5), 0);
  // Samples of 8 bits are unsigned in WAV files, and the reader derives that from the bit count.
  EXPECT_EQ(back.GetSampleFormat(), QvAudioFile::kSampleFormatUnsigned);
}

TEST(WavFile, WriteOfTheWidestFormatKeepsItsFields) {
  QvWAVFile wav;
  wav.SetChannels(65535);
  wav.SetBitsPerSample(65535);
  ASSERT_TRUE(wav.SetData("ab", 2));
  QvMemoryFile file;
  ASSERT_EQ(wav.Write(file), 0);
  QvWAVFile back;
  file.Seek(0, kQvSeekFromStart);
  ASSERT_EQ(back.Read(file, true, QvString("x")), 0);
  EXPECT_EQ(back.GetChannels(), 65535);
  EXPECT_EQ(back.GetBitsPerSample(), 65535);
  // The product 4294836225 fits an unsigned 32-bit value but not a signed one, hence the u
  // suffixes. Divided by 8 it is 536854528, and the 16-bit field keeps its low part, 49152.
  EXPECT_EQ(back.GetFormat().blockAlign, static_cast<uint16_t>(65535u * 65535u / 8));
}

TEST(WavFile, WriteWithoutDataFails) {
  QvWAVFile wav;
  QvMemoryFile file;
  // The refusal comes before the first byte goes out, so the caller is not left with a partial
  // file.
  EXPECT_EQ(wav.Write(file), -2);
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(WavFile, FailedReadKeepsThePreviousContents) {
  QvWAVFile wav;
  ChunkImage good = Fmt16();
  good.Chunk("data", kSamples).Open("LIST", "INFO").Chunk("INAM", "Kept").Close().Close();
  ASSERT_EQ(ReadImage(wav, good.bytes), 0);
  ChunkImage bad;
  // This format and data chunk are valid on their own. The read fails only at the second format
  // chunk, after new values have been parsed, so a reader that stored them as it went would
  // already have lost the old contents.
  bad.Open("RIFF", "WAVE").Chunk("fmt ", WavFormat(1, 2, 96000, 24)).Chunk("data", std::string("zz"));
  bad.Chunk("fmt ", WavFormat(7, 1, 8000, 8)).Close();
  EXPECT_EQ(ReadImage(wav, bad.bytes), QvIFF::kUnsupported);
  EXPECT_EQ(wav.GetSampleRate(), 44100u);
  EXPECT_EQ(wav.GetBitsPerSample(), 16);
  EXPECT_STREQ(wav.GetName().CStr(), "Kept");
  EXPECT_EQ(DataOf(wav), kSamples);
}

TEST(WavFile, DeferredDataLoadsOnFirstUse) {
  ChunkImage image = Fmt16();
  image.Chunk("data", kSamples).Close();
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvWAVFile wav;
  ASSERT_EQ(wav.Read(file, false, QvString("d")), 0);
  // The size comes from the chunk header and is known before any sample is loaded.
  EXPECT_EQ(wav.GetDataSize(), kSamples.size());
  // Moves the file away from where Read left it: the load must seek to the recorded offset and not
  // trust the current position.
  file.Seek(3, kQvSeekFromStart);
  EXPECT_EQ(DataOf(wav), kSamples);
  // The data is in memory now: the file is no longer needed.
  image.bytes.assign(image.bytes.size(), 0);
  EXPECT_EQ(DataOf(wav), kSamples);
}

TEST(WavFile, DeferredDataOfADeletedFileIsGoneAndForgotten) {
  char path[] = "/tmp/iw_wav_deferred_XXXXXX";
  // mkstemp creates the file and opens it. Only the unique path is wanted, so the descriptor is
  // closed at once.
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  ChunkImage image = Fmt16();
  image.Chunk("data", kSamples).Close();
  QvFile file{QvString(path)};
  QvBuffer bytes;
  ASSERT_TRUE(bytes.Append(image.bytes.data(), image.bytes.size()));
  ASSERT_EQ(file.WriteAll(bytes), kQvFileSuccess);
  ASSERT_EQ(file.Open(true, kQvFileOpenExisting, false), kQvFileSuccess);
  QvWAVFile wav;
  ASSERT_EQ(wav.Read(file, false, QvString("d")), 0);
  // Closing matters here: on POSIX systems an open file stays readable after its name is removed,
  // and the load would then not have to open the path again.
  file.Close();
  EXPECT_EQ(wav.GetDataSize(), kSamples.size());
  ASSERT_EQ(std::remove(path), 0);
  EXPECT_EQ(wav.GetData(), nullptr);
  // The failed load also drops the announced size, so size and pointer agree again and the next
  // GetData returns null as well.
  EXPECT_EQ(wav.GetDataSize(), 0u);
  EXPECT_EQ(wav.GetData(), nullptr);
}

TEST(WavFile, DeferredDataFromTheDiskLoadsThroughAReopen) {
  char path[] = "/tmp/iw_wav_reopen_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  ChunkImage image = Fmt16();
  image.Chunk("data", kSamples).Close();
  QvFile file{QvString(path)};
  QvBuffer bytes;
  ASSERT_TRUE(bytes.Append(image.bytes.data(), image.bytes.size()));
  ASSERT_EQ(file.WriteAll(bytes), kQvFileSuccess);
  ASSERT_EQ(file.Open(true, kQvFileOpenExisting, false), kQvFileSuccess);
  QvWAVFile wav;
  ASSERT_EQ(wav.Read(file, false, QvString("d")), 0);
  file.Close();
  // The path still exists, so GetData can open the file again, read the samples and close it. The
  // check below makes sure it is not left open.
  EXPECT_EQ(DataOf(wav), kSamples);
  EXPECT_FALSE(file.IsOpen());
  std::remove(path);
}

TEST(WavFile, SetDataReplacesDeferredData) {
  ChunkImage image = Fmt16();
  image.Chunk("data", kSamples).Close();
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvWAVFile wav;
  ASSERT_EQ(wav.Read(file, false, QvString("d")), 0);
  // New samples must cancel the pending load, or GetData would replace them with the 12 bytes from
  // the file.
  ASSERT_TRUE(wav.SetData("ab", 2));
  EXPECT_EQ(DataOf(wav), std::vector<uint8_t>({'a', 'b'}));
  // A null pointer with size 0 is accepted and clears the samples; it is not treated as a failure.
  ASSERT_TRUE(wav.SetData(nullptr, 0));
  EXPECT_EQ(wav.GetData(), nullptr);
  EXPECT_EQ(wav.GetDataSize(), 0u);
}

TEST(WavFile, ReadsFromTheCurrentPosition) {
  ChunkImage image;
  image.Text("prefix").Open("RIFF", "WAVE").Chunk("fmt ", WavFormat(1, 1, 22050, 16)).Chunk("data", kSamples);
  image.Close();
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  file.Seek(6, kQvSeekFromStart);
  QvWAVFile wav;
  // Deferred loading makes the prefix count twice, for the walk and for the recorded offset. The
  // samples start 44 bytes after the RIFF header, at offset 50 in the file, so an offset taken
  // from the header would land 6 bytes too early.
  ASSERT_EQ(wav.Read(file, false, QvString("d")), 0);
  EXPECT_EQ(wav.GetSampleRate(), 22050u);
  EXPECT_EQ(DataOf(wav), kSamples);
}

}  // namespace
