/*
 * Drives the in-memory stream that stands in for a host's state stream. A table of seeks starts
 * from position 4 of ten bytes and checks both the answer and where the stream ends up. The other
 * tests read and write through the interface and compare the stored bytes, including writes past
 * the end, calls that move fewer bytes than asked, and failures set to strike after a given number
 * of bytes.
 */
#include "platform/vst3/hosting/memory_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/vst3/interface_ptr.h"

namespace Steinberg::Hosting {
namespace {

std::vector<uint8> bytesOf(const std::string& text) {
  return std::vector<uint8>(text.begin(), text.end());
}

// Reads up to n bytes and returns just those the stream reports, with the result code in answer
// when one is wanted.
std::string read(IBStream& stream, int32 n, tresult* answer = nullptr) {
  std::string text(static_cast<size_t>(n), '\0');
  // Starts at -1 so that a read which leaves the count unset is noticed: as a size it is huge, and
  // resize throws.
  int32 got = -1;
  const tresult r = stream.read(text.data(), n, &got);
  if (answer != nullptr) *answer = r;
  text.resize(static_cast<size_t>(got));
  return text;
}

struct SeekCase {
  const char* name;
  int64 pos;
  int32 mode;
  tresult answer;
  int64 position;  // after the seek; the stream holds 10 bytes and starts at 4
};

// GoogleTest finds this by its name and shows the case's name in failures in place of raw bytes.
void PrintTo(const SeekCase& c, std::ostream* os) {
  *os << c.name;
}

class MemoryStreamSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(MemoryStreamSeek, LandsWhereTheModeSays) {
  auto stream = InterfacePtr<MemoryStream>::adopt(new MemoryStream(bytesOf("0123456789")));
  ASSERT_EQ(stream->seek(4, IBStream::kIBSeekSet, nullptr), kResultOk);
  int64 result = -99;
  EXPECT_EQ(stream->seek(GetParam().pos, GetParam().mode, &result), GetParam().answer);
  // Asked of the stream itself, because a refused seek must leave the position at 4, as in the
  // three refused cases.
  int64 at = -1;
  ASSERT_EQ(stream->tell(&at), kResultOk);
  EXPECT_EQ(at, GetParam().position);
  if (GetParam().answer == kResultOk) {
    EXPECT_EQ(result, GetParam().position);
  }
}

// The last argument names each test after its case, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, MemoryStreamSeek,
    ::testing::Values(SeekCase{"FromStart", 7, IBStream::kIBSeekSet, kResultOk, 7},
                      SeekCase{"ToStart", 0, IBStream::kIBSeekSet, kResultOk, 0},
                      SeekCase{"FromCurrent", -3, IBStream::kIBSeekCur, kResultOk, 1},
                      SeekCase{"ToEnd", 0, IBStream::kIBSeekEnd, kResultOk, 10},
                      SeekCase{"BackFromEnd", -8, IBStream::kIBSeekEnd, kResultOk, 2},
                      SeekCase{"PastTheEnd", 5, IBStream::kIBSeekEnd, kResultOk, 15},
                      SeekCase{"BeforeTheStart", -1, IBStream::kIBSeekSet, kInvalidArgument, 4},
                      SeekCase{"BeforeTheStartFromEnd", -11, IBStream::kIBSeekEnd, kInvalidArgument, 4},
                      SeekCase{"UnknownMode", 0, 3, kInvalidArgument, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryStream, SizeFromTheEndThenReadFromTheStart) {
  // How a component learns a state's size before reading it.
  auto stream = InterfacePtr<MemoryStream>::adopt(new MemoryStream(bytesOf(std::string("NRVR\x04\0\0\0blob", 12))));
  int64 size = 0;
  ASSERT_EQ(stream->seek(0, IBStream::kIBSeekEnd, &size), kResultOk);
  EXPECT_EQ(size, 12);
  ASSERT_EQ(stream->seek(0, IBStream::kIBSeekSet, nullptr), kResultOk);
  EXPECT_EQ(read(*stream, 12), std::string("NRVR\x04\0\0\0blob", 12));
  // At the end: nothing more, and no failure.
  tresult answer = kInternalError;
  EXPECT_EQ(read(*stream, 4, &answer), "");
  EXPECT_EQ(answer, kResultOk);
}

TEST(MemoryStream, WritesOverwriteGrowAndFillGapsWithZeros) {
  auto stream = InterfacePtr<MemoryStream>::adopt(new MemoryStream(bytesOf("abcdef")));
  ASSERT_EQ(stream->seek(2, IBStream::kIBSeekSet, nullptr), kResultOk);
  int32 written = 0;
  char xy[] = "XY";
  ASSERT_EQ(stream->write(xy, 2, &written), kResultOk);
  EXPECT_EQ(written, 2);
  // Two past the six bytes is position 8. The one-byte write there makes the size 9 and leaves
  // bytes 6 and 7 as zeros.
  ASSERT_EQ(stream->seek(2, IBStream::kIBSeekEnd, nullptr), kResultOk);
  // The count pointer may be null when the writer does not need it.
  ASSERT_EQ(stream->write(xy, 1, nullptr), kResultOk);
  // The length is given because the expected text has NULs inside, where a plain literal would
  // stop.
  EXPECT_EQ(stream->bytes(), bytesOf(std::string("abXYef\0\0X", 9)));
  EXPECT_EQ(stream->position(), 9);
  EXPECT_EQ(stream->write(nullptr, 1, &written), kInvalidArgument);
  EXPECT_EQ(stream->write(xy, -1, &written), kInvalidArgument);
}

TEST(MemoryStream, ShortWriteModeMovesAFewBytesPerCallAndStillSucceeds) {
  auto stream = InterfacePtr<MemoryStream>::adopt(new MemoryStream);
  // At most three bytes move per call, so the ten go out as 3, 3, 3 and 1.
  stream->setChunkSize(3);
  char text[] = "RVRNlength";
  int32 written = 0;
  ASSERT_EQ(stream->write(text, 10, &written), kResultOk);
  EXPECT_EQ(written, 3);
  // A writer that advances by what was written gets the whole text out.
  int32 done = written;
  while (done < 10) {
    ASSERT_EQ(stream->write(text + done, 10 - done, &written), kResultOk);
    // Without progress the loop would never end, so the test stops here on a zero count.
    ASSERT_GT(written, 0);
    done += written;
  }
  EXPECT_EQ(stream->bytes(), bytesOf("RVRNlength"));

  ASSERT_EQ(stream->seek(0, IBStream::kIBSeekSet, nullptr), kResultOk);
  // The same limit holds for reads: three bytes come back of the ten asked for.
  EXPECT_EQ(read(*stream, 10), "RVR");
}

TEST(MemoryStream, FailsAfterTheGivenBytesKeepingWhatFitted) {
  auto stream = InterfacePtr<MemoryStream>::adopt(new MemoryStream);
  // The six bytes are a total over all calls: the first write uses four, the second fits two of
  // its four and fails, and the third fits none.
  stream->failWritesAfter(6);
  char text[] = "abcdefgh";
  int32 written = 0;
  ASSERT_EQ(stream->write(text, 4, &written), kResultOk);
  EXPECT_EQ(stream->write(text + 4, 4, &written), kResultFalse);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(stream->write(text, 1, &written), kResultFalse);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(stream->bytes(), bytesOf("abcdef"));

  // Reads have a limit of their own: four of the six stored bytes come back together with the
  // failure.
  stream->failReadsAfter(4);
  ASSERT_EQ(stream->seek(0, IBStream::kIBSeekSet, nullptr), kResultOk);
  tresult answer = kResultOk;
  EXPECT_EQ(read(*stream, 6, &answer), "abcd");
  EXPECT_EQ(answer, kResultFalse);
}

}  // namespace
}  // namespace Steinberg::Hosting
