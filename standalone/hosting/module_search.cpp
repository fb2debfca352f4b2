#include "standalone/hosting/module_search.h"

#include <sys/stat.h>

#include <cstdint>

#include "platform/vst3/hosting/loaded_module.h"

std::vector<std::string> ModuleSearchOrder(const std::string& bundleName, const std::string& explicitBundle,
                                           const char* home) {
  if (!explicitBundle.empty()) return {explicitBundle};
  std::vector<std::string> roots;
  if (home != nullptr && *home != '\0') roots.push_back(std::string(home) + "/.vst3");
  roots.push_back("/usr/local/lib/vst3");
  roots.push_back("/usr/lib/vst3");
  std::vector<std::string> bundles;
  for (const std::string& root : roots) {
    bundles.push_back(root + "/Vantrel/" + bundleName);
    bundles.push_back(root + "/" + bundleName);
  }
  return bundles;
}

bool BundleHasBinary(const std::string& bundle) {
  struct stat info {};
  return ::stat(Steinberg::Hosting::LoadedModule::binaryOf(bundle).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int32_t FindVariantModule(const std::string& bundleName, const std::string& explicitBundle, const char* home,
                          std::string& bundle) {
  for (const std::string& candidate : ModuleSearchOrder(bundleName, explicitBundle, home)) {
    if (BundleHasBinary(candidate)) {
      bundle = candidate;
      return 0;
    }
  }
  return -103;
}
