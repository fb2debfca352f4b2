#include "platform/vst3/hosting/loaded_module.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace Steinberg::Hosting {

namespace {

// The exits of modules kept open, newest last. Each entry registers one
// program-end call that takes the newest exit: calls registered later run
// earlier, so each exit runs after the statics the module made at dlopen
// were registered, and before they are destroyed.
std::mutex g_exitsLock;
std::vector<bool (*)()>* g_exits = nullptr;

void RunNewestExit() {
  bool (*exit)() = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_exitsLock);
    if (g_exits == nullptr || g_exits->empty()) return;
    exit = g_exits->back();
    g_exits->pop_back();
  }
  exit();
}

bool ExitAtProgramEnd(bool (*exit)()) {
  std::lock_guard<std::mutex> hold(g_exitsLock);
  if (g_exits == nullptr) g_exits = new std::vector<bool (*)()>;
  g_exits->push_back(exit);
  if (std::atexit(RunNewestExit) == 0) return true;
  g_exits->pop_back();
  return false;
}

}  // namespace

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

LoadedModule::LoadedModule(const std::string& binary, Lifetime lifetime) : lifetime_(lifetime) {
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
  if (!entered_) {
    error_ = "ModuleEntry refused";
    return;
  }
  if (lifetime_ == Lifetime::kKeptOpen && !ExitAtProgramEnd(exit_)) {
    // Without a program-end call the exit would never run: leave now.
    exit_();
    entered_ = false;
    error_ = "no room for the module's exit at program end";
  }
}

LoadedModule::~LoadedModule() {
  // A module kept open may have handed out objects that outlive this one.
  if (lifetime_ == Lifetime::kKeptOpen && entered_) return;
  if (entered_) exit_();
  if (handle_ != nullptr) dlclose(handle_);
}

InterfacePtr<IPluginFactory> LoadedModule::factory() const {
  if (!loaded()) return {};
  return InterfacePtr<IPluginFactory>::adopt(getFactory_());
}

}  // namespace Steinberg::Hosting
