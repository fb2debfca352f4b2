// The process-wide cache of loaded modules, by binary path: a module is
// opened once, kept open for the life of the process, and its exit runs at
// program end. A failed load is not kept, so a later call tries again.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/vst3/hosting/loaded_module.h"

class ModuleCenter {
 public:
  // Made on first use and never destroyed.
  static ModuleCenter& Instance();

  // The module of binary; empty, with the loader's reason in error, when it
  // does not load.
  std::shared_ptr<Steinberg::Hosting::LoadedModule> GetModule(const std::string& binary, std::string& error);

 private:
  ModuleCenter() = default;

  std::mutex lock_;
  std::map<std::string, std::shared_ptr<Steinberg::Hosting::LoadedModule>> modules_;
};
