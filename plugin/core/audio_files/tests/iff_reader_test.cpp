/*
 * Checks how QvArklibIFFReader walks the chunks and nested groups of RIFF and FORM data held in
 * memory. Each test lays out bytes with ChunkImage, puts a QvMemoryFileStatic over them and
 * compares the reader's return codes, ids and sizes with the file position. That position is the
 * state the reader and the file share: a successful step moves it on, and a refused one leaves it
 * where it was. Descend and Ascend bracket a group, whose end limits what can be read in between.
 */
#include "plugin/core/audio_files/iff_reader.h"

#include <gtest/gtest.h>

#include "foundation/qv_memory_file.h"
#include "plugin/core/audio_files/iff_common.h"
#include "plugin/core/testing/chunk_image.h"

namespace {

constexpr uint32_t kWave = QvIFFId("WAVE");

TEST(IffReader, GroupDeclaredShorterThanTheFileHidesLaterChunks) {
  ChunkImage image;
  // The group's size counts the form type and one chunk, 4 + 12 = 16, so the group ends at offset
  // 24, exactly where "late" begins.
  image.Open("RIFF", "WAVE").Chunk("aaaa", std::string("1234")).Close().Chunk("late", std::string("5678"));
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvArklibIFFReader reader(&file, false);
  ASSERT_EQ(reader.Descend(), 0);
  uint32_t id = 0;
  ASSERT_EQ(reader.PeekHeader(&id, nullptr, nullptr), 0);
  EXPECT_EQ(id, QvIFFId("aaaa"));
  ASSERT_EQ(reader.SkipChunk(), 0);
  EXPECT_EQ(reader.PeekHeader(&id, nullptr, nullptr), QvIFF::kPastGroupEnd);
  // The failed peek also clears the id, so "aaaa" from the earlier peek cannot pass for a new
  // chunk.
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(reader.ReadHeader(&id, nullptr), QvIFF::kPastGroupEnd);
  // Leaving the group lifts its limit, and the same position now yields the chunk that was hidden.
  ASSERT_EQ(reader.Ascend(), 0);
  ASSERT_EQ(reader.PeekHeader(&id, nullptr, nullptr), 0);
  EXPECT_EQ(id, QvIFFId("late"));
}

TEST(IffReader, GroupDeclaredPastTheEndOfTheFileEndsAtTheFile) {
  ChunkImage image;
  // Offset 4 is the RIFF size field. It now claims 1000 bytes although the image is 24 bytes long.
  image.Open("RIFF", "WAVE").Chunk("aaaa", std::string("1234")).Close().SetU32(4, 1000);
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvArklibIFFReader reader(&file, false);
  ASSERT_EQ(reader.Descend(), 0);
  ASSERT_EQ(reader.SkipChunk(), 0);
  EXPECT_EQ(file.GetPosition(), static_cast<int64_t>(image.bytes.size()));
  uint32_t id = 0;
  uint32_t size = 0;
  // The oversized group does not report its own end here. The file runs out first, so the result
  // is a read error and not kPastGroupEnd.
  EXPECT_EQ(reader.ReadHeader(&id, &size), kQvFileReadError);
}

// A chunk with a 5-byte body, then the next header: directly, after a zero
// pad, or after a printable byte that starts the next id.
struct OddBodyCase {
  const char* name;
  std::vector<uint8_t> between;
  const char* next;
  // The file position after the odd chunk: 8 header bytes and 5 body bytes make 13, or 14 when a
  // pad byte is taken as well.
  int64_t expected;
};

class IffReaderOddBody : public ::testing::TestWithParam<OddBodyCase> {};

TEST_P(IffReaderOddBody, NextHeaderFollowsTheBodyOrItsPad) {
  const OddBodyCase& c = GetParam();
  ChunkImage image;
  // The false argument keeps ChunkImage from adding its own pad, so the bytes in "between" alone
  // decide what follows the body.
  image.Chunk("odd ", std::string("12345"), false).Raw(c.between).Id(c.next).U32(0);
  // Reading and skipping a chunk must agree on the pad, or the next header would depend on how the
  // caller passed this one.
  for (const bool viaRead : {false, true}) {
    QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
    QvArklibIFFReader reader(&file, false);
    uint8_t body[5];
    ASSERT_EQ(viaRead ? reader.ReadChunk(body, sizeof body) : reader.SkipChunk(), 0);
    EXPECT_EQ(file.GetPosition(), c.expected) << (viaRead ? "ReadChunk" : "SkipChunk");
  }
}

// With {0} and "next", offset 13 holds a zero and offset 14 a printable id, so the zero is
// skipped. With "data" directly after the body, the byte at 13 is 'd', part of the id, and stays.
INSTANTIATE_TEST_SUITE_P(
    Layouts, IffReaderOddBody,
    ::testing::Values(OddBodyCase{"NoPad", {}, "next", 13}, OddBodyCase{"ZeroPad", {0}, "next", 14},
                      // "\0nex" is no id, but neither is "next" one byte on:
                      // without a printable id after it, the byte stays.
                      OddBodyCase{"ZeroPadThenNoId", {0}, "\x01\x02\x03\x04", 13},
                      OddBodyCase{"PrintableByteIsNoPad", {}, "data", 13}),
    [](const ::testing::TestParamInfo<OddBodyCase>& info) { return info.param.name; });

TEST(IffReader, PadAfterTheLastChunkOfAGroupIsLeftToTheGroup) {
  ChunkImage image;
  image.Open("RIFF", "WAVE").Chunk("odd ", std::string("123")).Close().Chunk("next", std::string("ab"));
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvArklibIFFReader reader(&file, false);
  ASSERT_EQ(reader.Descend(), 0);
  ASSERT_EQ(reader.SkipChunk(), 0);
  // The zero pad at offset 23 is not consumed, since no header follows it inside the group.
  EXPECT_EQ(file.GetPosition(), 12 + 8 + 3);
  // One byte is left in the group, too few for a header, and that counts as the group's end.
  // Ascend then steps over the pad to offset 24.
  EXPECT_EQ(reader.PeekHeader(nullptr, nullptr, nullptr), QvIFF::kPastGroupEnd);
  ASSERT_EQ(reader.Ascend(), 0);
  uint32_t id = 0;
  ASSERT_EQ(reader.PeekHeader(&id, nullptr, nullptr), 0);
  EXPECT_EQ(id, QvIFFId("next"));
}

TEST(IffReader, ReadChunkLargerThanTheCapacityStaysAtTheChunk) {
  ChunkImage image;
  // The six leading zeros put the chunk at a nonzero offset, so a reader that rewound to the start
  // of the file after a failure would be caught.
  image.Zeros(6).Chunk("big ", std::vector<uint8_t>(20, 7));
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  file.Seek(6, kQvSeekFromStart);
  QvArklibIFFReader reader(&file, false);
  uint8_t body[20] = {};
  // The capacity is compared with the declared size of 20 before anything is copied. The buffer
  // stays zero and the call can be repeated with more room.
  EXPECT_EQ(reader.ReadChunk(body, 18), -2);
  EXPECT_EQ(file.GetPosition(), 6);
  EXPECT_EQ(body[0], 0);
  ASSERT_EQ(reader.ReadChunk(body, 20), 0);
  EXPECT_EQ(body[19], 7);
  EXPECT_EQ(file.GetPosition(), 6 + 28);
}

TEST(IffReader, ChunkRunningPastTheFileFailsToReadAndStaysPut) {
  ChunkImage image;
  image.Id("shrt").U32(100).Text("abc");
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvArklibIFFReader reader(&file, false);
  uint8_t body[100];
  // The buffer matches the declared 100 bytes, so the capacity check passes and the failure comes
  // from the file, which holds only 3 body bytes.
  EXPECT_EQ(reader.ReadChunk(body, sizeof body), kQvFileReadError);
  EXPECT_EQ(file.GetPosition(), 0);
}

struct DescendCase {
  const char* name;
  const char* id;
  const char* form;
  // Zero means the group is entered: depth 1 and position 12, after id, size and form type. Any
  // other value means that depth and position stay 0.
  int32_t expected;
};

class IffReaderDescend : public ::testing::TestWithParam<DescendCase> {};

TEST_P(IffReaderDescend, EntersOnlyTheThreeGroups) {
  ChunkImage image;
  image.Open(GetParam().id, GetParam().form).Chunk("abcd", std::string("xy")).Close();
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvArklibIFFReader reader(&file, false);
  EXPECT_EQ(reader.Descend(), GetParam().expected);
  EXPECT_EQ(reader.GetDepth(), GetParam().expected == 0 ? 1u : 0u);
  EXPECT_EQ(file.GetPosition(), GetParam().expected == 0 ? 12 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ids, IffReaderDescend,
                         ::testing::Values(DescendCase{"Riff", "RIFF", "WAVE", 0},
                                           DescendCase{"Form", "FORM", "AIFF", 0},
                                           DescendCase{"List", "LIST", "INFO", 0},
                                           DescendCase{"Cat", "CAT ", "AIFF", kQvFileReadError},
                                           DescendCase{"Plain", "data", "AIFF", kQvFileReadError}),
                         [](const ::testing::TestParamInfo<DescendCase>& info) { return info.param.name; });

TEST(IffReader, DescendExpectComparesIdAndFormType) {
  ChunkImage image;
  image.Open("RIFF", "WAVE").Close();
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvArklibIFFReader reader(&file, false);
  // A mismatch in either the form type or the id gives the same code and does not move the file,
  // so one header can be tested against several expectations in turn.
  EXPECT_EQ(reader.DescendExpect(QvIFF::kRiff, QvIFFId("AVI ")), QvIFF::kUnexpectedGroup);
  EXPECT_EQ(reader.DescendExpect(QvIFF::kForm, kWave), QvIFF::kUnexpectedGroup);
  EXPECT_EQ(file.GetPosition(), 0);
  EXPECT_EQ(reader.DescendExpect(QvIFF::kRiff, kWave), 0);
}

TEST(IffReader, AscendLeavesNestedGroupsOneAtATime) {
  ChunkImage image;
  image.Open("RIFF", "WAVE").Open("LIST", "INFO").Chunk("INAM", std::string("ab")).Close();
  image.Chunk("tail", std::string("cd")).Close();
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvArklibIFFReader reader(&file, false);
  // With no group entered there is nothing to leave, which is an error and not a silent success.
  EXPECT_EQ(reader.Ascend(), kQvFileReadError);
  ASSERT_EQ(reader.Descend(), 0);
  ASSERT_EQ(reader.Descend(), 0);
  EXPECT_EQ(reader.GetDepth(), 2u);
  // INAM was never read: Ascend jumps to the end of the LIST at offset 34, whatever is left inside
  // it.
  ASSERT_EQ(reader.Ascend(), 0);
  uint32_t id = 0;
  ASSERT_EQ(reader.PeekHeader(&id, nullptr, nullptr), 0);
  EXPECT_EQ(id, QvIFFId("tail"));
  ASSERT_EQ(reader.Ascend(), 0);
  EXPECT_EQ(file.GetPosition(), static_cast<int64_t>(image.bytes.size()));
  EXPECT_EQ(reader.GetDepth(), 0u);
}

TEST(IffReader, SizesFollowTheReadersByteOrder) {
  ChunkImage image(true);
  image.Open("FORM", "AIFF").Chunk("COMM", std::vector<uint8_t>(18, 1)).Close();
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvArklibIFFReader big(&file, true);
  uint32_t id = 0;
  uint64_t size = 0;
  uint32_t form = 0;
  ASSERT_EQ(big.PeekHeader(&id, &size, &form), 0);
  EXPECT_EQ(id, QvIFF::kForm);
  EXPECT_EQ(size, 4u + 8 + 18);
  EXPECT_EQ(form, QvIFFId("AIFF"));
  // Peeking left the position at 0, so a second reader on the same file sees the same header.
  QvArklibIFFReader little(&file, false);
  ASSERT_EQ(little.PeekHeader(nullptr, &size, nullptr), 0);
  // The size bytes are 00 00 00 1E. Read in little-endian order, the 30 lands in the top byte.
  EXPECT_EQ(size, uint64_t{30} << 24);
}

TEST(IffReader, ReadStopsAtTheGroupEndWithoutReading) {
  ChunkImage image;
  image.Open("RIFF", "WAVE").Text("abcd").Close().Text("efgh");
  QvMemoryFileStatic file(image.bytes.data(), image.bytes.size());
  QvArklibIFFReader reader(&file, false);
  ASSERT_EQ(reader.Descend(), 0);
  uint8_t bytes[8] = {};
  // The group body is offsets 12 to 15. Five bytes exist in the file but not in the group, so the
  // whole read is refused instead of being cut to four.
  EXPECT_EQ(reader.Read(bytes, 5), QvIFF::kPastGroupEnd);
  EXPECT_EQ(file.GetPosition(), 12);
  EXPECT_EQ(reader.Read(bytes, 4), 0);
  EXPECT_EQ(bytes[3], 'd');
}

}  // namespace
