// The update manager's notification names as the product's views compare
// them: strings built when the module loads, released when it unloads.
#pragma once

#include <cstddef>

#include "foundation/qv_string.h"

constexpr size_t kK47UpdateNameCount = 8;

// In order: component sync started and completed, component update started,
// completed and about to change state, download started, completed and
// about to change state.
extern const QvString kK47UpdateNames[kK47UpdateNameCount];
