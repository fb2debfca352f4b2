// Engine globals and the instance lifecycle: set-up of the process-wide
// state, allocation, opening and destruction of instances, the DSP reset,
// and the entry guard every yq_ entry of an instance runs first.
//
// An entry that passed the guard holds the instance: the record is not
// freed until every holder has left (api_leave), so an entry never touches
// a freed record, and the audio thread's render may run while another
// thread releases the instance.
#pragma once

#include <cstdint>

#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"

// --- Globals and instances ---------------------------------------------------------
// Stores both paths (-42 for 256 bytes or more), clears the table, sets up the pools.
TorsaCore_Result inst_initGlobals(const char* firstPath, const char* secondPath);
// -> 0 with the lowest free index, or -19 with -1. Under the engine lock.
TorsaCore_Result inst_allocate(int32_t* outIndex);
// Binds the resources (from the source, or the yq_init paths), walks the
// cabinet package, builds the DSP instance and loads its program. Under the
// instance lock.
TorsaCore_Result inst_open(TorsaCore_Instance* instance, const TorsaCore_Resource_Source* source);
// Stops and frees the instance at the index; 0 for a free entry or an index
// above 127. Under the engine lock, never under the instance lock.
TorsaCore_Result inst_destroy(int32_t index);
TorsaCore_Result inst_destroyAll(void);
void inst_lock(int32_t index);
void inst_unlock(int32_t index);
// Every position record empty, no split, join or looper, IR records free.
void inst_emptyFlowRecords(TorsaCore_Instance* instance);
// Resets one DSP's flow records to the empty flow.
TorsaCore_Result flow_resetDsp(TorsaCore_Instance* instance, int32_t dsp, uint8_t keepLooper);

// The render entry of an instance's render binding: yq_render on its index.
TorsaCore_Result api_renderEntry(TorsaCore_Instance* instance, const float* const* inputs, float* const* outputs,
                                 int32_t frames, uint8_t runControl);

// --- Entry guard ---------------------------------------------------------------------
enum {
  API_GUARD_STANDARD = 0,  // state 2 only; state 3 gives -307
  API_GUARD_BUSY_OK = 1,   // states 2 and 3
  API_GUARD_NONE = 2,      // any allocated instance
};
// -> 0 with the instance held, or -44 / -307 (nothing held).
TorsaCore_Result api_enter(int32_t index, int32_t guard, TorsaCore_Instance** out);
void api_leave(int32_t index);
