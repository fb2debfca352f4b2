#include "engine/runtime/memory/pool.h"

#include <cstddef>
#include <cstdlib>

static_assert(TORSACORE_POOL_CHUNK_HEADER >= sizeof(void*));
static_assert(TORSACORE_POOL_CHUNK_HEADER % alignof(std::max_align_t) == 0);

namespace {

constexpr uint64_t kChunkBlockBytes = 65536;

constexpr TorsaCore_Pool_Class classFor(int index) {
  return TorsaCore_Pool_Class{
      0, nullptr, 0, uint64_t{16} << index, kChunkBlockBytes / (uint64_t{16} << index), nullptr};
}

// Links one chunk of blocks into the class. -> false, class untouched, when
// the chunk cannot be had.
bool refill(TorsaCore_Pool_Class* cls) {
  const uint64_t size = cls->blockSize;
  const uint64_t count = cls->refillCount;
  if (size < sizeof(void*) || count == 0) return false;
  if (count > static_cast<uint64_t>(INT32_MAX - cls->freeCount)) return false;
  if (count > (SIZE_MAX - TORSACORE_POOL_CHUNK_HEADER) / size) return false;
  auto* chunk = static_cast<unsigned char*>(std::malloc(TORSACORE_POOL_CHUNK_HEADER + count * size));
  if (chunk == nullptr) return false;

  *reinterpret_cast<void**>(chunk) = cls->chunkHead;
  cls->chunkHead = chunk;
  // Pushed in address order, so the highest block ends on top and is the
  // first one handed out.
  unsigned char* block = chunk + TORSACORE_POOL_CHUNK_HEADER;
  for (uint64_t i = 0; i < count; ++i, block += size) {
    *reinterpret_cast<void**>(block) = cls->freeHead;
    cls->freeHead = block;
  }
  cls->freeCount += static_cast<int32_t>(count);
  cls->carvedCount += static_cast<int64_t>(count);
  return true;
}

void* take(TorsaCore_Pool_Class* cls) {
  if (cls->freeCount == 0 && !refill(cls)) return nullptr;
  void* block = cls->freeHead;
  cls->freeHead = *static_cast<void**>(block);
  --cls->freeCount;
  return block;
}

}  // namespace

constinit TorsaCore_Pool_Class util_poolTable[TORSACORE_POOL_CLASSES] = {
    classFor(0), classFor(1), classFor(2), classFor(3), classFor(4),
    classFor(5), classFor(6), classFor(7), classFor(8),
};

TorsaCore_Result util_poolsInit() {
  for (int i = 0; i < TORSACORE_POOL_CLASSES; ++i) util_poolTable[i] = classFor(i);
  return TORSACORE_OK;
}

int32_t util_poolClass(uint64_t size) {
  if (size > TORSACORE_POOL_MAX_BLOCK) return -1;
  int32_t index = 0;
  while ((uint64_t{16} << index) < size) ++index;
  return index;
}

void* util_poolAlloc(uint64_t size) {
  const int32_t index = util_poolClass(size);
  if (index < 0) return std::malloc(size);
  return take(&util_poolTable[index]);
}

void util_poolFree(void* block, uint64_t size) {
  if (block == nullptr) return;
  const int32_t index = util_poolClass(size);
  if (index < 0) {
    std::free(block);
    return;
  }
  TorsaCore_Pool_Class* cls = &util_poolTable[index];
  *static_cast<void**>(block) = cls->freeHead;
  cls->freeHead = block;
  ++cls->freeCount;
}

void* util_poolTake(int32_t classIndex) {
  if (classIndex < 0 || classIndex >= TORSACORE_POOL_CLASSES) return nullptr;
  return take(&util_poolTable[classIndex]);
}

TorsaCore_Result util_poolInitOne(TorsaCore_Pool_Class* cls, uint64_t blockSize, uint64_t refillCount) {
  if (cls == nullptr || blockSize < sizeof(void*) || refillCount == 0) return TORSACORE_E_BAD_ARG;
  *cls = TorsaCore_Pool_Class{0, nullptr, 0, blockSize, refillCount, nullptr};
  return TORSACORE_OK;
}

void util_poolReleaseChunks(TorsaCore_Pool_Class* cls) {
  void* chunk = cls->chunkHead;
  while (chunk != nullptr) {
    void* previous = *static_cast<void**>(chunk);
    std::free(chunk);
    chunk = previous;
  }
  // The free list points into the chunks just freed; keeping it would hand
  // out freed memory on the next allocation.
  cls->chunkHead = nullptr;
  cls->freeHead = nullptr;
  cls->freeCount = 0;
  cls->carvedCount = 0;
}

void util_poolsDestroy() {
  for (TorsaCore_Pool_Class& cls : util_poolTable) util_poolReleaseChunks(&cls);
}
