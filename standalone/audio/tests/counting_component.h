// The hosting tests' fake component, counting the set-ups it is given and
// telling whether process calls come only while it is processing.
#pragma once

#include <atomic>

#include "fake_component.h"

namespace Steinberg::Hosting {

class CountingComponent : public FakeComponent {
 public:
  int setups = 0;
  double lastRate = 0;
  std::atomic<bool> processing{false};
  std::atomic<int> callsWhileStopped{0};
  bool record = true;  // false: process calls write silence and keep nothing

  tresult setupProcessing(Vst::ProcessSetup& setup) override {
    ++setups;
    lastRate = setup.sampleRate;
    return FakeComponent::setupProcessing(setup);
  }
  tresult setProcessing(TBool state) override {
    processing.store(state != 0);
    return FakeComponent::setProcessing(state);
  }
  tresult process(Vst::ProcessData& data) override {
    if (!processing.load()) callsWhileStopped.fetch_add(1);
    if (record) return FakeComponent::process(data);
    for (int32 c = 0; c < data.outputs[0].numChannels; ++c) {
      for (int32 k = 0; k < data.numSamples; ++k) data.outputs[0].channelBuffers32[c][k] = 0.0f;
    }
    return kResultOk;
  }
};

}  // namespace Steinberg::Hosting
