/*
 * Makes the module's class factory on demand and hands the same one out while it lives. Get()
 * builds the class records once, then under g_lock either adds a reference to the current factory
 * or creates one with both classes registered. The factory's destructor takes the same lock to
 * clear the shared pointer.
 */
#include "plugin/vst3/varnholt_vst_factory.h"

#include <cstring>
#include <mutex>
#include <string>

#include "platform/vst3/sdk/class_factory.h"
#include "platform/vst3/text_fields.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/vst3/plugin_version.h"
#include "plugin/vst3/variant_class_ids.h"
#include "plugin/vst3/varnholt_vst.h"
#include "plugin/vst3/varnholt_vst_edit_controller.h"

namespace QvVarnholtFactory {

namespace {

using namespace Steinberg;

std::mutex g_lock;
// Holds no reference of its own: if it did, the count would never reach zero through the callers'
// releases.
IPluginFactory3* g_factory = nullptr;

// Forgets itself when the last reference goes, so that the next call makes
// a new factory rather than handing out a deleted one.
class ModuleFactory : public PluginFactory {
 public:
  using PluginFactory::PluginFactory;

 protected:
  ~ModuleFactory() override {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_factory == this) g_factory = nullptr;
  }
};

FUnknown* CreateProcessor() {
  // The cast names the interface through which FUnknown is reached; a class with several FUnknown
  // bases has no unambiguous direct conversion.
  return static_cast<Vst::IAudioProcessor*>(new Vst::QvVarnholtVST);
}

FUnknown* CreateController() {
  return static_cast<Vst::IEditController*>(new Vst::QvVarnholtVSTEditController);
}

PClassInfo2 ClassRecord(const Uid& id, const char* category, const std::string& name, uint32 flags,
                        const char* subCategories) {
  PClassInfo2 info{};
  // Copies sizeof(TUID) bytes, so the Uid must be at least that large.
  std::memcpy(info.cid, id.data(), sizeof(TUID));
  info.cardinality = PClassInfo::kManyInstances;
  copyText8(info.category, PClassInfo::kCategorySize, category);
  copyText8(info.name, PClassInfo::kNameSize, name.c_str());
  info.classFlags = flags;
  copyText8(info.subCategories, PClassInfo2::kSubCategoriesSize, subCategories);
  // Empty: the factory's vendor applies.
  copyText8(info.vendor, PClassInfo2::kVendorSize, "");
  copyText8(info.version, PClassInfo2::kVersionSize, QvFormatPluginVersion());
  copyText8(info.sdkVersion, PClassInfo2::kVersionSize, kSdkVersion);
  return info;
}

struct Records {
  PFactoryInfo factory{};
  PClassInfo2 processor{};
  PClassInfo2 controller{};
};

Records MakeRecords() {
  Records r;
  copyText8(r.factory.vendor, PFactoryInfo::kNameSize, kVendor);
  copyText8(r.factory.url, PFactoryInfo::kURLSize, kUrl);
  copyText8(r.factory.email, PFactoryInfo::kEmailSize, kEmail);
  r.factory.flags = PFactoryInfo::kUnicode;
  const QvVst3ClassIds& ids = QvVariantClassIds();
  const std::string name = QvVariantRecord().productName;
  r.processor = ClassRecord(ids.processor, Vst::kVstAudioEffectClass, name, kClassDistributable, "Fx");
  // A product named "Abc" gives a processor "Abc" and a controller "AbcController"; only the
  // processor carries the distributable flag and a sub-category.
  r.controller = ClassRecord(ids.controller, Vst::kVstComponentControllerClass, name + "Controller", 0, "");
  return r;
}

}  // namespace

IPluginFactory* Get() {
  // Initialised on the first call, which the language makes thread-safe without g_lock; later
  // factories reuse the same records.
  static const Records records = MakeRecords();
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_factory != nullptr) {
    g_factory->addRef();
    return g_factory;
  }
  auto* factory = new ModuleFactory(records.factory);
  factory->registerClass(records.processor, CreateProcessor);
  factory->registerClass(records.controller, CreateController);
  // Published only after both classes are registered and still under the lock, so no other caller
  // gets a factory with a class missing.
  g_factory = factory;
  return factory;
}

}  // namespace QvVarnholtFactory
