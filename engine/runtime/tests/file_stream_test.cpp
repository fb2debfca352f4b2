/*
 * Reads, seeks, writes and closes a stream over a temporary 1000-byte file and checks the results,
 * the error codes and the resulting position. The fixture opens the file before each test and
 * closes it afterwards if it is still open. Calls go through the stream's ops table, and the
 * position is seen by comparing what the next read returns with the bytes kept in memory.
 */
#include "engine/runtime/os/file_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/runtime/tests/temp_dir.h"

namespace {

class EngineFileStream : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = patternBytes(1000);
    writeFile(path_ = tmp_.file("data.bin"), bytes_);
    ASSERT_EQ(fio_openStdio(&s_, path_.c_str()), 0);
  }
  void TearDown() override {
    // A null file marks a stream that is already closed, so a test may close it itself without a
    // second close here.
    if (s_.file != nullptr) fio_close(&s_);
  }

  int64_t read(void* buffer, uint64_t length) { return s_.stream.ops->read(&s_.stream, buffer, length); }
  TorsaCore_Result seek(int64_t offset, int32_t whence) {
    return s_.stream.ops->seek(&s_.stream, offset, whence);
  }
  // Reads n bytes and checks they are the file's bytes at `at`.
  void expectBytesAt(size_t at, size_t n) {
    std::vector<uint8_t> got(n);
    // Each read moves the position on by n. ASSERT leaves this helper alone, so the calling test
    // goes on after a short read.
    ASSERT_EQ(read(got.data(), n), static_cast<int64_t>(n));
    EXPECT_EQ(got, std::vector<uint8_t>(bytes_.begin() + at, bytes_.begin() + at + n)) << "at " << at;
  }

  TempDir tmp_;
  std::string path_;
  std::vector<uint8_t> bytes_;
  TorsaCore_File_Stream s_{};
};

TEST_F(EngineFileStream, ReadsAndSeeksFromTheStartAndFromTheCurrentPosition) {
  expectBytesAt(0, 10);
  expectBytesAt(10, 5);

  ASSERT_EQ(seek(500, TORSACORE_SEEK_SET), 0);
  expectBytesAt(500, 20);
  // The last read ended at 520, so 100 further is 620; that read ends at 628, and 28 back gives
  // 600.
  ASSERT_EQ(seek(100, TORSACORE_SEEK_CUR), 0);
  expectBytesAt(620, 8);
  ASSERT_EQ(seek(-28, TORSACORE_SEEK_CUR), 0);
  expectBytesAt(600, 4);
}

TEST_F(EngineFileStream, AnyWhenceButCurrentSeeksFromTheStart) {
  for (int32_t whence : {2, -1, 7}) {
    // Starting from 300 tells the cases apart: a seek relative to the position would land on 340,
    // not 40.
    ASSERT_EQ(seek(300, TORSACORE_SEEK_SET), 0);
    ASSERT_EQ(seek(40, whence), 0) << whence;
    expectBytesAt(40, 3);
  }
}

TEST_F(EngineFileStream, ReadAtTheEndReturnsWhatIsLeftThenNothing) {
  ASSERT_EQ(seek(990, TORSACORE_SEEK_SET), 0);
  std::vector<uint8_t> got(64);
  // From 990 there are 10 of 1000 bytes left, so a request for 64 comes back short, and at the end
  // the result is 0 rather than an error.
  EXPECT_EQ(read(got.data(), got.size()), 10);
  EXPECT_EQ(read(got.data(), got.size()), 0);
  EXPECT_EQ(read(got.data(), 0), 0);
}

TEST_F(EngineFileStream, SeekBeforeTheStartFailsAndKeepsThePosition) {
  ASSERT_EQ(seek(50, TORSACORE_SEEK_SET), 0);
  EXPECT_EQ(seek(-1, TORSACORE_SEEK_SET), TORSACORE_E_IO);
  // From 50, -51 would give -1, and adding INT64_MAX would overflow. Each failure must leave 50 in
  // place for the next line.
  EXPECT_EQ(seek(-51, TORSACORE_SEEK_CUR), TORSACORE_E_IO);
  EXPECT_EQ(seek(INT64_MAX, TORSACORE_SEEK_CUR), TORSACORE_E_IO);
  EXPECT_EQ(seek(INT64_MIN, TORSACORE_SEEK_CUR), TORSACORE_E_IO);
  expectBytesAt(50, 4);
}

TEST_F(EngineFileStream, WriteFailsOnAReadOnlyFileAndFlushSucceeds) {
  uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_EQ(s_.stream.ops->write(&s_.stream, data, sizeof data), TORSACORE_E_IO);
  EXPECT_EQ(s_.stream.ops->flush(&s_.stream, 0), 0);
  EXPECT_EQ(s_.stream.ops->flush(&s_.stream, 1), 0);
  EXPECT_EQ(readFile(path_), bytes_);
  // The refused write must not have moved the position either.
  expectBytesAt(0, 4);
}

TEST_F(EngineFileStream, CloseTwiceAndOperationsAfterClose) {
  EXPECT_EQ(fio_close(&s_), 0);
  EXPECT_EQ(s_.file, nullptr);
  EXPECT_EQ(fio_close(&s_), TORSACORE_E_NOT_READY);

  uint8_t buffer[4];
  EXPECT_EQ(read(buffer, sizeof buffer), TORSACORE_E_NOT_READY);
  EXPECT_EQ(s_.stream.ops->write(&s_.stream, buffer, sizeof buffer), TORSACORE_E_NOT_READY);
  EXPECT_EQ(seek(0, TORSACORE_SEEK_SET), TORSACORE_E_NOT_READY);
  EXPECT_EQ(s_.stream.ops->flush(&s_.stream, 0), TORSACORE_E_NOT_READY);
}

TEST_F(EngineFileStream, OpenFailuresLeaveNoFile) {
  TorsaCore_File_Stream other{};
  for (const std::string& bad : {tmp_.file("missing"), tmp_.path()}) {
    other.file = reinterpret_cast<FILE*>(&other);  // must not survive a failed open
    EXPECT_EQ(fio_openStdio(&other, bad.c_str()), TORSACORE_E_NOT_FOUND) << bad;
    EXPECT_EQ(other.file, nullptr);
    // The ops table is set even when the open fails.
    EXPECT_NE(other.stream.ops, nullptr);
  }
  EXPECT_EQ(fio_openStdio(&other, nullptr), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(fio_openStdio(nullptr, path_.c_str()), TORSACORE_E_BAD_ARG);
}

// The leak checker shows whether the record is freed in both cases.
TEST_F(EngineFileStream, CloseFreeFreesTheRecordWithOrWithoutAFile) {
  // fio_closeFree takes over the record, so it comes from the heap and must not be touched
  // afterwards.
  auto* open = static_cast<TorsaCore_File_Stream*>(calloc(1, sizeof(TorsaCore_File_Stream)));
  ASSERT_EQ(fio_openStdio(open, path_.c_str()), 0);
  EXPECT_EQ(fio_closeFree(open), 0);

  // A zeroed record has no file: the close reports that, yet the record is still freed.
  auto* empty = static_cast<TorsaCore_File_Stream*>(calloc(1, sizeof(TorsaCore_File_Stream)));
  EXPECT_EQ(fio_closeFree(empty), TORSACORE_E_NOT_READY);
  EXPECT_EQ(fio_closeFree(nullptr), TORSACORE_E_BAD_ARG);
}

}  // namespace
