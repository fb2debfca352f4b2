// The C entries a VST3 module exports on Linux. A module defines them; the
// bundle's version script keeps every other symbol out of its table.
#pragma once

#include "platform/vst3/plugin_factory.h"

#define IW_VST3_EXPORT __attribute__((visibility("default")))

extern "C" {
// Each call adds a reference to the module's one factory.
IW_VST3_EXPORT Steinberg::IPluginFactory* GetPluginFactory();
// Called by the host after loading and before unloading; calls nest, and
// only the first entry and the matching last exit do any work.
IW_VST3_EXPORT bool ModuleEntry(void* sharedLibraryHandle);
IW_VST3_EXPORT bool ModuleExit();
// The same pair under the names of the Windows form of a module, for
// loaders that look for those.
IW_VST3_EXPORT bool InitDll();
IW_VST3_EXPORT bool ExitDll();
}
