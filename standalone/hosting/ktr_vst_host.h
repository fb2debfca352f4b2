// The standalone's VST3 host: it loads the variant's module through the
// module cache, picks the processor class by name and vendor, makes and
// joins component and edit controller, sets up processing, reads the MIDI
// assignments, answers the plug-in's queries of the host (name, component
// handler, messages) and carries edits the processor reports to the edit
// controller on the UI thread. One per process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/loaded_module.h"
#include "platform/vst3/hosting/plugin_provider.h"
#include "standalone/hosting/plugin_processor.h"
#include "standalone/hosting/process_component_handler.h"
#include "standalone/hosting/session_file.h"
#include "standalone/hosting/ui_event_queue.h"

struct HostPluginDescriptor {
  double sampleRate;
  std::string hostName;    // the variant title, "/" and the version: "Ironwake: Vorn/1.00"
  std::string modulePath;  // the bundle
  std::string className;   // "Vorn"
  std::string vendor;      // "Vantrel"
};

struct AudioModuleClass {
  Steinberg::TUID cid;
  std::string name;
  std::string vendor;
};

class KtrVSTHost : public Steinberg::Hosting::HostApplication {
 public:
  KtrVSTHost();
  ~KtrVSTHost() override;

  // 0; -103 no bundle binary, or no audio module class of exactly that
  // name and vendor; -4 the module does not load (LoadError() says why) or
  // the plug-in has no edit controller; -1 the plug-in cannot be made,
  // initialised or joined; PluginProcessor::Setup's codes.
  int32_t LoadPlugin(const HostPluginDescriptor& descriptor);
  void UnloadPlugin();
  // The module's audio module classes, in factory order. 0; -1 for none.
  int32_t CollectAudioModuleClasses(const std::shared_ptr<Steinberg::Hosting::LoadedModule>& module);
  // UI thread: values the processor reported, and the edits posted to the
  // handler, handed to the edit controller.
  void DrainUIEvents();

  // The component's state saved as the session file at path, and restored
  // from it: KtrSaveSession and KtrRestoreSession, with this host's warning
  // handler.
  int32_t SaveSession(const std::string& path) { return KtrSaveSession(component_, path); }
  int32_t RestoreSession(const std::string& path) { return KtrRestoreSession(component_, path, warning_); }
  // Who hears of a refused session (the main window shows it, --render
  // prints it).
  void SetWarningHandler(KtrSessionWarning handler) { warning_ = std::move(handler); }

  // IHostApplication
  // The host name as UTF-16, at most 127 units, never half a pair.
  Steinberg::tresult getName(Steinberg::Vst::String128 name) override;
  // IComponentHandler: the host's handler; FUnknown and IHostApplication:
  // the host; otherwise the host object's own answers.
  Steinberg::tresult queryInterface(const Steinberg::TUID queried, void** obj) override;
  // The one host object is not counted.
  Steinberg::uint32 addRef() override { return 1; }
  Steinberg::uint32 release() override { return 1; }

  PluginProcessor& Processor() { return processor_; }
  ProcessComponentHandler& ComponentHandler() { return handler_; }
  Steinberg::Vst::IComponent* Component() const { return component_; }
  Steinberg::Vst::IEditController* Controller() const { return controller_; }
  const std::vector<AudioModuleClass>& Classes() const { return classes_; }
  const std::string& LoadError() const { return loadError_; }

 private:
  std::unique_ptr<Steinberg::Hosting::PluginProvider> provider_;
  PluginProcessor processor_;
  Steinberg::Vst::IEditController* controller_ = nullptr;
  ProcessComponentHandler handler_;
  Steinberg::Vst::IComponent* component_ = nullptr;
  std::vector<AudioModuleClass> classes_;
  std::string hostName_;
  KtrVSTUIEventQueue events_;
  std::string loadError_;
  KtrSessionWarning warning_;
};
