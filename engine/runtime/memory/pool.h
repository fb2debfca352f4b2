// Size-class pools for engine objects. Nine process-wide classes hand out
// blocks of 16 to 4096 bytes from 64 KiB chunks; larger requests go to the
// system heap. A freed block goes back on its class's free list and is the
// next one handed out, so steady-state allocation costs a pointer pop.
//
// Nothing here locks: the engine uses the pools only while it holds the
// engine lock. Blocks do not record their size; a block is freed with the
// size it was allocated with.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

struct TorsaCore_Pool_Class {
  int32_t freeCount;
  // Each free block's first word links to the next free block.
  void* freeHead;
  int64_t carvedCount;
  uint64_t blockSize;
  // Blocks carved from each chunk.
  uint64_t refillCount;
  // Each chunk begins with a link to the chunk allocated before it.
  void* chunkHead;
};

enum {
  TORSACORE_POOL_CLASSES = 9,
  TORSACORE_POOL_MAX_BLOCK = 4096,
  // Bytes in front of a chunk's first block: the chunk link, padded so that
  // every block is aligned as the system heap aligns its blocks.
  TORSACORE_POOL_CHUNK_HEADER = 16,
};

// The process-wide classes, 16 << index bytes each. The table starts out
// set up, so allocating before util_poolsInit works.
extern TorsaCore_Pool_Class util_poolTable[TORSACORE_POOL_CLASSES];

// Resets every class to its block size and refill count with empty lists and
// zero counts. Chunks still held are forgotten, not freed: at engine start
// there are none (util_poolsDestroy ran at the last exit).
TorsaCore_Result util_poolsInit();
// -> 0..8 (the first class whose blocks are at least size bytes), or -1 for
// sizes above 4096.
int32_t util_poolClass(uint64_t size);
// -> a block of at least size bytes, or null when the heap has no memory.
void* util_poolAlloc(uint64_t size);
// size must be the one the block was allocated with. A null block is ignored.
void util_poolFree(void* block, uint64_t size);
// -> a block of class classIndex, refilling the class with one chunk when its
// free list is empty; null for a bad index or when the refill fails (the
// class is then unchanged).
void* util_poolTake(int32_t classIndex);
// -> 0, or TORSACORE_E_BAD_ARG when blocks could not hold the free-list link
// or no block would be carved per chunk.
TorsaCore_Result util_poolInitOne(TorsaCore_Pool_Class* cls, uint64_t blockSize, uint64_t refillCount);
// Frees every chunk of one class and empties it; its blocks become invalid.
void util_poolReleaseChunks(TorsaCore_Pool_Class* cls);
// Frees every chunk of all nine classes; blocks still in use become invalid.
// The table stays usable: the next allocation carves a fresh chunk.
void util_poolsDestroy();
