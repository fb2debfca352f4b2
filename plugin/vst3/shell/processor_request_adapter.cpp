/*
 * Translates between the request side's types and the processor's own interface. Calls go straight
 * to processor_, with signed indices and ids cast to the unsigned ones it takes and its result
 * codes handed back unchanged. Preset, status and notification data come out of the processor as
 * byte records, which are decoded here into structs by the same readers the bridge uses. Host
 * parameter rows are copied out for the caller and turned back into a definition when a value has
 * to be converted.
 */
#include "plugin/vst3/shell/processor_request_adapter.h"

#include <cstring>

#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/vst3/shell/bridge_result.h"

namespace {

// The handler's row and the processor's table row carry the same facts.
QvParamDef ToParamDef(const QvHostParamRow& row) {
  // Name, unit and formatter are not carried over; a value conversion that came to need one of
  // them would need it copied here first.
  QvParamDef def{};
  def.id = row.id;
  def.min = row.minimum;
  def.max = row.maximum;
  def.defaultValue = row.defaultValue;
  def.displayScale = row.displayScale;
  def.displayOffset = row.displayOffset;
  def.options = row.options;
  return def;
}

}  // namespace

bool QvProcessorRequestAdapter::GetHostParamRow(int32_t index, QvHostParamRow* row) {
  // Refused before the cast, which would turn -1 into index 4294967295.
  if (index < 0) return false;
  const QvParamDef* def = processor_->GetParamRow(static_cast<uint32_t>(index));
  // With a null row the call only answers whether the index has a parameter.
  if (def == nullptr || row == nullptr) return def != nullptr;
  row->id = def->id;
  row->name = def->name;
  row->unit = def->unit;
  // A null options pointer is replaced here, so row->options can be used as text without a check;
  // name and unit are passed on as they stand.
  row->options = def->options != nullptr ? def->options : "";
  row->minimum = def->min;
  row->maximum = def->max;
  row->defaultValue = def->defaultValue;
  row->displayScale = def->displayScale;
  row->displayOffset = def->displayOffset;
  row->formatter = reinterpret_cast<uint64_t>(def->formatter);
  return true;
}

float QvProcessorRequestAdapter::ParamValueToHostValue(const QvHostParamRow& row,
                                                       const TorsaCore_Param_Value& value) {
  return QvParamValueToHostValue(ToParamDef(row), value);
}

int32_t QvProcessorRequestAdapter::HostToPluginParam(int32_t hostIndex, float displayValue,
                                                     int32_t* pluginParamId, TorsaCore_Param_Value* value) {
  // A negative index gets its own result code and never reaches the processor; the upper bound is
  // the processor's to judge.
  if (hostIndex < 0) return QvBridgeResult::kBadArgument;
  return processor_->HostToPluginParam(static_cast<uint32_t>(hostIndex), displayValue, pluginParamId, value);
}

int32_t QvProcessorRequestAdapter::PluginToHostParam(int32_t pluginParamId,
                                                     const TorsaCore_Param_Value& value, int32_t* hostIndex,
                                                     float* displayValue) {
  // The id has no range check here, unlike a host index: judging it is left to the processor,
  // whose code is returned.
  return processor_->PluginToHostParam(static_cast<uint32_t>(pluginParamId), &value, hostIndex, displayValue);
}

int32_t QvProcessorRequestAdapter::SetParameter(int32_t pluginParamId, const TorsaCore_Param_Value& value,
                                                int32_t kind) {
  return processor_->SetParameter(static_cast<uint32_t>(pluginParamId), &value, kind);
}

int32_t QvProcessorRequestAdapter::GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* value) {
  return processor_->GetParameter(static_cast<uint32_t>(pluginParamId), value);
}

int32_t QvProcessorRequestAdapter::GetParamGroupLastId(int32_t paramClass, int32_t groupBase) {
  return QvGetParamGroupLastId(static_cast<uint32_t>(paramClass), static_cast<uint32_t>(groupBase));
}

void QvProcessorRequestAdapter::GetMidiAssigns(QvMidiAssignList* list) {
  if (list == nullptr) return;
  const QvPluginProcessor2::MidiAssignList& stored = processor_->GetMidiAssignList();
  // The count is clamped before the loop uses it, so the copy stays inside the caller's entries
  // and keeps the stored order.
  list->count = stored.count < QvMidiAssignList::kCapacity ? stored.count : QvMidiAssignList::kCapacity;
  for (uint32_t i = 0; i < list->count; ++i)
    list->entries[i] = {stored.items[i].parameterId, stored.items[i].controller};
}

void QvProcessorRequestAdapter::StoreMidiAssigns(const QvMidiAssignList& list) {
  QvPluginProcessor2::MidiAssignList stored;
  // The bound is the request list's capacity, so the processor's items array must have at least
  // that many places.
  stored.count = list.count < QvMidiAssignList::kCapacity ? list.count : QvMidiAssignList::kCapacity;
  for (uint32_t i = 0; i < stored.count; ++i)
    stored.items[i] = {list.entries[i].paramId, list.entries[i].controller};
  // Keeps the last controller values; the map is made again from the list.
  processor_->SetMidiAssignList(stored);
}

int32_t QvProcessorRequestAdapter::LoadPresetFile(const QvString& path) {
  return processor_->LoadPresetFile(path.CStr());
}

// The category is one byte of the preset image: a number outside it would
// be saved as another category.
int32_t QvProcessorRequestAdapter::SavePresetFile(const QvString& path, const QvString& name,
                                                  int32_t category) {
  // Without this test the cast below would save 256 as category 0 and -1 as 255.
  if (category < 0 || category > 255) return QvBridgeResult::kBadArgument;
  return processor_->SavePresetFile(path.CStr(), name.CStr(), static_cast<uint8_t>(category));
}

// Either output may be null, so a caller can ask for the preset facts or the slots alone.
void QvProcessorRequestAdapter::GetCurrentPreset(QvPresetInfo* info, QvIRInfo* irSlots) {
  if (info != nullptr) {
    uint8_t bytes[QvPluginProcessor2::kPresetInfoBytes];
    // Ties the processor's record size to the reader's: if they drift apart the build stops,
    // instead of the read failing on every call.
    static_assert(sizeof(bytes) == kQvPresetInfoBytes);
    processor_->GetPresetInfo(bytes);
    // The reader refuses only a null pointer or a wrong size, and both are ruled out here, so the
    // zeroing is a fallback that leaves empty texts.
    if (!QvReadPresetInfo(bytes, sizeof bytes, info)) std::memset(info, 0, sizeof(*info));
  }
  if (irSlots != nullptr) {
    uint8_t stored[QvPluginProcessor2::kIRInfoBytes];
    processor_->GetIRInfo(stored);
    // The slots array is contiguous, 2 * 4152 bytes, so one copy fills both channels; equal sizes
    // keep that copy within both buffers.
    static_assert(sizeof(stored) == sizeof(irSlots->slots));
    std::memcpy(irSlots->slots, stored, sizeof(stored));
  }
}

int32_t QvProcessorRequestAdapter::LoadUserIR(int32_t channel, const QvString& userFolder,
                                              const QvString& relPath, bool undoable) {
  if (channel < 0) return QvBridgeResult::kBadArgument;
  // The folder comes before the relative path here, while the bridge's LoadIRFile takes them the
  // other way round. Both are QvString, so swapped arguments would still compile.
  return processor_->LoadUserIR(static_cast<uint32_t>(channel), userFolder, relPath, undoable);
}

int32_t QvProcessorRequestAdapter::GetRealTimeStatus(QvRealTimeStatus* status) {
  uint8_t bytes[QvPluginProcessor2::kRealTimeStatusBytes];
  static_assert(sizeof(bytes) == kQvRealTimeStatusBytes);
  // The processor is asked even when status is null, so a caller can fetch the result code alone.
  // A record that cannot be read zeroes status but does not change r.
  const int32_t r = processor_->GetRealTimeStatus(bytes);
  if (status != nullptr && !QvReadRealTimeStatus(bytes, sizeof bytes, status))
    std::memset(status, 0, sizeof(*status));
  return r;
}

void QvProcessorRequestAdapter::BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY& notification) {
  // The center is one shared instance; processor_ goes along with the notification to tell it
  // which instance is sending.
  K47ExternalPluginNotificationCenter::Instance().Broadcast(processor_, notification);
}

void QvProcessorRequestAdapter::PopExternalNotifications(QvExternalNotifications* out) {
  uint8_t bytes[QvPluginProcessor2::kNotificationReplyBytes];
  static_assert(sizeof(bytes) == kQvExternalNotificationsBytes);
  // Taken from the queue before out is looked at, so a call with a null out still uses up the
  // notifications it popped.
  processor_->PopExternalNotifications(bytes);
  // With the size fixed above, a refusal means a count over 8. Only count is reset then, so items
  // must not be read beyond it.
  if (out != nullptr && !QvReadExternalNotifications(bytes, sizeof bytes, out)) out->count = 0;
}
