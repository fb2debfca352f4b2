/*
 * Loads one plug-in class from a module, connects it to the processing and takes it down again.
 * LoadPlugin unloads what was there, lists the module's audio classes, picks one by name and
 * vendor, and then sets up provider, processor and controller in that order. component_ and
 * controller_ come from provider_ and are cleared before it goes. DrainUIEvents carries the
 * processor's output changes and the queued edits to the controller.
 */
#include "standalone/hosting/ktr_vst_host.h"

#include <cstring>

#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/sdk/class_factory.h"
#include "standalone/hosting/midi_mapping_table.h"
#include "standalone/hosting/module_center.h"
#include "standalone/hosting/module_search.h"

using namespace Steinberg;

namespace {

constexpr char kAudioModuleClass[] = "Audio Module Class";

// A field filled to its last byte has no terminator, so the length stops at size: 64 characters in
// a 64-byte field are read as 64.
std::string FieldText(const char8* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

KtrVSTHost::KtrVSTHost() : HostApplication(u"") {}

KtrVSTHost::~KtrVSTHost() { UnloadPlugin(); }

tresult KtrVSTHost::getName(Vst::String128 name) {
  if (name == nullptr) return kInvalidArgument;
  // Cut at a whole character, so a pair is never split.
  utf8ToText16(name, 128, hostName_.c_str());
  return kResultOk;
}

tresult KtrVSTHost::queryInterface(const TUID queried, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Vst::IComponentHandler::iid.matches(queried)) {
    handler_.addRef();
    *obj = static_cast<Vst::IComponentHandler*>(&handler_);
    return kResultOk;
  }
  if (FUnknown::iid.matches(queried) || Vst::IHostApplication::iid.matches(queried)) {
    *obj = static_cast<Vst::IHostApplication*>(this);
    return kResultOk;
  }
  return HostApplication::queryInterface(queried, obj);
}

int32_t KtrVSTHost::CollectAudioModuleClasses(const std::shared_ptr<Hosting::LoadedModule>& module) {
  // Emptied first, so a missing module or factory gives -1 with an empty list, not the classes of
  // the module before.
  classes_.clear();
  if (!module) return -1;
  InterfacePtr<IPluginFactory> factory = module->factory();
  if (!factory) return -1;
  PFactoryInfo factoryInfo{};
  const std::string factoryVendor = factory->getFactoryInfo(&factoryInfo) == kResultOk
                                        ? FieldText(factoryInfo.vendor, sizeof factoryInfo.vendor)
                                        : std::string();
  auto factory2 = InterfacePtr<IPluginFactory2>::queryFrom(factory.get());
  for (int32 i = 0; i < factory->countClasses(); ++i) {
    AudioModuleClass found{};
    if (factory2) {
      PClassInfo2 info{};
      if (factory2->getClassInfo2(i, &info) != kResultOk) continue;
      if (FieldText(info.category, sizeof info.category) != kAudioModuleClass) continue;
      std::memcpy(found.cid, info.cid, sizeof(TUID));
      found.name = FieldText(info.name, sizeof info.name);
      found.vendor = FieldText(info.vendor, sizeof info.vendor);
    } else {
      PClassInfo info{};
      if (factory->getClassInfo(i, &info) != kResultOk) continue;
      if (FieldText(info.category, sizeof info.category) != kAudioModuleClass) continue;
      std::memcpy(found.cid, info.cid, sizeof(TUID));
      found.name = FieldText(info.name, sizeof info.name);
    }
    // PClassInfo has no vendor and PClassInfo2 may leave it blank. The factory's vendor fills in,
    // so LoadPlugin can match on it in both cases.
    if (found.vendor.empty()) found.vendor = factoryVendor;
    classes_.push_back(found);
  }
  return 0;
}

int32_t KtrVSTHost::LoadPlugin(const HostPluginDescriptor& descriptor) {
  UnloadPlugin();
  loadError_.clear();
  // Set before the provider sets up the plug-in, which may ask getName for it during that time.
  hostName_ = descriptor.hostName;
  const std::string binary = Hosting::LoadedModule::binaryOf(descriptor.modulePath);
  if (!BundleHasBinary(descriptor.modulePath)) {
    loadError_ = "no module binary " + binary;
    return -103;
  }
  std::shared_ptr<Hosting::LoadedModule> module = ModuleCenter::Instance().GetModule(binary, loadError_);
  if (!module) return -4;
  CollectAudioModuleClasses(module);
  const AudioModuleClass* chosen = nullptr;
  for (const AudioModuleClass& c : classes_) {
    if (c.name == descriptor.className && c.vendor == descriptor.vendor) {
      chosen = &c;
      break;
    }
  }
  if (chosen == nullptr) {
    loadError_ = "the module has no class \"" + descriptor.className + "\" of \"" + descriptor.vendor + "\"";
    return -103;
  }
  // The class that matched, whatever other audio module classes the
  // factory lists after it.
  provider_ = std::make_unique<Hosting::PluginProvider>(module->factory(), chosen->cid,
                                                        static_cast<Vst::IHostApplication*>(this));
  if (!provider_->setupPlugin()) {
    loadError_ = provider_->error();
    provider_.reset();
    return -1;
  }
  component_ = provider_->component();
  Vst::IEditController* controller = provider_->controller();
  if (controller == nullptr) {
    loadError_ = "the plug-in has no edit controller";
    UnloadPlugin();
    return -4;
  }
  std::vector<uint32_t> ids;
  for (int32 i = 0; i < controller->getParameterCount(); ++i) {
    Vst::ParameterInfo info{};
    if (controller->getParameterInfo(i, info) == kResultOk) ids.push_back(info.id);
  }
  const int32_t setup = processor_.Setup(component_, ids, descriptor.sampleRate);
  if (setup < 0) {
    loadError_ = "processing cannot be set up (" + std::to_string(setup) + ")";
    UnloadPlugin();
    return setup;
  }
  // Stored only now: when an earlier step fails, UnloadPlugin finds controller_ null and does not
  // clear a handler that was never set.
  controller_ = controller;
  controller_->setComponentHandler(&processor_);
  FillMidiMappingTable(controller_, component_, ProgramMidiMapping());
  handler_.Activate(&events_);
  return 0;
}

// Also runs with nothing loaded or a load half done, hence the null checks. The processor ends
// before the provider releases the component it was set up with. Waiting events are dropped at the
// end, so that none reaches the next plug-in's controller.
void KtrVSTHost::UnloadPlugin() {
  handler_.Activate(nullptr);
  processor_.Terminate();
  if (controller_ != nullptr) controller_->setComponentHandler(nullptr);
  controller_ = nullptr;
  component_ = nullptr;
  if (provider_) provider_->releasePlugin();
  provider_.reset();
  events_.RemoveAll();
}

void KtrVSTHost::DrainUIEvents() {
  ParameterChangeSlots::Change change{};
  // Changes are taken even without a controller, and are then dropped.
  while (processor_.TakeOutputChange(change)) {
    if (controller_ != nullptr) controller_->setParamNormalized(change.id, change.value);
  }
  // The count is read once, so edits queued while the controller takes a value wait for the next
  // call: with 3 events waiting, at most 3 are popped.
  for (int32_t n = events_.GetCount(); n > 0; --n) {
    KtrVSTUIEvent event{};
    if (!events_.Pop(event)) break;
    if (event.code != KtrVSTUIEvent::kPerformEdit || controller_ == nullptr) continue;
    const QvVariant& value = event.data.MemberConst("value");
    // A value that is not a float has become 0, the low end of the normalized range.
    const float v = value.GetType() == kQvVariantFloat ? value.GetFloat() : 0.0f;
    controller_->setParamNormalized(event.data.MemberConst("id").ToUInt32(), v);
  }
}
