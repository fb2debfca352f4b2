// The audio effect every processor component builds on: the component base,
// the audio and event bus lists with their arrangements, the controller's
// class id and the kept process set-up (44,100 Hz, 1,024 frames, real time,
// 32-bit samples until the host says otherwise).
#pragma once

#include <string>
#include <vector>

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"
#include "platform/vst3/sdk/component_base.h"

namespace Steinberg::Vst {

class AudioEffect : public ComponentBase, public IComponent, public IAudioProcessor {
 public:
  struct Bus {
    std::u16string name;
    BusType type;
    SpeakerArrangement arrangement;  // audio buses
    int32 channels;                  // event buses
    bool active;
  };

  AudioEffect();

  tresult queryInterface(const TUID queried, void** obj) override;
  uint32 addRef() override { return ComponentBase::addRef(); }
  uint32 release() override { return ComponentBase::release(); }
  tresult initialize(FUnknown* context) override { return ComponentBase::initialize(context); }
  tresult terminate() override { return ComponentBase::terminate(); }

  // IComponent
  tresult getControllerClassId(TUID classId) override;
  tresult setIoMode(IoMode mode) override;
  int32 getBusCount(MediaType type, BusDirection dir) override;
  // A bus out of range is kInvalidArgument.
  tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
  tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
  tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
  tresult setActive(TBool state) override;
  tresult setState(IBStream* state) override;
  tresult getState(IBStream* state) override;

  // IAudioProcessor
  // Only arrangements matching the current audio buses are accepted.
  tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                             int32 numOuts) override;
  tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arrangement) override;
  tresult canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 getLatencySamples() override { return 0; }
  tresult setupProcessing(ProcessSetup& setup) override;
  tresult setProcessing(TBool state) override;
  tresult process(ProcessData& data) override;
  uint32 getTailSamples() override { return 0; }

 protected:
  ~AudioEffect() override = default;

  // The main bus of each list is active from the start.
  void addAudioInput(const char16_t* name, SpeakerArrangement arrangement);
  void addAudioOutput(const char16_t* name, SpeakerArrangement arrangement);
  void addEventInput(const char16_t* name, int32 channels);
  void removeAudioBuses();
  void removeAllBuses();
  // The audio bus at index of dir; null when there is none.
  const Bus* audioBus(BusDirection dir, int32 index) const;
  void setControllerClass(const Uid& id) { controllerClass_ = id; }

  ProcessSetup processSetup_;

 private:
  std::vector<Bus>* list(MediaType type, BusDirection dir);
  static void addBus(std::vector<Bus>& to, Bus bus);

  std::vector<Bus> audioInputs_;
  std::vector<Bus> audioOutputs_;
  std::vector<Bus> eventInputs_;
  std::vector<Bus> eventOutputs_;
  Uid controllerClass_{};
};

}  // namespace Steinberg::Vst
