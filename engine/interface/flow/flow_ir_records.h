// The four impulse-response records of an instance: which block slots hold
// an impulse-response block and which response each one selects. Every
// operation runs with the instance lock held by its caller.
#pragma once

#include <cstdint>

#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"

// Copies the record into the entry of its slot, else into the first free
// one. -> 0, or -19 with nothing written when neither exists.
TorsaCore_Result ir_storeRecord(TorsaCore_Instance* instance, const TorsaCore_Ir_Record* record);
// Stores {slot, selected, selected at least 1} with the given name (null:
// empty), keeping nothing of an earlier record of the slot. -> as ir_storeRecord.
TorsaCore_Result ir_storeSelection(TorsaCore_Instance* instance, int32_t slot, int32_t selected, const char* name);
TorsaCore_Ir_Record* ir_findBySlot(TorsaCore_Instance* instance, int32_t slot);
TorsaCore_Ir_Record* ir_firstFree(TorsaCore_Instance* instance);
// Frees every entry whose slot lies in the DSP's slots. -> 0.
TorsaCore_Result ir_clearDsp(TorsaCore_Instance* instance, int32_t dsp);
// -> whether an entry's slot lies in the DSP (0, 1), or anywhere (2)
bool ir_anyInDsp(const TorsaCore_Instance* instance, int32_t dsp);
// The first entry of the slot that `from` names takes the slot `to` names.
void ir_followMove(TorsaCore_Instance* instance, int32_t fromPosition, int32_t toPosition);
// Every IR block selecting the response writes its selection again, so that
// it loads the response anew. -> the last write's result, or the first error.
TorsaCore_Result ir_resendSelection(TorsaCore_Instance* instance, uint8_t selection);
