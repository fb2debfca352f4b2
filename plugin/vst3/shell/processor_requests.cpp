/*
 * Answers parameter group, MIDI assignment, preset and version requests by combining single
 * IQvRequestProcessor calls. The assignment functions work on a local copy of the list: they fetch
 * it, look the parameter up and, for a change, store the whole copy back. Nothing here takes the
 * lock, so only the caller's lock keeps another change from falling between the fetch and the
 * store and being overwritten.
 */
#include "plugin/vst3/shell/processor_requests.h"

#include <cstring>

#include "engine/interface/torsacore.h"
#include "plugin/vst3/shell/bridge_result.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/shell/small_replies.h"

int32_t QvFindMidiAssign(const QvMidiAssignList& list, uint32_t paramId) {
  // The scan stays inside the array even if count is above 256. Of several entries for one id, the
  // first is found.
  const uint32_t count = list.count < QvMidiAssignList::kCapacity ? list.count : QvMidiAssignList::kCapacity;
  for (uint32_t i = 0; i < count; ++i) {
    if (list.entries[i].paramId == paramId) return static_cast<int32_t>(i);
  }
  return -1;
}

uint8_t QvAssignedController(IQvRequestProcessor& processor, uint32_t paramId) {
  QvMidiAssignList assigns;
  processor.GetMidiAssigns(&assigns);
  const int32_t at = QvFindMidiAssign(assigns, paramId);
  return at >= 0 ? assigns.entries[at].controller : kQvNoController;
}

int32_t QvAssignMidiController(IQvRequestProcessor& processor, int32_t paramId, uint8_t controller) {
  QvMidiAssignList assigns;
  processor.GetMidiAssigns(&assigns);
  // The count is also the append index below; 300 becomes 256, which then counts as full.
  if (assigns.count > QvMidiAssignList::kCapacity) assigns.count = QvMidiAssignList::kCapacity;
  const int32_t at = QvFindMidiAssign(assigns, static_cast<uint32_t>(paramId));
  if (at >= 0) {
    assigns.entries[at].controller = controller;
  } else if (assigns.count == QvMidiAssignList::kCapacity) {
    return QvBridgeResult::kNoMessage;
  } else {
    assigns.entries[assigns.count++] = {static_cast<uint32_t>(paramId), controller};
  }
  // The store comes first, since the map is made from the stored list.
  processor.StoreMidiAssigns(assigns);
  processor.RebuildMidiMap();
  // The parameter takes the controller's position at once, rather than
  // jumping there at the controller's next move.
  if (controller < 128) {
    const int8_t last = processor.GetLastControllerValue(controller);
    // Without the test, a last value of -1 would be cast to 255 and applied.
    if (last >= 0) processor.HandleMidiCC(controller, static_cast<uint8_t>(last));
  }
  return QvBridgeResult::kOk;
}

int32_t QvFillParamGroup(IQvRequestProcessor& processor, int32_t paramClass, int32_t group, bool midiForm,
                         QvParamGroupEntry* entries, uint32_t capacity) {
  const int32_t last = processor.GetParamGroupLastId(paramClass, group);
  if (last == -1) return -1;
  // The class counts in units of 0x10000, as the processing core numbers
  // its groups: class 1, group 0xF000 begins at 0x1F000. (Or-ing the class
  // into the group would begin it at 0xF001, ids of no group.)
  const int64_t first = static_cast<int64_t>(static_cast<uint32_t>(paramClass)) * 0x10000 +
                        static_cast<int64_t>(static_cast<uint32_t>(group));
  // Both ends count: first 0x1F000 and last 0x1F00F give 16.
  int64_t size = static_cast<int64_t>(last) - first + 1;
  // A last id below the first is an empty group, which keeps -1 for the group that is lacking.
  if (size < 0) size = 0;
  // Capacity limits what is written, not what is returned: 100 ids with room for 64 fill 64
  // entries and return 100.
  const uint32_t filled = entries == nullptr ? 0 : size < capacity ? static_cast<uint32_t>(size) : capacity;

  QvMidiAssignList assigns;
  if (midiForm && filled > 0) processor.GetMidiAssigns(&assigns);
  for (uint32_t i = 0; i < filled; ++i) {
    QvParamGroupEntry& entry = entries[i];
    entry.paramId = static_cast<int32_t>(first + i);
    if (!midiForm) {
      // GetParameter's result is not looked at, so the zeroed value is what stands if it writes
      // nothing.
      entry.value = TorsaCore_Param_Value{};
      processor.GetParameter(entry.paramId, &entry.value);
      continue;
    }
    // A stored number with bit 7 set is no controller, though it is kept as
    // it stands.
    const int32_t at = QvFindMidiAssign(assigns, static_cast<uint32_t>(entry.paramId));
    if (at < 0) {
      entry.value = QvParamInt(QvParamKind::kNone, kQvNoController);
    } else {
      const uint8_t controller = assigns.entries[at].controller;
      entry.value = QvParamInt((controller & 0x80) != 0 ? QvParamKind::kNone : QvParamKind::kInt, controller);
    }
  }
  return static_cast<int32_t>(size);
}

void QvReadPresetInfo(IQvRequestProcessor& processor, QvPresetInfo* info) {
  std::memset(info, 0, sizeof(*info));
  processor.GetCurrentPreset(info, nullptr);
  info->name[sizeof info->name - 1] = 0;
  info->path[sizeof info->path - 1] = 0;
}

void QvMakePluginVersionInfo(uint32_t moduleVersion, QvPluginVersionInfo* info) {
  std::memset(info, 0, sizeof(*info));
  info->moduleVersion = moduleVersion;
  info->engineResult = yq_getVersion(info->engineBuild, sizeof info->engineBuild);
  info->engineBuild[sizeof info->engineBuild - 1] = 0;
}
