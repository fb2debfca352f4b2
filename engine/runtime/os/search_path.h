// Resource lookup over up to two directories, tried in order.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "engine/runtime/os/file_stream.h"
#include "engine/runtime/os/path.h"

struct TorsaCore_Search_Path {
  char dirs[2][FIO_PATH_CAP];  // terminated texts; one without a terminator is skipped
  uint32_t count;              // directories in use; above 2 counts as 2
};

// Opens the first existing joined path "rb" into a new calloc'd stream
// (release it with fio_closeFree). When that open fails, later directories
// are not tried. -> 0, -3 (no name or null argument), -9 (no memory) or -21.
TorsaCore_Result fio_searchOpen(const TorsaCore_Search_Path* sp, const char* name,
                                TorsaCore_File_Stream** out);

// The size of the first existing joined path. -> 0, -3 or -21.
TorsaCore_Result fio_searchSize(const TorsaCore_Search_Path* sp, const char* name, uint64_t* outSize);

// outPath: FIO_PATH_CAP bytes. -> true with the first existing joined path in
// outPath; false with outPath empty.
bool fio_searchFind(const TorsaCore_Search_Path* sp, const char* name, char* outPath);
