// The instance's I/O mode, tempo values and stored global values.
#pragma once

#include <cstdint>

#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"

enum { TORSACORE_ENGINE_VALUE_TEMPO = 132 };

// The mode of the render binding's channel counts, -1 when none fits.
int32_t flow_ioModeOf(const TorsaCore_Instance* instance);
// Mode 0: 1 in, 2 out; 1: 1 and 1; any other: 2 and 2.
void flow_setIOMode(TorsaCore_Instance* instance, int32_t mode);
// The record of a global id with the type it takes (0: no such id; id 14
// has no record of its own, only the flag).
TorsaCore_Param_Value* flow_globalRecord(TorsaCore_Instance* instance, int32_t id, int32_t* outType);
// -> 0, -3 (no such id), -47 (wrong type; nothing stored), or the tempo
// send's result for ids 14, 15 and 16 (the value stays stored).
TorsaCore_Result flow_setGlobalParameter(TorsaCore_Instance* instance, int32_t id, const TorsaCore_Param_Value* value);
TorsaCore_Result flow_readGlobalParameter(TorsaCore_Instance* instance, int32_t id, TorsaCore_Param_Value* out);
// Sends the tempo in use to engine context 0.
TorsaCore_Result flow_sendTempo(TorsaCore_Instance* instance);
