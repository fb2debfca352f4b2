#include <cerrno>

#include "foundation/qv_file_system.h"

namespace {

struct ErrnoCode {
  int code;
  eQvFileError error;
};

const ErrnoCode kErrnoCodes[] = {
    {0, kQvFileSuccess},
    {ENOENT, kQvFileNotFound},
    // A path component that is a file: the path cannot be found.
    {ENOTDIR, kQvFileNotFound},
    {EACCES, kQvFileAccessDenied},
    {EPERM, kQvFileAccessDenied},
    {EROFS, kQvFileAccessDenied},
    {EBUSY, kQvFileAccessDenied},
    {ETXTBSY, kQvFileAccessDenied},
    {EWOULDBLOCK, kQvFileAccessDenied},  // a share lock held by another open
    {EISDIR, kQvFileAccessDenied},
    {ENOMEDIUM, kQvFileAccessDenied},
    {EEXIST, kQvFileExists},
    {ENOSPC, kQvFileDiskFull},
    {EDQUOT, kQvFileDiskFull},
    {ENOMEM, kQvFileNoMemory},
    {ENOBUFS, kQvFileNoMemory},
    {EIO, kQvFileReadError},  // writes report it as kQvFileWriteError themselves
    {EMFILE, kQvFileTooManyOpen},
    {ENFILE, kQvFileTooManyOpen},
    {ESPIPE, kQvFileSeekError},
    {EOVERFLOW, kQvFileSeekError},
    {EBADF, kQvFileInvalidHandle},
    {EXDEV, kQvFileNotSameDevice},
    {ENXIO, kQvFileNotReady},
    {ENODEV, kQvFileNotReady},
    {ENAMETOOLONG, kQvFileBadPath},
    {ELOOP, kQvFileBadPath},
    {EUCLEAN, kQvFileCorrupt},
    {ENOTEMPTY, kQvFileDirNotEmpty},
};

}  // namespace

eQvFileError QvFileSystem::ErrorFromErrno(int code) {
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.code == code) return entry.error;
  }
  return kQvFileUnknown;
}
