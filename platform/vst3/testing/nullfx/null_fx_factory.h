// NullFx's class factory: the module's one object, living as long as the
// module is loaded, with a reference count hosts can watch.
#pragma once

#include <atomic>

#include "platform/vst3/plugin_factory.h"

namespace NullFx {

using namespace Steinberg;

class NullFxFactory : public IPluginFactory3 {
 public:
  static NullFxFactory& instance();

  tresult queryInterface(const TUID queried, void** obj) override;
  uint32 addRef() override { return refs_.fetch_add(1) + 1; }
  uint32 release() override { return refs_.fetch_sub(1) - 1; }

  tresult getFactoryInfo(PFactoryInfo* info) override;
  int32 countClasses() override { return 1; }
  tresult getClassInfo(int32 index, PClassInfo* info) override;
  tresult createInstance(FIDString cid, FIDString interfaceId, void** obj) override;
  tresult getClassInfo2(int32 index, PClassInfo2* info) override;
  tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  tresult setHostContext(FUnknown* context) override;

 private:
  NullFxFactory() = default;

  std::atomic<uint32> refs_{0};
};

}  // namespace NullFx
