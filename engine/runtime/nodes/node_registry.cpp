// The node registry: every node type family's descriptors under their ids.
#include <cstdlib>

#include "engine/runtime/memory/id_map.h"
#include "engine/runtime/nodes/node.h"
#include "engine/runtime/nodes/node_types.h"

namespace {

// Each entry is called once per build. A new family must be added here, or its types cannot be
// found by id.
TorsaCore_Node_Family (*const kFamilies[])() = {
    node_operatorTypes, node_converterTypes, node_triggerTypes, node_selectorTypes,
    node_tableTypes,    node_lawTypes,       node_sourceTypes,    node_timedTypes,
    node_bridgeTypes,   node_tempoTypes,
};

}  // namespace

// On success the map owns the malloc'd arena until node_freeRegistry releases it. On a map failure
// the arena is freed here and the pointers are cleared, so a later node_freeRegistry just frees
// null.
TorsaCore_Result node_buildRegistry(TorsaCore_Id_Map* registry) {
  void* arena = std::malloc(TORSACORE_NODE_REGISTRY_BYTES);
  if (arena == nullptr) return TORSACORE_E_SYSTEM;
  TorsaCore_Result rc = util_mapInit(registry, arena, TORSACORE_NODE_REGISTRY_BYTES);
  for (auto family : kFamilies) {
    TorsaCore_Node_Family f = family();
    // The rc test stops inserting at the first failure, and a failed util_mapInit means nothing is
    // inserted at all.
    for (uint32_t k = 0; rc == 0 && k < f.count; ++k) {
      // The map takes a non-const pointer; node_findType restores the const when it hands the
      // descriptor out.
      rc = util_mapInsert(registry, &registry->root, static_cast<uint32_t>(f.descs[k].typeId),
                          const_cast<TorsaCore_Node_Desc*>(&f.descs[k]));
    }
  }
  if (rc != 0) {
    std::free(arena);
    registry->start = registry->cursor = registry->end = nullptr;
  }
  return rc;
}

// A heap block is aligned for map nodes, so the map's first node is the
// arena itself.
void node_freeRegistry(TorsaCore_Id_Map* registry) {
  std::free(registry->start);
  registry->start = registry->cursor = registry->end = nullptr;
}

const TorsaCore_Node_Desc* node_findType(const TorsaCore_Id_Map* registry, int32_t typeId) {
  return static_cast<const TorsaCore_Node_Desc*>(
      util_mapGet(registry, static_cast<uint32_t>(typeId)));
}

// An unknown id returns before the node is touched.
int32_t node_create(const TorsaCore_Id_Map* registry, TorsaCore_Node* node, int32_t typeId,
                    int32_t argCount, const uint32_t* args, TorsaCore_Node_Env* env,
                    int32_t flags) {
  const TorsaCore_Node_Desc* desc = node_findType(registry, typeId);
  if (desc == nullptr) return TORSACORE_E_NOT_FOUND;
  return node_createFromDesc(node, desc, argCount, args, env, flags);
}
