// Whether the host is one of the product's own standalone programs, told
// from the host id the application recorded at its start.
#pragma once

#include <cstdint>

#include "plugin/vst3/host_identification.h"

inline bool QvIsOwnStandaloneHost(int32_t hostId) { return QvHostId::IsOwnStandalone(hostId); }
