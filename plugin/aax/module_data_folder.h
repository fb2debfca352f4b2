// Where the AAX module's data lies: Resources.bin and cupboard.bin. For now
// the variant's folder in the machine's data folder, where the VST3 modules
// find theirs through the adapter.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

// out ends in a separator. -> 0, or the adapter's code when there is none
int32_t QvAaxModuleDataFolder(QvString& out);
