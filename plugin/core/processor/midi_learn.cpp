// MIDI learn: the list of parameter-to-controller assignments, the map from
// each controller number to the parameters it drives, and the turning of a
// controller value into a typed parameter value.
//
// HandleMidiCC runs on the audio thread inside the shell's TryLock section:
// it allocates nothing and finds rows by a linear scan of the table.
#include <cstring>

#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"

namespace {

// Ends a row of midiMap_. Rows have kMidiRowIds + 1 places, so a row with all 64 ids still has
// room for it.
constexpr uint32_t kRowEnd = 0xffffffffu;
// SetMidiAssign's answer when a parameter without an entry finds all 256 places taken.
constexpr int32_t kListFull = -2;

}  // namespace

// Needs both arrays declared ahead of midiMapReady_, whose initializer calls it. The -1 cannot be
// mistaken for a received value, since OnMidiCC stores only 0 to 127.
bool QvPluginProcessor2::MakeEmptyMidiTables() {
  for (uint32_t c = 0; c < kMidiControllers; ++c) {
    midiMap_[c][0] = kRowEnd;
    lastMidiValue_[c] = -1;
  }
  return true;
}

// Builds the whole map anew from the assignment list, so ids in a row keep the order of the list.
// It must run after every change to midiAssigns_, because HandleMidiCC looks only at the map.
void QvPluginProcessor2::RebuildMidiMap() {
  uint32_t used[kMidiControllers] = {};
  for (uint32_t c = 0; c < kMidiControllers; ++c) midiMap_[c][0] = kRowEnd;
  const uint32_t count = midiAssigns_.count < kMaxMidiAssigns ? midiAssigns_.count : kMaxMidiAssigns;
  for (uint32_t k = 0; k < count; ++k) {
    const MidiAssign& a = midiAssigns_.items[k];
    // An entry whose controller is 128 or above stays in the list but drives nothing.
    if (a.controller >= kMidiControllers) continue;
    uint32_t& n = used[a.controller];
    // A full row keeps its first 64 ids.
    if (n >= kMidiRowIds) continue;
    midiMap_[a.controller][n++] = a.parameterId;
    midiMap_[a.controller][n] = kRowEnd;
  }
}

void QvPluginProcessor2::SetMidiAssignList(const MidiAssignList& list) {
  midiAssigns_ = list;
  // GetMidiAssign and SetMidiAssign loop up to count without a bound of their own, so it must not
  // exceed the array.
  if (midiAssigns_.count > kMaxMidiAssigns) midiAssigns_.count = kMaxMidiAssigns;
  RebuildMidiMap();
}

const QvParamDef* QvPluginProcessor2::FindParamDef(uint32_t id) const {
  for (uint32_t k = 0; k < paramCount_; ++k) {
    if (params_[k].id == id) return &params_[k];
  }
  return nullptr;
}

// The type of the row's default value decides the conversion. For a type other than these three,
// out is left untouched.
bool QvPluginProcessor2::MidiValueFor(const QvParamDef& row, uint8_t value,
                                      TorsaCore_Param_Value* out) const {
  switch (row.defaultValue.type) {
    case kQvValueBool:
      *out = QvBoolValue(value > 63);
      return true;
    case kQvValueInt: {
      const int32_t min = row.min.value.i;
      const int32_t max = row.max.value.i;
      // A switch of two steps flips at the middle of the controller's travel.
      if (static_cast<int64_t>(max) == static_cast<int64_t>(min) + 1) {
        *out = QvIntValue(value < 64 ? min : max);
        return true;
      }
      // Each controller step is one integer step up from min, not a scaling over the range. With
      // min 0 and max 4, a value of 3 gives 3, while 9 is written to out but answered with false.
      // The sum is made in 64 bits so that it cannot overflow.
      const int64_t v = static_cast<int64_t>(min) + value;
      *out = QvIntValue(static_cast<int32_t>(v));
      return v <= max;
    }
    // Controller 0 gives min and 127 gives max; over -20 to 20, a value of 64 gives about 0.16.
    case kQvValueFloat: {
      const float min = row.min.value.f;
      const float max = row.max.value.f;
      *out = QvFloatValue(min + (max - min) * (static_cast<float>(value) / 127.0f));
      return true;
    }
    default:
      return false;
  }
}

// An unknown id leaves a float zero in out. An integer beyond its maximum is still written there,
// though the answer is kBadArgument, so callers must check the result before using the value.
int32_t QvPluginProcessor2::MapMidiValue(uint32_t parameterId, uint8_t value,
                                         TorsaCore_Param_Value* out) const {
  if (out == nullptr) return QvCoreResult::kBadArgument;
  *out = QvFloatValue(0.0f);
  const QvParamDef* row = FindParamDef(parameterId);
  if (row == nullptr) return QvCoreResult::kBadArgument;
  TorsaCore_Param_Value v{};
  const bool ok = MidiValueFor(*row, value, &v);
  if (row->defaultValue.type == kQvValueBool || row->defaultValue.type == kQvValueInt ||
      row->defaultValue.type == kQvValueFloat) {
    *out = v;
  }
  return ok ? 0 : QvCoreResult::kBadArgument;
}

// Drives every parameter in the controller's row. The answer is that of the last SetParameter call
// made, and false when every id was skipped.
bool QvPluginProcessor2::HandleMidiCC(uint8_t controller, uint8_t value) {
  if (controller >= kMidiControllers) return false;
  bool succeeded = false;
  const uint32_t* row = midiMap_[controller];
  for (uint32_t k = 0; k <= kMidiRowIds && row[k] != kRowEnd; ++k) {
    const uint32_t id = row[k];
    const QvParamDef* def = FindParamDef(id);
    if (def == nullptr) continue;
    TorsaCore_Param_Value v{};
    if (!MidiValueFor(*def, value, &v)) continue;
    TorsaCore_Param_Value current{};
    // A value that is already set is neither applied nor reported again. Several neighbouring
    // controller values can map to the same switch state, as 64 to 127 do for a bool.
    if (GetParameter(id, &current) == 0 && current.type == v.type && QvParamValuesEqual(current, v)) continue;
    const int32_t r = SetParameter(id, &v, kQvChangeFromHost);
    succeeded = r == 0;
    if (!succeeded || shell_ == nullptr) continue;
    int32_t hostIndex = -1;
    float hostValue = 0.0f;
    if (PluginToHostParam(id, &v, &hostIndex, &hostValue) < 0) continue;
    // The host answers the report with the same value: that echo is refused.
    lastSentId_ = static_cast<int32_t>(id);
    // Id and value are both recorded ahead of the report, so they are in place when the echo
    // arrives.
    lastSentValue_ = v;
    shell_->HostParameterChanged(static_cast<uint32_t>(hostIndex), hostValue, true);
  }
  return succeeded;
}

int32_t QvPluginProcessor2::OnMidiCC(uint32_t controller, uint8_t value, bool keepLastController) {
  if (controller >= kMidiControllers) return QvCoreResult::kBadArgument;
  if (!keepLastController) lastController_.store(static_cast<uint8_t>(controller), std::memory_order_relaxed);
  // The mask keeps the value within int8_t and leaves -1 free to mean that none came. It is stored
  // even if the controller drives nothing yet, because SetMidiAssign replays it later.
  lastMidiValue_[controller] = static_cast<int8_t>(value & 0x7f);
  return HandleMidiCC(static_cast<uint8_t>(controller), value) ? 0 : QvCoreResult::kAcceptedNothingDone;
}

int32_t QvPluginProcessor2::OnMidiCCActivity(uint32_t, uint32_t controller, uint8_t value,
                                             bool keepLastController) {
  // Set before the controller number is checked, so a refused message counts as activity too.
  midiActivity_.store(true, std::memory_order_relaxed);
  return OnMidiCC(controller, value, keepLastController);
}

// The answer is 0 even for a parameter without an entry; the controller then reads
// kMidiUnassigned.
int32_t QvPluginProcessor2::GetMidiAssign(uint32_t parameterId, uint8_t* controller) const {
  uint8_t found = kMidiUnassigned;
  for (uint32_t k = 0; k < midiAssigns_.count; ++k) {
    if (midiAssigns_.items[k].parameterId == parameterId) {
      found = midiAssigns_.items[k].controller;
      break;
    }
  }
  if (controller != nullptr) *controller = found;
  return 0;
}

// A parameter has at most one entry made here, and assigning it again changes that entry in place.
// Passing kMidiUnassigned silences the parameter but does not free its place in the list.
int32_t QvPluginProcessor2::SetMidiAssign(uint32_t parameterId, uint8_t controller) {
  MidiAssign* existing = nullptr;
  for (uint32_t k = 0; k < midiAssigns_.count; ++k) {
    if (midiAssigns_.items[k].parameterId == parameterId) {
      existing = &midiAssigns_.items[k];
      break;
    }
  }
  if (existing != nullptr) {
    existing->controller = controller;
  } else {
    if (midiAssigns_.count >= kMaxMidiAssigns) return kListFull;
    midiAssigns_.items[midiAssigns_.count++] = MidiAssign{parameterId, controller};
  }
  // The map must be current before the replay below, which finds the new parameter only through
  // it.
  RebuildMidiMap();
  // A controller that has spoken already takes hold of its new parameter.
  if (controller < kMidiControllers && lastMidiValue_[controller] != -1) {
    HandleMidiCC(controller, static_cast<uint8_t>(lastMidiValue_[controller]));
  }
  return 0;
}

// On entry inOutCount is the room in out, on return the number of records written. Parameters
// without a controller get a record as well, with assigned 0.
int32_t QvPluginProcessor2::GetMidiAssignsForGroup(uint32_t paramClass, uint32_t groupBase,
                                                   MidiGroupRecord* out, uint32_t* inOutCount) const {
  if (inOutCount == nullptr) return QvCoreResult::kBadArgument;
  const int32_t last = QvGetParamGroupLastId(paramClass, groupBase);
  if (last < 0) {
    *inOutCount = 0;
    return QvCoreResult::kBadArgument;
  }
  const uint32_t first = paramClass * 0x10000u + groupBase;
  // The group's ids are taken as consecutive. A first id of 0x20100 and a last of 0x20107 give a
  // span of 8, so room for 20 is cut to 8 and room for 5 stays 5.
  const uint32_t span = static_cast<uint32_t>(last) - first + 1;
  if (*inOutCount > span) *inOutCount = span;
  if (out == nullptr) {
    *inOutCount = 0;
    return QvCoreResult::kBadArgument;
  }
  for (uint32_t k = 0; k < *inOutCount; ++k) {
    uint8_t controller = kMidiUnassigned;
    GetMidiAssign(first + k, &controller);
    out[k] = MidiGroupRecord{first + k, controller < kMidiControllers ? 2u : 0u, controller};
  }
  return 0;
}
