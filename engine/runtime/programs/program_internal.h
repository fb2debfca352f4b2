// Helpers shared by the program loader's source files.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "engine/runtime/programs/program.h"

namespace prog_int {

// `words` words at word `offset`, or null when they do not all lie inside
// the image.
inline const uint32_t* at(const TorsaCore_Program_Image* img, uint64_t offset, uint64_t words) {
  if (offset > img->count || words > img->count - offset) return nullptr;
  return img->words + offset;
}
inline uint32_t* atMut(const TorsaCore_Program_Image* img, uint64_t offset, uint64_t words) {
  return const_cast<uint32_t*>(at(img, offset, words));
}

// A counted path {count, index...} at `offset`, or null outside the image.
inline const uint32_t* path(const TorsaCore_Program_Image* img, uint64_t offset) {
  const uint32_t* head = at(img, offset, 1);
  if (head == nullptr) return nullptr;
  return at(img, offset, uint64_t{head[0]} + 1);
}

inline bool built(const TorsaCore_Program_Instance* p) {
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(p->built)).load(std::memory_order_acquire) != 0;
}
inline void setBuilt(TorsaCore_Program_Instance* p, bool on) {
  std::atomic_ref<int32_t>(p->built).store(on ? 1 : 0, std::memory_order_release);
}

// Zeroes n instance records; the built flag, which other threads may read
// through a port, is cleared atomically.
inline void clearInstances(TorsaCore_Program_Instance* p, uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) {
    setBuilt(&p[i], false);
    std::memset(static_cast<void*>(&p[i].arenas), 0, sizeof p[i].arenas);
    uint8_t* rest = reinterpret_cast<uint8_t*>(&p[i].tables);
    std::memset(rest, 0, sizeof p[i] - (rest - reinterpret_cast<uint8_t*>(&p[i])));
  }
}

// Reserves n units of `unit` bytes; false when they would pass end. A
// reservation of nothing succeeds anywhere.
inline bool reserve(TorsaCore_Arena* a, uint64_t n, uint64_t unit, uint8_t** out) {
  *out = a->current;
  if (n == 0) return true;
  if (a->current == nullptr || n > UINT64_MAX / unit) return false;
  const uint64_t bytes = n * unit;
  if (bytes > static_cast<uint64_t>(a->end - a->current)) return false;
  a->current += bytes;
  std::memset(*out, 0, bytes);
  return true;
}

inline uint64_t stateUnits(uint64_t bytes) {
  return (bytes + (PROG_STATE_ALIGN - 1)) / PROG_STATE_ALIGN;
}

constexpr uint64_t kUnit[PROG_ARENA_COUNT] = {PROG_INSTANCE_BYTES, PROG_NODE_BYTES, PROG_STATE_ALIGN,
                                              PROG_POINTER_BYTES,  PROG_LINK_BYTES, PROG_INT_BYTES};

}  // namespace prog_int
