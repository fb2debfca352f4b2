// The controller half of every plug-in instance in the VST3 module. It has
// no parameter list of its own: on the first connection to the processor
// component it asks the component, through the bridge, for the host id, the
// number N of host parameters and each one's description, and publishes N
// host parameters (ids 0..N-1) and 130 MIDI controller parameters after
// them (ids N..N+129, N + c for controller c, 128 aftertouch, 129 pitch
// bend), which IMidiMapping hands out.
//
// Threads: the host's UI thread, but for notify, which runs on whatever
// thread the host delivers the component's messages on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/vst3/edit_controller.h"
#include "platform/vst3/sdk/edit_controller.h"
#include "plugin/core/params/param_def.h"
#include "plugin/vst3/message_endpoint.h"
#include "plugin/vst3/processor_bridge_vst.h"
#include "plugin/vst3/shell/host_param_info.h"

namespace Steinberg::Vst {

class QvVarnholtVSTEditController : public EditController, public IMidiMapping, public IQvMessageEndpoint {
 public:
  // The host id in which the master bypass is not flagged as bypass.
  static constexpr int32_t kHostWithoutBypassFlag = 10;
  static constexpr uint32_t kMasterBypassId = 0x1F000;

  QvVarnholtVSTEditController();

  tresult queryInterface(const TUID queried, void** obj) override;
  uint32 addRef() override { return EditController::addRef(); }
  uint32 release() override { return EditController::release(); }
  tresult terminate() override;

  // The first connection builds the parameters and tells the host the
  // controller mapping changed. A null peer is kInvalidArgument and a second
  // connection kResultFalse; neither builds anything.
  tresult connect(IConnectionPoint* other) override;
  // The component's answers go to the bridge; its parameter changes set the
  // parameter without going back to the editor.
  tresult notify(IMessage* message) override;
  IPlugView* createView(FIDString name) override;
  // The host hands over the component's state after giving it to the
  // component: the controller reads every host parameter's value, bypass
  // included, from those bytes with the core's own state reader, so that it
  // agrees with the component value for value and never waits for a
  // component that may have gone (terminated, not yet reconnected). A state
  // of another variant or of 8 bytes or fewer is Ok and left alone; a broken
  // one is kResultFalse and changes nothing.
  tresult setComponentState(IBStream* state) override;

  // Bus 0 only, any channel, controllers 0..129, once the parameters exist.
  tresult getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                      ParamID& id) override;

  IMessage* AllocateMessage() override { return allocateMessage(); }
  IConnectionPoint* GetPeer() override { return getPeer(); }

  int32_t GetHostId() const { return hostId_; }
  int32_t GetHostParamCount() const { return hostParamCount_; }
  QvVarnholtPluginProcessorBridgeVST* GetBridge() const { return bridge_.get(); }

 protected:
  ~QvVarnholtVSTEditController() override;

 private:
  void BuildParameters();
  void AddHostParameter(int32_t index);
  void AddControllerParameter(int32_t controller);

  std::unique_ptr<QvVarnholtPluginProcessorBridgeVST> bridge_;
  // The formatter of each row of the variant's host table, by core id.
  std::map<uint32_t, QvParamFormatter> formatters_;
  // The core id of each host parameter, by host index.
  std::vector<uint32_t> coreIds_;
  // The variant's host table, completed as the processor completes it.
  std::vector<QvParamDef> rows_;
  const uint32_t stateTag_;
  int32_t hostId_ = 0;
  int32_t hostParamCount_ = 0;
  bool built_ = false;
};

}  // namespace Steinberg::Vst
