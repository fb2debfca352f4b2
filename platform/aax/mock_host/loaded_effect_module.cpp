/*
 * Finds a bundle's binary, opens it and looks up its describe entry. Failure is kept as state and
 * not thrown: describe_ stays null, error_ says why, and Describe can still be called.
 */
#include "platform/aax/mock_host/loaded_effect_module.h"

#include <dlfcn.h>
#include <sys/utsname.h>

namespace aaxhost {

// Trailing slashes go first, or the stem would be empty. On x86_64, "a/Foo.aaxplugin/" gives
// "a/Foo.aaxplugin/Contents/x86_64-linux/Foo.so".
std::string LoadedEffectModule::BinaryOf(const std::string& bundle) {
  utsname machine{};
  uname(&machine);
  std::string path = bundle;
  while (!path.empty() && path.back() == '/') path.pop_back();
  const size_t slash = path.find_last_of('/');
  std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string suffix = ".aaxplugin";
  if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
    stem.resize(stem.size() - suffix.size());
  return path + "/Contents/" + machine.machine + "-linux/" + stem + ".so";
}

LoadedEffectModule::LoadedEffectModule(const std::string& binary) {
  // RTLD_NOW makes unresolved functions fail here and not at a later call; RTLD_LOCAL keeps the
  // module's symbols from resolving those of others.
  handle_ = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = why != nullptr ? why : "dlopen failed";
    return;
  }
  describe_ = reinterpret_cast<AAXStandIn_GetEffectDescriptionsProc>(dlsym(handle_, kAAXStandIn_GetEffectDescriptions));
  if (describe_ == nullptr) error_ = std::string("the module lacks ") + kAAXStandIn_GetEffectDescriptions;
}

AAX_Result LoadedEffectModule::Describe(AAX_ICollection* collection, AAX_IEffectDescriptor* descriptor) const {
  return describe_ != nullptr ? describe_(collection, descriptor) : AAX_ERROR_NULL_OBJECT;
}

}  // namespace aaxhost
