// Single-producer, single-consumer byte FIFO over a caller's buffer; the
// command server's reply ring is one. The reader touches only the read
// position and the consumed totals, the writer only the write position and
// the produced totals, so the two sides may run on different threads without
// a lock. Each total has a copy per side: a side may consume or produce first
// and publish later. The published copies are atomics; a release store after
// the bytes are copied and an acquire load before they are used order the
// buffer itself.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/interface/torsacore.h"

struct TorsaCore_Byte_Fifo {
  uint8_t* base;
  uint64_t capacity;
  uint64_t readPosition;   // reader's, 0..capacity-1
  uint64_t writePosition;  // writer's, 0..capacity-1
  uint64_t consumedByReader;
  std::atomic<uint64_t> consumedForWriter;  // published by the reader
  uint64_t producedByWriter;
  std::atomic<uint64_t> producedForReader;  // published by the writer
};

enum { TORSACORE_FIFO_CAPACITY = 65536 };

// buffer must hold TORSACORE_FIFO_CAPACITY bytes. -> 0
TorsaCore_Result util_fifoInit(TorsaCore_Byte_Fifo* fifo, void* buffer);
// Empties the FIFO; neither side may be using it meanwhile. -> 0
TorsaCore_Result util_fifoReset(TorsaCore_Byte_Fifo* fifo);
// Reader side: bytes published and not yet consumed.
uint64_t util_fifoReadable(TorsaCore_Byte_Fifo* fifo);
// Writer side: room handed back by the reader and not yet filled.
uint64_t util_fifoWritable(TorsaCore_Byte_Fifo* fifo);
// -> bytes copied out, at most the readable count; 0 when empty.
uint64_t util_fifoRead(TorsaCore_Byte_Fifo* fifo, void* destination, uint64_t length);
// -> bytes copied in, at most the writable count; 0 when full.
uint64_t util_fifoWrite(TorsaCore_Byte_Fifo* fifo, const void* source, uint64_t length);
// Drops up to length readable bytes and hands their room back. -> bytes dropped
uint64_t util_fifoSkip(TorsaCore_Byte_Fifo* fifo, uint64_t length);
// Reader side, for bytes read in place: moves the read position on by length
// (wrapping, any length) and counts them consumed, but keeps their room until
// util_fifoReleaseRead. The caller advances only over bytes it has read.
// -> the new read position
uint64_t util_fifoAdvanceRead(TorsaCore_Byte_Fifo* fifo, uint64_t length);
// Reader side: hands the room of length consumed bytes back to the writer.
void util_fifoReleaseRead(TorsaCore_Byte_Fifo* fifo, uint64_t length);
// Writer side: publishes length bytes the writer has put in place and counted
// in its own produced total.
void util_fifoCommitWrite(TorsaCore_Byte_Fifo* fifo, uint64_t length);
