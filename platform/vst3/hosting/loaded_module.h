// A VST3 module loaded the way a Linux host loads one: the shared object
// opened, ModuleEntry called with its handle, and ModuleExit called before
// it is closed. A module kept open stays loaded for the life of the process:
// its object may go, but the module is never closed, and its ModuleExit runs
// once, at program end, before the module's own static objects are
// destroyed.
#pragma once

#include <string>

#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/plugin_factory.h"

namespace Steinberg::Hosting {

class LoadedModule {
 public:
  // The binary inside a bundle: <bundle>/Contents/<arch>-linux/<name>.so.
  static std::string binaryOf(const std::string& bundle);

  enum class Lifetime { kClosedWithObject, kKeptOpen };

  // Loads the binary (not the bundle folder); check loaded() and error().
  explicit LoadedModule(const std::string& binary, Lifetime lifetime = Lifetime::kClosedWithObject);
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  ~LoadedModule();

  bool loaded() const { return handle_ != nullptr && entered_; }
  const std::string& error() const { return error_; }
  // A new reference to the module's factory; empty when not loaded.
  InterfacePtr<IPluginFactory> factory() const;

 private:
  Lifetime lifetime_;
  void* handle_ = nullptr;
  bool entered_ = false;
  std::string error_;
  IPluginFactory* (*getFactory_)() = nullptr;
  bool (*exit_)() = nullptr;
};

}  // namespace Steinberg::Hosting
