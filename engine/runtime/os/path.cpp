#include "engine/runtime/os/path.h"

#include <sys/stat.h>

#include <cstring>

namespace {

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

// Appends path to out[0..at) and returns the new length. A separator right
// after a '/' already in out is dropped, which collapses runs and also joins
// cleanly onto a directory that ends in a separator.
size_t appendNormalised(char* out, size_t at, const char* path, bool dropLeading) {
  for (; *path != '\0'; ++path) {
    char c = *path;
    if (isSeparator(c)) {
      if (at == 0 ? dropLeading : out[at - 1] == '/') continue;
      c = '/';
    }
    out[at++] = c;
  }
  return at;
}

size_t trimTrailingSeparator(char* out, size_t at) {
  if (at > 0 && out[at - 1] == '/') --at;
  out[at] = '\0';
  return at;
}

}  // namespace

TorsaCore_Result fio_normalisePath(char* out, const char* path) {
  if (out == nullptr || path == nullptr) return TORSACORE_E_BAD_ARG;
  if (strnlen(path, FIO_PATH_CAP) >= FIO_PATH_CAP) return TORSACORE_E_TOO_LONG;
  fio_normaliseLen(path, out, 0);
  return TORSACORE_OK;
}

size_t fio_normaliseLen(const char* path, char* out, int32_t dropLeading) {
  if (out == nullptr) return 0;
  if (path == nullptr) {
    out[0] = '\0';
    return 0;
  }
  return trimTrailingSeparator(out, appendNormalised(out, 0, path, dropLeading != 0));
}

TorsaCore_Result fio_joinPath(char* out, const char* dir, const char* name) {
  if (out == nullptr || name == nullptr || name[0] == '\0') return TORSACORE_E_BAD_ARG;
  // An empty directory is none: joining it would turn a relative name into
  // one under the root.
  if (dir == nullptr || dir[0] == '\0') return fio_normalisePath(out, name);

  size_t nameLen = strnlen(name, FIO_PATH_CAP);
  size_t dirLen = strnlen(dir, FIO_PATH_CAP);
  if (nameLen + dirLen + 2 >= FIO_PATH_CAP) return TORSACORE_E_TOO_LONG;

  // The directory gets the separator rules too, so "dir/" or "/" do not give
  // a doubled slash ("//file" would name a network share on Windows).
  size_t at = appendNormalised(out, 0, dir, false);
  if (out[at - 1] != '/') out[at++] = '/';
  at = appendNormalised(out, at, name, false);
  trimTrailingSeparator(out, at);
  return TORSACORE_OK;
}

bool fio_exists(const char* path) {
  struct stat st;
  return path != nullptr && stat(path, &st) == 0;
}

TorsaCore_Result fio_status(const char* path, TorsaCore_File_Status* out) {
  if (out == nullptr) return TORSACORE_E_BAD_ARG;
  struct stat st;
  if (path == nullptr || stat(path, &st) != 0) return TORSACORE_E_NOT_FOUND;
  out->isDirectory = S_ISDIR(st.st_mode) ? 1 : 0;
  out->size = st.st_size < 0 ? 0 : static_cast<uint64_t>(st.st_size);
  return TORSACORE_OK;
}
