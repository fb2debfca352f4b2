#include "engine/runtime/memory/id_map.h"

#include <cstring>

static_assert(sizeof(TorsaCore_Id_Map_Node) == 16 * 2 * sizeof(void*));

TorsaCore_Result util_mapInit(TorsaCore_Id_Map* map, void* arena, uint64_t arenaBytes) {
  if (map == nullptr) return TORSACORE_E_BAD_ARG;
  std::memset(&map->root, 0, sizeof map->root);
  uint64_t nodes = 0;
  uintptr_t first = reinterpret_cast<uintptr_t>(arena);
  if (arena != nullptr) {
    // Owners hand in heap blocks, which are aligned already; a stray offset
    // costs the bytes in front of the first aligned node.
    const uintptr_t align = alignof(TorsaCore_Id_Map_Node);
    const uintptr_t aligned = (first + align - 1) & ~(align - 1);
    const uint64_t skip = aligned - first;
    if (arenaBytes > skip) nodes = (arenaBytes - skip) / sizeof(TorsaCore_Id_Map_Node);
    first = aligned;
  }
  map->start = reinterpret_cast<TorsaCore_Id_Map_Node*>(first);
  map->cursor = map->start;
  map->end = map->start + nodes;
  return TORSACORE_OK;
}

TorsaCore_Id_Map_Node* util_mapNewNode(TorsaCore_Id_Map* map) {
  if (map->cursor == map->end) return nullptr;
  TorsaCore_Id_Map_Node* node = map->cursor++;
  std::memset(node, 0, sizeof *node);
  return node;
}

TorsaCore_Result util_mapInsert(TorsaCore_Id_Map* map, TorsaCore_Id_Map_Node* node, uint32_t key,
                                void* value) {
  if (map == nullptr || node == nullptr) return TORSACORE_E_BAD_ARG;

  // Count the missing levels first, so a refused insert leaves no half-built
  // path behind.
  uint64_t missing = 0;
  const TorsaCore_Id_Map_Node* walk = node;
  for (uint32_t rest = key; rest > 15; rest >>= 4) {
    if (walk != nullptr) walk = walk->entries[rest & 15].child;
    if (walk == nullptr) ++missing;
  }
  if (missing > static_cast<uint64_t>(map->end - map->cursor)) return TORSACORE_E_NO_ROOM;

  uint32_t rest = key;
  for (; rest > 15; rest >>= 4) {
    TorsaCore_Id_Map_Entry* entry = &node->entries[rest & 15];
    if (entry->child == nullptr) entry->child = util_mapNewNode(map);
    node = entry->child;
  }
  node->entries[rest].value = value;
  return TORSACORE_OK;
}

void* util_mapFind(uint32_t key, const TorsaCore_Id_Map_Node* node) {
  for (; node != nullptr && key > 15; key >>= 4) node = node->entries[key & 15].child;
  return node != nullptr ? node->entries[key].value : nullptr;
}

void* util_mapGet(const TorsaCore_Id_Map* map, uint32_t key) {
  return util_mapFind(key, &map->root);
}

void util_mapIterBegin(TorsaCore_Id_Map* map, TorsaCore_Id_Map_Iter* iter) {
  iter->node = &map->root;
  iter->index = 0;
}

bool util_mapIterNext(const TorsaCore_Id_Map* map, TorsaCore_Id_Map_Iter* iter, void** outValue) {
  while (iter->node != nullptr) {
    if (iter->index < 16) {
      void* value = iter->node->entries[iter->index++].value;
      if (value != nullptr) {
        *outValue = value;
        return true;
      }
      continue;
    }
    TorsaCore_Id_Map_Node* next = iter->node == &map->root ? map->start : iter->node + 1;
    iter->node = next < map->cursor ? next : nullptr;
    iter->index = 0;
  }
  *outValue = nullptr;
  return false;
}
