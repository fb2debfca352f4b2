/*
 * Answers the editor's calls from memory and writes down what was asked. The constructor fills
 * store_ and rows_ from the linked variant record; SetParameter then changes the store, while
 * GetParameter and the group calls read it through Read. Calls that honour busy_ answer kBusy
 * before they record, store or consume anything, so a repeated call later finds the same state.
 * Status and impulse-response records are edited in place at byte offsets and handed out as whole
 * copies.
 */
#include "ui/testing/k47_recording_bridge.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_table.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/core/presets/preset_image_layout.h"
#include "plugin/vst3/shell/bridge_result.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "plugin/vst3/shell/le_fields.h"

namespace {

// MIDI controllers run from 0 to 127, so 255 can never be mistaken for an assigned one.
constexpr uint8_t kNoController = 255;
// The status record's meter entries: {u32 channels; ...} for input, output.
constexpr uint32_t kInputMeterAt = 4;
// The entries start 16 bytes apart: the count, two levels and two clip bytes take 14 of them.
constexpr uint32_t kOutputMeterAt = 20;
// Within an entry: two f32 levels, then two clip bytes.
constexpr uint32_t kMeterLevelsAt = 4;
constexpr uint32_t kMeterClipsAt = 12;
// Float ranges are stored as floats: a value on the edge may round past it.
constexpr float kRangeSlack = 1e-4f;

// Id 65537 gives "0x10001: no such parameter"; snprintf cuts a longer line to the buffer and still
// terminates it.
std::string Describe(int32_t id, const char* why) {
  char line[96];
  std::snprintf(line, sizeof line, "0x%x: %s", static_cast<unsigned>(id), why);
  return line;
}

}  // namespace

// Leaves a bridge that can answer at once: both slots with status 1, no controller waiting and two
// channels each way.
K47RecordingBridge::K47RecordingBridge() {
  for (const QvParamEntry& entry : QvVariantRecord().defaults)
    store_[static_cast<int32_t>(entry.id)] = entry.value;
  // Each row is copied before it is completed, so the linked record stays as it was. The position
  // in rows_ is the host index from here on, so the order must not change.
  for (const QvParamDef& row : QvVariantRecord().rows) {
    rows_.push_back(row);
    QvCompleteParamRow(rows_.back());
  }
  for (int32_t slot = 0; slot < 2; ++slot) SetIRLoadStatus(slot, 1);
  // The zeroed record would name controller 0, which is a real one.
  status_.bytes[2] = kNoController;
  SetChannelCounts(2, 2);
}

// Unlike Read, this never adds a descriptor's default to the store, so looking at a value does not
// change what HasValue answers.
TorsaCore_Param_Value K47RecordingBridge::Value(int32_t id) const {
  const auto found = store_.find(id);
  return found != store_.end() ? found->second : TorsaCore_Param_Value{};
}

// Refusing an id twice counts once, and allowing one that was not refused does nothing.
void K47RecordingBridge::Refuse(int32_t id, bool refuse) {
  if (refuse) {
    refused_.insert(id);
  } else {
    refused_.erase(id);
  }
}

// Returns copies, which stay valid after ClearRecords or further sets.
std::vector<K47BridgeSet> K47RecordingBridge::SetsOf(int32_t id) const {
  std::vector<K47BridgeSet> of;
  for (const K47BridgeSet& set : sets_) {
    if (set.id == id) of.push_back(set);
  }
  return of;
}

// Refusals, MIDI assignments, queued notifications, the busy flag and the prepared answers also
// stay, so a test can clear between steps without setting up again.
void K47RecordingBridge::ClearRecords() {
  sets_.clear();
  reads_.clear();
  groupRequests_.clear();
  broadcasts_.clear();
  midiAssignSets_.clear();
  faults_.clear();
  loadedPresets_.clear();
  loadedIRFiles_.clear();
  loadedIRFolders_.clear();
  statusReads_ = 0;
}

// A slot other than 0 or 1 is ignored without a word.
void K47RecordingBridge::SetIRLoadStatus(int32_t slot, int32_t status) {
  if (slot < 0 || slot > 1) return;
  QvLe::PutI32(irInfo_.slots[slot] + QvPresetImageLayout::kIrResultAt, status);
}

void K47RecordingBridge::SetChannelCounts(uint32_t inputs, uint32_t outputs) {
  QvLe::PutU32(status_.bytes + kInputMeterAt, inputs);
  QvLe::PutU32(status_.bytes + kOutputMeterAt, outputs);
}

// For the output entry the levels land at bytes 24 and 28 and the clip flags at 32 and 33. The
// channel count in front of them is left alone.
void K47RecordingBridge::SetMeterLevels(bool output, float leftDb, float rightDb) {
  uint8_t* entry = status_.bytes + (output ? kOutputMeterAt : kInputMeterAt);
  QvLe::PutF32(entry + kMeterLevelsAt, leftDb);
  QvLe::PutF32(entry + kMeterLevelsAt + 4, rightDb);
  entry[kMeterClipsAt] = entry[kMeterClipsAt + 1] = 0;
}

// Byte 1 flags an arrival and byte 2 holds its number. There is room for one: a second arrival
// before the next status read replaces the first.
void K47RecordingBridge::ArriveMidiController(uint8_t controller) {
  status_.bytes[1] = 1;
  status_.bytes[2] = controller;
}

// A miss in the store falls back to the descriptor and keeps the default, so HasValue turns true
// after the read. On failure *out is not touched, which is why both callers empty it first.
bool K47RecordingBridge::Read(int32_t id, TorsaCore_Param_Value* out) {
  const auto found = store_.find(id);
  if (found != store_.end()) {
    *out = found->second;
    return true;
  }
  const QvParamDescriptor* descriptor =
      QvFindParamDescriptor(static_cast<uint32_t>(id), false, -1, -1, nullptr, nullptr);
  if (descriptor == nullptr) return false;
  store_[id] = descriptor->defaultValue;
  *out = descriptor->defaultValue;
  return true;
}

// Returns the first reason found. The kind is compared before the number, because the bounds are
// read from the union member that this kind selects.
std::string K47RecordingBridge::Check(int32_t id, const TorsaCore_Param_Value& value) const {
  // The processor's own ids (page, bypasses, settings) have no descriptor.
  if (QvIsProcessorParamId(static_cast<uint32_t>(id))) return "";
  const QvParamDescriptor* descriptor =
      QvFindParamDescriptor(static_cast<uint32_t>(id), false, -1, -1, nullptr, nullptr);
  // An id without a descriptor still passes if the store holds it, as one from the variant's
  // defaults or from SetValue does.
  if (descriptor == nullptr) return store_.count(id) != 0 ? "" : Describe(id, "no such parameter");
  if (value.type != descriptor->min.type) return Describe(id, "value of another kind");
  // With a maximum of 1.0, 1.00005 passes and 1.001 does not. The isfinite test is needed because
  // NaN compares false against both bounds and would slip through.
  if (value.type == kQvValueFloat) {
    const float v = value.value.f;
    if (!std::isfinite(v) || v < descriptor->min.value.f - kRangeSlack ||
        v > descriptor->max.value.f + kRangeSlack) {
      return Describe(id, "float outside its range");
    }
  } else if (value.type == kQvValueInt) {
    // Integers are exact, so both ends are included and no slack is given.
    if (value.value.i < descriptor->min.value.i || value.value.i > descriptor->max.value.i) {
      return Describe(id, "int outside its range");
    }
  }
  // Any other kind passes once it matches the descriptor's.
  return "";
}

int32_t K47RecordingBridge::GetHostParamCount() {
  return static_cast<int32_t>(rows_.size());
}

// The record is emptied before the index is checked, so a bad index leaves nothing stale in it.
int32_t K47RecordingBridge::GetHostParamInfo(int32_t hostIndex, QvHostParamInfo* out) {
  *out = QvHostParamInfo{};
  if (hostIndex < 0 || static_cast<size_t>(hostIndex) >= rows_.size()) return QvBridgeResult::kBadArgument;
  const QvParamDef& row = rows_[static_cast<size_t>(hostIndex)];
  std::snprintf(out->name, sizeof out->name, "%s", row.name);
  std::snprintf(out->unit, sizeof out->unit, "%s", row.unit);
  // Options may be null, which %s must not be given.
  std::snprintf(out->options, sizeof out->options, "%s", row.options ? row.options : "");
  QvGetParamDisplayRange(row, &out->lo, &out->hi, &out->style);
  // The same conversion as in PluginToHostParam, so the default and later values share one display
  // scale.
  out->defaultValue = QvParamValueToHostValue(row, row.defaultValue);
  out->paramId = row.id;
  return QvBridgeResult::kOk;
}

// Searches the rows in order for the id; the index found is the one HostToPluginParam takes back.
// An unknown id leaves -1 and 0.
int32_t K47RecordingBridge::PluginToHostParam(int32_t pluginParamId, TorsaCore_Param_Value value,
                                              int32_t* hostIndex, float* displayValue) {
  *hostIndex = -1;
  *displayValue = 0.0f;
  for (size_t k = 0; k < rows_.size(); ++k) {
    if (static_cast<int32_t>(rows_[k].id) != pluginParamId) continue;
    *hostIndex = static_cast<int32_t>(k);
    *displayValue = QvParamValueToHostValue(rows_[k], value);
    return QvBridgeResult::kOk;
  }
  return QvBridgeResult::kBadArgument;
}

int32_t K47RecordingBridge::HostToPluginParam(int32_t hostIndex, float displayValue, int32_t* pluginParamId,
                                              TorsaCore_Param_Value* out) {
  if (busy_) return QvBridgeResult::kBusy;
  if (hostIndex < 0 || static_cast<size_t>(hostIndex) >= rows_.size()) return QvBridgeResult::kBadArgument;
  const QvParamDef& row = rows_[static_cast<size_t>(hostIndex)];
  // The id is written only after the conversion succeeds, so on failure the caller's
  // *pluginParamId keeps its old value.
  if (!QvHostValueToParamValue(row, displayValue, out)) return QvBridgeResult::kBadArgument;
  *pluginParamId = static_cast<int32_t>(row.id);
  return QvBridgeResult::kOk;
}

int32_t K47RecordingBridge::LoadPreset(const QvString& path) {
  loadedPresets_.emplace_back(path.CStr());
  return QvBridgeResult::kOk;
}

// Reports success without writing a file or a record.
int32_t K47RecordingBridge::SavePreset(const QvString&, const QvString&, int32_t) {
  return QvBridgeResult::kOk;
}

int32_t K47RecordingBridge::GetPresetInfo(QvPresetInfo* out) {
  *out = presetInfo_;
  return QvBridgeResult::kOk;
}

int32_t K47RecordingBridge::LoadIRFile(int32_t channel, const QvString& relPath, const QvString& userFolder) {
  // Checked before recording, so a bad channel leaves no entry. Past this point both lists grow
  // together, and entry k of one belongs to entry k of the other.
  if (channel < 0 || channel > 1) return QvBridgeResult::kBadArgument;
  loadedIRFiles_.emplace_back(relPath.CStr());
  loadedIRFolders_.emplace_back(userFolder.CStr());
  // Only negative answers pass through: -3 is returned as it is, while 2 becomes kOk.
  return irLoadAnswer_ < 0 ? irLoadAnswer_ : QvBridgeResult::kOk;
}

int32_t K47RecordingBridge::GetIRInfo(QvIRInfo* out) {
  *out = irInfo_;
  return QvBridgeResult::kOk;
}

// While busy the caller gets an empty record, the read is not counted and a waiting controller
// stays for the next read.
int32_t K47RecordingBridge::GetRealTimeStatus(QvRealTimeStatus* out) {
  *out = QvRealTimeStatus{};
  if (busy_) return QvBridgeResult::kBusy;
  ++statusReads_;
  *out = status_;
  // Taken by the read, as the processor's exchange takes them.
  status_.bytes[1] = 0;
  // The copy above has to come before this reset, or the arrival would be lost. Rendering, channel
  // counts and levels persist from read to read.
  status_.bytes[2] = kNoController;
  return QvBridgeResult::kOk;
}

int32_t K47RecordingBridge::GetPluginVersionInfo(QvPluginVersionInfo* out) {
  *out = QvPluginVersionInfo{0x01000000u, 0, "rig"};
  return QvBridgeResult::kOk;
}

int32_t K47RecordingBridge::GetHostId(int32_t* out) {
  if (busy_) return QvBridgeResult::kBusy;
  *out = hostId_;
  return QvBridgeResult::kOk;
}

int32_t K47RecordingBridge::GetHostVersion(QvString& out) {
  if (busy_) return QvBridgeResult::kBusy;
  out = hostVersion_;
  return QvBridgeResult::kOk;
}

// Decides the result first, then stores on kOk only, and records the set with its result either
// way. A call made while busy or with a null value leaves no record.
int32_t K47RecordingBridge::SetParameter(int32_t pluginParamId, const TorsaCore_Param_Value* value,
                                         int32_t gesture) {
  if (busy_) return QvBridgeResult::kBusy;
  if (value == nullptr) return QvBridgeResult::kBadArgument;
  int32_t result = QvBridgeResult::kOk;
  // Sets with the settings gesture skip the descriptor check, but can still be refused below.
  if (gesture != kQvGestureSetting) {
    const std::string fault = Check(pluginParamId, *value);
    if (!fault.empty()) {
      faults_.push_back(fault);
      result = QvBridgeResult::kBadArgument;
    }
  }
  // Asked only after the check has passed, so a faulty value for a refused id answers
  // kBadArgument, not kRefusal.
  if (result == QvBridgeResult::kOk && refused_.count(pluginParamId) != 0) result = kRefusal;
  if (result == QvBridgeResult::kOk) store_[pluginParamId] = *value;
  sets_.push_back({pluginParamId, *value, gesture, result});
  return result;
}

// The read is noted even when the id is unknown, and it works while busy.
int32_t K47RecordingBridge::GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* out) {
  *out = TorsaCore_Param_Value{};
  reads_.push_back(pluginParamId);
  return Read(pluginParamId, out) ? QvBridgeResult::kOk : QvBridgeResult::kBadArgument;
}

// On entry *count is the number of places offered; on return it is the size of the group, even if
// fewer entries were written. For first id 0x10000, last 0x10007 and 5 places, five entries are
// filled and *count becomes 8, provided the capacity allows 8. Null entries ask for the size
// alone.
int32_t K47RecordingBridge::GroupAnswer(int32_t paramClass, int32_t group, QvParamGroupEntry* entries,
                                        uint32_t* count, bool midi) {
  if (count == nullptr) return QvBridgeResult::kBadArgument;
  const uint32_t offered = *count;
  // Written down before the group is looked up, so requests for unknown groups show too.
  groupRequests_.push_back({paramClass, group, offered, midi});
  const int32_t last = QvGetParamGroupLastId(static_cast<uint32_t>(paramClass), static_cast<uint32_t>(group));
  if (last < 0) {
    *count = 0;
    return QvBridgeResult::kBadArgument;
  }
  // The class fills the upper 16 bits and the group is the first id's lower part: class 2, group
  // 0x10 starts at 0x20010.
  const uint32_t first = static_cast<uint32_t>(paramClass) * 0x10000u + static_cast<uint32_t>(group);
  uint32_t size = static_cast<uint32_t>(last) - first + 1;
  // One reply record carries no more.
  if (size > kQvParamGroupCapacity) size = kQvParamGroupCapacity;
  for (uint32_t k = 0; k < size && k < offered && entries != nullptr; ++k) {
    const int32_t id = static_cast<int32_t>(first + k);
    QvParamGroupEntry& entry = entries[k];
    entry.paramId = id;
    entry.value = TorsaCore_Param_Value{};
    if (midi) {
      const auto found = midiAssigns_.find(id);
      const uint8_t cc = found != midiAssigns_.end() ? found->second : kNoController;
      // The kind tells whether a controller is assigned; an unassigned id carries 255 with kind
      // none.
      entry.value.type = cc < 128 ? kQvValueInt : kQvValueNone;
      entry.value.value.i = cc;
    } else {
      // Goes past reads_, which lists single reads only, yet still stores a default on a miss. An
      // unknown id inside the group keeps the empty value set above.
      Read(id, &entry.value);
    }
  }
  *count = size;
  return QvBridgeResult::kOk;
}

int32_t K47RecordingBridge::GetParametersForGroup(int32_t paramClass, int32_t group,
                                                  QvParamGroupEntry* entries, uint32_t* count) {
  return GroupAnswer(paramClass, group, entries, count, false);
}

int32_t K47RecordingBridge::GetMIDIAssignsForGroup(int32_t paramClass, int32_t group,
                                                   QvParamGroupEntry* entries, uint32_t* count) {
  return GroupAnswer(paramClass, group, entries, count, true);
}

int32_t K47RecordingBridge::GetMIDIAssign(int32_t pluginParamId, uint8_t* cc) {
  const auto found = midiAssigns_.find(pluginParamId);
  *cc = found != midiAssigns_.end() ? found->second : kNoController;
  return QvBridgeResult::kOk;
}

// A number of 128 or more removes the assignment. Both cases are recorded.
int32_t K47RecordingBridge::SetMIDIAssign(int32_t pluginParamId, uint8_t cc) {
  if (busy_) return QvBridgeResult::kBusy;
  midiAssignSets_.emplace_back(pluginParamId, cc);
  if (cc < 128) {
    midiAssigns_[pluginParamId] = cc;
  } else {
    midiAssigns_.erase(pluginParamId);
  }
  return QvBridgeResult::kOk;
}

// Keeps a copy. Broadcasts do not come back through GetExternalNotifications, which serves only
// what QueueNotification added.
int32_t K47RecordingBridge::BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY* notification) {
  if (notification == nullptr) return QvBridgeResult::kBadArgument;
  broadcasts_.push_back(*notification);
  return QvBridgeResult::kOk;
}

int32_t K47RecordingBridge::GetExternalNotifications(QvExternalNotifications* out) {
  *out = QvExternalNotifications{};
  if (busy_) return QvBridgeResult::kBusy;
  // Hands over the oldest first, up to what one record holds; the rest wait for the next call.
  while (out->count < kQvExternalNotificationsCapacity && !notifications_.empty()) {
    out->items[out->count++] = notifications_.front();
    notifications_.erase(notifications_.begin());
  }
  return QvBridgeResult::kOk;
}
