// Engine path texts. Every path the engine opens goes through
// fio_normalisePath first: backslash and slash both separate, and the result
// uses '/' only, so the same resource paths work on every platform.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/interface/torsacore.h"

// Size of an engine path buffer: 255 characters and the terminator.
enum { FIO_PATH_CAP = 256 };

struct TorsaCore_File_Status {
  uint32_t isDirectory;  // 1 when the path names a directory
  uint64_t size;         // bytes
};

// out: FIO_PATH_CAP bytes. Separators become '/', runs of them collapse into
// one, a leading one stays, a trailing one goes; "/" alone becomes "".
// -> 0, -3 (null argument) or -42 (path of 256 characters or more).
TorsaCore_Result fio_normalisePath(char* out, const char* path);

// The same rules without the length limit; with dropLeading set a separator at
// the very start goes too. out must hold strlen(path) + 1 bytes (the result
// is never longer than the input). -> the output length.
size_t fio_normaliseLen(const char* path, char* out, int32_t dropLeading);

// out: FIO_PATH_CAP bytes. Joins dir and name with one '/' and normalises the
// result; a null or empty dir means none, so name is only normalised.
// -> 0, -3 (no name) or -42 (the joined path does not fit).
TorsaCore_Result fio_joinPath(char* out, const char* dir, const char* name);

bool fio_exists(const char* path);
// -> 0, or -21 when the path's status cannot be read.
TorsaCore_Result fio_status(const char* path, TorsaCore_File_Status* out);
