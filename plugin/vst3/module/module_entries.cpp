// The entries of a variant's VST3 module.
#include "platform/vst3/module_entries.h"

#include <mutex>

#include "plugin/vst3/varnholt_vst_factory.h"

namespace {

// Entries nest: only the first entry and the matching last exit would have
// work to do, and an exit without an entry is refused.
std::mutex g_entryLock;
int g_entries = 0;

}  // namespace

Steinberg::IPluginFactory* GetPluginFactory() {
  return QvVarnholtFactory::Get();
}

bool ModuleEntry(void*) {
  std::lock_guard<std::mutex> hold(g_entryLock);
  ++g_entries;
  return true;
}

bool ModuleExit() {
  std::lock_guard<std::mutex> hold(g_entryLock);
  if (g_entries == 0) return false;
  --g_entries;
  return true;
}

bool InitDll() {
  return ModuleEntry(nullptr);
}

bool ExitDll() {
  return ModuleExit();
}
