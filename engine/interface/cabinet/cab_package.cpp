// The package walk and the process-wide grids.
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "engine/interface/cabinet/cab_package.h"

const char CABPKG_MAGIC[CABPKG_MAGIC_BYTES] = {'`', 'c', 'a', 'b', 'p', 'k', 'g', '@', '\0'};

namespace {

// One pointer per cabinet. Instances being set up on different threads may
// meet the same cabinet at once; the first grid published wins and the
// others are dropped, so every instance plays the same copy.
std::atomic<float*> g_grids[CABPKG_CABINETS];
std::atomic<int32_t> g_holds{0};

uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool validCab(int32_t cab) { return cab >= 0 && cab < CABPKG_CABINETS; }

// The key at the entry head, or CABPKG_NO_CABINET when it is unknown or not
// terminated inside its field.
int32_t keyIndex(const uint8_t* entry) {
  const char* key = reinterpret_cast<const char*>(entry + CABPKG_ENTRY_KEY_AT);
  if (std::memchr(key, 0, CABPKG_KEY_BYTES) == nullptr) return CABPKG_NO_CABINET;
  return cabpkg_cabIndexForKey(key);
}

// Every bound is checked in 64 bits against the block before any byte past
// the header is read, so no offset or count in the data can lead outside it.
TorsaCore_Result walk(const uint8_t* block, int32_t size, int32_t* loaded) {
  *loaded = 0;
  if (block == nullptr || size < 0) return TORSACORE_E_BAD_ARG;
  const uint64_t total = static_cast<uint64_t>(size);
  uint64_t count = 1;
  uint64_t area = 0;
  const bool package = cabpkg_isPackage(block, size);
  if (package) {
    if (total < CABPKG_HEADER_BYTES) return TORSACORE_E_TRUNCATED;
    count = readU32(block + 12);
    area = readU32(block + 16);
  }
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t offset = 0;
    if (package) {
      const uint64_t at = CABPKG_HEADER_BYTES + 4 * i;
      if (at + 4 > total) return TORSACORE_E_TRUNCATED;
      offset = readU32(block + at);
    }
    const uint64_t start = area + offset;
    if (start + CABPKG_ENTRY_HEAD_BYTES > total) return TORSACORE_E_TRUNCATED;
    const uint8_t* entry = block + start;
    const int32_t cab = keyIndex(entry);
    if (cab == CABPKG_NO_CABINET) return TORSACORE_E_UNSUPPORTED;
    const uint64_t data = readU32(entry + CABPKG_ENTRY_DATA_AT);
    if (start + data + CABPKG_GRID_BYTES > total) return TORSACORE_E_TRUNCATED;
    const TorsaCore_Result r = cabpkg_load(cab, entry);
    if (r != TORSACORE_OK) return r;
    ++*loaded;
  }
  return TORSACORE_OK;
}

}  // namespace

bool cabpkg_isPackage(const uint8_t* block, int32_t size) {
  return block != nullptr && size >= CABPKG_MAGIC_BYTES && std::memcmp(block, CABPKG_MAGIC, CABPKG_MAGIC_BYTES) == 0;
}

TorsaCore_Result cabpkg_parse(const uint8_t* block, int32_t size) {
  int32_t loaded = 0;
  return walk(block, size, &loaded);
}

int32_t cabpkg_loadQuietly(const uint8_t* block, int32_t size) {
  int32_t loaded = 0;
  walk(block, size, &loaded);
  return loaded;
}

TorsaCore_Result cabpkg_load(int32_t cab, const uint8_t* entry) {
  if (!validCab(cab) || entry == nullptr) return TORSACORE_E_BAD_ARG;
  if (g_grids[cab].load(std::memory_order_acquire) != nullptr) return TORSACORE_OK;
  float* grid = static_cast<float*>(std::malloc(CABPKG_GRID_BYTES));
  if (grid == nullptr) return TORSACORE_E_SYSTEM;
  const uint8_t* data = entry + readU32(entry + CABPKG_ENTRY_DATA_AT);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(grid, data, CABPKG_GRID_BYTES);
  } else {
    for (uint64_t k = 0; k < CABPKG_GRID_FLOATS; ++k) grid[k] = std::bit_cast<float>(readU32(data + 4 * k));
  }
  float* none = nullptr;
  if (!g_grids[cab].compare_exchange_strong(none, grid, std::memory_order_acq_rel)) std::free(grid);
  return TORSACORE_OK;
}

void cabpkg_free(int32_t cab) {
  if (!validCab(cab)) return;
  std::free(g_grids[cab].exchange(nullptr, std::memory_order_acq_rel));
}

const float* cabpkg_grid(int32_t cab) {
  return validCab(cab) ? g_grids[cab].load(std::memory_order_acquire) : nullptr;
}

const float* cabpkg_response(int32_t cab, int32_t mic, int32_t distance, int32_t position, int32_t angle) {
  const float* grid = cabpkg_grid(cab);
  if (grid == nullptr || mic < 0 || mic >= CABPKG_MICS || distance < 0 || distance >= CABPKG_DISTANCES ||
      position < 0 || position >= CABPKG_POSITIONS || angle < 0 || angle >= CABPKG_ANGLES)
    return nullptr;
  const int32_t r = ((mic * CABPKG_DISTANCES + distance) * CABPKG_POSITIONS + position) * CABPKG_ANGLES + angle;
  return grid + static_cast<uint64_t>(r) * CABPKG_TAPS;
}

void cabpkg_retainGrids(void) { g_holds.fetch_add(1, std::memory_order_acq_rel); }

void cabpkg_releaseGrids(void) {
  int32_t holds = g_holds.load(std::memory_order_acquire);
  while (holds > 0 && !g_holds.compare_exchange_weak(holds, holds - 1, std::memory_order_acq_rel)) {
  }
  if (holds != 1) return;
  for (int32_t cab = 0; cab < CABPKG_CABINETS; ++cab) cabpkg_free(cab);
}

int32_t cabpkg_gridHolds(void) { return g_holds.load(std::memory_order_acquire); }
