#include "platform/vst3/hosting/loaded_module.h"

#include <dlfcn.h>
#include <sys/utsname.h>

namespace Steinberg::Hosting {

std::string LoadedModule::binaryOf(const std::string& bundle) {
  utsname machine{};
  uname(&machine);
  std::string name = bundle;
  while (!name.empty() && name.back() == '/') name.pop_back();
  const size_t slash = name.find_last_of('/');
  std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
  if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, ".vst3") == 0) stem.resize(stem.size() - 5);
  return name + "/Contents/" + machine.machine + "-linux/" + stem + ".so";
}

LoadedModule::LoadedModule(const std::string& binary) {
  handle_ = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = why != nullptr ? why : "dlopen failed";
    return;
  }
  auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(handle_, "ModuleEntry"));
  getFactory_ = reinterpret_cast<IPluginFactory* (*)()>(dlsym(handle_, "GetPluginFactory"));
  exit_ = reinterpret_cast<bool (*)()>(dlsym(handle_, "ModuleExit"));
  if (entry == nullptr || getFactory_ == nullptr || exit_ == nullptr) {
    error_ = "the module lacks GetPluginFactory, ModuleEntry or ModuleExit";
    return;
  }
  entered_ = entry(handle_);
  if (!entered_) error_ = "ModuleEntry refused";
}

LoadedModule::~LoadedModule() {
  if (entered_) exit_();
  if (handle_ != nullptr) dlclose(handle_);
}

InterfacePtr<IPluginFactory> LoadedModule::factory() const {
  if (!loaded()) return {};
  return InterfacePtr<IPluginFactory>::adopt(getFactory_());
}

}  // namespace Steinberg::Hosting
