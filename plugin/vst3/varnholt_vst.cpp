/*
 * Brings the engine processor up and down for one plug-in instance and carries calls between it
 * and the host. initialize adds the buses, reads the host's identity, then creates and starts the
 * processor; terminate undoes this, and the destructor calls it if the host has not. Bus and setup
 * calls pass channel counts, sample rate and block size on to the processor, with processSetup_
 * holding the last accepted setup. Parameter changes the processor reports leave by one of two
 * routes, chosen by the calling thread: the current block's output list, or a host edit with an
 * optional message to the controller.
 */
#include "plugin/vst3/varnholt_vst.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/runtime/dsp/module_version.h"
#include "platform/vst3/interface_ptr.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/vst3/host_display_range.h"
#include "plugin/vst3/host_identity.h"
#include "plugin/vst3/message_attributes.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/variant_class_ids.h"
#include "plugin/vst3/shell/variant_state_tag.h"

namespace Steinberg::Vst {

namespace {

// Construction and destruction happen on the host's UI thread; the counter
// is atomic only so that tests making instances on other threads stay sound.
std::atomic<int32_t> g_instances{0};

constexpr uint32 kStandaloneHosts[] = {13, 14, 15};

}  // namespace

int32_t QvVarnholtVST::GetInstanceCount() {
  return g_instances.load();
}

// Parameter count and state tag come from the variant's record and are const, so they hold for the
// whole life of the instance. No processor exists yet: that waits for initialize, and methods
// called before it must cope with a null processor_.
QvVarnholtVST::QvVarnholtVST()
    : hostParamCount_(static_cast<uint32_t>(QvVariantRecord().rows.size())),
      stateTag_(QvVariantStateTag(QvVariantRecord().productName)),
      handler_(this, static_cast<int32_t>(QvVariantRecord().rows.size())) {
  setControllerClass(QvVariantClassIds().controller);
  g_instances.fetch_add(1);
  // The processor counts the engine's users: the first starts the library.
  QvPluginProcessor2::InitLibrary(util_getModuleVersion());
  handler_.SetModuleVersion(util_getModuleVersion());
}

// A processor still present means terminate was not called, so it is called here. It has to happen
// before ExitLibrary, because the last user's exit shuts down the library the processor runs on.
QvVarnholtVST::~QvVarnholtVST() {
  if (processor_ != nullptr) terminate();
  ReleaseHandler();
  g_instances.fetch_sub(1);
  // The last user shuts the engine library down and ends the thread pool.
  QvPluginProcessor2::ExitLibrary();
}

// Clearing the pointer makes repeated calls harmless, which matters because terminate and the
// destructor both come through here.
void QvVarnholtVST::ReleaseHandler() {
  if (componentHandler_ != nullptr) componentHandler_->release();
  componentHandler_ = nullptr;
}

tresult QvVarnholtVST::initialize(FUnknown* context) {
  IComponentHandler* handler = nullptr;
  if (context != nullptr) {
    void* found = nullptr;
    // A successful query hands over a reference, which this method must either store or give back.
    if (context->queryInterface(IComponentHandler::iid.data(), &found) == kResultOk) {
      handler = static_cast<IComponentHandler*>(found);
    }
  }
  const tresult base = AudioEffect::initialize(context);
  if (base != kResultOk) {
    if (handler != nullptr) handler->release();
    return base;
  }
  // A repeated initialize may find an older handler here; its reference is dropped before the new
  // one takes its place.
  ReleaseHandler();
  componentHandler_ = handler;

  // The buses must exist before the channel counts are read below, since audioBus is dereferenced
  // there without a null check.
  addAudioInput(u"Stereo In", SpeakerArr::kStereo);
  addAudioOutput(u"Stereo Out", SpeakerArr::kStereo);
  addEventInput(u"MIDI In", 1);

  QvHostIdentity identity = QvReadHostIdentity(context);
  hostId_ = identity.hostId;
  hostVersion_ = identity.hostVersion;
  handler_.SetHostIdentity(hostId_, hostVersion_);

  const uint32_t inputs =
      static_cast<uint32_t>(SpeakerArr::getChannelCount(audioBus(kInput, 0)->arrangement));
  const uint32_t outputs =
      static_cast<uint32_t>(SpeakerArr::getChannelCount(audioBus(kOutput, 0)->arrangement));
  // One slot for each host parameter and 256 more, enough for the controller ids: with 100 host
  // parameters there are 356 slots and the highest controller id is 229. NaN lies outside the
  // normalized range, so an unused slot differs from a kept 0.0.
  pendingValues_.assign(hostParamCount_ + 256, std::numeric_limits<double>::quiet_NaN());
  anyPending_ = false;
  pendingTempo_ = TempoChange::kNone;

  int32_t r = 0;
  // If initialize runs again without terminate, the existing processor is kept and not started
  // twice; r stays 0, so the setup below still runs.
  if (processor_ == nullptr) {
    processor_ = new QvPluginProcessor2(static_cast<uint32_t>(hostId_), this, inputs, outputs);
    requestProcessor_ = new QvProcessorRequestAdapter(processor_);
    handler_.SetProcessor(requestProcessor_);
    r = processor_->Start();
  }
  // Setup is skipped when Start failed. On either failure the processor stays allocated until
  // terminate or the destructor deletes it.
  if (r >= 0) r = SetupProcessor(inputs, outputs, true);
  return r < 0 ? kResultFalse : kResultOk;
}

tresult QvVarnholtVST::terminate() {
  ReleaseHandler();
  if (processor_ != nullptr) {
    // The order matters: the processor stops first, the handler lets go of the adapter before it
    // is deleted, and the adapter goes before the processor it was built on.
    processor_->Stop();
    handler_.SetProcessor(nullptr);
    delete requestProcessor_;
    requestProcessor_ = nullptr;
    delete processor_;
    processor_ = nullptr;
  }
  // Without this, a later initialize would add its three buses to the old ones.
  removeAllBuses();
  return AudioEffect::terminate();
}

int32_t QvVarnholtVST::SetupProcessor(uint32_t inputs, uint32_t outputs, bool force) {
  // No processor counts as success.
  if (processor_ == nullptr) return 0;
  return processor_->SetupProcessing(static_cast<float>(processSetup_.sampleRate),
                                     static_cast<uint32_t>(processSetup_.maxSamplesPerBlock), inputs, outputs,
                                     force);
}

void QvVarnholtVST::ReplaceAudioBuses(const char16_t* in, SpeakerArrangement inArr, const char16_t* out,
                                      SpeakerArrangement outArr) {
  removeAudioBuses();
  addAudioInput(in, inArr);
  addAudioOutput(out, outArr);
}

tresult QvVarnholtVST::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) {
  // Only one input and one output bus are negotiated, and the choice rests on channel counts: 1 to
  // 1, 2 to 2 and 1 to 2 are accepted.
  if (numIns != 1 || numOuts != 1 || inputs == nullptr || outputs == nullptr) return kResultFalse;
  const int32 i = SpeakerArr::getChannelCount(inputs[0]);
  const int32 o = SpeakerArr::getChannelCount(outputs[0]);
  const Bus* input = audioBus(kInput, 0);
  if (input == nullptr) return kResultFalse;
  if (i == 1 && o == 1) {
    if (input->arrangement != inputs[0]) ReplaceAudioBuses(u"Mono In", inputs[0], u"Mono Out", outputs[0]);
    SetupProcessor(1, 1, false);
    return kResultOk;
  }
  if (i == 2 && o == 2) {
    ReplaceAudioBuses(u"Stereo In", inputs[0], u"Stereo Out", outputs[0]);
    SetupProcessor(2, 2, false);
    return kResultOk;
  }
  if (i == 1 && o == 2) {
    ReplaceAudioBuses(u"Mono In", inputs[0], u"Stereo Out", outputs[0]);
    SetupProcessor(1, 2, false);
    return kResultOk;
  }
  // Anything else falls back to stereo, and says it did not take the ask.
  if (SpeakerArr::getChannelCount(input->arrangement) == 2) return kResultFalse;
  // Reached only from a mono input: asking for 2 in and 1 out then switches to stereo and still
  // answers kResultFalse, while the same request on a stereo input changes no bus.
  ReplaceAudioBuses(u"Stereo In", SpeakerArr::kStereo, u"Stereo Out", SpeakerArr::kStereo);
  SetupProcessor(2, 2, false);
  return kResultFalse;
}

tresult QvVarnholtVST::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult QvVarnholtVST::setupProcessing(ProcessSetup& setup) {
  if (setup.symbolicSampleSize != kSample32) return kResultFalse;
  if (processor_ != nullptr) {
    const Bus* out = audioBus(kOutput, 0);
    const Bus* in = audioBus(kInput, 0);
    const uint32_t outputs =
        out != nullptr ? static_cast<uint32_t>(SpeakerArr::getChannelCount(out->arrangement)) : 0;
    const uint32_t inputs =
        in != nullptr ? static_cast<uint32_t>(SpeakerArr::getChannelCount(in->arrangement)) : 0;
    processor_->offline.store(setup.processMode == kOffline, std::memory_order_relaxed);
    const int32_t r =
        processor_->SetupProcessing(static_cast<float>(setup.sampleRate),
                                    static_cast<uint32_t>(setup.maxSamplesPerBlock), inputs, outputs, false);
    if (r < 0) return kResultFalse;
  }
  // Stored only once the processor has accepted it, so a refused setup leaves the earlier one for
  // later bus changes. Before initialize there is no processor to ask, and initialize picks up the
  // stored values.
  processSetup_ = setup;
  return kResultOk;
}

// Neither this nor setProcessing touches the processor, which runs from initialize to terminate.
tresult QvVarnholtVST::setActive(TBool) {
  return kResultOk;
}

tresult QvVarnholtVST::setProcessing(TBool) {
  return kResultOk;
}

// The handler takes the processor lock for the requests that need it: the
// editor's status and notification polls must not make the audio thread's
// blocks busy.
tresult QvVarnholtVST::notify(IMessage* message) {
  // kResultFalse stands if the handler takes the message without setting an answer.
  tresult answer = kResultFalse;
  return handler_.Notify(message, &answer) ? answer : AudioEffect::notify(message);
}

tresult QvVarnholtVST::receiveText(const char* text) {
  std::fprintf(stderr, "QvVarnholtVST received: %s\n", text != nullptr ? text : "");
  return kResultOk;
}

void QvVarnholtVST::PresetContentsChanged() {
  // The message needs no attributes, as the controller acts on its id alone. The reference from
  // allocateMessage is given back after sending.
  IMessage* message = allocateMessage();
  if (message == nullptr) return;
  message->setMessageID(QvBridgeMessage::kPresetContentsChanged);
  sendMessage(message);
  message->release();
}

// The value arrives in display units and is normalized with the range of the parameter's row,
// because both the host and the controller message expect normalized values.
void QvVarnholtVST::HostParameterChanged(uint32_t hostIndex, float value, bool notifyController) {
  if (hostIndex >= hostParamCount_ || processor_ == nullptr) return;
  QvHostParamRow row;
  if (requestProcessor_ == nullptr ||
      !requestProcessor_->GetHostParamRow(static_cast<int32_t>(hostIndex), &row))
    return;
  const double normalized = QvDisplayToNormalized(QvGetHostDisplayRange(row), value);

  // On the audio thread inside process: no host call and no allocation; the
  // change goes out with the block, where hosts read it after process. The
  // thread is checked first: only the audio thread reads the block's list.
  if (processThread_.load(std::memory_order_relaxed) == std::this_thread::get_id() &&
      blockChanges_ != nullptr) {
    int32 index = 0;
    IParamValueQueue* queue = blockChanges_->addParameterData(hostIndex, index);
    // The change is placed at sample 0 of the block. notifyController is not consulted on this
    // route, since sending a message would allocate.
    if (queue != nullptr) queue->addPoint(0, normalized, index);
    return;
  }

  if (componentHandler_ != nullptr) {
    // A complete gesture of its own, so the host can record it as a single edit.
    componentHandler_->beginEdit(hostIndex);
    componentHandler_->performEdit(hostIndex, normalized);
    componentHandler_->endEdit(hostIndex);
  }
  if (!notifyController) return;
  IMessage* message = allocateMessage();
  if (message == nullptr) return;
  message->setMessageID(QvBridgeMessage::kHostParameterChange);
  IAttributeList* attributes = message->getAttributes();
  if (attributes != nullptr) {
    QvMessageAttr::SetInt32(attributes, QvBridgeAttr::kHostIndex, static_cast<int32_t>(hostIndex));
    QvMessageAttr::SetFloat32(attributes, QvBridgeAttr::kHostParamValue, static_cast<float>(normalized));
    int32_t pluginId = 0;
    TorsaCore_Param_Value pluginValue{};
    pluginValue.type = QvParamKind::kFloat;
    // The conversion takes the display value, not the normalized one. If it fails, both attributes
    // are left out and the controller falls back to core id -1 and an empty value.
    if (processor_->HostToPluginParam(hostIndex, value, &pluginId, &pluginValue) >= 0) {
      QvMessageAttr::SetInt32(attributes, QvBridgeAttr::kPluginParamId, pluginId);
      QvMessageAttr::SetParamValue(attributes, QvBridgeAttr::kPluginParamValue, pluginValue);
    }
  }
  sendMessage(message);
  message->release();
}

}  // namespace Steinberg::Vst
