#include "engine/interface/cab_package.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/runtime/le_bytes.h"

namespace {

// The package text the host's data carries for each cabinet index.
const char* const kKeys[TORSACORE_CABINETS] = {
    "4x12_greenback", "4x12_vintage", "4x12_modern",  "4x12_recto",  "4x12_jubilee", "4x12_blackback",
    "2x12_blue",      "2x12_alnico",  "2x12_studio",  "2x12_boutique", "2x12_open",  "2x12_closed",
};

const char kMagic[9] = {'`', 'c', 'a', 'b', 'p', 'k', 'g', '@', 0};

// The shared cabinets: instances set up on different threads walk their
// packages under their own locks only, so the table has a lock of its own.
struct Shared {
  std::mutex lock;
  int32_t users[TORSACORE_CABINETS];
  // The cabinet's grid once loaded: a copy of its own, so that it outlives
  // the package block of the instance that brought it.
  void* grids[TORSACORE_CABINETS];
};

Shared& shared() {
  static Shared s;
  return s;
}

void take(int32_t cabinet, TorsaCore_Cab_Users* users) {
  uint32_t bit = 1u << cabinet;
  Shared& s = shared();
  std::lock_guard<std::mutex> hold(s.lock);
  if (*users & bit) return;
  *users |= bit;
  ++s.users[cabinet];
}

}  // namespace

bool cabpkg_isPackage(const uint8_t* block, int64_t size) {
  return block && size >= static_cast<int64_t>(sizeof kMagic) && std::memcmp(block, kMagic, sizeof kMagic) == 0;
}

int32_t cabpkg_cabIndexForKey(const char* key, int32_t capacity) {
  if (!key || capacity <= 0) return TORSACORE_CAB_NONE;
  size_t length = strnlen(key, static_cast<size_t>(capacity));
  if (length == static_cast<size_t>(capacity)) return TORSACORE_CAB_NONE;  // not terminated inside its field
  for (int32_t i = 0; i < TORSACORE_CABINETS; ++i) {
    if (std::strcmp(key, kKeys[i]) == 0) return i;
  }
  return TORSACORE_CAB_NONE;
}

int32_t cabpkg_cabIndexForModel(int32_t modelId) {
  static const int32_t kModels[TORSACORE_CABINETS][2] = {
      {347, 501}, {349, 502}, {345, 499}, {337, 495}, {343, 496}, {353, 503},
      {339, 494}, {326, 497}, {335, 498}, {341, 500}, {351, 504}, {355, 505},
  };
  for (int32_t i = 0; i < TORSACORE_CABINETS; ++i) {
    if (kModels[i][0] == modelId || kModels[i][1] == modelId) return i;
  }
  return TORSACORE_CAB_NONE;
}

const char* cabpkg_keyOf(int32_t cabinet) {
  return cabinet >= 0 && cabinet < TORSACORE_CABINETS ? kKeys[cabinet] : nullptr;
}

int32_t cabpkg_walk(const uint8_t* block, int64_t size, TorsaCore_Cab_Users* users) {
  if (!block || size <= 0) return 0;
  const uint8_t* area = block;
  int64_t usable = size;
  uint32_t count = 1;
  const uint8_t* offsets = nullptr;
  if (cabpkg_isPackage(block, size)) {
    if (size < TORSACORE_CAB_HEADER_BYTES) return 0;
    count = util_loadU32(block + 12);
    uint32_t areaOffset = util_loadU32(block + 16);
    if (areaOffset > static_cast<uint64_t>(size)) return 0;
    // The offset table itself must lie inside the block.
    if (count > static_cast<uint64_t>(size - TORSACORE_CAB_HEADER_BYTES) / 4) return 0;
    area = block + areaOffset;
    usable = size - areaOffset;
    offsets = block + TORSACORE_CAB_HEADER_BYTES;
  }
  int32_t taken = 0;
  for (uint32_t n = 0; n < count; ++n) {
    uint64_t offset = offsets ? util_loadU32(offsets + 4 * n) : 0;
    // The entry's head (through its data offset) must fit before its key is read.
    if (offset > static_cast<uint64_t>(usable) || static_cast<uint64_t>(usable) - offset < TORSACORE_CAB_ENTRY_HEAD) {
      break;
    }
    const uint8_t* entry = area + offset;
    int32_t cabinet = cabpkg_cabIndexForKey(reinterpret_cast<const char*>(entry + TORSACORE_CAB_KEY_OFFSET),
                                            TORSACORE_CAB_KEY_BYTES);
    if (cabinet == TORSACORE_CAB_NONE) break;
    take(cabinet, users);
    ++taken;
  }
  return taken;
}

void cabpkg_releaseUsers(TorsaCore_Cab_Users* users) {
  Shared& s = shared();
  std::lock_guard<std::mutex> hold(s.lock);
  for (int32_t i = 0; i < TORSACORE_CABINETS; ++i) {
    if (!(*users & (1u << i))) continue;
    if (--s.users[i] == 0) {
      std::free(s.grids[i]);
      s.grids[i] = nullptr;
    }
  }
  *users = 0;
}

int32_t cabpkg_userCount(int32_t cabinet) {
  if (cabinet < 0 || cabinet >= TORSACORE_CABINETS) return 0;
  Shared& s = shared();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.users[cabinet];
}
