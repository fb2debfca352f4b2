/*
 * Runs the growable memory file and the fixed one over a caller's block through the same file
 * interface, since seeking and reading must behave alike in both, then checks where they differ:
 * the fixed one refuses writes, the growable one overwrites, extends and can be locked. Fill()
 * rewinds the growable file after giving it bytes that equal their own offsets, so a value read
 * back tells where it came from. The growable class is a buffer as well, and some tests inspect or
 * cut the bytes through that side without moving the file position.
 */
#include "foundation/qv_memory_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The explicit length keeps zero bytes in the string, and going through the buffer side leaves the
// file position alone.
std::string Contents(QvMemoryFile& file) {
  return std::string(reinterpret_cast<const char*>(file.GetBlock()), file.GetLength());
}

// 100 bytes 0, 1, 2, ...
void Fill(QvMemoryFile& file) {
  uint8_t bytes[100];
  for (int i = 0; i < 100; ++i) bytes[i] = static_cast<uint8_t>(i);
  // A failed assertion leaves only this function, not the calling test, and compiles only because
  // the function returns void.
  ASSERT_EQ(file.Write(bytes, sizeof bytes), 100u);
  file.Seek(0, kQvSeekFromStart);
}

TEST(QvMemoryFile, SeekIsLimitedToTheData) {
  uint8_t block[100] = {};
  QvMemoryFileStatic fixed(block, sizeof block);
  QvMemoryFile growable;
  Fill(growable);
  for (IQvFile* file : {static_cast<IQvFile*>(&fixed), static_cast<IQvFile*>(&growable)}) {
    struct Step {
      int64_t offset;
      int32_t origin;
      // The expected return value of Seek(): the position before the move, not the new one.
      int64_t previous;
      int64_t after;
    };
    // The steps build on each other, each starting where the last one ended. Targets outside the
    // data are limited to its ends: 1000 from the start gives 100, and -30 from there gives 70.
    for (const Step& s :
         {Step{50, kQvSeekFromStart, 0, 50}, Step{-5, kQvSeekFromStart, 50, 0},
          Step{1000, kQvSeekFromStart, 0, 100}, Step{-30, kQvSeekFromCurrent, 100, 70}, Step{0, 2, 70, 0},
          Step{25, 7, 0, 0}, Step{10, kQvSeekFromCurrent, 0, 10}, Step{INT64_MIN, kQvSeekFromCurrent, 10, 0},
          Step{INT64_MAX, kQvSeekFromCurrent, 0, 100}}) {
      EXPECT_EQ(file->Seek(s.offset, s.origin), s.previous) << s.offset << " from " << s.origin;
      EXPECT_EQ(file->GetLastError(), kQvFileSuccess);
      EXPECT_EQ(file->GetPosition(), s.after) << s.offset << " from " << s.origin;
    }
    EXPECT_EQ(file->GetSize(), 100);
  }
}

TEST(QvMemoryFile, ReadsStopAtTheEnd) {
  uint8_t block[100];
  for (int i = 0; i < 100; ++i) block[i] = static_cast<uint8_t>(i);
  QvMemoryFileStatic fixed(block, sizeof block);
  QvMemoryFile growable;
  Fill(growable);
  for (IQvFile* file : {static_cast<IQvFile*>(&fixed), static_cast<IQvFile*>(&growable)}) {
    uint8_t out[50] = {};
    file->Seek(80, kQvSeekFromStart);
    // From 80 only 20 of the 50 bytes asked for are left. The next read starts at the end and
    // gives 0, which is no error.
    EXPECT_EQ(file->Read(out, 50), 20u);
    EXPECT_EQ(out[0], 80);
    EXPECT_EQ(out[19], 99);
    EXPECT_EQ(file->GetPosition(), 100);
    EXPECT_EQ(file->Read(out, 50), 0u);
    EXPECT_EQ(file->GetLastError(), kQvFileSuccess);
  }
}

TEST(QvMemoryFileStatic, RefusesToWrite) {
  const char text[] = "constant";
  // The length 8 leaves the terminating NUL outside the file.
  QvMemoryFileStatic file(text, 8);
  file.Seek(3, kQvSeekFromStart);
  EXPECT_EQ(file.Open(false, 1, true), kQvFileAccessDenied);
  EXPECT_EQ(file.GetPosition(), 3);  // nothing else changed
  EXPECT_EQ(file.Write("x", 1), 0u);
  EXPECT_EQ(file.GetLastError(), kQvFileAccessDenied);
  EXPECT_FALSE(file.Truncate());
  EXPECT_EQ(file.GetLastError(), kQvFileAccessDenied);
  // A read-only open is allowed and rewinds, while the refused one above left the position at 3.
  EXPECT_EQ(file.Open(true, 0, false), kQvFileSuccess);
  EXPECT_EQ(file.GetPosition(), 0);
  EXPECT_EQ(file.Close(), kQvFileSuccess);
  EXPECT_STREQ(text, "constant");
}

TEST(QvMemoryFile, WritesOverwriteAndExtend) {
  QvMemoryFile file;
  Fill(file);
  file.Seek(95, kQvSeekFromStart);
  // Five bytes replace those at 95 to 99 and five are added behind them, hence the size 105.
  EXPECT_EQ(file.Write("0123456789", 10), 10u);
  EXPECT_EQ(file.GetSize(), 105);
  EXPECT_EQ(file.GetPosition(), 105);
  // Starts one byte early: 0x5e is 94, the last byte the write must not touch.
  EXPECT_EQ(Contents(file).substr(94), std::string("\x5e") + "0123456789");
  file.Seek(2, kQvSeekFromStart);
  EXPECT_EQ(file.Write("ab", 2), 2u);
  EXPECT_EQ(file.GetSize(), 105);  // never shrinks
  // The literal is split because "\x01ab" would be read as one long hex escape, and its length is
  // given because it begins with a NUL.
  EXPECT_EQ(Contents(file).substr(0, 5), std::string("\x00\x01"
                                                     "ab\x04",
                                                     5));
}

TEST(QvMemoryFile, LockedBufferOverwritesButDoesNotGrowOrShrink) {
  QvMemoryFile file;
  Fill(file);
  file.LockData();
  file.Seek(10, kQvSeekFromStart);
  EXPECT_EQ(file.Write("in", 2), 2u);
  EXPECT_EQ(file.GetLastError(), kQvFileSuccess);
  file.Seek(99, kQvSeekFromStart);
  // One byte would fit at 99, but the write is refused as a whole and the position stays.
  EXPECT_EQ(file.Write("out", 3), 0u);
  EXPECT_EQ(file.GetLastError(), kQvMemoryFileCannotGrow);
  EXPECT_EQ(file.GetPosition(), 99);
  file.Seek(40, kQvSeekFromStart);
  EXPECT_FALSE(file.Truncate());
  EXPECT_EQ(file.GetLastError(), kQvFileWriteError);
  // Unlike Truncate(), this open reports success although the lock keeps the data.
  EXPECT_EQ(file.Open(false, 0, true), kQvFileSuccess);  // cannot empty it either
  EXPECT_EQ(file.GetSize(), 100);
  EXPECT_EQ(Contents(file).substr(10, 2), "in");
}

TEST(QvMemoryFile, OpenTruncateAndTruncate) {
  QvMemoryFile file;
  Fill(file);
  file.Seek(40, kQvSeekFromStart);
  EXPECT_TRUE(file.Truncate());
  EXPECT_EQ(file.GetSize(), 40);
  uint8_t out[4];
  EXPECT_EQ(file.Read(out, 4), 0u);

  file.Seek(7, kQvSeekFromStart);
  EXPECT_EQ(file.Open(false, 0, false), kQvFileSuccess);  // keeps the data, rewinds
  EXPECT_EQ(file.GetPosition(), 0);
  EXPECT_EQ(file.GetSize(), 40);
  EXPECT_EQ(file.Open(true, 0, true), kQvFileSuccess);  // a read-only open never truncates
  EXPECT_EQ(file.GetSize(), 40);
  EXPECT_EQ(file.Open(false, 0, true), kQvFileSuccess);
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(QvMemoryFile, BufferShortenedBehindThePosition) {
  QvMemoryFile file;
  Fill(file);
  file.Seek(90, kQvSeekFromStart);
  ASSERT_TRUE(file.SetLength(10));  // the owner cuts the bytes through the buffer part
  uint8_t out[4];
  EXPECT_EQ(file.Read(out, 4), 0u);
  // The position is still 90 while only 10 bytes are left, so the file grows to 91.
  EXPECT_EQ(file.Write("z", 1), 1u);  // writing there fills the gap with zeros
  EXPECT_EQ(file.GetSize(), 91);
  // This byte was 50 before the cut, so 0 shows that the gap was cleared and the old bytes did not
  // come back.
  EXPECT_EQ(Contents(file)[50], 0);
}

TEST(QvMemoryFile, DestroyedThroughEitherBase) {
  std::unique_ptr<IQvFile> asFile(new QvMemoryFile);
  EXPECT_EQ(asFile->Write("bytes", 5), 5u);
  // Deleting through a base pointer is defined only if that base has a virtual destructor, so both
  // bases need one.
  std::unique_ptr<QvBuffer> asBuffer(new QvMemoryFile);
  EXPECT_TRUE(asBuffer->SetLength(4096));
  // The sanitizers see the buffers freed when both go.
}

}  // namespace
