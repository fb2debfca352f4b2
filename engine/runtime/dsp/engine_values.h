// The engine value table of an engine context: engine values 15 and 16, the
// tempo (132), and the impulse-response store of the convolution blocks
// (240 load a slot, 241 clear it), set and read by numeric code.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "engine/runtime/dsp/dsp_engine.h"

enum {
  TORSACORE_VALUE_IMMEDIATE = 15,
  TORSACORE_VALUE_16 = 16,
  TORSACORE_VALUE_TEMPO = 132,
  TORSACORE_VALUE_IR_LOAD = 240,
  TORSACORE_VALUE_IR_CLEAR = 241,
};

struct TorsaCore_Engine_Values {
  TorsaCore_Dsp_Engine* engine;
  int32_t* loaded;   // TORSACORE_IR_SLOTS flags
  float* store;      // TORSACORE_IR_SLOTS x TORSACORE_IR_TAPS samples, each slot reversed
};

extern const TorsaCore_Engine_Value_Ops dspval_ops;

// -> 0, or -21 (nothing kept) when the convolution block type is not registered.
TorsaCore_Result dspval_create(TorsaCore_Dsp_Engine* engine, void** outContext);
void dspval_free(void* context);
// 240's data: u32 word count, u32 slot, u32 tap count, u32 channel count,
// then the taps; 241's data: u32 slot; 15, 16: int32; 132: float32.
TorsaCore_Result dspval_setByCode(void* context, int32_t code, const void* data);
// -> 4 with the int32 written for 15 and 16; -3 otherwise.
TorsaCore_Result dspval_getByCode(void* context, int32_t code, void* out);
// For a context record the caller holds: allocates and publishes the store.
TorsaCore_Result dspval_init(TorsaCore_Engine_Values* values, TorsaCore_Dsp_Engine* engine);
void dspval_release(TorsaCore_Engine_Values* values);
// The plain forms of 240 and 241: -46 when slot or tap count is out of range.
TorsaCore_Result dspval_loadImpulse(TorsaCore_Engine_Values* values, uint32_t slot, const float* taps, uint32_t count);
TorsaCore_Result dspval_clearImpulse(TorsaCore_Engine_Values* values, uint32_t slot);
