/*
 * Builds the bus buffers for process calls from what the component reports. prepare() clears any
 * earlier set-up, fills the input and then the output direction, and only then publishes counts
 * and pointers in the process data. Each bus entry points into an array of channel pointers, which
 * point into the channel storage, so none of these vectors may be resized while the data is in
 * use. numSamples is left at 0 for the caller to set.
 */
#include "platform/vst3/hosting/host_process_data.h"

namespace Steinberg::Hosting {

HostProcessData::HostProcessData() : data_{} {}

bool HostProcessData::prepareDirection(Vst::IComponent& component, Vst::BusDirection dir, size_t bytes,
                                       std::vector<Bus>& buses, std::vector<Vst::AudioBusBuffers>& buffers) {
  const int32 count = component.getBusCount(Vst::kAudio, dir);
  buses.assign(static_cast<size_t>(count > 0 ? count : 0), Bus{});
  buffers.assign(buses.size(), Vst::AudioBusBuffers{});
  for (size_t b = 0; b < buses.size(); ++b) {
    Vst::BusInfo info{};
    if (component.getBusInfo(Vst::kAudio, dir, static_cast<int32>(b), info) != kResultOk) return false;
    const size_t channels = static_cast<size_t>(info.channelCount > 0 ? info.channelCount : 0);
    // Rounds the byte count up to whole doubles: 3 samples of 32 bits take 12 bytes, and (12 + 7)
    // / 8 gives 2 doubles, or 16 bytes.
    buses[b].storage.assign(channels, std::vector<double>((bytes + 7) / 8, 0.0));
    buses[b].pointers.resize(channels);
    for (size_t c = 0; c < channels; ++c) buses[b].pointers[c] = buses[b].storage[c].data();
    buffers[b].numChannels = static_cast<int32>(channels);
    buffers[b].silenceFlags = 0;
    // One pointer array serves both sample sizes; symbolicSampleSize tells the component which
    // type lies behind it.
    buffers[b].channelBuffers32 = reinterpret_cast<Vst::Sample32**>(buses[b].pointers.data());
  }
  return true;
}

bool HostProcessData::prepare(Vst::IComponent& component, int32 maxSamples, int32 symbolicSampleSize) {
  unprepare();
  if (maxSamples <= 0 || (symbolicSampleSize != Vst::kSample32 && symbolicSampleSize != Vst::kSample64)) {
    return false;
  }
  const size_t bytes = static_cast<size_t>(maxSamples) * (symbolicSampleSize == Vst::kSample32 ? 4 : 8);
  if (!prepareDirection(component, Vst::kInput, bytes, inputBuses_, inputs_) ||
      !prepareDirection(component, Vst::kOutput, bytes, outputBuses_, outputs_)) {
    // The outputs can fail after the inputs were filled, so both directions are emptied.
    unprepare();
    return false;
  }
  maxSamples_ = maxSamples;
  data_.symbolicSampleSize = symbolicSampleSize;
  data_.numInputs = static_cast<int32>(inputs_.size());
  data_.numOutputs = static_cast<int32>(outputs_.size());
  data_.inputs = inputs_.empty() ? nullptr : inputs_.data();
  data_.outputs = outputs_.empty() ? nullptr : outputs_.data();
  return true;
}

void HostProcessData::unprepare() {
  inputBuses_.clear();
  outputBuses_.clear();
  inputs_.clear();
  outputs_.clear();
  maxSamples_ = 0;
  data_.numSamples = 0;
  data_.numInputs = 0;
  data_.numOutputs = 0;
  data_.inputs = nullptr;
  data_.outputs = nullptr;
}

Vst::Sample32* HostProcessData::channel32(Vst::BusDirection dir, int32 bus, int32 c) const {
  const std::vector<Vst::AudioBusBuffers>& buffers = dir == Vst::kInput ? inputs_ : outputs_;
  // The sample size is not checked here: the pointer is meaningful only after a prepare with
  // kSample32.
  if (bus < 0 || static_cast<size_t>(bus) >= buffers.size() || c < 0 || c >= buffers[bus].numChannels) {
    return nullptr;
  }
  return buffers[bus].channelBuffers32[c];
}

}  // namespace Steinberg::Hosting
