// A processor for request-handling tests: a small host table, parameter
// values, groups, the MIDI assignment list and controller values, preset
// facts, a status record and a notification queue, with every call the
// handler makes written down. Fakes that share a FakeNotificationCenter
// reach each other's queues as the processors of one process do.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/qv_queue.h"
#include "plugin/vst3/shell/request_processor.h"

namespace bridge_test {

class FakeRequestProcessor;

class FakeNotificationCenter {
 public:
  void Join(FakeRequestProcessor* processor);
  void Leave(FakeRequestProcessor* processor);
  void PostToOthers(FakeRequestProcessor* from, const EXTERNAL_PLUGIN_NOTIFY& notification);

 private:
  std::mutex lock_;
  std::vector<FakeRequestProcessor*> members_;
};

class FakeRequestProcessor : public IQvRequestProcessor {
 public:
  explicit FakeRequestProcessor(FakeNotificationCenter* center = nullptr);
  ~FakeRequestProcessor() override;

  void LockForRequest() override {
    ++lockDepth;
    ++locks;
  }
  void UnlockAfterRequest() override { --lockDepth; }
  bool GetHostParamRow(int32_t index, QvHostParamRow* row) override;
  float ParamValueToHostValue(const QvHostParamRow& row, const TorsaCore_Param_Value& value) override;
  int32_t HostToPluginParam(int32_t hostIndex, float displayValue, int32_t* pluginParamId,
                            TorsaCore_Param_Value* value) override;
  int32_t PluginToHostParam(int32_t pluginParamId, const TorsaCore_Param_Value& value, int32_t* hostIndex,
                            float* displayValue) override;
  int32_t SetParameter(int32_t pluginParamId, const TorsaCore_Param_Value& value, int32_t kind) override;
  int32_t GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* value) override;
  int32_t GetParamGroupLastId(int32_t paramClass, int32_t groupBase) override;
  void GetMidiAssigns(QvMidiAssignList* list) override { *list = assigns; }
  void StoreMidiAssigns(const QvMidiAssignList& list) override {
    if (lockDepth == 0) ++unlockedListWrites;
    assigns = list;
  }
  void RebuildMidiMap() override { ++rebuilds; }
  int8_t GetLastControllerValue(uint8_t controller) override {
    return controller < 128 ? lastValues[controller] : -1;
  }
  void HandleMidiCC(uint8_t controller, uint8_t value) override;
  int32_t LoadPresetFile(const QvString& path) override;
  int32_t SavePresetFile(const QvString& path, const QvString& name, int32_t category) override;
  void GetCurrentPreset(QvPresetInfo* info, QvIRInfo* irSlots) override;
  int32_t LoadUserIR(int32_t channel, const QvString& userFolder, const QvString& relPath,
                     bool undoable) override;
  int32_t GetRealTimeStatus(QvRealTimeStatus* out) override;
  void BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY& notification) override;
  void PopExternalNotifications(QvExternalNotifications* out) override;

  // A row of the host table; its texts are kept here.
  void AddRow(uint32_t id, const char* name, const char* unit, const char* options,
              const TorsaCore_Param_Value& minimum, const TorsaCore_Param_Value& maximum,
              const TorsaCore_Param_Value& defaultValue, float scale = 1.0f, float offset = 0.0f,
              uint64_t formatter = 0);
  // A group whose ids run from class | base to last.
  void AddGroup(int32_t paramClass, int32_t groupBase, int32_t last) {
    groups[{paramClass, groupBase}] = last;
  }
  // Posts as another instance's broadcast would.
  void Receive(const EXTERNAL_PLUGIN_NOTIFY& notification) { queue.Post(notification); }

  struct SetCall {
    int32_t id;
    TorsaCore_Param_Value value;
    int32_t kind;
  };

  std::map<int32_t, TorsaCore_Param_Value> values;
  std::map<std::pair<int32_t, int32_t>, int32_t> groups;
  QvMidiAssignList assigns;
  int8_t lastValues[128];
  int rebuilds = 0;
  // How often the lock was taken, how deep it is held now, and the list
  // writes made without it.
  int locks = 0;
  int lockDepth = 0;
  int unlockedListWrites = 0;
  std::vector<std::pair<uint8_t, uint8_t>> controllerCalls;
  std::vector<SetCall> setCalls;
  // The preset, IR and status operations, one line each: "LoadPresetFile
  // /p", "SavePresetFile /p|name|3", "LoadUserIR 1|/f|rel|0".
  std::vector<std::string> calls;
  // What those operations return.
  int32_t fileResult = 0;
  int32_t statusResult = 0;
  QvPresetInfo presetInfo{};
  QvIRInfo irSlots{};
  QvRealTimeStatus status{};
  QvQueue<EXTERNAL_PLUGIN_NOTIFY> queue{1024};

 private:
  struct StoredRow {
    std::string name;
    std::string unit;
    std::string options;
    QvHostParamRow row;
  };
  std::deque<StoredRow> rows_;
  FakeNotificationCenter* center_;
};

}  // namespace bridge_test
