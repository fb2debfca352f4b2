/*
 * Implements one reference-counted object that serves as component, processor and controller, and
 * copies its input bus to its output bus. The bus methods share one predicate, so count, info,
 * activation and arrangement agree on a single main audio bus each way. The host context is held
 * from initialize to terminate, or to destruction if terminate never comes. Processing depends
 * only on the ProcessData passed in, not on the stored setup or on any activation state.
 */
#include "platform/vst3/testing/nullfx/null_fx_component.h"

#include <cstring>

#include "platform/vst3/interface_query.h"
#include "platform/vst3/text_fields.h"

namespace NullFx {

namespace {

constexpr int32 kChannels = 2;

// Index 0 is the only bus in either direction; an event bus or index 1 gives false. getBusCount
// passes 0 to ask whether the bus exists at all.
bool isMainAudioBus(Vst::MediaType type, Vst::BusDirection dir, int32 index) {
  return type == Vst::kAudio && (dir == Vst::kInput || dir == Vst::kOutput) && index == 0;
}

}  // namespace

NullFxComponent::~NullFxComponent() {
  // Covers an object released without terminate; terminate clears context_, so the reference is
  // not dropped twice.
  if (context_ != nullptr) context_->release();
}

tresult NullFxComponent::queryInterface(const TUID queried, void** obj) {
  return queryInterfaces<Vst::IComponent, Vst::IAudioProcessor, Vst::IEditController>(this, queried, obj);
}

uint32 NullFxComponent::addRef() {
  return refs_.fetch_add(1) + 1;
}

uint32 NullFxComponent::release() {
  // fetch_sub returns the count before the subtraction, so the last release sees 1 and gets 0. The
  // result is kept in a local because no member may be read after the delete.
  const uint32 left = refs_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

tresult NullFxComponent::initialize(FUnknown* context) {
  if (initialized_) return kResultFalse;
  // A separate flag is needed because a null context is accepted, so context_ alone cannot tell
  // whether initialize has run.
  initialized_ = true;
  if (context != nullptr) context->addRef();
  context_ = context;
  return kResultOk;
}

tresult NullFxComponent::terminate() {
  if (!initialized_) return kResultFalse;
  initialized_ = false;
  if (context_ != nullptr) context_->release();
  context_ = nullptr;
  return kResultOk;
}

tresult NullFxComponent::getControllerClassId(TUID) {
  // No controller: there is no class to name.
  return kResultFalse;
}

tresult NullFxComponent::setIoMode(Vst::IoMode) {
  return kResultOk;
}

int32 NullFxComponent::getBusCount(Vst::MediaType type, Vst::BusDirection dir) {
  return isMainAudioBus(type, dir, 0) ? 1 : 0;
}

tresult NullFxComponent::getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus) {
  if (!isMainAudioBus(type, dir, index)) return kInvalidArgument;
  bus.mediaType = type;
  bus.direction = dir;
  bus.channelCount = kChannels;
  copyText16(bus.name, 128, dir == Vst::kInput ? u"Stereo In" : u"Stereo Out");
  bus.busType = Vst::kMain;
  bus.flags = Vst::BusInfo::kDefaultActive;
  return kResultOk;
}

tresult NullFxComponent::getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&) {
  return kNotImplemented;
}

tresult NullFxComponent::activateBus(Vst::MediaType type, Vst::BusDirection dir, int32 index, TBool) {
  return isMainAudioBus(type, dir, index) ? kResultOk : kInvalidArgument;
}

tresult NullFxComponent::setActive(TBool) {
  return kResultOk;
}

tresult NullFxComponent::setState(IBStream*) {
  return kResultOk;
}

tresult NullFxComponent::getState(IBStream* state) {
  return state != nullptr ? kResultOk : kInvalidArgument;
}

tresult NullFxComponent::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                                            Vst::SpeakerArrangement* outputs, int32 numOuts) {
  // Anything but exactly one stereo bus each way is refused, and nothing is stored, so
  // getBusArrangement goes on reporting stereo.
  if (numIns != 1 || numOuts != 1 || inputs == nullptr || outputs == nullptr) return kResultFalse;
  return inputs[0] == Vst::SpeakerArr::kStereo && outputs[0] == Vst::SpeakerArr::kStereo ? kResultOk : kResultFalse;
}

tresult NullFxComponent::getBusArrangement(Vst::BusDirection dir, int32 index,
                                           Vst::SpeakerArrangement& arrangement) {
  if (!isMainAudioBus(Vst::kAudio, dir, index)) return kInvalidArgument;
  arrangement = Vst::SpeakerArr::kStereo;
  return kResultOk;
}

tresult NullFxComponent::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == Vst::kSample32 ? kResultTrue : kResultFalse;
}

tresult NullFxComponent::setupProcessing(Vst::ProcessSetup& setup) {
  if (setup.symbolicSampleSize != Vst::kSample32) return kResultFalse;
  setup_ = setup;
  return kResultOk;
}

tresult NullFxComponent::setProcessing(TBool) {
  return kResultOk;
}

// Input to output, channel by channel; output channels without an input
// channel are silenced. Buffers may be the same (in place).
tresult NullFxComponent::process(Vst::ProcessData& data) {
  // A call without samples or outputs succeeds before the sample format is looked at, and leaves
  // the output flags untouched.
  if (data.numSamples <= 0 || data.numOutputs < 1 || data.outputs == nullptr) return kResultOk;
  if (data.symbolicSampleSize != Vst::kSample32) return kResultFalse;
  Vst::AudioBusBuffers& out = data.outputs[0];
  const Vst::AudioBusBuffers* in = data.numInputs >= 1 && data.inputs != nullptr ? &data.inputs[0] : nullptr;
  // Widened before the multiplication so that the byte count is computed in size_t.
  const size_t bytes = static_cast<size_t>(data.numSamples) * sizeof(Vst::Sample32);
  // The flags are rebuilt one channel at a time. With two connected channels and input flags 0b10
  // the result is 0b10; with no input bus both channels are zeroed and it is 0b11.
  out.silenceFlags = 0;
  for (int32 c = 0; c < out.numChannels; ++c) {
    Vst::Sample32* to = out.channelBuffers32 != nullptr ? out.channelBuffers32[c] : nullptr;
    // A channel without a buffer is skipped and its silence bit stays 0.
    if (to == nullptr) continue;
    const Vst::Sample32* from =
        in != nullptr && c < in->numChannels && in->channelBuffers32 != nullptr ? in->channelBuffers32[c] : nullptr;
    if (from == nullptr) {
      std::memset(to, 0, bytes);
      // The mask has 64 bits, and shifting by 64 or more would be undefined; later channels are
      // still zeroed, just not flagged.
      if (c < 64) out.silenceFlags |= uint64{1} << c;
    } else {
      // In place the samples are already where they belong, and memcpy must not be given
      // overlapping buffers.
      if (from != to) std::memcpy(to, from, bytes);
      if (c < 64) out.silenceFlags |= in->silenceFlags & (uint64{1} << c);
    }
  }
  return kResultOk;
}

}  // namespace NullFx
