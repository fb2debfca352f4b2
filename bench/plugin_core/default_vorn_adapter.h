// An adapter's instance playing the default Vorn preset, for the benchmarks
// that render it.
#pragma once

#include "plugin/core/adapter/k47_core_adapter.h"

// Starts the adapter and loads the defaults' image into its instance.
// -> false when there is no instance or the image is refused.
bool StartWithDefaultVornPreset(K47CoreAdapter& adapter);
