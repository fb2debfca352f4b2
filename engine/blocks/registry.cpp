/*
 * Builds the block registry in one allocated arena, looks descriptors up in it and frees it. A
 * null arena marks a registry that holds nothing, and the lookup tests for that before it touches
 * the map.
 */
#include "engine/blocks/registry.h"

#include <cstdlib>

#include "engine/blocks/getters.h"
#include "engine/runtime/graph/graph.h"

TorsaCore_Result spb_buildRegistry(TorsaCore_Block_Registry* registry) {
  registry->arena = std::malloc(SPB_REGISTRY_ARENA_BYTES);
  registry->sharedAreaBytes = 0;
  if (registry->arena == nullptr) return TORSACORE_E_NO_RECORD;
  util_mapInit(&registry->map, registry->arena, SPB_REGISTRY_ARENA_BYTES);

  const TorsaCore_Result rc = graph_registerBlockTypes(&registry->map, spb_getterTable, SPB_BLOCK_TYPE_COUNT,
                                                       &registry->sharedAreaBytes);
  // A failed registration gives the arena back here, so the caller has nothing to free.
  if (rc != TORSACORE_OK) spb_freeRegistry(registry);
  return rc;
}

void spb_freeRegistry(TorsaCore_Block_Registry* registry) {
  std::free(registry->arena);
  *registry = TorsaCore_Block_Registry{};
}

TorsaCore_Block_Desc* spb_findBlock(const TorsaCore_Block_Registry* registry, int32_t typeId) {
  if (registry->arena == nullptr) return nullptr;
  return static_cast<TorsaCore_Block_Desc*>(util_mapGet(&registry->map, static_cast<uint32_t>(typeId)));
}
