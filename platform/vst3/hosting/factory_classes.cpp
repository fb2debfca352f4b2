#include "platform/vst3/hosting/factory_classes.h"

#include <cstring>

namespace Steinberg::Hosting {

bool findClassOfCategory(IPluginFactory* factory, const char* category, TUID out) {
  if (factory == nullptr) return false;
  for (int32 i = 0; i < factory->countClasses(); ++i) {
    PClassInfo info{};
    if (factory->getClassInfo(i, &info) != kResultOk) continue;
    // The field is fixed-size and need not end in a NUL.
    if (std::strncmp(info.category, category, sizeof info.category) == 0) {
      std::memcpy(out, info.cid, sizeof(TUID));
      return true;
    }
  }
  return false;
}

}  // namespace Steinberg::Hosting
