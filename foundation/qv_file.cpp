#include "foundation/qv_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "foundation/qv_file_system.h"
#include "foundation/qv_path.h"

namespace {

// The most one read or write call is asked to move; longer transfers loop.
constexpr uint64_t kMaxTransfer = uint64_t{1} << 30;

// The error for a failed write: EIO is a write fault here, not a read fault.
eQvFileError WriteErrorFromErrno(int code) {
  return code == EIO ? kQvFileWriteError : QvFileSystem::ErrorFromErrno(code);
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int FlockRetrying(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Writes all length bytes, looping over short writes.
eQvFileError WriteFully(int fd, const uint8_t* data, uint64_t length, uint64_t* written) {
  uint64_t done = 0;
  eQvFileError result = kQvFileSuccess;
  while (done < length) {
    const uint64_t chunk = length - done < kMaxTransfer ? length - done : kMaxTransfer;
    const ssize_t put = ::write(fd, data + done, static_cast<size_t>(chunk));
    if (put < 0) {
      if (errno == EINTR) continue;
      result = WriteErrorFromErrno(errno);
      break;
    }
    if (put == 0) {  // no progress and no reason: never report it as written
      result = kQvFileWriteError;
      break;
    }
    done += static_cast<uint64_t>(put);
  }
  *written = done;
  return result;
}

// A writable open that shares nothing: a lock that no other QvFile holds.
// A read-only open shares with other readers.
eQvFileError LockForOpen(int fd, bool readOnly) {
  if (FlockRetrying(fd, (readOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) return kQvFileSuccess;
  return QvFileSystem::ErrorFromErrno(errno);
}

// Flushes a folder's entries to disk, so that a rename inside it lasts.
void SyncFolder(const QvString& folder) {
  const int fd = OpenRetrying(folder.IsEmpty() ? "." : folder.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  // The new contents are already on disk; a failing folder flush only
  // leaves the rename less durable, so it is not reported.
  if (::fsync(fd) != 0) {
  }
  ::close(fd);
}

}  // namespace

QvFile::QvFile(const QvString& path) : path_(path) {}

QvFile::~QvFile() {
  Close();
}

eQvFileError QvFile::Open(bool readOnly, uint8_t createMode, bool truncate) {
  Close();
  if (path_.IsEmpty()) return lastError_ = kQvFileBadPath;
  // O_NONBLOCK only keeps the open itself from waiting on a FIFO without a
  // writer; it is cleared at once.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (readOnly) {
    flags |= O_RDONLY;
  } else if (createMode == kQvFileOpenExisting) {
    flags |= O_RDWR;
  } else if (createMode == kQvFileOpenOrCreate) {
    flags |= O_RDWR | O_CREAT;
  } else {
    return lastError_ = kQvFileUnknown;
  }
  const int fd = OpenRetrying(path_.CStr(), flags, 0666);
  if (fd < 0) return lastError_ = QvFileSystem::ErrorFromErrno(errno);

  eQvFileError result = kQvFileSuccess;
  struct stat info;
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || ::fstat(fd, &info) != 0) {
    result = QvFileSystem::ErrorFromErrno(errno);
  } else if (S_ISDIR(info.st_mode)) {
    result = kQvFileAccessDenied;  // a folder is no file, even to read
  } else if (S_ISREG(info.st_mode)) {
    // Devices and pipes are not shared files: they take no share lock and
    // have no end to move to or cut at.
    result = LockForOpen(fd, readOnly);
    if (result == kQvFileSuccess && !readOnly) {
      const bool failed = truncate ? ::ftruncate(fd, 0) != 0 : ::lseek(fd, 0, SEEK_END) < 0;
      if (failed) result = QvFileSystem::ErrorFromErrno(errno);
    }
  }
  if (result != kQvFileSuccess) {
    ::close(fd);
    return lastError_ = result;
  }
  fd_ = fd;
  readOnly_ = readOnly;
  return lastError_ = kQvFileSuccess;
}

eQvFileError QvFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);  // also releases the share lock
    fd_ = -1;
  }
  return lastError_ = kQvFileSuccess;
}

uint64_t QvFile::Read(void* buffer, uint64_t length) {
  if (fd_ < 0) {
    lastError_ = kQvFileInvalidHandle;
    return 0;
  }
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint64_t done = 0;
  lastError_ = kQvFileSuccess;
  while (done < length) {
    const uint64_t chunk = length - done < kMaxTransfer ? length - done : kMaxTransfer;
    const ssize_t got = ::read(fd_, out + done, static_cast<size_t>(chunk));
    if (got < 0) {
      if (errno == EINTR) continue;
      lastError_ = QvFileSystem::ErrorFromErrno(errno);
      break;
    }
    if (got == 0) break;  // the end of the file
    done += static_cast<uint64_t>(got);
  }
  return done;
}

uint64_t QvFile::Write(const void* buffer, uint64_t length) {
  if (fd_ < 0) {
    lastError_ = kQvFileInvalidHandle;
    return 0;
  }
  if (readOnly_) {
    lastError_ = kQvFileAccessDenied;
    return 0;
  }
  uint64_t written = 0;
  lastError_ = WriteFully(fd_, static_cast<const uint8_t*>(buffer), length, &written);
  return written;
}

int64_t QvFile::Seek(int64_t offset, int32_t origin) {
  if (fd_ < 0) {
    lastError_ = kQvFileInvalidHandle;
    return -1;
  }
  const off_t current = ::lseek(fd_, 0, SEEK_CUR);
  if (current < 0) {
    lastError_ = QvFileSystem::ErrorFromErrno(errno);
    return -1;
  }
  int64_t target = 0;
  if (origin == kQvSeekFromStart) {
    target = offset;
  } else if (origin == kQvSeekFromCurrent && __builtin_add_overflow(current, offset, &target)) {
    target = offset < 0 ? INT64_MIN : INT64_MAX;
  }
  int32_t error = kQvFileSuccess;
  const int64_t size = QvFileSystem::GetHandleSize(fd_, &error);
  if (size < 0) {
    lastError_ = static_cast<eQvFileError>(error);
    return -1;
  }
  if (target > size) target = size;
  if (target < 0) {
    lastError_ = kQvFileSeekError;
    return -1;
  }
  if (::lseek(fd_, target, SEEK_SET) < 0) {
    lastError_ = QvFileSystem::ErrorFromErrno(errno);
    return -1;
  }
  lastError_ = kQvFileSuccess;
  return current;
}

int64_t QvFile::GetPosition() {
  if (fd_ < 0) {
    lastError_ = kQvFileInvalidHandle;
    return -1;
  }
  const off_t current = ::lseek(fd_, 0, SEEK_CUR);
  if (current < 0) {
    lastError_ = QvFileSystem::ErrorFromErrno(errno);
    return -1;
  }
  lastError_ = kQvFileSuccess;
  return current;
}

int64_t QvFile::GetSize() {
  int32_t error = kQvFileSuccess;
  const int64_t size = QvFileSystem::GetHandleSize(fd_, &error);
  lastError_ = static_cast<eQvFileError>(error);
  return size;
}

bool QvFile::Truncate() {
  if (fd_ < 0) {
    lastError_ = kQvFileInvalidHandle;
    return false;
  }
  if (readOnly_) {
    lastError_ = kQvFileAccessDenied;
    return false;
  }
  const off_t current = ::lseek(fd_, 0, SEEK_CUR);
  lastError_ =
      current >= 0 && ::ftruncate(fd_, current) == 0 ? kQvFileSuccess : QvFileSystem::ErrorFromErrno(errno);
  return lastError_ >= 0;
}

eQvFileError QvFile::ReadAll(QvBuffer& buffer) {
  if (!buffer.IsLocked()) buffer.Reset();
  const bool opened = fd_ < 0;
  if (opened) {
    const eQvFileError error = Open(true, kQvFileOpenExisting, false);
    if (error != kQvFileSuccess) return error;
  }
  const int64_t previous = Seek(0, kQvSeekFromStart);
  if (lastError_ < 0) {
    const eQvFileError error = lastError_;
    if (opened) Close();  // the caller had it closed
    return lastError_ = error;
  }
  eQvFileError result = kQvFileSuccess;
  uint8_t block[4096];
  for (;;) {
    const uint64_t got = Read(block, sizeof block);
    if (lastError_ < 0) {
      result = lastError_;
      break;
    }
    if (got == 0) break;
    if (buffer.IsLocked() || !buffer.Append(block, got)) {
      result = kQvFileNoMemory;
      break;
    }
  }
  if (opened) {
    Close();
  } else {
    Seek(previous, kQvSeekFromStart);
  }
  return result;
}

namespace {

// WriteAll for a path that is no regular file (a device, a pipe): there is
// nothing to replace, so the bytes go straight to it.
eQvFileError WriteInPlace(QvFile& file, QvBuffer& buffer) {
  eQvFileError result = file.Open(false, kQvFileOpenOrCreate, true);
  if (result != kQvFileSuccess) return result;
  const uint64_t length = buffer.GetLength();
  if (length != 0 && file.Write(buffer.GetBlock(), length) != length) {
    result = file.GetLastError();
    if (result == kQvFileSuccess) result = kQvFileWriteError;  // short, without a reason
  }
  file.Close();
  return result;
}

}  // namespace

eQvFileError QvFile::WriteAll(QvBuffer& buffer) {
  Close();
  if (path_.IsEmpty()) return lastError_ = kQvFileBadPath;

  // A link is kept: the file it leads to is the one replaced.
  QvString target(path_);
  struct stat info;
  if (::lstat(target.CStr(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char* resolved = ::realpath(target.CStr(), nullptr);
    if (resolved == nullptr) {
      const eQvFileError result = WriteInPlace(*this, buffer);  // a dangling link: make its file
      return lastError_ = result;
    }
    target.Assign(resolved);
    std::free(resolved);
  }
  const bool exists = ::stat(target.CStr(), &info) == 0;
  if (!exists && errno != ENOENT) return lastError_ = QvFileSystem::ErrorFromErrno(errno);
  if (exists && !S_ISREG(info.st_mode)) {
    const eQvFileError result = WriteInPlace(*this, buffer);
    return lastError_ = result;
  }

  // The old file is held as a writable open would hold it, so that a file
  // that another QvFile has open is refused rather than replaced under it.
  int guard = -1;
  if (exists) {
    if (::faccessat(AT_FDCWD, target.CStr(), W_OK, AT_EACCESS) != 0)
      return lastError_ = QvFileSystem::ErrorFromErrno(errno);
    guard = OpenRetrying(target.CStr(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (guard < 0) return lastError_ = QvFileSystem::ErrorFromErrno(errno);
    const eQvFileError locked = LockForOpen(guard, false);
    if (locked != kQvFileSuccess) {
      ::close(guard);
      return lastError_ = locked;
    }
  }

  // The new bytes go to a hidden file in the same folder, so that the
  // rename below stays on one file system and listings pass over it.
  const QvString folder = QvPath::GetDirectory(target);
  QvString temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    QvString name;
    name.Format(".%s.%08x%08x", "writeall", arc4random(), arc4random());
    temporary = QvPath::Combine(folder, name);
    fd = OpenRetrying(temporary.CStr(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  eQvFileError result = kQvFileSuccess;
  if (fd < 0) {
    result = QvFileSystem::ErrorFromErrno(errno);
  } else {
    if (exists) {
      // Keep the old file's permissions and, where allowed, its owner.
      if (::fchmod(fd, info.st_mode & 07777) != 0 || ::fchown(fd, info.st_uid, info.st_gid) != 0) {
      }
    }
    uint64_t written = 0;
    result = WriteFully(fd, buffer.GetBlock(), buffer.GetLength(), &written);
    if (result == kQvFileSuccess && ::fsync(fd) != 0) result = WriteErrorFromErrno(errno);
    if (::close(fd) != 0 && result == kQvFileSuccess) result = WriteErrorFromErrno(errno);
    if (result == kQvFileSuccess && ::rename(temporary.CStr(), target.CStr()) != 0)
      result = QvFileSystem::ErrorFromErrno(errno);
    if (result == kQvFileSuccess) {
      SyncFolder(folder);
    } else {
      ::unlink(temporary.CStr());
    }
  }
  if (guard >= 0) ::close(guard);
  return lastError_ = result;
}
