// The host identification a component makes when it is initialised: the
// host's name read from the context and turned into the host id, and for the
// product's own standalones their version text too.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"
#include "platform/vst3/funknown.h"

struct QvHostIdentity {
  int32_t hostId = 0;
  // Set only for the own standalones; empty for every other host.
  QvString hostVersion;
};

// A context without IHostApplication, or whose host gives no name, is any
// other host (id 0). At most 127 units of the name are read, whatever the
// host wrote.
QvHostIdentity QvReadHostIdentity(Steinberg::FUnknown* context);
