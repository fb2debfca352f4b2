#include "standalone/hosting/module_center.h"

using Steinberg::Hosting::LoadedModule;

ModuleCenter& ModuleCenter::Instance() {
  static ModuleCenter* center = new ModuleCenter;
  return *center;
}

std::shared_ptr<LoadedModule> ModuleCenter::GetModule(const std::string& binary, std::string& error) {
  std::lock_guard<std::mutex> hold(lock_);
  const auto found = modules_.find(binary);
  if (found != modules_.end()) return found->second;
  auto module = std::make_shared<LoadedModule>(binary, LoadedModule::Lifetime::kKeptOpen);
  if (!module->loaded() || !module->factory()) {
    error = module->loaded() ? "the module gave no factory" : module->error();
    return {};
  }
  modules_.emplace(binary, module);
  return module;
}
