// What undo and redo do to the processor: the replays of the history's
// entries, and the modified flags and clean points of slots A and B.
#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"

namespace {

constexpr int32_t kAmplifierType = 0xB00;
constexpr int32_t kCabinetType = 0xB01;
constexpr int32_t kIRChannel1 = 0x600;
constexpr int32_t kIRChannel2 = 0x700;

bool IsSolo(int32_t id) {
  return id == 0x803 || id == 0x808 || id == 0x80D;
}

}  // namespace

int32_t QvPluginProcessor2::ClearHistory() {
  undoHistory_.Clear();
  cleanPosition_[0] = cleanPosition_[1] = -1;
  return 0;
}

int32_t QvPluginProcessor2::SetParameterFromHistory(uint32_t id, const TorsaCore_Param_Value& value) {
  const int32_t r = SetParameter(id, &value, kQvChangeNoHistory);
  if (r >= 0 && shell_ != nullptr) {
    int32_t hostIndex = -1;
    float hostValue = 0.0f;
    if (PluginToHostParam(id, &value, &hostIndex, &hostValue) == 0 && hostIndex >= 0)
      shell_->HostParameterChanged(static_cast<uint32_t>(hostIndex), hostValue, false);
  }
  return r;
}

int32_t QvPluginProcessor2::ReloadIRFromHistory(uint32_t channel, const QvString& relPath) {
  const QvString folder = GetUserIRFolder();
  return LoadUserIR(channel, folder, relPath, true);
}

int32_t QvPluginProcessor2::UndoAmplifierType(const QvEditAction& entry) {
  TorsaCore_Param_Value* amplifier = FindValue(kAmplifierType);
  if (amplifier == nullptr) return QvCoreResult::kBadArgument;
  TorsaCore_Param_Value* cabinet = FindValue(kCabinetType);
  const TorsaCore_Param_Value savedAmplifier = *amplifier;
  const TorsaCore_Param_Value savedCabinet = cabinet != nullptr ? *cabinet : QvNoValue();
  *amplifier = entry.oldValue;
  // The cabinet that came with the amplifier goes back with it.
  if (cabinet != nullptr && entry.linked.count == 1 && entry.linked.oldValues[0].type == kQvValueInt)
    *cabinet = entry.linked.oldValues[0];
  const int32_t r = ApplyPreset(current_, false, false);
  if (r < 0) {
    *amplifier = savedAmplifier;
    if (cabinet != nullptr) *cabinet = savedCabinet;
  }
  return r;
}

int32_t QvPluginProcessor2::ReplayUndo(const QvEditAction& entry) {
  if (entry.group.count > 0) {
    for (int32_t k = 0; k < entry.group.count; ++k) {
      const int32_t r =
          SetParameterFromHistory(static_cast<uint32_t>(entry.group.ids[k]), entry.group.oldValues[k]);
      if (r < 0) return r;
    }
    return 0;
  }
  if (entry.id == static_cast<int32_t>(kQvIdCopyPreset)) {
    if (entry.snapshot == nullptr) return QvCoreResult::kBadArgument;
    QvPresetImage* destination = entry.newValue.value.i == 0 ? &presetB_ : &presetA_;
    *destination = *entry.snapshot;
    if (destination == current_) {
      RebuildDictionary();
      return ApplyPreset(current_, true, true);
    }
    return 0;
  }
  if (entry.id == kIRChannel1 || entry.id == kIRChannel2)
    return ReloadIRFromHistory(entry.id == kIRChannel1 ? 0 : 1, entry.oldPath);
  if (entry.id == kAmplifierType) return UndoAmplifierType(entry);
  if (IsSolo(entry.id)) {
    if (entry.linked.count == 1) {
      // The channel's mute, which the solo had switched off.
      const uint32_t mute = static_cast<uint32_t>(entry.linked.ids[0]);
      TorsaCore_Param_Value* value = FindValue(mute);
      if (value != nullptr) *value = entry.linked.oldValues[0];
      int32_t hostIndex = -1;
      float hostValue = 0.0f;
      if (shell_ != nullptr &&
          PluginToHostParam(mute, &entry.linked.oldValues[0], &hostIndex, &hostValue) == 0 &&
          hostIndex >= 0) {
        lastReportedId_ = static_cast<int32_t>(mute);
        shell_->HostParameterChanged(static_cast<uint32_t>(hostIndex), hostValue, true);
      }
    }
    return SetParameterFromHistory(static_cast<uint32_t>(entry.id), entry.oldValue);
  }
  const int32_t r = SetParameterFromHistory(static_cast<uint32_t>(entry.id), entry.oldValue);
  if (r < 0) return r;
  for (int32_t k = 0; k < entry.linked.count; ++k)
    SetParameter(static_cast<uint32_t>(entry.linked.ids[k]), &entry.linked.oldValues[k], kQvChangeFollowUp);
  return r;
}

int32_t QvPluginProcessor2::ReplayRedo(const QvEditAction& entry) {
  if (entry.group.count > 0) {
    for (int32_t k = 0; k < entry.group.count; ++k) {
      const int32_t r =
          SetParameterFromHistory(static_cast<uint32_t>(entry.group.ids[k]), entry.group.newValues[k]);
      if (r < 0) return r;
    }
    return 0;
  }
  if (entry.id == kIRChannel1 || entry.id == kIRChannel2)
    return ReloadIRFromHistory(entry.id == kIRChannel1 ? 0 : 1, entry.newPath);
  // A/B switches and copies too: SetParameter repeats them.
  return SetParameterFromHistory(static_cast<uint32_t>(entry.id), entry.newValue);
}

void QvPluginProcessor2::HistoryCommitted(const QvEditAction& entry, int32_t position) {
  const uint32_t c = GetCurrentSlot();
  const uint32_t o = 1 - c;
  if (entry.id == static_cast<int32_t>(kQvIdCopyPreset)) {
    // The destination takes the source's state: clean at the copy when the
    // source was clean.
    modified_[o] = modified_[c];
    if (modified_[c] == 0) {
      cleanPosition_[o] = position;
      cleanModified_[o] = QvBoolValue(false);
    }
  } else if (entry.id == static_cast<int32_t>(kQvIdAbSelection)) {
    if (modified_[c] == 0) {
      cleanPosition_[c] = position;
      cleanModified_[c] = QvBoolValue(false);
    }
  } else {
    modified_[c] = 1;
  }
}

void QvPluginProcessor2::HistoryUndone(const QvEditAction& entry, int32_t position) {
  if (entry.id == static_cast<int32_t>(kQvIdAbSelection)) return;
  const uint32_t c = GetCurrentSlot();
  for (uint32_t slot : {c, 1 - c}) {
    if (cleanPosition_[slot] == position) modified_[slot] = QvParamValueAsBool(cleanModified_[slot]) ? 1 : 0;
  }
}
