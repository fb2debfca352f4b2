// Relay.vst3: a small module with all a standalone host drives, for the
// host's tests. "Relay" copies its input to its output times its one
// parameter, Gain (id 100, default 1), keeps Gain as its state and has a
// separate controller that maps control change 7 to Gain. "Relay Twin",
// listed after it, is the same with 64 frames of latency, so a host that
// takes the wrong class shows it.
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/vst3/module_entries.h"
#include "platform/vst3/interface_query.h"
#include "platform/vst3/sdk/audio_effect.h"
#include "platform/vst3/sdk/class_factory.h"
#include "platform/vst3/sdk/edit_controller.h"
#include "platform/vst3/text_fields.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The three ids differ only in their second word. They must stay distinct, since a class is
// created by its id.
constexpr Uid kRelayId = makeUid(0x52454C41, 0x59000001, 0x8D3C4E1A, 0x20B7F9C1);
constexpr Uid kTwinId = makeUid(0x52454C41, 0x59000002, 0x8D3C4E1A, 0x20B7F9C1);
constexpr Uid kControllerId = makeUid(0x52454C41, 0x59000003, 0x8D3C4E1A, 0x20B7F9C1);
// Shared by the component's process, the controller's parameter and the MIDI mapping; all three
// have to use the same id for a change to reach the gain.
constexpr ParamID kGain = 100;

// Reads the eight bytes getState writes. A null stream, a failed read or fewer than eight bytes
// gives false and leaves gain as it was, so a refused state changes nothing.
bool ReadGain(IBStream* state, double& gain) {
  uint8 bytes[8] = {};
  int32 read = 0;
  if (state == nullptr || state->read(bytes, 8, &read) != kResultOk || read != 8) return false;
  uint64 bits = 0;
  // Going from the last byte down makes bytes[0] the lowest, whatever the machine's byte order.
  // For 1.0 the stream holds six zeros, then F0 and 3F.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
  std::memcpy(&gain, &bits, 8);
  return true;
}

class RelayComponent : public AudioEffect {
 public:
  // Names the controller class, so a host can ask the component which one to create; both Relay
  // and its twin name the same one.
  explicit RelayComponent(uint32 latency) : latency_(latency) { setControllerClass(kControllerId); }

  tresult initialize(FUnknown* context) override {
    // The base goes first, and its failure is passed on before any bus is added.
    const tresult base = AudioEffect::initialize(context);
    if (base != kResultOk) return base;
    addAudioInput(u"In", SpeakerArr::kStereo);
    addAudioOutput(u"Out", SpeakerArr::kStereo);
    addEventInput(u"MIDI In", 1);
    return kResultOk;
  }
  // Only reported: process delays nothing, even when this is 64.
  uint32 getLatencySamples() override { return latency_; }

  tresult process(ProcessData& data) override {
    if (IParameterChanges* changes = data.inputParameterChanges) {
      for (int32 q = 0; q < changes->getParameterCount(); ++q) {
        IParamValueQueue* queue = changes->getParameterData(q);
        int32 offset = 0;
        ParamValue value = 0;
        // The last point of the queue sets the gain for the whole block and its offset is not
        // used. Points of 0.2 at frame 0 and 0.8 at frame 100 give 0.8 from frame 0.
        if (queue->getParameterId() == kGain && queue->getPoint(queue->getPointCount() - 1, offset, value) == kResultOk) {
          gain_ = value;
        }
      }
    }
    // Tested after the parameters, so a call without outputs still updates the gain.
    if (data.numOutputs < 1) return kResultOk;
    for (int32 c = 0; c < data.outputs[0].numChannels; ++c) {
      // Output channels with no matching input are written as zeros: mono into stereo leaves the
      // second channel silent.
      const bool fed = data.numInputs > 0 && c < data.inputs[0].numChannels;
      for (int32 k = 0; k < data.numSamples; ++k) {
        data.outputs[0].channelBuffers32[c][k] =
            fed ? static_cast<float>(data.inputs[0].channelBuffers32[c][k] * gain_) : 0.0f;
      }
    }
    return kResultOk;
  }

  tresult setState(IBStream* state) override { return ReadGain(state, gain_) ? kResultOk : kResultFalse; }
  tresult getState(IBStream* state) override {
    if (state == nullptr) return kInvalidArgument;
    uint64 bits = 0;
    std::memcpy(&bits, &gain_, 8);
    uint8 bytes[8];
    // Lowest byte first, the order ReadGain puts together again.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8>(bits >> (8 * i));
    int32 written = 0;
    // A short write counts as failure, since ReadGain would refuse the result.
    return state->write(bytes, 8, &written) == kResultOk && written == 8 ? kResultOk : kResultFalse;
  }

 private:
  uint32 latency_;
  double gain_ = 1.0;
};

class RelayController : public EditController, public IMidiMapping {
 public:
  tresult initialize(FUnknown* context) override {
    const tresult base = EditController::initialize(context);
    if (base != kResultOk) return base;
    parameters_.addParameter(std::make_unique<Parameter>(u"Gain", kGain, nullptr, 1.0));
    return kResultOk;
  }
  tresult queryInterface(const TUID queried, void** obj) override {
    // IMidiMapping is answered here because the base class does not implement it; other interfaces
    // are left to the base.
    if (IMidiMapping::iid.matches(queried)) return queryInterfaces<IMidiMapping>(this, queried, obj);
    return EditController::queryInterface(queried, obj);
  }
  // Both interfaces bring their own reference counting functions. Forwarding to the base gives the
  // object one count, whichever interface a caller holds.
  uint32 addRef() override { return EditController::addRef(); }
  uint32 release() override { return EditController::release(); }

  tresult setComponentState(IBStream* state) override {
    double gain = 0;
    // Takes the component's state rather than one of its own, so the controller shows the gain the
    // component saved.
    if (!ReadGain(state, gain)) return kResultFalse;
    return setParamNormalized(kGain, gain);
  }
  tresult getMidiControllerAssignment(int32 bus, int16 channel, CtrlNumber number, ParamID& id) override {
    // Only control change 7 on the first bus and first channel is mapped; otherwise id is left
    // untouched.
    if (bus != 0 || channel != 0 || number != 7) return kResultFalse;
    id = kGain;
    return kResultOk;
  }
};

// Fills what all three classes share; the category is what separates the audio effects from their
// controller.
PClassInfo2 Record(const Uid& id, const char* category, const char* name) {
  PClassInfo2 info{};
  std::memcpy(info.cid, id.data(), sizeof(TUID));
  info.cardinality = PClassInfo::kManyInstances;
  copyText8(info.category, PClassInfo::kCategorySize, category);
  copyText8(info.name, PClassInfo::kNameSize, name);
  copyText8(info.subCategories, PClassInfo2::kSubCategoriesSize, "Fx");
  copyText8(info.vendor, PClassInfo2::kVendorSize, "Vantrel");
  copyText8(info.version, PClassInfo2::kVersionSize, "1.0.0");
  copyText8(info.sdkVersion, PClassInfo2::kVersionSize, "VST 3.6.0");
  return info;
}

// g_entries counts entries not yet matched by an exit, while g_exits only grows.
std::atomic<int> g_entries{0};
std::atomic<int> g_exits{0};

}  // namespace

IPluginFactory* GetPluginFactory() {
  // Built on the first call and shared by later ones.
  static PluginFactory* factory = [] {
    PFactoryInfo info{};
    copyText8(info.vendor, PFactoryInfo::kNameSize, "Vantrel");
    info.flags = PFactoryInfo::kUnicode;
    auto* made = new PluginFactory(info);
    // The cast goes through IComponent because the object has more than one FUnknown base, and a
    // direct cast would be ambiguous.
    made->registerClass(Record(kRelayId, kVstAudioEffectClass, "Relay"),
                        [] { return static_cast<FUnknown*>(static_cast<IComponent*>(new RelayComponent(0))); });
    made->registerClass(Record(kControllerId, kVstComponentControllerClass, "Relay Controller"),
                        [] { return static_cast<FUnknown*>(static_cast<IEditController*>(new RelayController)); });
    made->registerClass(Record(kTwinId, kVstAudioEffectClass, "Relay Twin"),
                        [] { return static_cast<FUnknown*>(static_cast<IComponent*>(new RelayComponent(64))); });
    return made;
  }();
  // Gives each caller a reference of its own to release.
  factory->addRef();
  return factory;
}

bool ModuleEntry(void*) {
  ++g_entries;
  return true;
}

bool ModuleExit() {
  // An exit with no entry left to match is refused and not counted: one entry and two exits leave
  // the exit count at 1.
  if (g_entries.load() == 0) return false;
  --g_entries;
  ++g_exits;
  return true;
}

// For the tests: how often ModuleExit ran.
extern "C" __attribute__((visibility("default"))) int RelayExitCount() { return g_exits.load(); }
