// The shell core_render puts around its processor: a host with no editor and
// no automation lane, so the processor's reports go nowhere.
#pragma once

#include "plugin/core/processor/plugin_process_shell.h"

class NullShell final : public IQvPluginProcessShell {
 public:
  void PresetContentsChanged() override {}
  void HostParameterChanged(uint32_t, float, bool) override {}
};
