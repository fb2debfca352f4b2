// Refuser.vst3: a module whose ModuleEntry refuses, for the loader's tests.
#include "platform/vst3/module_entries.h"

Steinberg::IPluginFactory* GetPluginFactory() { return nullptr; }
bool ModuleEntry(void*) { return false; }
bool ModuleExit() { return false; }
