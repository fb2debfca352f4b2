// A component and audio processor in the test's own process, whose answers
// the test sets and whose process calls it records.
#pragma once

#include <vector>

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"
#include "platform/vst3/hosting/kit_object.h"

namespace Steinberg::Hosting {

class FakeComponent : public KitObject<Vst::IComponent, Vst::IAudioProcessor> {
 public:
  struct Seen {
    int32 numSamples;
    uint32 contextState;
    double tempo;
    std::vector<float> input;  // bus 0, channel 0
    std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> changes;  // the last point of each queue
  };

  // Answers.
  int32 inputChannels = 2;
  int32 outputChannels = 2;
  int32 eventInputs = 1;
  tresult setupAnswer = kResultOk;
  tresult processingAnswer = kResultOk;
  tresult processAnswer = kResultOk;
  // Written to the output changes of every call.
  std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> report;
  // What the calls saw, in order.
  std::vector<Seen> seen;
  int32 framesBefore = 0;  // frames of all earlier calls

  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  tresult getControllerClassId(TUID) override { return kResultFalse; }
  tresult setIoMode(Vst::IoMode) override { return kResultOk; }
  int32 getBusCount(Vst::MediaType type, Vst::BusDirection dir) override;
  tresult getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus) override;
  tresult getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&) override { return kNotImplemented; }
  tresult activateBus(Vst::MediaType, Vst::BusDirection, int32, TBool) override { return kResultOk; }
  tresult setActive(TBool) override { return kResultOk; }
  tresult setState(IBStream*) override { return kResultOk; }
  tresult getState(IBStream*) override { return kResultOk; }

  tresult setBusArrangements(Vst::SpeakerArrangement*, int32, Vst::SpeakerArrangement*, int32) override {
    return kResultFalse;
  }
  tresult getBusArrangement(Vst::BusDirection, int32, Vst::SpeakerArrangement&) override { return kResultFalse; }
  tresult canProcessSampleSize(int32 size) override { return size == Vst::kSample32 ? kResultOk : kResultFalse; }
  uint32 getLatencySamples() override { return 0; }
  tresult setupProcessing(Vst::ProcessSetup&) override { return setupAnswer; }
  tresult setProcessing(TBool) override { return processingAnswer; }
  // Output channel c, frame k: input channel 0 times (c + 1), plus the
  // frame's position in the whole stream times 1e-3.
  tresult process(Vst::ProcessData& data) override;
  uint32 getTailSamples() override { return 0; }
};

// A component that is not an audio processor.
class NotAProcessor : public KitObject<Vst::IComponent> {
 public:
  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  tresult getControllerClassId(TUID) override { return kResultFalse; }
  tresult setIoMode(Vst::IoMode) override { return kResultOk; }
  int32 getBusCount(Vst::MediaType, Vst::BusDirection) override { return 0; }
  tresult getBusInfo(Vst::MediaType, Vst::BusDirection, int32, Vst::BusInfo&) override { return kResultFalse; }
  tresult getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&) override { return kNotImplemented; }
  tresult activateBus(Vst::MediaType, Vst::BusDirection, int32, TBool) override { return kResultOk; }
  tresult setActive(TBool) override { return kResultOk; }
  tresult setState(IBStream*) override { return kResultOk; }
  tresult getState(IBStream*) override { return kResultOk; }
};

}  // namespace Steinberg::Hosting
