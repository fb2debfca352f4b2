// What the editor knows of the processor: requests, commands and queries
// about parameters, presets, impulse responses, MIDI assignments, status and
// notifications. The editor never touches the processing core itself. A VST3
// build carries each operation to the processor component as a message; an
// AAX build calls the processor directly.
//
// Every operation returns a QvBridgeResult code (or a negative code of the
// processing core). Operations that reply into the caller's record zero it
// first, so after a failure it reads all zero; the conversions, the host
// version and the group queries touch their outputs only on success.
//
// "Wait" operations wait their turn behind a request in progress; "try"
// operations give up with QvBridgeResult::kBusy instead, so that high-rate
// calls never queue up behind a slow one.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "foundation/qv_string.h"
#include "plugin/core/processor/external_plugin_notify.h"
#include "plugin/vst3/shell/external_notifications.h"
#include "plugin/vst3/shell/host_param_info.h"
#include "plugin/vst3/shell/param_group_reply.h"
#include "plugin/vst3/shell/preset_records.h"
#include "plugin/vst3/shell/status_records.h"

class QvVarnholtPluginProcessorBridge {
 public:
  virtual ~QvVarnholtPluginProcessorBridge();

  // Wait. -> the number of host parameters, 0 when the request fails.
  virtual int32_t GetHostParamCount() = 0;
  // Wait.
  virtual int32_t GetHostParamInfo(int32_t hostIndex, QvHostParamInfo* out) = 0;
  // Wait.
  virtual int32_t PluginToHostParam(int32_t pluginParamId, TorsaCore_Param_Value value, int32_t* hostIndex,
                                    float* displayValue) = 0;
  // Try.
  virtual int32_t HostToPluginParam(int32_t hostIndex, float displayValue, int32_t* pluginParamId,
                                    TorsaCore_Param_Value* out) = 0;
  // Wait.
  virtual int32_t LoadPreset(const QvString& path) = 0;
  // Wait.
  virtual int32_t SavePreset(const QvString& path, const QvString& name, int32_t category) = 0;
  // Wait.
  virtual int32_t GetPresetInfo(QvPresetInfo* out) = 0;
  // Wait. Channel 0 or 1; each text at most 4095 bytes. An empty relative
  // path clears the slot.
  virtual int32_t LoadIRFile(int32_t channel, const QvString& relPath, const QvString& userFolder) = 0;
  // Wait.
  virtual int32_t GetIRInfo(QvIRInfo* out) = 0;
  // Try.
  virtual int32_t GetRealTimeStatus(QvRealTimeStatus* out) = 0;
  // Wait.
  virtual int32_t GetPluginVersionInfo(QvPluginVersionInfo* out) = 0;
  // Try.
  virtual int32_t GetHostId(int32_t* out) = 0;
  // Wait. The one operation with a default: QvBridgeResult::kNotProvided.
  virtual int32_t GetHostVersion(QvString& out);
  // Try. gesture: 0 single change, 1 begin, 2 perform, 3 end.
  virtual int32_t SetParameter(int32_t pluginParamId, const TorsaCore_Param_Value* value,
                               int32_t gesture) = 0;
  // Wait.
  virtual int32_t GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* out) = 0;
  // Wait. Copies min(the group's size, *count) entries into entries and then
  // sets *count to the group's size, so a caller that offered fewer places
  // learns how many there are; 0 on failure.
  virtual int32_t GetParametersForGroup(int32_t paramClass, int32_t group, QvParamGroupEntry* entries,
                                        uint32_t* count) = 0;
  // Wait. As GetParametersForGroup, in the MIDI-assignment form.
  virtual int32_t GetMIDIAssignsForGroup(int32_t paramClass, int32_t group, QvParamGroupEntry* entries,
                                         uint32_t* count) = 0;
  // Wait. 255 when the parameter has no controller.
  virtual int32_t GetMIDIAssign(int32_t pluginParamId, uint8_t* cc) = 0;
  // Try. 255 leaves the parameter assigned to no controller.
  virtual int32_t SetMIDIAssign(int32_t pluginParamId, uint8_t cc) = 0;
  // Wait. To every other instance of the process.
  virtual int32_t BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY* notification) = 0;
  // Try. At most eight, oldest first.
  virtual int32_t GetExternalNotifications(QvExternalNotifications* out) = 0;
};
