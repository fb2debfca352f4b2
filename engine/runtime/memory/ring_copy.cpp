/*
 * Both copies share one helper that settles the piece length and advances the caller's counters,
 * so the ring address has to be taken before it runs.
 */
#include "engine/runtime/memory/ring_copy.h"

#include <algorithm>
#include <cstring>

namespace {

// -> the piece length, after moving the caller's counters past it.
uint64_t takePiece(const TorsaCore_Ring* ring, uint64_t* remaining, uint64_t* position, uint64_t* space) {
  if (*position >= ring->capacity) return 0;
  // With capacity 16, position 12, 10 remaining and 8 of space, n is 4 and the position wraps to
  // 0; the next call moves 4 more.
  const uint64_t n = std::min({*remaining, *space, ring->capacity - *position});
  *remaining -= n;
  *space -= n;
  *position += n;
  if (*position == ring->capacity) *position = 0;
  return n;
}

}  // namespace

uint64_t util_ringCopyIn(const TorsaCore_Ring* ring, const uint8_t** source, uint64_t* remaining,
                         uint64_t* writePosition, uint64_t* space) {
  uint8_t* at = ring->base + (*writePosition < ring->capacity ? *writePosition : 0);
  const uint64_t n = takePiece(ring, remaining, writePosition, space);
  // An empty piece may come with a null source, which memcpy must not be given even for zero
  // bytes.
  if (n > 0) std::memcpy(at, *source, n);
  *source += n;
  return n;
}

uint64_t util_ringCopyOut(const TorsaCore_Ring* ring, uint8_t** destination, uint64_t* remaining,
                          uint64_t* readPosition, uint64_t* available) {
  const uint8_t* at = ring->base + (*readPosition < ring->capacity ? *readPosition : 0);
  const uint64_t n = takePiece(ring, remaining, readPosition, available);
  if (n > 0) std::memcpy(*destination, at, n);
  *destination += n;
  return n;
}
