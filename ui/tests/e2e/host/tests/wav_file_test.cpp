/*
 * Checks the WAV reader against files built byte by byte, and the writer by reading its output
 * back. Each test works in a temporary folder of its own, made before it and removed after it. The
 * cases cover the scaling of 16-bit samples, refusal of unsuitable files, and a float file that is
 * read while its writer still has it open.
 */
#include "ui/tests/e2e/host/wav_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class WavFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, so tests running side by side do not touch each
    // other's files.
    folder_ = std::filesystem::temp_directory_path() /
              ("iw_e2e_wav_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Path(const char* name) const { return (folder_ / name).string(); }

  // A canonical 44-byte-header WAV as sox writes it.
  void WritePcm(const std::string& path, uint16_t format, uint16_t channels, uint16_t bits,
                const std::vector<uint8_t>& data) const {
    // Twenty bytes up to the size of the fmt chunk, 16; the fields below add 16 and the data
    // chunk's header 8, which makes 44. The RIFF size stays 0, as ReadStereoWav does not look at
    // it.
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                              'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    // Low byte first, as WAV stores its numbers; u32 sends its low half first for the same reason.
    auto u16 = [&](uint32_t v) {
      b.push_back(static_cast<uint8_t>(v));
      b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    };
    u16(format);
    u16(channels);
    u32(48000);
    u32(48000u * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }

  std::filesystem::path folder_;
};

TEST_F(WavFileTest, SixteenBitStereoReadsAsFloats) {
  // Frames (16384, -32768) and (-1, 0).
  WritePcm(Path("in.wav"), 1, 2, 16, {0x00, 0x40, 0x00, 0x80, 0xFF, 0xFF, 0x00, 0x00});
  iw_e2e::StereoClip clip;
  std::string error;
  ASSERT_TRUE(iw_e2e::ReadStereoWav(Path("in.wav"), &clip, &error)) << error;
  EXPECT_EQ(clip.rate, 48000u);
  ASSERT_EQ(clip.frames(), 2u);
  // The bytes 00 40 are 0x4000, or 16384, and 16384 / 32768 is 0.5; 00 80 is -32768, which gives
  // exactly -1.
  EXPECT_FLOAT_EQ(clip.samples[0], 0.5f);
  EXPECT_FLOAT_EQ(clip.samples[1], -1.0f);
  EXPECT_FLOAT_EQ(clip.samples[2], -1.0f / 32768);
  EXPECT_FLOAT_EQ(clip.samples[3], 0.0f);
}

TEST_F(WavFileTest, WhatIsNotStereoPcmOrFloatIsRefusedWithAReason) {
  iw_e2e::StereoClip clip;
  std::string error;
  WritePcm(Path("mono.wav"), 1, 1, 16, {0, 0, 0, 0});
  EXPECT_FALSE(iw_e2e::ReadStereoWav(Path("mono.wav"), &clip, &error));
  EXPECT_NE(error.find("not stereo"), std::string::npos) << error;
  // Six bytes are one whole 24-bit stereo frame, so it is the sample size that gets the file
  // refused, not its length.
  WritePcm(Path("24.wav"), 1, 2, 24, {0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(iw_e2e::ReadStereoWav(Path("24.wav"), &clip, &error));
  EXPECT_FALSE(iw_e2e::ReadStereoWav(Path("missing.wav"), &clip, &error));
  // Four bytes are fewer than the twelve that hold the RIFF and WAVE marks.
  std::ofstream(Path("short.wav")) << "RIFF";
  EXPECT_FALSE(iw_e2e::ReadStereoWav(Path("short.wav"), &clip, &error));
}

TEST_F(WavFileTest, TheOutputReadsBackWhileItGrowsAndAfter) {
  iw_e2e::FloatWavWriter writer;
  ASSERT_TRUE(writer.Open(Path("out.wav"), 48000));
  // 1.5 and -2 lie beyond full scale and must come back unclipped.
  const float first[] = {0.25f, -0.25f, 1.5f, -2.0f};
  ASSERT_TRUE(writer.Append(first, 2));
  // A reader opening the file now finds a complete file of two frames.
  iw_e2e::StereoClip clip;
  std::string error;
  ASSERT_TRUE(iw_e2e::ReadStereoWav(Path("out.wav"), &clip, &error)) << error;
  EXPECT_EQ(clip.samples, std::vector<float>(first, first + 4));
  const float second[] = {0.125f, 0.0f};
  ASSERT_TRUE(writer.Append(second, 1));
  EXPECT_EQ(writer.frames(), 3u);
  ASSERT_TRUE(iw_e2e::ReadStereoWav(Path("out.wav"), &clip, &error)) << error;
  ASSERT_EQ(clip.frames(), 3u);
  // Index 4 is the left sample of the third frame, the one from the second append.
  EXPECT_FLOAT_EQ(clip.samples[4], 0.125f);
  // One header and three frames of 8 bytes, 68 in all: the second append rewrote the header in
  // place and did not add another.
  EXPECT_EQ(std::filesystem::file_size(Path("out.wav")), 44u + 3 * 8);
}

}  // namespace
