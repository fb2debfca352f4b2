/*
 * Answers the editor's requests by calling the processor directly in the same process. Each
 * request that needs the processor fetches it anew through the process object and answers
 * kNotDelivered when there is none. It then wraps the processor in an adapter that lives only for
 * that call. Requests that touch presets, impulse response files, parameter values or controller
 * assignments also hold the processor lock until they return; conversions, status, version and
 * external notifications take no lock here.
 */
#include "plugin/aax/processor_bridge_aax.h"

#include <cstring>

#include "plugin/aax/k47_aax_process.h"
#include "plugin/vst3/host_identification.h"
#include "plugin/vst3/shell/bridge_result.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/shell/processor_request_adapter.h"
#include "plugin/vst3/shell/processor_requests.h"
#include "plugin/vst3/shell/small_replies.h"

namespace Result = QvBridgeResult;

namespace {

// The processor lock for one request.
class RequestLock {
 public:
  // Declared after the adapter in each request, so it is destroyed first and the unlock still has
  // a live adapter to go through. A returned expression is evaluated before that, with the lock
  // still held.
  explicit RequestLock(IQvRequestProcessor& processor) : processor_(processor) {
    processor_.LockForRequest();
  }
  ~RequestLock() { processor_.UnlockAfterRequest(); }
  RequestLock(const RequestLock&) = delete;
  RequestLock& operator=(const RequestLock&) = delete;

 private:
  IQvRequestProcessor& processor_;
};

}  // namespace

// Null before EffectInit has made the processor and again after Uninitialize has deleted it, so a
// caller must not keep the pointer beyond its request.
QvPluginProcessor2* QvVarnholtPluginProcessorBridgeAAX::Processor() const {
  return process_ != nullptr ? process_->GetProcessor() : nullptr;
}

// No host parameters are listed through this bridge, and the info query below refuses every index
// to match.
int32_t QvVarnholtPluginProcessorBridgeAAX::GetHostParamCount() {
  return 0;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::GetHostParamInfo(int32_t, QvHostParamInfo*) {
  return Result::kNotProvided;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::PluginToHostParam(int32_t pluginParamId,
                                                              TorsaCore_Param_Value value, int32_t* hostIndex,
                                                              float* displayValue) {
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  // The adapter writes into locals, so either output may be null, and one it leaves alone comes
  // back as -1 or 0. Without a processor the caller's outputs are not touched.
  int32_t index = -1;
  float display = 0.0f;
  const int32_t r =
      QvProcessorRequestAdapter(processor).PluginToHostParam(pluginParamId, value, &index, &display);
  if (hostIndex != nullptr) *hostIndex = index;
  if (displayValue != nullptr) *displayValue = display;
  return r;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::HostToPluginParam(int32_t hostIndex, float displayValue,
                                                              int32_t* pluginParamId,
                                                              TorsaCore_Param_Value* out) {
  // Unlike the conversion above, this one fills the outputs even without a processor: id -1 and a
  // float value of 0.
  int32_t id = -1;
  TorsaCore_Param_Value value = QvParamFloat(0.0f);
  QvPluginProcessor2* processor = Processor();
  const int32_t r = processor == nullptr ? Result::kNotDelivered
                                         : QvProcessorRequestAdapter(processor).HostToPluginParam(
                                               hostIndex, displayValue, &id, &value);
  if (pluginParamId != nullptr) *pluginParamId = id;
  if (out != nullptr) *out = value;
  return r;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::LoadPreset(const QvString& path) {
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  QvProcessorRequestAdapter adapter(processor);
  // The render thread only tries the processor lock, so a long load here does not make it wait.
  RequestLock lock(adapter);
  return adapter.LoadPresetFile(path);
}

int32_t QvVarnholtPluginProcessorBridgeAAX::SavePreset(const QvString& path, const QvString& name,
                                                       int32_t category) {
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  QvProcessorRequestAdapter adapter(processor);
  RequestLock lock(adapter);
  return adapter.SavePresetFile(path, name, category);
}

int32_t QvVarnholtPluginProcessorBridgeAAX::GetPresetInfo(QvPresetInfo* out) {
  // Cleared before any check, so a caller that gets kNotDelivered reads zeros and not old
  // contents. A missing processor is reported ahead of a null output.
  if (out != nullptr) std::memset(out, 0, sizeof(*out));
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  if (out == nullptr) return Result::kBadArgument;
  QvProcessorRequestAdapter adapter(processor);
  RequestLock lock(adapter);
  QvReadPresetInfo(adapter, out);
  return Result::kOk;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::LoadIRFile(int32_t channel, const QvString& relPath,
                                                       const QvString& userFolder) {
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  QvProcessorRequestAdapter adapter(processor);
  RequestLock lock(adapter);
  // The adapter takes the user folder before the relative path, the reverse of this method's own
  // order.
  return adapter.LoadUserIR(channel, userFolder, relPath, false);
}

int32_t QvVarnholtPluginProcessorBridgeAAX::GetIRInfo(QvIRInfo* out) {
  if (out != nullptr) std::memset(out, 0, sizeof(*out));
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  if (out == nullptr) return Result::kBadArgument;
  QvProcessorRequestAdapter adapter(processor);
  RequestLock lock(adapter);
  // The preset read has two outputs; only the impulse response record is asked for, so the first
  // is null.
  adapter.GetCurrentPreset(nullptr, out);
  return Result::kOk;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::GetRealTimeStatus(QvRealTimeStatus* out) {
  if (out != nullptr) std::memset(out, 0, sizeof(*out));
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  // A null output is not refused here but handed on, and the adapter's answer is returned as it
  // is.
  return QvProcessorRequestAdapter(processor).GetRealTimeStatus(out);
}

int32_t QvVarnholtPluginProcessorBridgeAAX::GetPluginVersionInfo(QvPluginVersionInfo* out) {
  if (out != nullptr) std::memset(out, 0, sizeof(*out));
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  if (out == nullptr) return Result::kBadArgument;
  QvMakePluginVersionInfo(processor->GetPackedModuleVersion(), out);
  return Result::kOk;
}

// Needs no processor, so it answers even before EffectInit, with the same host id that EffectInit
// gives the processor. A null output still returns kOk.
int32_t QvVarnholtPluginProcessorBridgeAAX::GetHostId(int32_t* out) {
  if (out != nullptr) *out = QvHostId::kAax;
  return Result::kOk;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::SetParameter(int32_t pluginParamId,
                                                         const TorsaCore_Param_Value* value,
                                                         int32_t gesture) {
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  // Checked before the lock is taken, since the value is dereferenced for the adapter call below.
  if (value == nullptr) return Result::kBadArgument;
  QvProcessorRequestAdapter adapter(processor);
  RequestLock lock(adapter);
  return adapter.SetParameter(pluginParamId, *value, gesture);
}

int32_t QvVarnholtPluginProcessorBridgeAAX::GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* out) {
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  // Starts zeroed, so a failed read hands back a zero value along with the adapter's code. Without
  // a processor the output keeps what it had.
  TorsaCore_Param_Value value{};
  QvProcessorRequestAdapter adapter(processor);
  RequestLock lock(adapter);
  const int32_t r = adapter.GetParameter(pluginParamId, &value);
  if (out != nullptr) *out = value;
  return r;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::GroupQuery(int32_t paramClass, int32_t group, bool midiForm,
                                                       QvParamGroupEntry* entries, uint32_t* count) {
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  if (count == nullptr) return Result::kBadArgument;
  // The count is both input and output: the room in entries must be read before it is cleared.
  // With null entries the room is 0, whatever the caller put there.
  const uint32_t places = entries != nullptr ? *count : 0;
  *count = 0;
  QvProcessorRequestAdapter adapter(processor);
  RequestLock lock(adapter);
  const int32_t size = QvFillParamGroup(adapter, paramClass, group, midiForm, entries, places);
  // The count has already been cleared, so a refused group leaves it at 0.
  if (size < 0) return Result::kBadArgument;
  *count = static_cast<uint32_t>(size) < places ? static_cast<uint32_t>(size) : places;
  // The fill's result can exceed the room, so the count is capped at it: a result of 5 with room
  // for 3 reports 3, and with null entries it reports 0.
  return Result::kOk;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::GetParametersForGroup(int32_t paramClass, int32_t group,
                                                                  QvParamGroupEntry* entries,
                                                                  uint32_t* count) {
  return GroupQuery(paramClass, group, false, entries, count);
}

// Differs from the query above only in the MIDI flag, so the same rules for count and entries
// hold.
int32_t QvVarnholtPluginProcessorBridgeAAX::GetMIDIAssignsForGroup(int32_t paramClass, int32_t group,
                                                                   QvParamGroupEntry* entries,
                                                                   uint32_t* count) {
  return GroupQuery(paramClass, group, true, entries, count);
}

int32_t QvVarnholtPluginProcessorBridgeAAX::GetMIDIAssign(int32_t pluginParamId, uint8_t* cc) {
  // Set before the processor check, because 0 is itself a valid controller number and could not
  // stand for "none".
  if (cc != nullptr) *cc = kQvNoController;
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  QvProcessorRequestAdapter adapter(processor);
  RequestLock lock(adapter);
  // The id is passed on unsigned, so -1 arrives as 4294967295.
  const uint8_t controller = QvAssignedController(adapter, static_cast<uint32_t>(pluginParamId));
  if (cc != nullptr) *cc = controller;
  return Result::kOk;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::SetMIDIAssign(int32_t pluginParamId, uint8_t cc) {
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  QvProcessorRequestAdapter adapter(processor);
  RequestLock lock(adapter);
  // Runs under the lock, so an assignment cannot change while another locked request reads it.
  return QvAssignMidiController(adapter, pluginParamId, cc);
}

int32_t QvVarnholtPluginProcessorBridgeAAX::BroadcastExternalNotification(
    const EXTERNAL_PLUGIN_NOTIFY* notification) {
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  if (notification == nullptr) return Result::kBadArgument;
  // The notification is passed by reference, which is why null is refused first.
  QvProcessorRequestAdapter(processor).BroadcastExternalNotification(*notification);
  return Result::kOk;
}

int32_t QvVarnholtPluginProcessorBridgeAAX::GetExternalNotifications(QvExternalNotifications* out) {
  if (out != nullptr) std::memset(out, 0, sizeof(*out));
  QvPluginProcessor2* processor = Processor();
  if (processor == nullptr) return Result::kNotDelivered;
  if (out == nullptr) return Result::kBadArgument;
  // The call gives no result of its own, so kOk means the processor was asked, not that a
  // notification was waiting.
  QvProcessorRequestAdapter(processor).PopExternalNotifications(out);
  return Result::kOk;
}
