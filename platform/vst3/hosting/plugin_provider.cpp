/*
 * Creates a component and its edit controller from a factory, initializes them, joins them and
 * hands the component's state to the controller. setupPlugin() runs these steps in order and can
 * be called again, since it first releases what an earlier call made. A failed step goes through
 * fail(), which undoes the steps already taken. Two flags record which halves accepted initialize,
 * so that releasePlugin() terminates only those.
 */
#include "platform/vst3/hosting/plugin_provider.h"

#include <cstring>

#include "platform/vst3/hosting/memory_stream.h"

namespace Steinberg::Hosting {

PluginProvider::PluginProvider(InterfacePtr<IPluginFactory> factory, const TUID classId, FUnknown* hostContext)
    : factory_(std::move(factory)), hostContext_(hostContext) {
  std::memcpy(classId_, classId, sizeof(TUID));
}

bool PluginProvider::fail(const char* why) {
  error_ = why;
  // releasePlugin() leaves error_ alone, so the reason survives the clean-up.
  releasePlugin();
  return false;
}

bool PluginProvider::findController() {
  // A component that also answers as edit controller is both halves at once; single_ then keeps it
  // from being initialized twice or connected to itself.
  controller_ = InterfacePtr<Vst::IEditController>::queryFrom(component_.get());
  if (controller_) {
    single_ = true;
    return true;
  }
  TUID controllerClass{};
  // Naming no controller class, or an all-zero one, is no failure: controller_ stays empty and the
  // set-up goes on without it.
  if (component_->getControllerClassId(controllerClass) != kResultOk) return true;
  static constexpr TUID kNone{};
  if (std::memcmp(controllerClass, kNone, sizeof(TUID)) == 0) return true;
  return factory_->createInstance(reinterpret_cast<FIDString>(controllerClass),
                                  reinterpret_cast<FIDString>(Vst::IEditController::iid.data()),
                                  controller_.out()) == kResultOk &&
         controller_;
}

bool PluginProvider::connect() {
  if (single_ || !controller_) return true;
  auto componentPoint = InterfacePtr<Vst::IConnectionPoint>::queryFrom(component_.get());
  auto controllerPoint = InterfacePtr<Vst::IConnectionPoint>::queryFrom(controller_.get());
  // When either half has no connection point they stay unconnected, but the state is still handed
  // over below.
  if (componentPoint && controllerPoint) {
    connection_ = std::make_unique<HostConnection>(componentPoint.get(), controllerPoint.get());
    if (connection_->connect() != kResultOk) return false;
  }
  // The controller starts from the component's values; a component without
  // state leaves it at its own.
  auto state = InterfacePtr<MemoryStream>::adopt(new MemoryStream);
  if (component_->getState(state.get()) == kResultOk) {
    // Writing left the position at the end, so without this rewind the controller would find
    // nothing to read.
    state->seek(0, IBStream::kIBSeekSet, nullptr);
    controller_->setComponentState(state.get());
  }
  return true;
}

bool PluginProvider::setupPlugin() {
  releasePlugin();
  error_.clear();
  if (!factory_) return fail("no factory");
  if (factory_->createInstance(reinterpret_cast<FIDString>(classId_),
                               reinterpret_cast<FIDString>(Vst::IComponent::iid.data()),
                               component_.out()) != kResultOk ||
      !component_) {
    return fail("the factory made no component");
  }
  if (!findController()) return fail("the factory made no edit controller of the class the component names");
  if (controller_ && !single_) {
    if (controller_->initialize(hostContext_) != kResultOk) return fail("the edit controller refused initialize");
    controllerInitialized_ = true;
  }
  if (component_->initialize(hostContext_) != kResultOk) return fail("the component refused initialize");
  componentInitialized_ = true;
  if (!connect()) return fail("the component and the edit controller refused their connection");
  return true;
}

void PluginProvider::releasePlugin() {
  // The halves are disconnected while both are still initialized, then terminated, and only then
  // are their references dropped.
  if (connection_) {
    connection_->disconnect();
    connection_.reset();
  }
  // For a single object this flag stays false, so it is terminated once, through component_.
  if (controllerInitialized_) controller_->terminate();
  if (componentInitialized_) component_->terminate();
  controllerInitialized_ = componentInitialized_ = single_ = false;
  controller_.reset();
  component_.reset();
}

}  // namespace Steinberg::Hosting
