// Checked reads from a resource stream. Resource streams come from outside
// the engine, so every table a reader follows is first compared with the
// stream's length; a reference past the end fails as a short read (-41)
// before anything is read from it.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

// Resource streams may be shared between threads: a host can hand one
// stream to several instances, and one file serves as both the model
// database and the named-entry index. Every read here holds the process's
// stream lock from its seek to its last byte, so that no other thread moves
// the position in between. The lock is held for nothing else: it comes last
// in the lock order and its holder never waits for another thread.
void res_lockStreams(void);
void res_unlockStreams(void);

// Measures the stream by probing single bytes (the stream interface has no
// size query): O(log length) seeks and reads. -> 0 or the stream's error.
TorsaCore_Result res_streamLength(TorsaCore_Stream* stream, uint64_t* out);

// Seeks to offset and reads exactly bytes bytes into out; the range must lie
// within length. -> 0, -41 (outside the stream or the stream ended early)
// or the stream's error.
TorsaCore_Result res_readRecordAt(TorsaCore_Stream* stream, uint64_t length, uint64_t offset, void* out,
                                  uint64_t bytes);

// Reads count entries of entryBytes each, starting with entry first of the
// table at offset table. -> 0, -41 or the stream's error.
TorsaCore_Result res_readEntryRun(TorsaCore_Stream* stream, uint64_t length, uint64_t table, uint64_t first,
                                  uint64_t count, uint64_t entryBytes, void* out);

// Whether bytes bytes at offset lie within length, without overflow.
bool res_rangeFits(uint64_t length, uint64_t offset, uint64_t bytes);
