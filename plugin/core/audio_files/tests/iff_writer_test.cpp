/*
 * Checks the bytes QvArklibIFFWriter produces by comparing them with images built independently by
 * ChunkImage, or with single bytes at known offsets. A group's size is known only once its chunks
 * are written, so BeginGroup and EndGroup must pair up, innermost first, and EndGroup goes back to
 * fill the size in. The remaining tests cover EndGroup with no group open and errors coming from
 * the file.
 */
#include "plugin/core/audio_files/iff_writer.h"

#include <gtest/gtest.h>

#include "foundation/qv_memory_file.h"
#include "plugin/core/audio_files/iff_common.h"
#include "plugin/core/testing/chunk_image.h"

namespace {

std::vector<uint8_t> Contents(QvMemoryFile& file) {
  const uint8_t* at = file.GetBlock();
  return std::vector<uint8_t>(at, at + file.GetLength());
}

TEST(IffWriter, NestedGroupsCoverTheirChunksAndPads) {
  QvMemoryFile file;
  QvArklibIFFWriter writer(&file);
  ASSERT_EQ(writer.BeginGroup(QvIFF::kRiff, QvIFFId("WAVE")), 0);
  ASSERT_EQ(writer.WriteChunk(QvIFFId("data"), "12345", 5), 0);
  ASSERT_EQ(writer.BeginGroup(QvIFF::kList, QvIFFId("INFO")), 0);
  // Four bytes of "abc" include the terminating zero, which makes the chunk even and leaves it
  // without a pad.
  ASSERT_EQ(writer.WriteChunk(QvIFFId("INAM"), "abc", 4), 0);
  ASSERT_EQ(writer.EndGroup(), 0);
  ASSERT_EQ(writer.EndGroup(), 0);

  // The data chunk takes 8 + 5 + 1 pad = 14 bytes and the LIST 8 + 16 = 24, so the RIFF size must
  // be 4 + 14 + 24 = 42.
  ChunkImage expected;
  expected.Open("RIFF", "WAVE").Chunk("data", std::string("12345"));
  expected.Open("LIST", "INFO").Chunk("INAM", std::string("abc", 4)).Close().Close();
  EXPECT_EQ(Contents(file), expected.bytes);
  // After filling in sizes the writer must return to the end, or the next chunk would overwrite
  // earlier ones.
  EXPECT_EQ(file.GetPosition(), static_cast<int64_t>(file.GetLength()));
}

TEST(IffWriter, EndGroupWithNoneOpenSizesTheWholeFile) {
  QvMemoryFile file;
  QvArklibIFFWriter writer(&file);
  ASSERT_EQ(writer.WriteID(QvIFFId("RIFF")), 0);
  ASSERT_EQ(writer.WriteU32(0), 0);
  ASSERT_EQ(writer.Write("WAVEabcdefgh", 12), 0);
  // The header was written by hand with size 0. EndGroup takes offset 0 as the group's header and
  // stores 20 - 8 = 12.
  ASSERT_EQ(writer.EndGroup(), 0);
  const std::vector<uint8_t> bytes = Contents(file);
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_EQ(bytes[4], 12);
  EXPECT_EQ(bytes[5] | bytes[6] | bytes[7], 0);
  EXPECT_EQ(file.GetPosition(), 20);
}

TEST(IffWriter, BigEndianSizesAndIdsInFileOrder) {
  QvMemoryFile file;
  QvArklibIFFWriter writer(&file);
  // The byte order affects the sizes only; ids keep their reading order in both modes.
  writer.SetBigEndian(true);
  ASSERT_EQ(writer.BeginGroup(QvIFF::kForm, QvIFFId("AIFF")), 0);
  ASSERT_EQ(writer.WriteChunk(QvIFFId("NAME"), "xyz", 3), 0);
  ASSERT_EQ(writer.EndGroup(), 0);
  ChunkImage expected(true);
  expected.Open("FORM", "AIFF").Chunk("NAME", std::string("xyz")).Close();
  EXPECT_EQ(Contents(file), expected.bytes);
}

TEST(IffWriter, PassesTheFilesErrorsThrough) {
  const uint8_t block[4] = {};
  QvMemoryFileStatic readOnly(block, sizeof block);
  QvArklibIFFWriter writer(&readOnly);
  EXPECT_EQ(writer.WriteChunk(QvIFFId("data"), "1", 1), kQvFileAccessDenied);
  EXPECT_EQ(writer.BeginGroup(QvIFF::kRiff, QvIFFId("WAVE")), kQvFileAccessDenied);
}

TEST(IffWriter, EndGroupWithoutAHeaderWrittenRefuses) {
  QvMemoryFile file;
  QvArklibIFFWriter writer(&file);
  ASSERT_EQ(writer.Write("abc", 3), 0);
  // Three bytes cannot hold an id and a size, so there is no size field to fill in and the file
  // stays as it was.
  EXPECT_EQ(writer.EndGroup(), kQvFileWriteError);
  EXPECT_EQ(file.GetLength(), 3u);
}

}  // namespace
