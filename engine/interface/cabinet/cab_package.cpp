// The package walk and the process-wide grids.
//
// A package the host mapped from its file is not copied: the walk maps the
// same file region again (cab_file_view) and the grids point into that view,
// which lives until the last grid in it is released. Other bytes, or a grid
// not aligned for floats, are copied as before.
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/interface/cabinet/cab_file_view.h"
#include "engine/interface/cabinet/cab_package.h"

const char CABPKG_MAGIC[CABPKG_MAGIC_BYTES] = {'`', 'c', 'a', 'b', 'p', 'k', 'g', '@', '\0'};

namespace {

// One pointer per cabinet. Instances being set up on different threads may
// meet the same cabinet at once; the first grid published wins and the
// others are dropped, so every instance plays the same copy.
std::atomic<float*> g_grids[CABPKG_CABINETS];
std::atomic<int32_t> g_holds{0};

// The views grids point into. The lock is held over a walk that may publish
// grids from a view and over every release, so a grid is never freed as a
// copy while it lies in a view, nor a view closed under a grid.
constexpr int32_t kMaxViews = 8;
std::mutex g_viewLock;
CabFileView g_views[kMaxViews];

bool inView(const CabFileView& view, const void* p) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  const uintptr_t base = reinterpret_cast<uintptr_t>(view.base);
  return view.base != nullptr && at >= base && at < base + view.length;
}

int32_t viewHolding(const void* p) {
  for (int32_t v = 0; v < kMaxViews; ++v)
    if (inView(g_views[v], p)) return v;
  return -1;
}

int32_t freeViewSlot() {
  for (int32_t v = 0; v < kMaxViews; ++v)
    if (g_views[v].base == nullptr) return v;
  return -1;
}

bool anyGridIn(const CabFileView& view) {
  for (int32_t cab = 0; cab < CABPKG_CABINETS; ++cab)
    if (inView(view, g_grids[cab].load(std::memory_order_acquire))) return true;
  return false;
}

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
// The grid of an entry whose bounds are checked, published in place from the
// view's copy of the entry; one the view cannot hold in place is copied.
TorsaCore_Result loadInPlace(int32_t cab, const uint8_t* entry, bool* published) {
  if (g_grids[cab].load(std::memory_order_acquire) != nullptr) return TORSACORE_OK;
  const uint8_t* data = entry + readU32(entry + CABPKG_ENTRY_DATA_AT);
  if (reinterpret_cast<uintptr_t>(data) % alignof(float) != 0) return cabpkg_load(cab, entry);
  float* grid = reinterpret_cast<float*>(const_cast<uint8_t*>(data));  // read only, like the view
  float* none = nullptr;
  if (g_grids[cab].compare_exchange_strong(none, grid, std::memory_order_acq_rel)) *published = true;
  return TORSACORE_OK;
}

// mirror: the view's copy of block, or null to copy grids. Bounds are
// checked on the host's bytes; the view holds the same bytes at the same
// offsets.
TorsaCore_Result walk(const uint8_t* block, int32_t size, int32_t* loaded, const uint8_t* mirror,
                      bool* published) {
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
    const TorsaCore_Result r =
        mirror != nullptr ? loadInPlace(cab, mirror + start, published) : cabpkg_load(cab, entry);
    if (r != TORSACORE_OK) return r;
    ++*loaded;
  }
  return TORSACORE_OK;
}

// The walk over a view of the block's file when there is one.
TorsaCore_Result walkShared(const uint8_t* block, int32_t size, int32_t* loaded) {
  std::lock_guard<std::mutex> hold(g_viewLock);
  CabFileView view{nullptr, 0};
  const uint8_t* mirror = nullptr;
  const int32_t slot = freeViewSlot();
  const bool viewed = std::endian::native == std::endian::little && slot >= 0 && block != nullptr && size > 0 &&
                      cabview_open(block, static_cast<uint64_t>(size), &view, &mirror);
  bool published = false;
  const TorsaCore_Result r = walk(block, size, loaded, viewed ? mirror : nullptr, &published);
  if (viewed) {
    if (published)
      g_views[slot] = view;
    else
      cabview_close(&view);
  }
  return r;
}

}  // namespace

bool cabpkg_isPackage(const uint8_t* block, int32_t size) {
  return block != nullptr && size >= CABPKG_MAGIC_BYTES && std::memcmp(block, CABPKG_MAGIC, CABPKG_MAGIC_BYTES) == 0;
}

TorsaCore_Result cabpkg_parse(const uint8_t* block, int32_t size) {
  int32_t loaded = 0;
  return walkShared(block, size, &loaded);
}

int32_t cabpkg_loadQuietly(const uint8_t* block, int32_t size) {
  int32_t loaded = 0;
  walkShared(block, size, &loaded);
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
  std::lock_guard<std::mutex> hold(g_viewLock);
  float* grid = g_grids[cab].exchange(nullptr, std::memory_order_acq_rel);
  const int32_t v = viewHolding(grid);
  if (v < 0) {
    std::free(grid);
  } else if (!anyGridIn(g_views[v])) {
    cabview_close(&g_views[v]);
  }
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
