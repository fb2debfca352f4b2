/*
 * Tests QvFile on real files: opening and sharing, positions, whole-file reads and writes, and the
 * mapping from errno to eQvFileError. Calls report failure twice, by their return value and by
 * GetLastError, and many tests check both. The later tests make WriteAll fail or die part-way and
 * then check that the old contents survive and which names remain in the folder. FileSizeLimit and
 * DieWritingAll produce those failures through the system's limit on file size, and Entries counts
 * what is left behind.
 */
#include "foundation/qv_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/qv_file_system.h"
#include "temp_folder.h"

namespace {

// Builds the string from pointer and length, so zero bytes in the buffer are kept and no
// terminator is needed.
std::string Text(QvBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.GetBlock()), buffer.GetLength());
}

QvBuffer BufferOf(const std::string& text) {
  QvBuffer buffer;
  buffer.Append(text.data(), text.size());
  return buffer;
}

// Names in a folder, hidden ones included.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.c_str());
  // An unreadable folder gives an empty list. As the callers expect at least one name, that shows
  // up as a failed check.
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.push_back(entry->d_name);
  }
  ::closedir(listing);
  return names;
}

TEST(QvFile, OpenByModeAndWhatExists) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("there", "old"));
  ASSERT_TRUE(temp.MakeFolder("folder"));
  struct Case {
    const char* name;
    bool readOnly;
    uint8_t createMode;
    eQvFileError result;
    // Asked through FileExists, so it is false for "folder" although the folder is still there.
    bool existsAfter;
  };
  // "missing" is unlinked before each round, so no case depends on an earlier one having created
  // it. Create mode 1 makes the file only for a writable open: the same mode with readOnly set
  // still gives kQvFileNotFound. An unknown mode such as 7 is refused even though the file exists.
  for (const Case& c : {
           Case{"missing", true, 1, kQvFileNotFound, false},
           Case{"missing", false, 0, kQvFileNotFound, false},
           Case{"missing", false, 1, kQvFileSuccess, true},
           Case{"there", true, 0, kQvFileSuccess, true},
           Case{"there", false, 0, kQvFileSuccess, true},
           Case{"folder", true, 0, kQvFileAccessDenied, false},
           Case{"folder", false, 1, kQvFileAccessDenied, false},
           Case{"no/such/folder", false, 1, kQvFileNotFound, false},
           Case{"there/below", true, 0, kQvFileNotFound, false},
           Case{"there", false, 7, kQvFileUnknown, true},
       }) {
    ::unlink(temp.Sub("missing").c_str());
    // Lives for one round only. The read-only open of "there" is followed by a writable one, which
    // would be refused if the earlier object still held the file.
    QvFile file(QvString(temp.Sub(c.name).c_str()));
    EXPECT_EQ(file.Open(c.readOnly, c.createMode, false), c.result)
        << c.name << " mode " << int(c.createMode);
    EXPECT_EQ(file.GetLastError(), c.result) << c.name;
    EXPECT_EQ(file.IsOpen(), c.result == kQvFileSuccess) << c.name;
    EXPECT_EQ(QvFileSystem::FileExists(QvString(temp.Sub(c.name).c_str())), c.existsAfter) << c.name;
  }
  QvFile unnamed(QvString(""));
  EXPECT_EQ(unnamed.Open(true, 0, false), kQvFileBadPath);
  EXPECT_EQ(temp.ReadText("there"), "old");
}

TEST(QvFile, WritableOpenAppendsOrTruncates) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("f", "abc"));
  QvFile file(QvString(temp.Sub("f").c_str()));
  ASSERT_EQ(file.Open(false, 0, false), kQvFileSuccess);
  // A writable open without truncation starts at the end, after "abc", so the next write appends.
  EXPECT_EQ(file.GetPosition(), 3);
  EXPECT_EQ(file.Write("de", 2), 2u);
  file.Close();
  EXPECT_EQ(temp.ReadText("f"), "abcde");

  // The last argument asks for truncation. The object can be opened again after Close with other
  // settings.
  ASSERT_EQ(file.Open(false, 1, true), kQvFileSuccess);
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_EQ(file.Write("x", 1), 1u);
  file.Close();
  EXPECT_EQ(temp.ReadText("f"), "x");
}

TEST(QvFile, EveryOperationOnAClosedFileIsInvalidHandle) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("f", "content"));
  QvFile never(QvString(temp.Sub("f").c_str()));
  QvFile reopened(QvString(temp.Sub("f").c_str()));
  ASSERT_EQ(reopened.Open(false, 0, false), kQvFileSuccess);
  EXPECT_EQ(reopened.Close(), kQvFileSuccess);
  // An object never opened and one opened and closed again must behave alike.
  for (QvFile* file : {&never, &reopened}) {
    char byte = 0;
    EXPECT_EQ(file->Read(&byte, 1), 0u);
    EXPECT_EQ(file->GetLastError(), kQvFileInvalidHandle);
    EXPECT_EQ(file->Write("z", 1), 0u);
    EXPECT_EQ(file->GetLastError(), kQvFileInvalidHandle);
    EXPECT_EQ(file->Seek(0, kQvSeekFromStart), -1);
    EXPECT_EQ(file->GetLastError(), kQvFileInvalidHandle);
    EXPECT_EQ(file->GetPosition(), -1);
    EXPECT_EQ(file->GetLastError(), kQvFileInvalidHandle);
    EXPECT_LT(file->GetSize(), 0);
    EXPECT_EQ(file->GetLastError(), kQvFileInvalidHandle);
    EXPECT_FALSE(file->Truncate());
    EXPECT_EQ(file->GetLastError(), kQvFileInvalidHandle);
    // Closing a closed file is no error, and it resets the last error left by the calls above.
    EXPECT_EQ(file->Close(), kQvFileSuccess);
    EXPECT_EQ(file->GetLastError(), kQvFileSuccess);
  }
  EXPECT_EQ(temp.ReadText("f"), "content");
}

TEST(QvFile, SeekOriginsLimitsAndNegativeTargets) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("f", std::string(100, 'q')));
  QvFile file(QvString(temp.Sub("f").c_str()));
  ASSERT_EQ(file.Open(true, 0, false), kQvFileSuccess);
  struct Step {
    int64_t offset;
    int32_t origin;
    int64_t result;  // the previous position, or -1
    int64_t positionAfter;
    eQvFileError error;
  };
  // The steps are a chain: each starts where the one before ended, and a successful Seek returns
  // that earlier position. On this file of 100 bytes, 10 and then 5 from the current position give
  // 15, and 1000 stops at 100. Origins other than start and current go to 0 whatever the offset.
  // From 50, an offset of -51 would give -1, so it is refused and the position stays. INT64_MAX
  // added to 50 does not fit in 64 bits, yet the result must be the end, 100, and not a negative
  // target.
  for (const Step& s : {
           Step{10, kQvSeekFromStart, 0, 10, kQvFileSuccess},
           Step{5, kQvSeekFromCurrent, 10, 15, kQvFileSuccess},
           Step{1000, kQvSeekFromStart, 15, 100, kQvFileSuccess},  // stops at the end
           Step{-3, 2, 100, 0, kQvFileSuccess},                    // no seek from the end: to 0
           Step{40, 9, 0, 0, kQvFileSuccess},
           Step{50, kQvSeekFromStart, 0, 50, kQvFileSuccess},
           Step{-5, kQvSeekFromStart, -1, 50, kQvFileSeekError},  // negative: refused, not moved
           Step{-51, kQvSeekFromCurrent, -1, 50, kQvFileSeekError},
           Step{INT64_MIN, kQvSeekFromCurrent, -1, 50, kQvFileSeekError},
           Step{INT64_MAX, kQvSeekFromCurrent, 50, 100, kQvFileSuccess},
       }) {
    EXPECT_EQ(file.Seek(s.offset, s.origin), s.result) << s.offset << " from " << s.origin;
    EXPECT_EQ(file.GetLastError(), s.error) << s.offset << " from " << s.origin;
    EXPECT_EQ(file.GetPosition(), s.positionAfter) << s.offset << " from " << s.origin;
  }
  char block[8];
  EXPECT_EQ(file.Read(block, sizeof block), 0u);  // at the end: nothing, and no error
  EXPECT_EQ(file.GetLastError(), kQvFileSuccess);
  file.Seek(96, kQvSeekFromStart);
  // Only bytes 96 to 99 are left, so the read comes back short instead of failing.
  EXPECT_EQ(file.Read(block, sizeof block), 4u);
}

TEST(QvFile, ReadOnlyOpenRefusesWritesAndTruncation) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("f", "0123456789"));
  QvFile file(QvString(temp.Sub("f").c_str()));
  ASSERT_EQ(file.Open(true, 0, false), kQvFileSuccess);
  EXPECT_EQ(file.Write("x", 1), 0u);
  EXPECT_EQ(file.GetLastError(), kQvFileAccessDenied);
  file.Seek(4, kQvSeekFromStart);
  EXPECT_FALSE(file.Truncate());
  EXPECT_EQ(file.GetLastError(), kQvFileAccessDenied);
  EXPECT_EQ(file.GetSize(), 10);

  // The object is still open for reading here. Open must let go of its own hold first, or the
  // writable open would be refused by it.
  ASSERT_EQ(file.Open(false, 0, false), kQvFileSuccess);
  file.Seek(4, kQvSeekFromStart);
  // Cuts at the current position: moved to 4, the file of 10 bytes keeps its first 4.
  EXPECT_TRUE(file.Truncate());
  EXPECT_EQ(file.GetSize(), 4);
  EXPECT_EQ(file.GetPosition(), 4);
  file.Close();
  EXPECT_EQ(temp.ReadText("f"), "0123");
}

TEST(QvFile, SecondWritableOpenIsRefused) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("f", "keep me"));
  const QvString path(temp.Sub("f").c_str());
  QvFile writer(path);
  QvFile other(path);
  ASSERT_EQ(writer.Open(false, 0, false), kQvFileSuccess);
  // The refusal has to come before the truncation, otherwise the writer's file would already be
  // empty.
  EXPECT_EQ(other.Open(false, 1, true), kQvFileAccessDenied);  // and it truncated nothing
  EXPECT_EQ(other.Open(true, 0, false), kQvFileAccessDenied);
  EXPECT_FALSE(other.IsOpen());
  EXPECT_EQ(temp.ReadText("f"), "keep me");
  writer.Close();

  // Readers share with readers, and keep writers out.
  QvFile reader(path);
  ASSERT_EQ(reader.Open(true, 0, false), kQvFileSuccess);
  EXPECT_EQ(other.Open(true, 0, false), kQvFileSuccess);
  EXPECT_EQ(writer.Open(false, 0, false), kQvFileAccessDenied);
  reader.Close();
  // Both readers have to be gone before a writer gets in; one remaining would be enough to refuse
  // it.
  other.Close();
  EXPECT_EQ(writer.Open(false, 0, false), kQvFileSuccess);
}

TEST(QvFile, WritingToAFullDeviceIsDiskFull) {
  // On Linux this device accepts an open but fails every write with ENOSPC, which gives a full
  // disk without filling one.
  QvFile device(QvString("/dev/full"));
  ASSERT_EQ(device.Open(false, 0, false), kQvFileSuccess);
  EXPECT_EQ(device.Write("abc", 3), 0u);
  EXPECT_EQ(device.GetLastError(), kQvFileDiskFull);
  // A second writer of a device is not held off: devices take no share lock.
  QvFile again(QvString("/dev/full"));
  EXPECT_EQ(again.Open(false, 0, false), kQvFileSuccess);
  again.Close();

  QvBuffer bytes = BufferOf("lost");
  // device is still open from above; WriteAll closes it even when the write fails.
  EXPECT_EQ(device.WriteAll(bytes), kQvFileDiskFull);
  EXPECT_FALSE(device.IsOpen());
  struct stat info;
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));  // written to, never replaced
}

TEST(QvFile, ReadAllOfClosedAndOpenFiles) {
  TempFolder temp;
  std::string content;
  for (int i = 0; i < 3000; ++i) content += static_cast<char>('a' + i % 26);  // more than one block
  ASSERT_TRUE(temp.WriteText("f", content));
  ASSERT_TRUE(temp.WriteText("empty", ""));

  QvFile file(QvString(temp.Sub("f").c_str()));
  // Filled beforehand to show that ReadAll replaces the contents rather than appending.
  QvBuffer buffer = BufferOf("previous contents");
  EXPECT_EQ(file.ReadAll(buffer), kQvFileSuccess);
  EXPECT_EQ(Text(buffer), content);
  // A file that was closed is opened just for the read and closed again. One that was open stays
  // open, and its position of 1234 is put back although the read starts from the beginning.
  EXPECT_FALSE(file.IsOpen());

  ASSERT_EQ(file.Open(true, 0, false), kQvFileSuccess);
  file.Seek(1234, kQvSeekFromStart);
  EXPECT_EQ(file.ReadAll(buffer), kQvFileSuccess);
  EXPECT_EQ(Text(buffer), content);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetPosition(), 1234);

  QvFile empty(QvString(temp.Sub("empty").c_str()));
  EXPECT_EQ(empty.ReadAll(buffer), kQvFileSuccess);
  // The buffer still held 3000 bytes from the read before, so a length of 0 means it was really
  // emptied.
  EXPECT_EQ(buffer.GetLength(), 0u);

  QvFile missing(QvString(temp.Sub("missing").c_str()));
  EXPECT_EQ(missing.ReadAll(buffer), kQvFileNotFound);
}

TEST(QvFile, ReadAllIntoALockedBufferIsNoMemory) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("f", "new bytes"));
  QvFile file(QvString(temp.Sub("f").c_str()));
  QvBuffer buffer = BufferOf("locked");
  // A locked buffer cannot be resized, which ReadAll reports as kQvFileNoMemory. The old bytes
  // stay, and the file it opened itself is closed on this path too.
  buffer.LockData();
  ASSERT_TRUE(buffer.IsLocked());
  EXPECT_EQ(file.ReadAll(buffer), kQvFileNoMemory);
  EXPECT_EQ(Text(buffer), "locked");
  EXPECT_FALSE(file.IsOpen());
}

TEST(QvFile, WriteAllReplacesCreatesAndEmpties) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("old", "a much longer old content"));
  // An unusual mode, so that the check below shows the permissions were carried over instead of
  // taken from a default.
  ASSERT_EQ(::chmod(temp.Sub("old").c_str(), 0640), 0);
  QvFile file(QvString(temp.Sub("old").c_str()));
  ASSERT_EQ(file.Open(false, 0, false), kQvFileSuccess);  // its own open does not stand in the way
  QvBuffer bytes = BufferOf("short");
  EXPECT_EQ(file.WriteAll(bytes), kQvFileSuccess);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(temp.ReadText("old"), "short");
  struct stat info;
  ASSERT_EQ(::stat(temp.Sub("old").c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and keeps the permission and special bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  QvFile created(QvString(temp.Sub("new").c_str()));
  EXPECT_EQ(created.WriteAll(bytes), kQvFileSuccess);
  EXPECT_EQ(temp.ReadText("new"), "short");

  QvBuffer nothing;
  // An empty buffer is valid input and leaves an empty file, not a missing one.
  EXPECT_EQ(file.WriteAll(nothing), kQvFileSuccess);
  EXPECT_EQ(temp.ReadText("old"), "");

  // A link stays a link; the file behind it gets the bytes.
  ASSERT_EQ(::symlink("new", temp.Sub("link").c_str()), 0);
  QvFile linked(QvString(temp.Sub("link").c_str()));
  QvBuffer other = BufferOf("through the link");
  EXPECT_EQ(linked.WriteAll(other), kQvFileSuccess);
  // lstat looks at the link itself; stat would follow it and could not tell whether it had been
  // replaced by a file.
  ASSERT_EQ(::lstat(temp.Sub("link").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(temp.ReadText("new"), "through the link");

  QvFile nowhere(QvString(temp.Sub("no/such/folder/f").c_str()));
  EXPECT_EQ(nowhere.WriteAll(bytes), kQvFileNotFound);
  EXPECT_EQ(Entries(temp.Path()).size(), 3u);  // old, new, link: no leftovers
}

TEST(QvFile, WriteAllRefusesAFileOpenElsewhere) {
  TempFolder temp;
  ASSERT_TRUE(temp.WriteText("f", "in use"));
  const QvString path(temp.Sub("f").c_str());
  QvBuffer bytes = BufferOf("replacement");
  // Any other open blocks the replacement, a reader as much as a writer. user goes out of scope
  // each round and releases the file for the next.
  for (bool readOnly : {false, true}) {
    QvFile user(path);
    ASSERT_EQ(user.Open(readOnly, 0, false), kQvFileSuccess);
    QvFile writer(path);
    EXPECT_EQ(writer.WriteAll(bytes), kQvFileAccessDenied) << readOnly;
    EXPECT_EQ(temp.ReadText("f"), "in use");
  }
  // A refused write must not leave a second file beside the first.
  EXPECT_EQ(Entries(temp.Path()).size(), 1u);
}

// Lowers the file-size limit for one scope, so that writes past it fail.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered; the hard one stays, so the destructor may raise it again
  // without privileges. The limit and the signal handler belong to the whole process, so other
  // threads writing files would feel them too.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Passing the limit sends SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with EFBIG instead. This must come before the limit is lowered.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  // The limit is lifted before the handler comes back, so no write can meet the default action
  // while the limit is low.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // False when the system refused the limit; a test has to check it, as writes would then succeed.
  bool Active() const { return active_; }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
  bool active_ = false;
};

TEST(QvFile, FailedWriteAllLeavesTheOldFileWhole) {
  TempFolder temp;
  const std::string old = "the old file, whole";
  ASSERT_TRUE(temp.WriteText("f", old));
  QvFile file(QvString(temp.Sub("f").c_str()));
  QvBuffer big;
  ASSERT_TRUE(big.SetLength(256 * 1024));
  // Declared outside the scope so that the checks on the folder run once the limit is lifted.
  eQvFileError result;
  {
    // The write stops short at the limit: the first call moves part of the
    // bytes, the next fails.
    FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.Active());
    result = file.WriteAll(big);
  }
  EXPECT_EQ(result, kQvFileUnknown);  // "file too large" has no code of its own
  EXPECT_EQ(file.GetLastError(), result);
  // Together with the single entry below, this shows that the new bytes never touched the old file
  // and that the partial copy was removed.
  EXPECT_EQ(temp.ReadText("f"), old);
  EXPECT_EQ(Entries(temp.Path()), std::vector<std::string>{"f"});
  EXPECT_EQ(file.WriteAll(big), kQvFileSuccess);  // and once the limit is gone it goes through
  EXPECT_EQ(temp.ReadText("f").size(), 256u * 1024);
}

// The writer dies in the middle of the write: the system ends a process
// that passes its file-size limit unless it ignores the signal.
void DieWritingAll(const std::string& path, QvBuffer& bytes) {
  // Keeps the deliberate death from writing a core dump.
  rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  // An ignored signal is inherited by child processes, so the default is set explicitly; without
  // it the write would only fail.
  std::signal(SIGXFSZ, SIG_DFL);
  rlimit small;
  ::getrlimit(RLIMIT_FSIZE, &small);
  // 64 KiB against a buffer of 256 KiB, so the process ends after part of the bytes is written.
  small.rlim_cur = 64 * 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  QvFile file(QvString(path.c_str()));
  file.WriteAll(bytes);
  // Reached only if the signal did not come. The normal exit then fails the caller's check, and
  // _Exit skips the handlers the test program registered.
  std::_Exit(0);
}

TEST(QvFile, CrashDuringWriteAllLeavesTheOldFileWhole) {
  TempFolder temp;
  const std::string old = "survives the crash";
  ASSERT_TRUE(temp.WriteText("f", old));
  QvBuffer big;
  ASSERT_TRUE(big.SetLength(256 * 1024));
  // EXPECT_EXIT runs the call in a child process, so the lowered limits and the signal setting do
  // not reach the tests that follow.
  EXPECT_EXIT(DieWritingAll(temp.Sub("f"), big), ::testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(temp.ReadText("f"), old);
  // The old file and the partial one. A single entry would mean that the process died before it
  // began writing, and the test would prove little.
  EXPECT_EQ(Entries(temp.Path()).size(), 2u);  // the writer did die half-way
  // What it left is hidden from listings.
  std::vector<std::string> listed;
  QvFileSystem::EnumerateDirectory(
      QvString(temp.Path().c_str()), false,
      [](const QvString&, const QvString& name, bool, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(name.CStr());
        return true;
      },
      &listed);
  EXPECT_EQ(listed, std::vector<std::string>{"f"});
}

TEST(QvFile, LargeTransfersRoundTrip) {
  TempFolder temp;
  // The 17 extra bytes keep the size off any power-of-two block, so the last part is a short one.
  std::vector<uint8_t> data(3 * 1024 * 1024 + 17);
  uint32_t x = 12345;
  // A fixed sequence, the same on each run. x is unsigned, so the multiplication wraps by
  // definition, and the top byte is taken because the low bits of such a generator repeat quickly.
  // Swapped or repeated blocks would therefore show.
  for (uint8_t& b : data) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24);
  QvFile file(QvString(temp.Sub("big").c_str()));
  ASSERT_EQ(file.Open(false, 1, true), kQvFileSuccess);
  EXPECT_EQ(file.Write(data.data(), data.size()), data.size());
  EXPECT_EQ(file.GetSize(), static_cast<int64_t>(data.size()));
  // Seek returns the position it leaves, which after the write is the full size.
  EXPECT_EQ(file.Seek(0, kQvSeekFromStart), static_cast<int64_t>(data.size()));
  // Asks for 100 bytes more than there are, so Read has to stop at the end and report the true
  // count.
  std::vector<uint8_t> back(data.size() + 100);
  EXPECT_EQ(file.Read(back.data(), back.size()), data.size());
  back.resize(data.size());
  EXPECT_EQ(back, data);
}

TEST(QvFileSystem, ErrnoTable) {
  struct Case {
    int code;
    eQvFileError error;
  };
  // Several system errors share one code: a missing name and a file used as a folder are both
  // kQvFileNotFound. Codes without an entry, negative ones included, become kQvFileUnknown. EFBIG
  // is among them, which is the result the size-limit test expects from WriteAll.
  for (const Case& c : {Case{0, kQvFileSuccess},           Case{ENOENT, kQvFileNotFound},
                        Case{ENOTDIR, kQvFileNotFound},    Case{EACCES, kQvFileAccessDenied},
                        Case{EAGAIN, kQvFileAccessDenied}, Case{EROFS, kQvFileAccessDenied},
                        Case{EEXIST, kQvFileExists},       Case{ENOSPC, kQvFileDiskFull},
                        Case{ENOMEM, kQvFileNoMemory},     Case{EIO, kQvFileReadError},
                        Case{EMFILE, kQvFileTooManyOpen},  Case{ESPIPE, kQvFileSeekError},
                        Case{EBADF, kQvFileInvalidHandle}, Case{EXDEV, kQvFileNotSameDevice},
                        Case{ENXIO, kQvFileNotReady},      Case{ENAMETOOLONG, kQvFileBadPath},
                        Case{EUCLEAN, kQvFileCorrupt},     Case{ENOTEMPTY, kQvFileDirNotEmpty},
                        Case{EINVAL, kQvFileUnknown},      Case{EFBIG, kQvFileUnknown},
                        Case{-7, kQvFileUnknown}}) {
    EXPECT_EQ(QvFileSystem::ErrorFromErrno(c.code), c.error) << c.code;
  }
  int32_t error = 0;
  // With an invalid handle the size is -1, and the reason arrives through the second argument.
  EXPECT_EQ(QvFileSystem::GetHandleSize(-1, &error), -1);
  EXPECT_EQ(error, kQvFileInvalidHandle);
}

}  // namespace
