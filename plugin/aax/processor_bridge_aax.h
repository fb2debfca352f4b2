// The editor's bridge in an AAX build: editor and processor share one
// object graph, so each request is the processor call itself, made on the
// caller's thread (the host's GUI thread) through the request operations
// the VST3 component performs for its messages. No semaphore, no reply
// token, no time-out: the busy and time-out answers never occur.
//
// Without the process object's processor (before EffectInit, after
// Uninitialize) every processor request answers
// QvBridgeResult::kNotDelivered; the host id needs none.
//
// The processor lock is taken around the requests on values, presets,
// impulse responses and the MIDI assignment list (the list's
// read-modify-write and the map's rebuild in one hold), as the VST3
// component does; the render thread only tries that lock, so it never sees
// a half-made controller map. Conversions, status and notifications go
// without it.
#pragma once

#include "plugin/vst3/shell/processor_bridge.h"

class K47AAXProcess;
class QvPluginProcessor2;

class QvVarnholtPluginProcessorBridgeAAX : public QvVarnholtPluginProcessorBridge {
 public:
  // process: not owned; may be null.
  explicit QvVarnholtPluginProcessorBridgeAAX(K47AAXProcess* process) : process_(process) {}

  // 0: the host's parameters are the AAX parameters, not the bridge's.
  int32_t GetHostParamCount() override;
  // QvBridgeResult::kNotProvided.
  int32_t GetHostParamInfo(int32_t hostIndex, QvHostParamInfo* out) override;
  int32_t PluginToHostParam(int32_t pluginParamId, TorsaCore_Param_Value value, int32_t* hostIndex,
                            float* displayValue) override;
  // The outputs read -1 and float 0 unless the conversion succeeds.
  int32_t HostToPluginParam(int32_t hostIndex, float displayValue, int32_t* pluginParamId,
                            TorsaCore_Param_Value* out) override;
  int32_t LoadPreset(const QvString& path) override;
  int32_t SavePreset(const QvString& path, const QvString& name, int32_t category) override;
  int32_t GetPresetInfo(QvPresetInfo* out) override;
  // The processor's own checks only: an empty user folder is passed on.
  int32_t LoadIRFile(int32_t channel, const QvString& relPath, const QvString& userFolder) override;
  int32_t GetIRInfo(QvIRInfo* out) override;
  int32_t GetRealTimeStatus(QvRealTimeStatus* out) override;
  int32_t GetPluginVersionInfo(QvPluginVersionInfo* out) override;
  // QvHostId::kAax, with or without a processor.
  int32_t GetHostId(int32_t* out) override;
  int32_t SetParameter(int32_t pluginParamId, const TorsaCore_Param_Value* value, int32_t gesture) override;
  int32_t GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* out) override;
  // *count becomes the number of entries written: the smaller of the
  // caller's count and the group's size, with no other cap (the VST3
  // reply's 64 does not apply); 0 for a count of 0 or a group the variant
  // lacks (QvBridgeResult::kBadArgument).
  int32_t GetParametersForGroup(int32_t paramClass, int32_t group, QvParamGroupEntry* entries,
                                uint32_t* count) override;
  int32_t GetMIDIAssignsForGroup(int32_t paramClass, int32_t group, QvParamGroupEntry* entries,
                                 uint32_t* count) override;
  int32_t GetMIDIAssign(int32_t pluginParamId, uint8_t* cc) override;
  // QvBridgeResult::kNoMessage, the list unchanged, for a 257th parameter.
  int32_t SetMIDIAssign(int32_t pluginParamId, uint8_t cc) override;
  // To every other processor of the process, not this one.
  int32_t BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY* notification) override;
  int32_t GetExternalNotifications(QvExternalNotifications* out) override;

 private:
  QvPluginProcessor2* Processor() const;
  int32_t GroupQuery(int32_t paramClass, int32_t group, bool midiForm, QvParamGroupEntry* entries,
                     uint32_t* count);

  K47AAXProcess* process_;
};
