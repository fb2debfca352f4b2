#include "plugin/vst3/tests/fake_request_processor.h"

#include <algorithm>
#include <cstring>

#include "plugin/vst3/shell/param_value_bytes.h"

namespace bridge_test {

void FakeNotificationCenter::Join(FakeRequestProcessor* processor) {
  std::lock_guard<std::mutex> hold(lock_);
  members_.push_back(processor);
}

void FakeNotificationCenter::Leave(FakeRequestProcessor* processor) {
  std::lock_guard<std::mutex> hold(lock_);
  members_.erase(std::remove(members_.begin(), members_.end(), processor), members_.end());
}

void FakeNotificationCenter::PostToOthers(FakeRequestProcessor* from,
                                          const EXTERNAL_PLUGIN_NOTIFY& notification) {
  std::lock_guard<std::mutex> hold(lock_);
  for (FakeRequestProcessor* member : members_) {
    if (member != from) member->Receive(notification);
  }
}

FakeRequestProcessor::FakeRequestProcessor(FakeNotificationCenter* center) : center_(center) {
  std::memset(lastValues, -1, sizeof lastValues);
  if (center_ != nullptr) center_->Join(this);
}

FakeRequestProcessor::~FakeRequestProcessor() {
  if (center_ != nullptr) center_->Leave(this);
}

void FakeRequestProcessor::AddRow(uint32_t id, const char* name, const char* unit, const char* options,
                                  const TorsaCore_Param_Value& minimum, const TorsaCore_Param_Value& maximum,
                                  const TorsaCore_Param_Value& defaultValue, float scale, float offset,
                                  uint64_t formatter) {
  StoredRow& stored = rows_.emplace_back();
  stored.name = name;
  stored.unit = unit;
  stored.options = options;
  stored.row.id = id;
  stored.row.name = stored.name.c_str();
  stored.row.unit = stored.unit.c_str();
  stored.row.options = stored.options.c_str();
  stored.row.minimum = minimum;
  stored.row.maximum = maximum;
  stored.row.defaultValue = defaultValue;
  stored.row.displayScale = scale;
  stored.row.displayOffset = offset;
  stored.row.formatter = formatter;
}

bool FakeRequestProcessor::GetHostParamRow(int32_t index, QvHostParamRow* row) {
  if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return false;
  *row = rows_[static_cast<size_t>(index)].row;
  return true;
}

float FakeRequestProcessor::ParamValueToHostValue(const QvHostParamRow& row,
                                                  const TorsaCore_Param_Value& value) {
  switch (value.type) {
    case QvParamKind::kBool:
      return value.value.b != 0 ? 1.0f : 0.0f;
    case QvParamKind::kInt:
      return static_cast<float>(value.value.i - row.minimum.value.i);
    case QvParamKind::kFloat:
      return row.displayScale * value.value.f + row.displayOffset;
    default:
      return 0.0f;
  }
}

int32_t FakeRequestProcessor::HostToPluginParam(int32_t hostIndex, float displayValue, int32_t* pluginParamId,
                                                TorsaCore_Param_Value* value) {
  if (hostIndex < 0 || static_cast<size_t>(hostIndex) >= rows_.size()) return -4;
  *pluginParamId = static_cast<int32_t>(rows_[static_cast<size_t>(hostIndex)].row.id);
  *value = QvParamFloat(displayValue);
  return 0;
}

int32_t FakeRequestProcessor::PluginToHostParam(int32_t pluginParamId, const TorsaCore_Param_Value& value,
                                                int32_t* hostIndex, float* displayValue) {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].row.id == static_cast<uint32_t>(pluginParamId)) {
      *hostIndex = static_cast<int32_t>(i);
      *displayValue = value.type == QvParamKind::kFloat ? value.value.f : static_cast<float>(value.value.i);
      return 0;
    }
  }
  return -4;
}

int32_t FakeRequestProcessor::SetParameter(int32_t pluginParamId, const TorsaCore_Param_Value& value,
                                           int32_t kind) {
  setCalls.push_back({pluginParamId, value, kind});
  values[pluginParamId] = value;
  return 0;
}

int32_t FakeRequestProcessor::GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* value) {
  const auto found = values.find(pluginParamId);
  if (found == values.end()) return -4;
  *value = found->second;
  return 0;
}

int32_t FakeRequestProcessor::GetParamGroupLastId(int32_t paramClass, int32_t groupBase) {
  const auto found = groups.find({paramClass, groupBase});
  return found != groups.end() ? found->second : -1;
}

void FakeRequestProcessor::HandleMidiCC(uint8_t controller, uint8_t value) {
  controllerCalls.emplace_back(controller, value);
  for (uint32_t i = 0; i < assigns.count; ++i) {
    if (assigns.entries[i].controller == controller) {
      values[static_cast<int32_t>(assigns.entries[i].paramId)] = QvParamInt(QvParamKind::kInt, value);
    }
  }
}

int32_t FakeRequestProcessor::LoadPresetFile(const QvString& path) {
  calls.push_back(std::string("LoadPresetFile ") + path.CStr());
  return fileResult;
}

int32_t FakeRequestProcessor::SavePresetFile(const QvString& path, const QvString& name, int32_t category) {
  calls.push_back(std::string("SavePresetFile ") + path.CStr() + "|" + name.CStr() + "|" +
                  std::to_string(category));
  return fileResult;
}

void FakeRequestProcessor::GetCurrentPreset(QvPresetInfo* info, QvIRInfo* slots) {
  if (info != nullptr) *info = presetInfo;
  if (slots != nullptr) *slots = irSlots;
}

int32_t FakeRequestProcessor::LoadUserIR(int32_t channel, const QvString& userFolder, const QvString& relPath,
                                         bool undoable) {
  calls.push_back("LoadUserIR " + std::to_string(channel) + "|" + userFolder.CStr() + "|" + relPath.CStr() +
                  "|" + (undoable ? "1" : "0"));
  return fileResult;
}

int32_t FakeRequestProcessor::GetRealTimeStatus(QvRealTimeStatus* out) {
  *out = status;
  return statusResult;
}

void FakeRequestProcessor::BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY& notification) {
  if (center_ != nullptr) center_->PostToOthers(this, notification);
}

void FakeRequestProcessor::PopExternalNotifications(QvExternalNotifications* out) {
  out->count = 0;
  while (out->count < kQvExternalNotificationsCapacity && queue.Pop(out->items[out->count])) ++out->count;
}

}  // namespace bridge_test
