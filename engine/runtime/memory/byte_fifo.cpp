#include "engine/runtime/memory/byte_fifo.h"

#include <algorithm>
#include <cstring>

namespace {

uint64_t wrapped(uint64_t position, uint64_t step, uint64_t capacity) {
  if (capacity == 0) return 0;
  // The remainder wraps an advance of any length, however many times it
  // goes round, without overflowing the sum.
  return (position % capacity + step % capacity) % capacity;
}

}  // namespace

TorsaCore_Result util_fifoInit(TorsaCore_Byte_Fifo* fifo, void* buffer) {
  fifo->base = static_cast<uint8_t*>(buffer);
  fifo->capacity = TORSACORE_FIFO_CAPACITY;
  return util_fifoReset(fifo);
}

TorsaCore_Result util_fifoReset(TorsaCore_Byte_Fifo* fifo) {
  fifo->readPosition = 0;
  fifo->writePosition = 0;
  fifo->consumedByReader = 0;
  fifo->consumedForWriter.store(0, std::memory_order_relaxed);
  fifo->producedByWriter = 0;
  fifo->producedForReader.store(0, std::memory_order_relaxed);
  return TORSACORE_OK;
}

uint64_t util_fifoReadable(TorsaCore_Byte_Fifo* fifo) {
  return fifo->producedForReader.load(std::memory_order_acquire) - fifo->consumedByReader;
}

uint64_t util_fifoWritable(TorsaCore_Byte_Fifo* fifo) {
  return fifo->consumedForWriter.load(std::memory_order_acquire) + fifo->capacity - fifo->producedByWriter;
}

uint64_t util_fifoRead(TorsaCore_Byte_Fifo* fifo, void* destination, uint64_t length) {
  uint64_t available = util_fifoReadable(fifo);
  auto* out = static_cast<uint8_t*>(destination);
  uint64_t copied = 0;
  // At most two pieces: up to the end of the buffer, then from its start.
  while (length > 0) {
    const uint64_t piece = std::min({available, fifo->capacity - fifo->readPosition, length});
    if (piece == 0) break;
    std::memcpy(out + copied, fifo->base + fifo->readPosition, piece);
    fifo->readPosition += piece;
    if (fifo->readPosition == fifo->capacity) fifo->readPosition = 0;
    copied += piece;
    length -= piece;
    available -= piece;
  }
  if (copied > 0) {
    fifo->consumedByReader += copied;
    fifo->consumedForWriter.fetch_add(copied, std::memory_order_release);
  }
  return copied;
}

uint64_t util_fifoWrite(TorsaCore_Byte_Fifo* fifo, const void* source, uint64_t length) {
  uint64_t space = util_fifoWritable(fifo);
  const auto* in = static_cast<const uint8_t*>(source);
  uint64_t copied = 0;
  while (length > 0) {
    const uint64_t piece = std::min({space, fifo->capacity - fifo->writePosition, length});
    if (piece == 0) break;
    std::memcpy(fifo->base + fifo->writePosition, in + copied, piece);
    fifo->writePosition += piece;
    if (fifo->writePosition == fifo->capacity) fifo->writePosition = 0;
    copied += piece;
    length -= piece;
    space -= piece;
  }
  if (copied > 0) {
    fifo->producedByWriter += copied;
    fifo->producedForReader.fetch_add(copied, std::memory_order_release);
  }
  return copied;
}

uint64_t util_fifoSkip(TorsaCore_Byte_Fifo* fifo, uint64_t length) {
  const uint64_t dropped = std::min(util_fifoReadable(fifo), length);
  if (dropped == 0) return 0;
  fifo->readPosition = wrapped(fifo->readPosition, dropped, fifo->capacity);
  fifo->consumedByReader += dropped;
  fifo->consumedForWriter.fetch_add(dropped, std::memory_order_release);
  return dropped;
}

uint64_t util_fifoAdvanceRead(TorsaCore_Byte_Fifo* fifo, uint64_t length) {
  fifo->readPosition = wrapped(fifo->readPosition, length, fifo->capacity);
  fifo->consumedByReader += length;
  return fifo->readPosition;
}

void util_fifoReleaseRead(TorsaCore_Byte_Fifo* fifo, uint64_t length) {
  fifo->consumedForWriter.fetch_add(length, std::memory_order_release);
}

void util_fifoCommitWrite(TorsaCore_Byte_Fifo* fifo, uint64_t length) {
  fifo->producedForReader.fetch_add(length, std::memory_order_release);
}
