// Change reports: one event record per change, delivered to the callback of
// the event's category in the instance's listener. Every emitter returns 0
// when that callback is null, else the callback's result, which the entry
// that made the change returns as its own. Emitters run with the instance
// lock held by their caller (notify_released excepted: the instance is gone).
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

struct TorsaCore_Instance;

// The listener slot that serves a category, -1 for a category outside 0..14.
int32_t notify_slotOfCategory(int32_t category);
// Copies the 14 callbacks and the context; null clears all 15.
TorsaCore_Result listener_install(TorsaCore_Instance* instance, const TorsaCore_Change_Listener* listener);
// Sends a built event to its category's callback.
TorsaCore_Result notify_send(TorsaCore_Instance* instance, const TorsaCore_Change_Event* event);
// A zeroed event of the instance with its category, code and tag word.
void notify_begin(TorsaCore_Change_Event* event, int32_t instanceIndex, int32_t category, int32_t code);

TorsaCore_Result notify_released(int32_t instanceIndex, TorsaCore_Change_Callback callback);
TorsaCore_Result notify_ioMode(TorsaCore_Instance* instance, int32_t mode);
TorsaCore_Result notify_presetLoaded(TorsaCore_Instance* instance, const TorsaCore_Preset_Image* image);
TorsaCore_Result notify_flowReset(TorsaCore_Instance* instance);
TorsaCore_Result notify_dspFlowLoaded(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Dsp_Image* image);
TorsaCore_Result notify_irLoaded(TorsaCore_Instance* instance, uint8_t ir);
TorsaCore_Result notify_irUnloaded(TorsaCore_Instance* instance, uint8_t ir);
TorsaCore_Result notify_splitMoved(TorsaCore_Instance* instance, int32_t position);
TorsaCore_Result notify_joinMoved(TorsaCore_Instance* instance, int32_t position);
TorsaCore_Result notify_topologyChanged(TorsaCore_Instance* instance, int32_t dsp);
// Reads the model at the position first: -301 for nothing there, -44 or
// -307 when the instance is not (or not only) created; no event then.
TorsaCore_Result notify_modelSet(TorsaCore_Instance* instance, int32_t position, uint8_t changedHalf);
TorsaCore_Result notify_splitType(TorsaCore_Instance* instance, int32_t dsp, int32_t type);
TorsaCore_Result notify_joinType(TorsaCore_Instance* instance, int32_t dsp, int32_t type);
TorsaCore_Result notify_modelMoved(TorsaCore_Instance* instance, int32_t from, int32_t to);
TorsaCore_Result notify_slotCleared(TorsaCore_Instance* instance, int32_t position, int32_t catalogIndex);
TorsaCore_Result notify_looperPlaced(TorsaCore_Instance* instance, int32_t position);
TorsaCore_Result notify_looperRemoved(TorsaCore_Instance* instance);
TorsaCore_Result notify_bypass(TorsaCore_Instance* instance, int32_t position, uint8_t bypass);
TorsaCore_Result notify_splitBypass(TorsaCore_Instance* instance, int32_t dsp, uint8_t bypass);
TorsaCore_Result notify_joinBypass(TorsaCore_Instance* instance, int32_t dsp, uint8_t bypass);
TorsaCore_Result notify_modelsMoved(TorsaCore_Instance* instance, const int32_t map[TORSACORE_FLOW_POSITIONS]);
TorsaCore_Result notify_modelRequested(TorsaCore_Instance* instance, int32_t position, const TorsaCore_Model_Ref* ref);
TorsaCore_Result notify_slotParameter(TorsaCore_Instance* instance, int32_t position, const TorsaCore_Param_Id* id,
                                      const TorsaCore_Param_Value* value);
TorsaCore_Result notify_splitParameter(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                       const TorsaCore_Param_Value* value);
TorsaCore_Result notify_joinParameter(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                      const TorsaCore_Param_Value* value);
TorsaCore_Result notify_inputSource(TorsaCore_Instance* instance, int32_t position, int32_t source);
TorsaCore_Result notify_outputSink(TorsaCore_Instance* instance, int32_t position, int32_t sink);
TorsaCore_Result notify_globalParameter(TorsaCore_Instance* instance, int32_t id, const TorsaCore_Param_Value* value);
TorsaCore_Result notify_tunerSwitched(TorsaCore_Instance* instance, uint8_t on);
TorsaCore_Result notify_tunerNote(TorsaCore_Instance* instance, int32_t note, int32_t cents);
TorsaCore_Result notify_referenceSet(TorsaCore_Instance* instance, float hz);
// The reset events carry the value the tuner holds after the reset.
TorsaCore_Result notify_referenceReset(TorsaCore_Instance* instance, float hzAfterReset);
TorsaCore_Result notify_tunerOffset(TorsaCore_Instance* instance, uint8_t offset);
TorsaCore_Result notify_stringOffset(TorsaCore_Instance* instance, int32_t string, int32_t cents);
TorsaCore_Result notify_stringOffsetReset(TorsaCore_Instance* instance, int32_t string, int32_t offsetAfterReset);

// Meter readings as the meter callbacks hand them over.
struct TorsaCore_Meter_Report {
  int32_t position;
  int32_t locationKind;  // path meters: 0..3
  float reading;
  float low;
  float high;
  int32_t slot;          // reading slot
  uint8_t above;         // path meters: the last byte of the record
  uint8_t secondFlag;    // meter value: the watch's second flag byte
};
// 12/40 (path inputs, location kinds 0 and 2) and 12/41 (outputs, 1 and 3).
TorsaCore_Result notify_inputMeter(TorsaCore_Instance* instance, const TorsaCore_Meter_Report* report);
TorsaCore_Result notify_outputMeter(TorsaCore_Instance* instance, const TorsaCore_Meter_Report* report);
// 13/45, or 13/46 with three readings.
TorsaCore_Result notify_blockMeter(TorsaCore_Instance* instance, const TorsaCore_Meter_Report* report,
                                   bool threeReadings);
TorsaCore_Result notify_meterValue(TorsaCore_Instance* instance, const TorsaCore_Meter_Report* report);
