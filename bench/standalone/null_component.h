// A component that does nothing but copy its input, so a benchmark measures
// the host's side of a process call.
#pragma once

#include <algorithm>

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"
#include "platform/vst3/hosting/kit_object.h"

// Holds no fields of its own, so the set-up and state calls can just answer kResultOk, and process
// works from its ProcessData alone.
class NullComponent
    : public Steinberg::Hosting::KitObject<Steinberg::Vst::IComponent, Steinberg::Vst::IAudioProcessor> {
 public:
  using tresult = Steinberg::tresult;
  using int32 = Steinberg::int32;

  tresult initialize(Steinberg::FUnknown*) override { return Steinberg::kResultOk; }
  tresult terminate() override { return Steinberg::kResultOk; }
  // kResultFalse with the id left unwritten: there is no separate controller class to name.
  tresult getControllerClassId(Steinberg::TUID) override { return Steinberg::kResultFalse; }
  tresult setIoMode(Steinberg::Vst::IoMode) override { return Steinberg::kResultOk; }
  // One audio bus in each direction and none of any other media type, so a host has no event bus
  // to set up.
  int32 getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection) override {
    return type == Steinberg::Vst::kAudio ? 1 : 0;
  }
  tresult getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, int32,
                     Steinberg::Vst::BusInfo& bus) override {
    // Cleared first, so the fields not set below hold defaults and not what the caller's struct
    // had in it.
    bus = Steinberg::Vst::BusInfo{};
    bus.mediaType = type;
    bus.direction = dir;
    // Mono in and stereo out, which is why process reads a single input channel and writes it to
    // each output channel.
    bus.channelCount = dir == Steinberg::Vst::kInput ? 1 : 2;
    return Steinberg::kResultOk;
  }
  tresult getRoutingInfo(Steinberg::Vst::RoutingInfo&, Steinberg::Vst::RoutingInfo&) override {
    return Steinberg::kNotImplemented;
  }
  tresult activateBus(Steinberg::Vst::MediaType, Steinberg::Vst::BusDirection, int32, Steinberg::TBool) override {
    return Steinberg::kResultOk;
  }
  tresult setActive(Steinberg::TBool) override { return Steinberg::kResultOk; }
  tresult setState(Steinberg::IBStream*) override { return Steinberg::kResultOk; }
  tresult getState(Steinberg::IBStream*) override { return Steinberg::kResultOk; }
  tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement*, int32, Steinberg::Vst::SpeakerArrangement*,
                             int32) override {
    return Steinberg::kResultOk;
  }
  // Leaves the arrangement unwritten, since setBusArrangements accepts what it is given without
  // storing it.
  tresult getBusArrangement(Steinberg::Vst::BusDirection, int32, Steinberg::Vst::SpeakerArrangement&) override {
    return Steinberg::kResultFalse;
  }
  tresult canProcessSampleSize(int32) override { return Steinberg::kResultOk; }
  Steinberg::uint32 getLatencySamples() override { return 0; }
  tresult setupProcessing(Steinberg::Vst::ProcessSetup&) override { return Steinberg::kResultOk; }
  tresult setProcessing(Steinberg::TBool) override { return Steinberg::kResultOk; }
  // Needs at least one input bus with one 32-bit channel, and one output bus; neither is checked.
  // A block of zero samples copies nothing.
  tresult process(Steinberg::Vst::ProcessData& data) override {
    const float* in = data.inputs[0].channelBuffers32[0];
    // Follows the channel count the host passes, not the 2 from getBusInfo. With 2 channels and
    // 128 samples, 256 floats are copied.
    for (int32 c = 0; c < data.outputs[0].numChannels; ++c) {
      std::copy_n(in, data.numSamples, data.outputs[0].channelBuffers32[c]);
    }
    return Steinberg::kResultOk;
  }
  Steinberg::uint32 getTailSamples() override { return 0; }
};
