// Picking a class out of a module's factory, as a host picks the processor.
#pragma once

#include "platform/vst3/plugin_factory.h"

namespace Steinberg::Hosting {

// The first class whose category is `category` (e.g. "Audio Module Class"):
// its id goes to `out`. False when the factory has none.
bool findClassOfCategory(IPluginFactory* factory, const char* category, TUID out);

}  // namespace Steinberg::Hosting
