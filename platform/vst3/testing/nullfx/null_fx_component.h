// NullFx: a stereo pass-through effect written straight on our interface
// declarations, so that real hosts and our host kit can be checked against a
// module with nothing else in it: one class, which is its own edit
// controller (hosts instantiate no effect without one), with no parameters
// and no state.
#pragma once

#include <atomic>

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"
#include "platform/vst3/edit_controller.h"

namespace NullFx {

using namespace Steinberg;

inline constexpr Uid kClassId = makeUid(0x9C1E7A52, 0x3B0D4F61, 0x8A27C5E4, 0x16F0B93D);

class NullFxComponent : public Vst::IComponent, public Vst::IAudioProcessor, public Vst::IEditController {
 public:
  NullFxComponent() = default;
  NullFxComponent(const NullFxComponent&) = delete;
  NullFxComponent& operator=(const NullFxComponent&) = delete;

  tresult queryInterface(const TUID queried, void** obj) override;
  uint32 addRef() override;
  uint32 release() override;

  // A second initialize before terminate is refused; the host calls it once
  // for the component and, finding the controller in the same object, need
  // not call it again (a second call while initialised is refused).
  tresult initialize(FUnknown* context) override;
  tresult terminate() override;

  // IComponent
  tresult getControllerClassId(TUID classId) override;
  tresult setIoMode(Vst::IoMode mode) override;
  int32 getBusCount(Vst::MediaType type, Vst::BusDirection dir) override;
  tresult getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus) override;
  tresult getRoutingInfo(Vst::RoutingInfo& inInfo, Vst::RoutingInfo& outInfo) override;
  tresult activateBus(Vst::MediaType type, Vst::BusDirection dir, int32 index, TBool state) override;
  tresult setActive(TBool state) override;
  // No state, for the component and the controller alike: nothing is
  // written, anything is accepted.
  tresult setState(IBStream* state) override;
  tresult getState(IBStream* state) override;

  // IAudioProcessor
  tresult setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns, Vst::SpeakerArrangement* outputs,
                             int32 numOuts) override;
  tresult getBusArrangement(Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arrangement) override;
  tresult canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 getLatencySamples() override { return 0; }
  tresult setupProcessing(Vst::ProcessSetup& setup) override;
  tresult setProcessing(TBool state) override;
  tresult process(Vst::ProcessData& data) override;
  uint32 getTailSamples() override { return 0; }

  // IEditController: nothing to edit.
  tresult setComponentState(IBStream*) override { return kResultOk; }
  int32 getParameterCount() override { return 0; }
  tresult getParameterInfo(int32, Vst::ParameterInfo&) override { return kInvalidArgument; }
  tresult getParamStringByValue(Vst::ParamID, Vst::ParamValue, Vst::String128) override { return kInvalidArgument; }
  tresult getParamValueByString(Vst::ParamID, Vst::TChar*, Vst::ParamValue&) override { return kInvalidArgument; }
  Vst::ParamValue normalizedParamToPlain(Vst::ParamID, Vst::ParamValue v) override { return v; }
  Vst::ParamValue plainParamToNormalized(Vst::ParamID, Vst::ParamValue v) override { return v; }
  Vst::ParamValue getParamNormalized(Vst::ParamID) override { return 0.0; }
  tresult setParamNormalized(Vst::ParamID, Vst::ParamValue) override { return kInvalidArgument; }
  tresult setComponentHandler(Vst::IComponentHandler*) override { return kResultOk; }
  IPlugView* createView(FIDString) override { return nullptr; }

 private:
  virtual ~NullFxComponent();

  std::atomic<uint32> refs_{1};
  bool initialized_ = false;
  FUnknown* context_ = nullptr;
  Vst::ProcessSetup setup_{Vst::kRealtime, Vst::kSample32, 1024, 44100.0};
};

}  // namespace NullFx
