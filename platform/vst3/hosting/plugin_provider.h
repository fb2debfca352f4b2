// One plug-in of a module as a host sets it up: the component made from its
// class, the edit controller found in it or made from the class it names,
// both initialised with the host's object, joined through the host's
// connection proxies, and the controller given the component's state so it
// starts from the component's values. Released, it disconnects and
// terminates both halves.
#pragma once

#include <memory>
#include <string>

#include "platform/vst3/component.h"
#include "platform/vst3/edit_controller.h"
#include "platform/vst3/hosting/connection_proxy.h"
#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/plugin_factory.h"

namespace Steinberg::Hosting {

class PluginProvider {
 public:
  PluginProvider(InterfacePtr<IPluginFactory> factory, const TUID classId, FUnknown* hostContext);
  PluginProvider(const PluginProvider&) = delete;
  PluginProvider& operator=(const PluginProvider&) = delete;
  ~PluginProvider() { releasePlugin(); }

  // Makes, initialises and joins the halves. A component without a
  // controller is set up alone (controller() stays null). False, with
  // error() saying which step failed and nothing kept, when a step fails.
  bool setupPlugin();
  // Disconnects, terminates and releases both halves; safe to repeat.
  void releasePlugin();

  Vst::IComponent* component() const { return component_.get(); }
  Vst::IEditController* controller() const { return controller_.get(); }
  const std::string& error() const { return error_; }

 private:
  bool fail(const char* why);
  bool findController();
  bool connect();

  InterfacePtr<IPluginFactory> factory_;
  TUID classId_;
  FUnknown* hostContext_;
  InterfacePtr<Vst::IComponent> component_;
  InterfacePtr<Vst::IEditController> controller_;
  bool single_ = false;  // the component is its own controller
  bool componentInitialized_ = false;
  bool controllerInitialized_ = false;
  std::unique_ptr<HostConnection> connection_;
  std::string error_;
};

}  // namespace Steinberg::Hosting
