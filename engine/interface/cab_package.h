// The cabinet package: one data block with an entry per cabinet, each
// holding that cabinet's grid of measured responses. A grid is held once per
// process and shared by every instance that loaded it; each instance marks
// which cabinets it uses, and a grid goes when its last user releases it.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

enum {
  TORSACORE_CABINETS = 12,
  TORSACORE_CAB_NONE = 12,
  TORSACORE_CAB_HEADER_BYTES = 20,
  TORSACORE_CAB_KEY_OFFSET = 12,
  TORSACORE_CAB_KEY_BYTES = 40,
  TORSACORE_CAB_DATA_OFFSET = 52,
  TORSACORE_CAB_ENTRY_HEAD = 56,
};

// The users of the shared grids: bit i set while the holder uses cabinet i.
typedef uint32_t TorsaCore_Cab_Users;

bool cabpkg_isPackage(const uint8_t* block, int64_t size);
// 0..11, or 12 for a key that names no cabinet.
int32_t cabpkg_cabIndexForKey(const char* key, int32_t capacity);
int32_t cabpkg_cabIndexForModel(int32_t modelId);
// The key text of a cabinet index (null outside 0..11).
const char* cabpkg_keyOf(int32_t cabinet);

// The instance set-up's walk: every entry up to the first one that does not
// fit in the block or names no cabinet is handed to its cabinet, which marks
// the holder as a user. -> the number of entries taken.
int32_t cabpkg_walk(const uint8_t* block, int64_t size, TorsaCore_Cab_Users* users);
// Gives back every cabinet the holder uses; a grid whose last user left is freed.
void cabpkg_releaseUsers(TorsaCore_Cab_Users* users);
// How many holders use a cabinet now.
int32_t cabpkg_userCount(int32_t cabinet);
