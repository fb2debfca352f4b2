// IQvPluginProcessShell: what a plug-in processor calls back into the shell
// that owns it (the VST3 component, the AAX effect). Neither call fails
// towards the processor; both are made on the thread of the change.
#pragma once

#include <cstdint>

class IQvPluginProcessShell {
 public:
  virtual ~IQvPluginProcessShell() = default;

  // The current preset was replaced as a whole; the shell tells its editor.
  virtual void PresetContentsChanged() = 0;
  // The host parameter at hostIndex (0..N-1) now has value, in display
  // units; the shell reports it to the host as an edit and, when
  // notifyController is set, to its editor too.
  virtual void HostParameterChanged(uint32_t hostIndex, float value, bool notifyController) = 0;

 protected:
  IQvPluginProcessShell() = default;
  IQvPluginProcessShell(const IQvPluginProcessShell&) = default;
  IQvPluginProcessShell& operator=(const IQvPluginProcessShell&) = default;
};
