// TorsaCore: the modelling engine's public interface.
//
// The engine is a procedural library: plain records, integer handles and
// tables of function pointers. Every entry returns a TorsaCore_Result.
#pragma once

#include <cstdint>

extern "C" {

// 0 (or a small positive information value) on success, a negative code on
// failure. Codes pass upward unchanged.
typedef int32_t TorsaCore_Result;

enum {
  TORSACORE_OK = 0,
  TORSACORE_TRUE = 1,            // bool true; internally also "changed"
  TORSACORE_NOTHING_DONE = 2,    // the caller's buffer was null or empty

  TORSACORE_E_SYSTEM = -1,       // a system call failed (mutex, event, thread)
  TORSACORE_E_BAD_ARG = -3,      // null pointer, index or id out of range
  TORSACORE_E_NOT_READY = -4,    // object not bound / slot empty / not the owner
  TORSACORE_E_NO_HANDLER = -7,   // a required callback, stream or handler is missing
  TORSACORE_E_NO_RECORD = -9,    // no free record, or areas do not fit
  TORSACORE_E_TRUNCATED = -10,   // the cabinet package is truncated
  TORSACORE_E_BAD_MAGIC = -14,   // wrong magic number
  TORSACORE_E_NEGATIVE_SIZE = -17,
  TORSACORE_E_NO_ROOM = -19,     // a table or list is full, or the budget is spent
  TORSACORE_E_NOT_FOUND = -21,   // also: a file that cannot be opened
  TORSACORE_E_TIMEOUT = -28,
  TORSACORE_E_NO_SUBSCRIPTION = -29,
  TORSACORE_E_NO_LOOPER_RECORD = -32,
  TORSACORE_E_BAD_HANDLE = -33,
  TORSACORE_E_NOTHING_TO_MOVE = -35,
  TORSACORE_E_IO = -38,          // a file call or a thread wait failed
  TORSACORE_E_SHORT_READ = -41,  // a stream ended before the requested data
  TORSACORE_E_TOO_LONG = -42,    // path of 256 or more, buffer too small
  TORSACORE_E_NOT_CREATED = -44, // engine not ready, or no such instance
  TORSACORE_E_UNSUPPORTED = -45,
  TORSACORE_E_RANGE = -46,
  TORSACORE_E_BAD_KIND = -47,
  TORSACORE_E_BAD_POSITION = -301,
  TORSACORE_E_BAD_MODEL = -302,
  TORSACORE_E_WRONG_KIND = -303,
  TORSACORE_E_SPLIT_PLACE = -304,
  TORSACORE_E_LOOPER_PLACED = -305,
  TORSACORE_E_LIMITS = -306,
  TORSACORE_E_BUSY = -307,
};

// The engine's stream interface, implemented by the client's resource streams
// and by the engine's own file streams. A stream record begins with a pointer
// to its operations; the rest belongs to the implementation.
struct TorsaCore_Stream;

enum {
  TORSACORE_SEEK_SET = 0,  // from the start; any value but 1 counts as this
  TORSACORE_SEEK_CUR = 1,  // from the current position
};

struct TorsaCore_Stream_Ops {
  // -> bytes read (0..length) or a negative code
  int64_t (*read)(TorsaCore_Stream* stream, void* buffer, uint64_t length);
  // -> bytes written or a negative code
  int64_t (*write)(TorsaCore_Stream* stream, const void* data, uint64_t length);
  // -> 0 or a negative code
  TorsaCore_Result (*seek)(TorsaCore_Stream* stream, int64_t offset, int32_t whence);
  // -> 0 or a negative code
  TorsaCore_Result (*flush)(TorsaCore_Stream* stream, int32_t flag);
};

struct TorsaCore_Stream {
  const TorsaCore_Stream_Ops* ops;
};

}  // extern "C"
