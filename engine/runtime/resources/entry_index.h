// The named-entry index reader (resource stream kind 2): names of programs,
// each found by its CRC-32 and then compared as text.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

struct TorsaCore_Entry_Index {
  TorsaCore_Stream* stream;
  uint32_t entryCount;
  uint32_t word1;     // second header word, kept
  uint64_t byteSize;  // 8 + 12 x entry count: where the names begin
  uint64_t start;     // the index's byte offset in the stream
  uint64_t length;    // the stream's length, measured when opened
};

// The program the engine runs as its application.
#define TORSACORE_APP_PROGRAM_NAME "TorsaPlugin_AppDSP"

// Seeks to offset and reads the index header. -> 0, -3 (no stream), -41
// (the header or the entry table does not fit the stream) or the stream's
// error.
TorsaCore_Result res_openEntryIndex(TorsaCore_Entry_Index* index, TorsaCore_Stream* stream, uint32_t offset);

// The number of the entry named name: *out = the entry number, or -1 when
// none carries the name. -> 0, -3 (no output), -42 (a candidate name of more
// than 95 bytes), -41 (a name outside the stream) or the stream's error.
TorsaCore_Result res_findEntryByName(TorsaCore_Entry_Index* index, const char* name, int32_t* out);

// res_findEntryByName for the application program's name.
TorsaCore_Result res_findProgramEntry(TorsaCore_Entry_Index* index, int32_t* out);
