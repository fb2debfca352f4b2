/*
 * Answers the host's bus questions from separate lists for audio and event, input and output.
 * Derived classes append buses through the add methods, list picks the right vector by type and
 * direction, and the host-facing calls check the index before they touch a bus. setupProcessing
 * keeps the accepted set-up in processSetup_, where a derived process can read it. Calls with no
 * general answer, such as state and process, return kNotImplemented until a derived class
 * overrides them.
 */
#include "platform/vst3/sdk/audio_effect.h"

#include <cstring>

#include "platform/vst3/interface_query.h"
#include "platform/vst3/text_fields.h"

namespace Steinberg::Vst {

AudioEffect::AudioEffect() : processSetup_{kRealtime, kSample32, 1024, 44100.0} {}

// An interface added by a derived class is not in this list, so that class needs its own override
// to offer it.
tresult AudioEffect::queryInterface(const TUID queried, void** obj) {
  return queryInterfaces<IComponent, IAudioProcessor, IConnectionPoint>(this, queried, obj);
}

tresult AudioEffect::getControllerClassId(TUID classId) {
  // An array parameter is really a pointer, so the size is taken from the type TUID;
  // sizeof(classId) would give only the size of a pointer.
  std::memcpy(classId, controllerClass_.data(), sizeof(TUID));
  return kResultOk;
}

tresult AudioEffect::setIoMode(IoMode) {
  return kNotImplemented;
}

// Null means an unknown type or direction; callers turn that into a count of 0 or
// kInvalidArgument. The pointer leads to the member itself, so activateBus changes the stored bus.
std::vector<AudioEffect::Bus>* AudioEffect::list(MediaType type, BusDirection dir) {
  if (type == kAudio) return dir == kInput ? &audioInputs_ : dir == kOutput ? &audioOutputs_ : nullptr;
  if (type == kEvent) return dir == kInput ? &eventInputs_ : dir == kOutput ? &eventOutputs_ : nullptr;
  return nullptr;
}

int32 AudioEffect::getBusCount(MediaType type, BusDirection dir) {
  const std::vector<Bus>* buses = list(type, dir);
  return buses != nullptr ? static_cast<int32>(buses->size()) : 0;
}

tresult AudioEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info) {
  const std::vector<Bus>* buses = list(type, dir);
  // The negative test must come before the cast to size_t, which would turn -1 into a huge index.
  if (buses == nullptr || index < 0 || index >= static_cast<int32>(buses->size())) return kInvalidArgument;
  const Bus& bus = (*buses)[static_cast<size_t>(index)];
  info.mediaType = type;
  info.direction = dir;
  // Audio buses are stored with channels 0, so their count is worked out from the arrangement, 2
  // for stereo. Event buses carry the count itself.
  info.channelCount = type == kAudio ? SpeakerArr::getChannelCount(bus.arrangement) : bus.channels;
  copyText16(info.name, 128, bus.name.c_str());
  info.busType = bus.type;
  // This reports the default, matching addBus, and not the present state: activateBus leaves it
  // unchanged.
  info.flags = index == 0 ? BusInfo::kDefaultActive : 0;
  return kResultOk;
}

tresult AudioEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&) {
  return kNotImplemented;
}

tresult AudioEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) {
  std::vector<Bus>* buses = list(type, dir);
  if (buses == nullptr || index < 0 || index >= static_cast<int32>(buses->size())) return kInvalidArgument;
  (*buses)[static_cast<size_t>(index)].active = state != 0;
  return kResultOk;
}

tresult AudioEffect::setActive(TBool) {
  return kResultOk;
}

tresult AudioEffect::setState(IBStream*) {
  return kNotImplemented;
}

tresult AudioEffect::getState(IBStream*) {
  return kNotImplemented;
}

// Compares the proposal with the current buses and stores nothing. With one stereo input, a
// proposed mono input gives kResultFalse and the bus stays stereo. An effect with flexible layouts
// has to override this.
tresult AudioEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                        int32 numOuts) {
  if (numIns < 0 || numOuts < 0) return kInvalidArgument;
  if (numIns != static_cast<int32>(audioInputs_.size()) ||
      numOuts != static_cast<int32>(audioOutputs_.size()))
    return kResultFalse;
  // A null array is accepted when its count is 0, because the loop body then never runs.
  for (int32 i = 0; i < numIns; ++i)
    if (inputs == nullptr || inputs[i] != audioInputs_[static_cast<size_t>(i)].arrangement)
      return kResultFalse;
  for (int32 i = 0; i < numOuts; ++i)
    if (outputs == nullptr || outputs[i] != audioOutputs_[static_cast<size_t>(i)].arrangement)
      return kResultFalse;
  return kResultOk;
}

tresult AudioEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arrangement) {
  const Bus* bus = audioBus(dir, index);
  if (bus == nullptr) return kInvalidArgument;
  arrangement = bus->arrangement;
  return kResultOk;
}

tresult AudioEffect::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult AudioEffect::setupProcessing(ProcessSetup& setup) {
  // The check goes through the virtual call, so a derived class that accepts another sample size
  // there has it accepted here too. A refused set-up leaves the previous one in place.
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) return kResultFalse;
  processSetup_ = setup;
  return kResultOk;
}

tresult AudioEffect::setProcessing(TBool) {
  return kNotImplemented;
}

tresult AudioEffect::process(ProcessData&) {
  return kNotImplemented;
}

void AudioEffect::addBus(std::vector<Bus>& to, Bus bus) {
  // Overwrites the flag passed in, and must run before push_back, after which the list is no
  // longer empty. The first bus starts active, later ones inactive.
  bus.active = to.empty();
  to.push_back(std::move(bus));
}

void AudioEffect::addAudioInput(const char16_t* name, SpeakerArrangement arrangement) {
  addBus(audioInputs_, Bus{name, kMain, arrangement, 0, false});
}

void AudioEffect::addAudioOutput(const char16_t* name, SpeakerArrangement arrangement) {
  addBus(audioOutputs_, Bus{name, kMain, arrangement, 0, false});
}

void AudioEffect::addEventInput(const char16_t* name, int32 channels) {
  addBus(eventInputs_, Bus{name, kMain, 0, channels, false});
}

// Event buses stay, so a derived class can rebuild its audio layout alone. The first bus added to
// each emptied list is active again.
void AudioEffect::removeAudioBuses() {
  audioInputs_.clear();
  audioOutputs_.clear();
}

void AudioEffect::removeAllBuses() {
  removeAudioBuses();
  eventInputs_.clear();
  eventOutputs_.clear();
}

// The pointer goes into the vector, so adding or removing buses can invalidate it.
const AudioEffect::Bus* AudioEffect::audioBus(BusDirection dir, int32 index) const {
  // Any direction other than kInput picks the outputs here; the next test then rejects values that
  // are neither direction.
  const std::vector<Bus>& buses = dir == kInput ? audioInputs_ : audioOutputs_;
  if ((dir != kInput && dir != kOutput) || index < 0 || index >= static_cast<int32>(buses.size()))
    return nullptr;
  return &buses[static_cast<size_t>(index)];
}

}  // namespace Steinberg::Vst
