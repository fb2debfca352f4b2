// An AAX module loaded as a host loads one: the binary inside its bundle
// opened and its describe entry found. Once loaded, a module stays loaded
// for the life of the process, as hosts keep theirs: what its objects left
// behind in its statics stays reachable.
#pragma once

#include <string>

#include "platform/aax/aax_description.h"

namespace aaxhost {

class LoadedEffectModule {
 public:
  // The binary inside a bundle: <bundle>/Contents/<arch>-linux/<name>.so.
  static std::string BinaryOf(const std::string& bundle);

  explicit LoadedEffectModule(const std::string& binary);
  ~LoadedEffectModule() = default;
  LoadedEffectModule(const LoadedEffectModule&) = delete;
  LoadedEffectModule& operator=(const LoadedEffectModule&) = delete;

  bool Loaded() const { return describe_ != nullptr; }
  const std::string& Error() const { return error_; }
  // The module's describe entry; AAX_ERROR_NULL_OBJECT when not loaded.
  AAX_Result Describe(AAX_ICollection* collection, AAX_IEffectDescriptor* descriptor) const;

 private:
  void* handle_ = nullptr;
  AAXStandIn_GetEffectDescriptionsProc describe_ = nullptr;
  std::string error_;
};

}  // namespace aaxhost
