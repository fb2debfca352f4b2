// What the path, block and focus watches share: registering and stopping
// the listeners of their readings.
#pragma once

#include <cstdint>

#include "engine/interface/meters/meter.h"

struct TorsaCore_Instance;

// Aims a reading at an output entry of a node, for a slot of a watch.
void meter_aimReading(TorsaCore_Meter_Reading* reading, void* watch, int32_t slot, TorsaCore_Program_Record* node,
                      const TorsaCore_Output_Entry* entry);
// Registers the first count readings with callback; on a failure the ones
// registered are removed again. -> 0 or the failing registration's code.
TorsaCore_Result meter_listenReadings(TorsaCore_Instance* instance, TorsaCore_Meter_Reading* readings, int32_t count,
                                      TorsaCore_Value_Callback callback);
// Removes the listening readings' listeners; when the node is left with no
// listener at all, its value reporting stops. Another watch may still
// follow the same node, so its reporting is not stopped while it does.
void meter_stopReadings(TorsaCore_Program_Record* node, TorsaCore_Meter_Reading* readings, int32_t count);
// Whether a new value differs enough from the last one to count.
bool meter_changed(float last, float value);
// The instance a callback reports to, locked, or null when it is on its way
// out. Release with meter_leaveInstance.
TorsaCore_Instance* meter_enterInstance(TorsaCore_Instance* instance);
void meter_leaveInstance(TorsaCore_Instance* instance);
// Fills a block meter record: kind 5, watching, three readings, bounds,
// the three counts 1. The caller holds the meter lock.
void meter_fillBlockRecord(uint8_t* record, uint8_t watching, uint8_t three, float low, float high);
// The output entries of a node's readings: 380 for A and, with three
// readings, the two entries that follow it for B and C. -> 0 or a code.
TorsaCore_Result meter_findReadings(TorsaCore_Instance* instance, TorsaCore_Program_Record* node, bool three,
                                    TorsaCore_Output_Entry out[3]);
float meter_entryFloat(uint32_t word);
