// Stateless copies into and out of a byte ring whose counters the caller
// keeps. Each call copies one contiguous piece: no further than the ring's
// end, the caller's remaining length or its space (or available bytes); a
// caller that wants to cross the wrap calls again.
#pragma once

#include <cstdint>

struct TorsaCore_Ring {
  uint8_t* base;
  uint64_t capacity;
};

// Copies n bytes from *source to base + *writePosition; then *source += n,
// *remaining -= n, *space -= n and *writePosition += n, back to 0 at the
// capacity. A position outside the ring copies nothing. -> n
uint64_t util_ringCopyIn(const TorsaCore_Ring* ring, const uint8_t** source, uint64_t* remaining,
                         uint64_t* writePosition, uint64_t* space);
// The mirror image, from base + *readPosition to *destination. -> n
uint64_t util_ringCopyOut(const TorsaCore_Ring* ring, uint8_t** destination, uint64_t* remaining,
                          uint64_t* readPosition, uint64_t* available);
