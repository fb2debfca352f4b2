// The processor component's QvPluginProcessor2 as its request handling sees
// it: each operation on the processor's own, the processor's lock taken
// around the requests the handler marks, the byte records the processor
// writes read back into the bridge's records.
#pragma once

#include <cstdint>

#include "plugin/core/processor/plugin_processor.h"
#include "plugin/vst3/shell/request_processor.h"

// Forwards the IQvRequestProcessor calls to a single QvPluginProcessor2, reached through the raw
// pointer that is the adapter's whole state. The lock, the controller map and the controller
// values pass straight through inline. None of these inline calls takes the lock on its own, so a
// request that needs several steps to be whole brackets them with LockForRequest and
// UnlockAfterRequest.
class QvProcessorRequestAdapter : public IQvRequestProcessor {
 public:
  // The inline methods dereference the pointer without a test, so it must not be null.
  explicit QvProcessorRequestAdapter(QvPluginProcessor2* processor) : processor_(processor) {}

  // Each call needs its own UnlockAfterRequest on every way out of the request; no guard object
  // here releases it.
  void LockForRequest() override { processor_->Lock(); }
  void UnlockAfterRequest() override { processor_->Unlock(); }
  bool GetHostParamRow(int32_t index, QvHostParamRow* row) override;
  float ParamValueToHostValue(const QvHostParamRow& row, const TorsaCore_Param_Value& value) override;
  int32_t HostToPluginParam(int32_t hostIndex, float displayValue, int32_t* pluginParamId,
                            TorsaCore_Param_Value* value) override;
  int32_t PluginToHostParam(int32_t pluginParamId, const TorsaCore_Param_Value& value, int32_t* hostIndex,
                            float* displayValue) override;
  int32_t SetParameter(int32_t pluginParamId, const TorsaCore_Param_Value& value, int32_t kind) override;
  int32_t GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* value) override;
  int32_t GetParamGroupLastId(int32_t paramClass, int32_t groupBase) override;
  void GetMidiAssigns(QvMidiAssignList* list) override;
  void StoreMidiAssigns(const QvMidiAssignList& list) override;
  void RebuildMidiMap() override { processor_->RebuildMidiMap(); }
  // The signed return leaves room for a negative answer beside the values 0 to 127.
  int8_t GetLastControllerValue(uint8_t controller) override { return processor_->GetLastMidiValue(controller); }
  void HandleMidiCC(uint8_t controller, uint8_t value) override { processor_->HandleMidiCC(controller, value); }
  int32_t LoadPresetFile(const QvString& path) override;
  int32_t SavePresetFile(const QvString& path, const QvString& name, int32_t category) override;
  void GetCurrentPreset(QvPresetInfo* info, QvIRInfo* irSlots) override;
  int32_t LoadUserIR(int32_t channel, const QvString& userFolder, const QvString& relPath,
                     bool undoable) override;
  int32_t GetRealTimeStatus(QvRealTimeStatus* status) override;
  void BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY& notification) override;
  void PopExternalNotifications(QvExternalNotifications* out) override;

 private:
  // Not owned: the adapter never deletes it, so the processor must outlive the adapter.
  QvPluginProcessor2* processor_;
};
