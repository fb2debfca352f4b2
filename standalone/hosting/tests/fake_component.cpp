/*
 * Stands in for a plug-in's component and processor, with answers driven by fields the test sets.
 * Each process call first records what it was given, then either returns the failure the test
 * asked for or writes a predictable signal and reports parameter values back.
 */
#include "fake_component.h"

namespace Steinberg::Hosting {

int32 FakeComponent::getBusCount(Vst::MediaType type, Vst::BusDirection dir) {
  if (type == Vst::kEvent) return dir == Vst::kInput ? eventInputs : 0;
  return 1;
}

tresult FakeComponent::getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus) {
  if (index != 0) return kInvalidArgument;
  bus = Vst::BusInfo{};
  bus.mediaType = type;
  bus.direction = dir;
  // An event bus has one channel whatever its direction; an audio bus takes the count set for its
  // side.
  bus.channelCount = type == Vst::kEvent ? 1 : dir == Vst::kInput ? inputChannels : outputChannels;
  return kResultOk;
}

tresult FakeComponent::process(Vst::ProcessData& data) {
  Seen s{data.numSamples, data.processContext ? data.processContext->state : 0,
         data.processContext ? data.processContext->tempo : 0, {}, {}};
  if (data.numInputs > 0 && data.inputs[0].numChannels > 0) {
    s.input.assign(data.inputs[0].channelBuffers32[0], data.inputs[0].channelBuffers32[0] + data.numSamples);
  }
  if (Vst::IParameterChanges* in = data.inputParameterChanges) {
    for (int32 q = 0; q < in->getParameterCount(); ++q) {
      Vst::IParamValueQueue* queue = in->getParameterData(q);
      int32 offset = 0;
      Vst::ParamValue value = 0;
      queue->getPoint(queue->getPointCount() - 1, offset, value);
      s.changes.emplace_back(queue->getParameterId(), value);
    }
  }
  seen.push_back(s);
  // The call is already recorded here, so a test sees refused calls too. Output and framesBefore
  // stay untouched, so a refused block does not advance the signal.
  if (processAnswer != kResultOk) return processAnswer;
  for (int32 c = 0; c < data.outputs[0].numChannels; ++c) {
    for (int32 k = 0; k < data.numSamples; ++k) {
      const float in = data.numInputs > 0 ? data.inputs[0].channelBuffers32[0][k] : 0.0f;
      // With framesBefore at 64, input 0.5, channel 1 and frame 3, this gives 0.5 * 2 + 0.067 =
      // 1.067. The ramp exposes lost or repeated blocks, the factor swapped channels.
      data.outputs[0].channelBuffers32[c][k] = in * static_cast<float>(c + 1) + 1e-3f * static_cast<float>(framesBefore + k);
    }
  }
  framesBefore += data.numSamples;
  if (Vst::IParameterChanges* out = data.outputParameterChanges) {
    for (const auto& [id, value] : report) {
      int32 index = 0;
      if (Vst::IParamValueQueue* queue = out->addParameterData(id, index)) queue->addPoint(0, value, index);
    }
  }
  return kResultOk;
}

}  // namespace Steinberg::Hosting
