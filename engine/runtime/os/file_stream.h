// The engine stream over a run-time library file, opened for reading. The
// instance lifecycle reads its resources through it when the host hands over
// no streams of its own.
#pragma once

#include <cstdio>

#include "engine/interface/torsacore.h"

struct TorsaCore_File_Stream {
  TorsaCore_Stream stream;  // ops first: &s->stream is the engine stream
  FILE* file;               // null when no file is open
};

// Sets the stream's operations and opens path "rb". Directories are refused.
// -> 0, -3 (null stream) or -21 (cannot be opened; the record holds no file).
TorsaCore_Result fio_openStdio(TorsaCore_File_Stream* s, const char* path);

// -> 0, or -4 when no file is open.
TorsaCore_Result fio_close(TorsaCore_File_Stream* s);
// Closes and frees a record that came from calloc (fio_searchOpen makes
// them); the record is freed even when no file was open.
// -> 0, or -4 when no file was open.
TorsaCore_Result fio_closeFree(TorsaCore_File_Stream* s);
