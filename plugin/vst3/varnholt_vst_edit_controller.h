// The controller half of every plug-in instance in the VST3 module. It has
// no parameter list of its own: on the first connection to the processor
// component it asks the component, through the bridge, for the host id, the
// number N of host parameters and each one's description, and publishes N
// host parameters (ids 0..N-1) and 130 MIDI controller parameters after
// them (ids N..N+129, N + c for controller c, 128 aftertouch, 129 pitch
// bend), which IMidiMapping hands out. It embeds the plug-in editor, which
// owns the bridge, and makes the editor's view; host-side parameter changes
// and the component's notifications reach the editor as UI events.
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
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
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
  // parameter (without the override, so the editor hears it once) and reach
  // the editor; a preset's new contents become event 13.
  tresult notify(IMessage* message) override;
  // The editor view for "editor"; null for any other name.
  IPlugView* createView(FIDString name) override;
  // A host-side change: the editor is told first, then the value is set.
  tresult setParamNormalized(ParamID id, ParamValue value) override;
  void editorAttached(IPlugView* view) override;
  // The editor forgets the view and closes its window.
  void editorRemoved(IPlugView* view) override;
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

  // The editor's edits to the host, by gesture (0 single, 1 begin, 2
  // perform, 3 end); false for any other gesture and for an edit the host
  // did not take.
  bool EditHostParameter(int32_t gesture, int32_t hostIndex, double displayValue);
  // The attached view takes the rectangle and announces it to the frame.
  void ResizeView(const ZqRect& rect);

  int32_t GetHostId() const { return hostId_; }
  int32_t GetHostParamCount() const { return hostParamCount_; }
  QvVarnholtPluginProcessorBridgeVST* GetBridge() const { return bridge_; }
  QvVarnholtPluginEditor& GetEditor();

 protected:
  ~QvVarnholtVSTEditController() override;

 private:
  void BuildParameters();
  void AddHostParameter(int32_t index);
  void AddControllerParameter(int32_t controller);

  class Editor;

  // Owned by the editor, which goes first.
  QvVarnholtPluginProcessorBridgeVST* bridge_;
  std::unique_ptr<Editor> editor_;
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
