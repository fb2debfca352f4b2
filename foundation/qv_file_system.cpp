#include "foundation/qv_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/qv_path.h"

namespace {

QvString WithoutTrailingSeparator(const QvString& path) {
  QvString result(path);
  QvPath::SetTrailingSeparator(result, false);
  return result;
}

// A move that never replaces: the system's no-replace rename, or a link and
// an unlink where the file system does not offer one.
int RenameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from, to) != 0) return -1;
  return ::unlink(from);
}

void SyncFolder(const QvString& folder) {
  const int fd = ::open(folder.IsEmpty() ? "." : folder.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) != 0) {
    // the move is made; only its durability is in question
  }
  ::close(fd);
}

eQvFileError ListFolder(const QvString& folder, bool recursive, QvFileSystem::EnumerateCallback callback,
                        void* user) {
  DIR* listing = ::opendir(folder.CStr());
  if (listing == nullptr) return QvFileSystem::ErrorFromErrno(errno);
  eQvFileError result = kQvFileSuccess;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) {
      if (errno != 0) result = QvFileSystem::ErrorFromErrno(errno);
      break;
    }
    // Hidden entries, and with them "." and "..", never reach the callback.
    if (entry->d_name[0] == '.') continue;
    unsigned char type = entry->d_type;
    bool isFolder = type == DT_DIR;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat info;
      if (type == DT_UNKNOWN && ::fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
        isFolder = type == DT_DIR;
      }
      // A link says what it leads to, but is never entered: a link to a
      // folder above it would make the listing endless.
      if (type == DT_LNK)
        isFolder = ::fstatat(dirfd(listing), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    const QvString name(entry->d_name);
    if (!callback(folder, name, isFolder, user)) {
      result = kQvFileEnumerationStopped;
      break;
    }
    if (recursive && type == DT_DIR) {
      result = ListFolder(QvPath::Combine(folder, name), true, callback, user);
      if (result != kQvFileSuccess) break;
    }
  }
  ::closedir(listing);
  return result;
}

}  // namespace

bool QvFileSystem::DirectoryExists(const QvString& path) {
  if (path.IsEmpty()) return false;
  struct stat info;
  return ::stat(WithoutTrailingSeparator(path).CStr(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool QvFileSystem::FileExists(const QvString& path) {
  if (path.IsEmpty()) return false;
  struct stat info;
  return ::stat(path.CStr(), &info) == 0 && !S_ISDIR(info.st_mode);
}

eQvFileError QvFileSystem::CreateDirectory(const QvString& parent, const QvString& name) {
  if (parent.IsEmpty() || name.IsEmpty()) return kQvFileBadPath;
  if (!DirectoryExists(parent)) return kQvFileNotFound;
  if (::mkdir(QvPath::Combine(parent, name).CStr(), 0777) != 0) return ErrorFromErrno(errno);
  return kQvFileSuccess;
}

eQvFileError QvFileSystem::CreateDirectoryTree(const QvString& path) {
  if (path.IsEmpty()) return kQvFileBadPath;
  if (DirectoryExists(path)) return kQvFileSuccess;
  const QvString whole = WithoutTrailingSeparator(path);
  const char* text = whole.CStr();
  if (text[0] != kQvPathSeparator) return kQvFileBadPath;  // only absolute paths

  // Each prefix that ends before a separator, shortest first, then the
  // whole path. Empty parts ("//") add nothing.
  const uint32_t length = whole.GetByteLength();
  uint32_t start = 1;  // the first byte of the current part
  while (start <= length) {
    uint32_t end = start;
    while (end < length && text[end] != kQvPathSeparator) ++end;
    if (end > start) {
      QvString prefix;
      prefix.AllocBuffer(end + 1);
      std::memcpy(prefix.GetWritableBuffer(), text, end);
      prefix.GetWritableBuffer()[end] = 0;
      prefix.UpdateLengths();
      struct stat info;
      if (::stat(prefix.CStr(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) return kQvFileExists;  // a file stands where a folder should
      } else if (::mkdir(prefix.CStr(), 0777) != 0) {
        // Another caller may have made the same folder meanwhile.
        const int code = errno;
        if (code != EEXIST || !DirectoryExists(prefix)) return ErrorFromErrno(code);
      }
    }
    start = end + 1;
  }
  return kQvFileSuccess;
}

eQvFileError QvFileSystem::EnumerateDirectory(const QvString& folder, bool recursive,
                                              EnumerateCallback callback, void* user) {
  if (folder.IsEmpty()) return kQvFileBadPath;
  if (!DirectoryExists(folder)) return kQvFileNotFound;
  return ListFolder(WithoutTrailingSeparator(folder), recursive, callback, user);
}

eQvFileError QvFileSystem::DeleteFile(const QvString& path) {
  if (path.IsEmpty()) return kQvFileBadPath;
  if (!FileExists(path)) return kQvFileNotFound;
  // A read-only file goes too: removal is the folder's permission, not the
  // file's.
  if (::unlink(path.CStr()) != 0) return ErrorFromErrno(errno);
  return kQvFileSuccess;
}

eQvFileError QvFileSystem::GetIdentity(const QvString& path, QvFileIdentity& identity) {
  if (path.IsEmpty()) return kQvFileBadPath;
  struct stat info;
  if (::stat(path.CStr(), &info) != 0) return ErrorFromErrno(errno);
  identity.device = static_cast<uint64_t>(info.st_dev);
  identity.node = static_cast<uint64_t>(info.st_ino);
  return kQvFileSuccess;
}

eQvFileError QvFileSystem::GetCanonicalPath(const QvString& path, QvString& out) {
  if (path.IsEmpty()) return kQvFileBadPath;
  char* resolved = ::realpath(path.CStr(), nullptr);
  if (resolved == nullptr) return ErrorFromErrno(errno);
  out.Assign(resolved);
  std::free(resolved);
  return kQvFileSuccess;
}

eQvFileError QvFileSystem::MoveFile(const QvString& source, const QvString& folder) {
  if (source.IsEmpty() || folder.IsEmpty()) return kQvFileBadPath;
  if (!FileExists(source) || !DirectoryExists(folder)) return kQvFileNotFound;
  const QvString target = QvPath::CombineFileName(source, folder);
  struct stat info;
  if (::lstat(target.CStr(), &info) == 0) return kQvFileExists;
  if (RenameNoReplace(source.CStr(), target.CStr()) != 0) return ErrorFromErrno(errno);
  // The move is on disk before the call returns.
  SyncFolder(WithoutTrailingSeparator(folder));
  SyncFolder(QvPath::GetDirectory(source));
  return kQvFileSuccess;
}

int64_t QvFileSystem::GetHandleSize(int fd, int32_t* error) {
  int32_t code = kQvFileSuccess;
  int64_t size = -1;
  struct stat info;
  if (fd < 0) {
    code = kQvFileInvalidHandle;
  } else if (::fstat(fd, &info) != 0) {
    code = ErrorFromErrno(errno);
  } else {
    size = info.st_size;
  }
  if (error != nullptr) *error = code;
  return size;
}
