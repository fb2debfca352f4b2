#include "engine/blocks/registry.h"

#include <cstdlib>

#include "engine/blocks/getters.h"

TorsaCore_Result spb_buildRegistry(TorsaCore_Block_Registry* registry) {
  registry->arena = std::malloc(SPB_REGISTRY_ARENA_BYTES);
  registry->sharedAreaBytes = 0;
  if (registry->arena == nullptr) return TORSACORE_E_NO_RECORD;
  util_mapInit(&registry->map, registry->arena, SPB_REGISTRY_ARENA_BYTES);

  uint64_t offset = 0;
  for (int32_t i = 0; i < SPB_BLOCK_TYPE_COUNT; ++i) {
    TorsaCore_Block_Desc* desc = spb_getterTable[i]();
    desc->sharedOffset = offset;
    const TorsaCore_Result rc =
        util_mapInsert(&registry->map, &registry->map.root, static_cast<uint32_t>(desc->typeId), desc);
    if (rc != TORSACORE_OK) {
      spb_freeRegistry(registry);
      return rc;
    }
    offset += desc->sharedBytes;
  }
  registry->sharedAreaBytes = offset;

  // A type with a parent uses the parent's region instead of its own; its own
  // bytes stay counted in the total.
  TorsaCore_Id_Map_Iter it;
  util_mapIterBegin(&registry->map, &it);
  void* value = nullptr;
  while (util_mapIterNext(&registry->map, &it, &value)) {
    TorsaCore_Block_Desc* desc = static_cast<TorsaCore_Block_Desc*>(value);
    if (desc->parentTypeId == 0) continue;
    const TorsaCore_Block_Desc* parent = spb_findBlock(registry, desc->parentTypeId);
    if (parent != nullptr) desc->sharedOffset = parent->sharedOffset;
  }
  return TORSACORE_OK;
}

void spb_freeRegistry(TorsaCore_Block_Registry* registry) {
  std::free(registry->arena);
  *registry = TorsaCore_Block_Registry{};
}

TorsaCore_Block_Desc* spb_findBlock(const TorsaCore_Block_Registry* registry, int32_t typeId) {
  if (registry->arena == nullptr) return nullptr;
  return static_cast<TorsaCore_Block_Desc*>(util_mapGet(&registry->map, static_cast<uint32_t>(typeId)));
}
