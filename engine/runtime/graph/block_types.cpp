// The block type registry: descriptors by type id, each with its place in the
// engine's shared block area. Kept apart from the graph run so the processing
// blocks can build their registry without pulling in the rest of the graph.
#include "engine/runtime/graph/graph.h"

TorsaCore_Block_Desc* graph_findBlockType(TorsaCore_Id_Map* registry, uint32_t type) {
  if (registry == nullptr) return nullptr;
  return static_cast<TorsaCore_Block_Desc*>(util_mapGet(registry, type));
}

TorsaCore_Result graph_registerBlockTypes(TorsaCore_Id_Map* registry, const TorsaCore_Block_Getter* getters,
                                          uint32_t count, uint64_t* outSharedBytes) {
  uint64_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    TorsaCore_Block_Desc* d = getters[i]();
    if (d == nullptr) continue;
    d->sharedOffset = sum;
    const TorsaCore_Result rc = util_mapInsert(registry, &registry->root, static_cast<uint32_t>(d->typeId), d);
    if (rc != TORSACORE_OK) return rc;
    sum += d->sharedBytes;
  }
  // A child type shares its parent's region; its own bytes stay counted.
  TorsaCore_Id_Map_Iter it;
  util_mapIterBegin(registry, &it);
  void* v = nullptr;
  while (util_mapIterNext(registry, &it, &v)) {
    auto* d = static_cast<TorsaCore_Block_Desc*>(v);
    if (d->parentTypeId == 0) continue;
    const TorsaCore_Block_Desc* parent = graph_findBlockType(registry, static_cast<uint32_t>(d->parentTypeId));
    if (parent != nullptr) d->sharedOffset = parent->sharedOffset;
  }
  if (outSharedBytes != nullptr) *outSharedBytes = sum;
  return TORSACORE_OK;
}
