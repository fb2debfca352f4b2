// NullFx's module entries.
#include "platform/vst3/module_entries.h"
#include "platform/vst3/testing/nullfx/null_fx_factory.h"

namespace {

// Entries nest; an exit without an entry is refused.
int entries = 0;

}  // namespace

Steinberg::IPluginFactory* GetPluginFactory() {
  NullFx::NullFxFactory& factory = NullFx::NullFxFactory::instance();
  factory.addRef();
  return &factory;
}

bool ModuleEntry(void*) {
  ++entries;
  return true;
}

bool ModuleExit() {
  if (entries == 0) return false;
  --entries;
  return true;
}
