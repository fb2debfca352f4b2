// A module's class factory: its factory record and the classes it
// registers, each with the extended record and the function that makes an
// instance. It answers all three factory interfaces; the Unicode records
// are the extended ones with their texts as UTF-16. Made with one reference;
// the last release deletes it.
#pragma once

#include <atomic>
#include <vector>

#include "platform/vst3/plugin_factory.h"

namespace Steinberg {

class PluginFactory : public IPluginFactory3 {
 public:
  // A new instance with one reference for the caller; null when it cannot
  // be made.
  using CreateFunction = FUnknown* (*)();

  explicit PluginFactory(const PFactoryInfo& info);
  PluginFactory(const PluginFactory&) = delete;
  PluginFactory& operator=(const PluginFactory&) = delete;

  void registerClass(const PClassInfo2& info, CreateFunction create);

  tresult queryInterface(const TUID queried, void** obj) override;
  uint32 addRef() override { return refs_.fetch_add(1) + 1; }
  uint32 release() override;

  tresult getFactoryInfo(PFactoryInfo* info) override;
  int32 countClasses() override { return static_cast<int32>(classes_.size()); }
  // An index outside the classes is kInvalidArgument.
  tresult getClassInfo(int32 index, PClassInfo* info) override;
  tresult getClassInfo2(int32 index, PClassInfo2* info) override;
  tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  // The class's instance queried for interfaceId. An unknown class is
  // kResultFalse; an interface the instance lacks is kNoInterface.
  tresult createInstance(FIDString cid, FIDString interfaceId, void** obj) override;
  // Kept, with a reference, until the next call or the factory's end.
  tresult setHostContext(FUnknown* context) override;

  FUnknown* getHostContext() const { return hostContext_; }

 protected:
  virtual ~PluginFactory();

 private:
  struct Entry {
    PClassInfo2 info;
    CreateFunction create;
  };

  const Entry* entry(int32 index) const;

  std::atomic<uint32> refs_{1};
  PFactoryInfo factoryInfo_;
  std::vector<Entry> classes_;
  FUnknown* hostContext_ = nullptr;
};

// UTF-8 text into a UTF-16 field of fieldSize units, cut at a whole
// character to fit with its terminator; a byte that starts no character
// ends the text.
void utf8ToText16(char16* field, int32 fieldSize, const char8* text);

}  // namespace Steinberg
