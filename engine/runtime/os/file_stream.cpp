#include "engine/runtime/os/file_stream.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdlib>

static_assert(sizeof(off_t) == 8, "file offsets must be 64-bit");

namespace {

FILE* fileOf(TorsaCore_Stream* stream) {
  return reinterpret_cast<TorsaCore_File_Stream*>(stream)->file;
}

int64_t stdioRead(TorsaCore_Stream* stream, void* buffer, uint64_t length) {
  FILE* f = fileOf(stream);
  if (f == nullptr) return TORSACORE_E_NOT_READY;
  if (length == 0) return 0;
  if (buffer == nullptr) return TORSACORE_E_BAD_ARG;
  // The result must fit the signed return; a shorter read is allowed anyway.
  if (length > static_cast<uint64_t>(INT64_MAX)) length = INT64_MAX;
  size_t got = fread(buffer, 1, length, f);
  // A short read is the end of the file unless the file reports an error;
  // an error must not pass for a clean end.
  if (got < length && ferror(f)) {
    clearerr(f);
    return TORSACORE_E_IO;
  }
  return static_cast<int64_t>(got);
}

int64_t stdioWrite(TorsaCore_Stream* stream, const void* data, uint64_t length) {
  FILE* f = fileOf(stream);
  if (f == nullptr) return TORSACORE_E_NOT_READY;
  if (length == 0) return 0;
  if (data == nullptr || length > static_cast<uint64_t>(INT64_MAX)) return TORSACORE_E_BAD_ARG;
  if (fwrite(data, 1, length, f) < length) {
    clearerr(f);
    return TORSACORE_E_IO;
  }
  return static_cast<int64_t>(length);
}

TorsaCore_Result stdioSeek(TorsaCore_Stream* stream, int64_t offset, int32_t whence) {
  FILE* f = fileOf(stream);
  if (f == nullptr) return TORSACORE_E_NOT_READY;
  // The target is worked out here so that a target before the start or past
  // the largest offset is refused rather than left to overflow.
  int64_t target = offset;
  if (whence == TORSACORE_SEEK_CUR) {
    off_t current = ftello(f);
    if (current < 0) return TORSACORE_E_IO;
    if (offset > 0 && current > INT64_MAX - offset) return TORSACORE_E_IO;
    target = current + offset;
  }
  if (target < 0) return TORSACORE_E_IO;
  if (fseeko(f, static_cast<off_t>(target), SEEK_SET) != 0) return TORSACORE_E_IO;
  return TORSACORE_OK;
}

TorsaCore_Result stdioFlush(TorsaCore_Stream* stream, int32_t /*flag*/) {
  FILE* f = fileOf(stream);
  if (f == nullptr) return TORSACORE_E_NOT_READY;
  return fflush(f) == 0 ? TORSACORE_OK : TORSACORE_E_IO;
}

const TorsaCore_Stream_Ops kStdioOps = {stdioRead, stdioWrite, stdioSeek, stdioFlush};

}  // namespace

TorsaCore_Result fio_openStdio(TorsaCore_File_Stream* s, const char* path) {
  if (s == nullptr) return TORSACORE_E_BAD_ARG;
  s->stream.ops = &kStdioOps;
  s->file = nullptr;
  if (path == nullptr) return TORSACORE_E_NOT_FOUND;
  FILE* f = fopen(path, "rb");
  if (f == nullptr) return TORSACORE_E_NOT_FOUND;
  // POSIX lets fopen open a directory, whose reads then fail; it counts as
  // a file that cannot be opened.
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    fclose(f);
    return TORSACORE_E_NOT_FOUND;
  }
  s->file = f;
  return TORSACORE_OK;
}

TorsaCore_Result fio_close(TorsaCore_File_Stream* s) {
  if (s == nullptr) return TORSACORE_E_BAD_ARG;
  if (s->file == nullptr) return TORSACORE_E_NOT_READY;
  // Nothing is written through these streams, so a failing fclose loses
  // nothing; the FILE is gone either way.
  fclose(s->file);
  s->file = nullptr;
  return TORSACORE_OK;
}

TorsaCore_Result fio_closeFree(TorsaCore_File_Stream* s) {
  if (s == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result r = fio_close(s);
  free(s);
  return r;
}
