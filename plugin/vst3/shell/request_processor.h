// What the processor component's request handling uses of its processor:
// the processing core's parameter table, conversions and parameter access,
// its MIDI assignment list and controller values, its preset and impulse-
// response operations and facts, its real-time status and the notifications
// between instances. The component adapts its QvPluginProcessor2 to it; the
// handler's tests stand a fake in its place.
//
// Results follow the processing core: 0 or positive success, -4 a bad
// argument or unknown id, other negative codes the core's own.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "foundation/qv_string.h"
#include "plugin/core/processor/external_plugin_notify.h"
#include "plugin/vst3/shell/external_notifications.h"
#include "plugin/vst3/shell/preset_records.h"
#include "plugin/vst3/shell/status_records.h"

// One row of the processor's host parameter table. The default value's kind
// is the row's kind (1 bool, 2 int, 3 float).
struct QvHostParamRow {
  uint32_t id = 0;
  const char* name = "";
  const char* unit = "";
  const char* options = "";  // labels separated by '\n'; empty when none
  TorsaCore_Param_Value minimum{};
  TorsaCore_Param_Value maximum{};
  TorsaCore_Param_Value defaultValue{};
  float displayScale = 1.0f;
  float displayOffset = 0.0f;
  uint64_t formatter = 0;  // the address of the row's value formatter, 0 for none
};

// The processor's MIDI assignment list: which controller drives which
// parameter. 255 is an entry without a controller.
struct QvMidiAssignList {
  static constexpr uint32_t kCapacity = 256;
  struct Entry {
    uint32_t paramId;
    uint8_t controller;
  };
  uint32_t count = 0;
  Entry entries[kCapacity];
};

class IQvRequestProcessor {
 public:
  virtual ~IQvRequestProcessor() = default;

  // The processor's lock, held around each request that reads or changes
  // parameter values, presets, impulse responses or the MIDI assignment
  // list, so that a read-modify-write of the list is whole. Recursive. The
  // host table, the status record and the notification queues go without
  // it: the editor's polls must not make the audio thread's blocks busy.
  virtual void LockForRequest() = 0;
  virtual void UnlockAfterRequest() = 0;

  // Row index of the host table; false outside it.
  virtual bool GetHostParamRow(int32_t index, QvHostParamRow* row) = 0;
  // A row's value as a display value: bool 0 or 1, int value - minimum,
  // float scale x value + offset.
  virtual float ParamValueToHostValue(const QvHostParamRow& row, const TorsaCore_Param_Value& value) = 0;
  virtual int32_t HostToPluginParam(int32_t hostIndex, float displayValue, int32_t* pluginParamId,
                                    TorsaCore_Param_Value* value) = 0;
  virtual int32_t PluginToHostParam(int32_t pluginParamId, const TorsaCore_Param_Value& value,
                                    int32_t* hostIndex, float* displayValue) = 0;
  // kind: 0 to 3 the editor's gestures.
  virtual int32_t SetParameter(int32_t pluginParamId, const TorsaCore_Param_Value& value, int32_t kind) = 0;
  virtual int32_t GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* value) = 0;
  // The last parameter id of a group, or -1 for a group the variant lacks.
  virtual int32_t GetParamGroupLastId(int32_t paramClass, int32_t groupBase) = 0;

  // A copy of the assignment list, and the list to keep from now on.
  virtual void GetMidiAssigns(QvMidiAssignList* list) = 0;
  virtual void StoreMidiAssigns(const QvMidiAssignList& list) = 0;
  // Rebuilds the controller-to-parameter map from the assignment list.
  virtual void RebuildMidiMap() = 0;
  // The value last received on controller 0..127; negative when none came.
  virtual int8_t GetLastControllerValue(uint8_t controller) = 0;
  // Applies a controller value to every parameter mapped to the controller.
  virtual void HandleMidiCC(uint8_t controller, uint8_t value) = 0;

  virtual int32_t LoadPresetFile(const QvString& path) = 0;
  virtual int32_t SavePresetFile(const QvString& path, const QvString& name, int32_t category) = 0;
  // The current preset image's header facts with the current preset's file
  // path, and its two IR slot records as they stand; either may be null.
  virtual void GetCurrentPreset(QvPresetInfo* info, QvIRInfo* irSlots) = 0;
  // channel 0 or 1; an empty relative path clears the slot.
  virtual int32_t LoadUserIR(int32_t channel, const QvString& userFolder, const QvString& relPath,
                             bool undoable) = 0;
  virtual int32_t GetRealTimeStatus(QvRealTimeStatus* status) = 0;

  // Hands the notification to every other processor of the process (the
  // process-wide notification center's walk, which skips this one); a full
  // queue drops it.
  virtual void BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY& notification) = 0;
  // Takes at most eight of the queued notifications, oldest first.
  virtual void PopExternalNotifications(QvExternalNotifications* out) = 0;
};
