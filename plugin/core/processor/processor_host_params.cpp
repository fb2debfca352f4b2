// The host's view of the parameters: the table rows with their display
// ranges, conversions between display values and typed values, group
// reads, and the report of every value to the shell.
#include <limits>

#include "plugin/core/base/core_clock.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"

// Each output is optional and gets a neutral value before the index check, so a bad index leaves a
// 0 to 1 continuous range, id -1 and empty texts instead of the caller's old contents.
int32_t QvPluginProcessor2::GetParameterInfo(uint32_t index, float* displayMin, float* displayMax,
                                             float* displayDefault, int32_t* displayKind,
                                             int32_t* pluginParamId, QvString* name, QvString* unit,
                                             QvString* options, QvParamFormatter* formatter) const {
  if (displayMin != nullptr) *displayMin = 0.0f;
  if (displayMax != nullptr) *displayMax = 1.0f;
  if (displayDefault != nullptr) *displayDefault = 0.0f;
  if (displayKind != nullptr) *displayKind = kQvDisplayContinuous;
  if (pluginParamId != nullptr) *pluginParamId = -1;
  if (name != nullptr) name->Assign("");
  if (unit != nullptr) unit->Assign("");
  if (options != nullptr) options->Assign("");
  if (formatter != nullptr) *formatter = nullptr;
  if (index >= paramCount_) return QvCoreResult::kBadArgument;
  const QvParamDef& row = params_[index];
  if (pluginParamId != nullptr) *pluginParamId = static_cast<int32_t>(row.id);
  if (name != nullptr) name->Assign(row.name);
  if (unit != nullptr) unit->Assign(row.unit);
  // A row may have null options, which the caller sees as an empty text.
  if (options != nullptr) options->Assign(row.options != nullptr ? row.options : "");
  if (formatter != nullptr) *formatter = row.formatter;
  QvGetParamDisplayRange(row, displayMin, displayMax, displayKind);
  if (displayDefault != nullptr) *displayDefault = QvParamValueToHostValue(row, row.defaultValue);
  return 0;
}

// On entry *inOutCount is the room in out, on return the number of entries written. A range longer
// than the room is cut short and still returns 0.
int32_t QvPluginProcessor2::GetParametersForGroup(uint32_t paramClass, uint32_t groupBase, GroupValue* out,
                                                  uint32_t* inOutCount) const {
  if (inOutCount == nullptr) return QvCoreResult::kBadArgument;
  const int32_t last = QvGetParamGroupLastId(paramClass, groupBase);
  // Must come before the cast in the loop below: as unsigned, -1 would become 0xFFFFFFFF and the
  // loop would run until out is full.
  if (last < 0) {
    *inOutCount = 0;
    return QvCoreResult::kBadArgument;
  }
  const uint32_t capacity = out != nullptr ? *inOutCount : 0;
  uint32_t written = 0;
  // The class sits above the low 16 bits and last is included: class 2 with base 0x10 starts at
  // 0x20010, and a last of 0x20012 gives three entries.
  for (uint32_t id = paramClass * 0x10000u + groupBase;
       id <= static_cast<uint32_t>(last) && written < capacity; ++id) {
    out[written].id = id;
    GetParameter(id, &out[written].value);
    ++written;
  }
  *inOutCount = written;
  return 0;
}

int32_t QvPluginProcessor2::HostToPluginParam(uint32_t hostIndex, float hostValue, int32_t* pluginParamId,
                                              TorsaCore_Param_Value* out) const {
  if (hostIndex >= paramCount_) return QvCoreResult::kBadArgument;
  const QvParamDef& row = params_[hostIndex];
  TorsaCore_Param_Value value{};
  // Converts into a local, so a refused value leaves both outputs as they were.
  if (!QvHostValueToParamValue(row, hostValue, &value)) return QvCoreResult::kBadArgument;
  if (pluginParamId != nullptr) *pluginParamId = static_cast<int32_t>(row.id);
  if (out != nullptr) *out = value;
  return 0;
}

// Searches the table by id, since the host index is the row's position. An unknown id leaves -1
// and 0; a null value still yields the index, with *hostValue at 0.
int32_t QvPluginProcessor2::PluginToHostParam(uint32_t pluginParamId, const TorsaCore_Param_Value* value,
                                              int32_t* hostIndex, float* hostValue) const {
  if (hostIndex != nullptr) *hostIndex = -1;
  if (hostValue != nullptr) *hostValue = 0.0f;
  for (uint32_t k = 0; k < paramCount_; ++k) {
    if (params_[k].id != pluginParamId) continue;
    if (hostIndex != nullptr) *hostIndex = static_cast<int32_t>(k);
    if (hostValue != nullptr && value != nullptr) *hostValue = QvParamValueToHostValue(params_[k], *value);
    return 0;
  }
  return QvCoreResult::kBadArgument;
}

void QvPluginProcessor2::RefreshHostParameters() {
  if (shell_ == nullptr) return;
  echoDeadline_ = QvCoreNowMs() + kEchoWindowMs;
  echoWindowOpen_.store(true, std::memory_order_relaxed);
  for (uint32_t k = 0; k < paramCount_; ++k) {
    const QvParamDef& row = params_[k];
    TorsaCore_Param_Value value = QvBoolValue(false);
    // NaN compares unequal to everything, itself included, so a row skipped below keeps no earlier
    // value that could match.
    reportedHostValues_[k] = std::numeric_limits<float>::quiet_NaN();
    // The command base id is never read: it is reported as false. Other rows whose read fails are
    // not reported.
    if (row.id != kQvIdCommandBase && GetParameter(row.id, &value) < 0) continue;
    const float hostValue = QvParamValueToHostValue(row, value);
    // Stored before the shell is told, so a call coming back from it finds the new value.
    reportedHostValues_[k] = hostValue;
    shell_->HostParameterChanged(k, hostValue, false);
  }
}
