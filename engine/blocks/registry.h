// The block registry: every block type's descriptor under its type id, in
// the runtime's 16-way trie, with each type's place in the engine's shared
// block area. Built when the engine starts, read-only until it is freed.
#pragma once

#include <cstdint>

#include "engine/runtime/graph/block.h"
#include "engine/runtime/memory/id_map.h"

enum {
  SPB_REGISTRY_ARENA_BYTES = 51200,  // 200 trie nodes; the built-in table uses 147
};

struct TorsaCore_Block_Registry {
  TorsaCore_Id_Map map;
  void* arena;                // the trie's node arena, owned by the registry
  uint64_t sharedAreaBytes;   // the engine's shared block area: all types' regions
};

// Calls every getter in table order, gives each type its shared-area offset
// (a type with a parent takes the parent's) and inserts it. 0, or
// TORSACORE_E_NO_RECORD when the arena cannot be allocated. The record must
// not hold a built registry (free it first).
TorsaCore_Result spb_buildRegistry(TorsaCore_Block_Registry* registry);

// Frees the arena; the registry finds nothing afterwards. Safe to repeat.
void spb_freeRegistry(TorsaCore_Block_Registry* registry);

// The descriptor registered under the type id, or null.
TorsaCore_Block_Desc* spb_findBlock(const TorsaCore_Block_Registry* registry, int32_t typeId);
