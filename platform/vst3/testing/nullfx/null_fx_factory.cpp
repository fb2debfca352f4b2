/*
 * Describes the module's single class in three record formats and creates instances of it. Hosts
 * read the class id from index 0 and hand it back to createInstance, so every record has to carry
 * the same kClassId. The factory is one static object whose reference count is only reported and
 * never destroys it, while each component it makes is owned by its caller.
 */
#include "platform/vst3/testing/nullfx/null_fx_factory.h"

#include <cstring>

#include "platform/vst3/interface_query.h"
#include "platform/vst3/testing/nullfx/null_fx_component.h"
#include "platform/vst3/text_fields.h"

namespace NullFx {

namespace {

constexpr const char* kVendor = "Vantrel";
// The wide record in getClassInfoUnicode spells out its own name and version literals, so a change
// here has to be repeated there.
constexpr const char* kName = "NullFx";
constexpr const char* kVersion = "1.0.0";
constexpr const char* kSdkVersion = "VST 3.6.0";

}  // namespace

NullFxFactory& NullFxFactory::instance() {
  // Built on the first call; the language makes that initialization happen once even if threads
  // race to it.
  static NullFxFactory factory;
  return factory;
}

tresult NullFxFactory::queryInterface(const TUID queried, void** obj) {
  return queryInterfaces<IPluginFactory3>(this, queried, obj);
}

tresult NullFxFactory::getFactoryInfo(PFactoryInfo* info) {
  if (info == nullptr) return kInvalidArgument;
  copyText8(info->vendor, PFactoryInfo::kNameSize, kVendor);
  copyText8(info->url, PFactoryInfo::kURLSize, "https://www.vantrel.example/");
  copyText8(info->email, PFactoryInfo::kEmailSize, "mailto:support@vantrel.example");
  info->flags = PFactoryInfo::kUnicode;
  return kResultOk;
}

tresult NullFxFactory::getClassInfo(int32 index, PClassInfo* info) {
  // Index 0 is the only valid one, matching countClasses; index 1 is refused and the record is
  // left unwritten.
  if (info == nullptr || index != 0) return kInvalidArgument;
  std::memcpy(info->cid, kClassId.data(), sizeof(TUID));
  info->cardinality = PClassInfo::kManyInstances;
  copyText8(info->category, PClassInfo::kCategorySize, Vst::kVstAudioEffectClass);
  copyText8(info->name, PClassInfo::kNameSize, kName);
  return kResultOk;
}

tresult NullFxFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  if (info == nullptr || index != 0) return kInvalidArgument;
  std::memcpy(info->cid, kClassId.data(), sizeof(TUID));
  info->cardinality = PClassInfo::kManyInstances;
  copyText8(info->category, PClassInfo::kCategorySize, Vst::kVstAudioEffectClass);
  copyText8(info->name, PClassInfo::kNameSize, kName);
  // Its own controller, so not distributable.
  info->classFlags = 0;
  copyText8(info->subCategories, PClassInfo2::kSubCategoriesSize, "Fx");
  // Empty: the factory's vendor applies.
  copyText8(info->vendor, PClassInfo2::kVendorSize, "");
  copyText8(info->version, PClassInfo2::kVersionSize, kVersion);
  copyText8(info->sdkVersion, PClassInfo2::kVersionSize, kSdkVersion);
  return kResultOk;
}

tresult NullFxFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  if (info == nullptr || index != 0) return kInvalidArgument;
  std::memcpy(info->cid, kClassId.data(), sizeof(TUID));
  info->cardinality = PClassInfo::kManyInstances;
  copyText8(info->category, PClassInfo::kCategorySize, Vst::kVstAudioEffectClass);
  copyText16(info->name, PClassInfo::kNameSize, u"NullFx");
  info->classFlags = 0;
  copyText8(info->subCategories, PClassInfo2::kSubCategoriesSize, "Fx");
  copyText16(info->vendor, PClassInfo2::kVendorSize, u"");
  copyText16(info->version, PClassInfo2::kVersionSize, u"1.0.0");
  copyText16(info->sdkVersion, PClassInfo2::kVersionSize, u"VST 3.6.0");
  return kResultOk;
}

tresult NullFxFactory::createInstance(FIDString cid, FIDString interfaceId, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  // The output pointer is already null here, so an unknown class leaves the caller with no stale
  // pointer.
  if (!kClassId.matches(cid)) return kResultFalse;
  auto* made = new NullFxComponent;
  const tresult answer = made->queryInterface(interfaceId, obj);
  // Drops the reference the new object was born with. If the query succeeded the count goes from 2
  // to 1 and the caller holds the last one; if it failed the count goes from 1 to 0 and the object
  // is deleted.
  made->release();
  return answer;
}

tresult NullFxFactory::setHostContext(FUnknown*) {
  // The context is accepted but not kept, so no reference is taken on it.
  return kResultOk;
}

}  // namespace NullFx
