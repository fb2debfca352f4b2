// The tuner operations as the entries call them: by instance, under the
// instance lock their caller holds; each takes the tuner lock inside it.
#include "engine/interface/api/instance.h"
#include "engine/interface/meters/tuner.h"

// The caller gets the value record just as tuner_getSlotValue fills it; the offsets flag below is
// unpacked into a plain byte instead.
TorsaCore_Result tuner_getReferenceValue(TorsaCore_Instance* instance, TorsaCore_Param_Value* out) {
  return tuner_getSlotValue(&instance->tuner, TORSACORE_TUNER_SLOT_REFERENCE, out);
}

TorsaCore_Result tuner_getUseStringOffsets(TorsaCore_Instance* instance, uint8_t* out) {
  // The slot is read into a local record, so the read below never sees the caller's pointer and a
  // null one has to be caught here.
  if (!out) return TORSACORE_E_BAD_ARG;
  TorsaCore_Param_Value v;
  TorsaCore_Result r = tuner_getSlotValue(&instance->tuner, TORSACORE_TUNER_SLOT_USE_OFFSETS, &v);
  // Only a negative result counts as failure, and then *out keeps its old value.
  if (r < 0) return r;
  *out = v.value.b;
  return TORSACORE_OK;
}

TorsaCore_Result tuner_resetReferenceAt(TorsaCore_Instance* instance) {
  return tuner_resetReference(&instance->tuner);
}

TorsaCore_Result tuner_setEnabledAt(TorsaCore_Instance* instance, bool on, TorsaCore_Change_Callback noteCallback) {
  // Stored before the tuner is switched, so the new callback is already in place when it starts.
  // Every call replaces it, switching off included, and it stays stored even if tuner_setEnabled
  // fails.
  instance->tunerNoteCallback = noteCallback;
  return tuner_setEnabled(&instance->tuner, on);
}

TorsaCore_Result tuner_resetStringOffsetAt(TorsaCore_Instance* instance, uint32_t string) {
  return tuner_resetStringOffset(&instance->tuner, string);
}

TorsaCore_Result tuner_setUseStringOffsetsAt(TorsaCore_Instance* instance, uint8_t value) {
  return tuner_setUseStringOffsets(&instance->tuner, value);
}

TorsaCore_Result tuner_setReferenceAt(TorsaCore_Instance* instance, float hz) {
  return tuner_setReference(&instance->tuner, hz);
}

TorsaCore_Result tuner_setStringOffsetAt(TorsaCore_Instance* instance, uint32_t string, int32_t cents) {
  // string is unsigned, so this one test covers the whole range and keeps the sum below inside the
  // string slots.
  if (string >= TORSACORE_TUNER_STRINGS) return TORSACORE_E_NOT_FOUND;
  TorsaCore_Param_Value v;
  value_setInt(&v, cents);
  // The strings' slots follow one another: string 2 is written to TORSACORE_TUNER_SLOT_STRING0 +
  // 2.
  return tuner_setSlotValue(&instance->tuner, TORSACORE_TUNER_SLOT_STRING0 + static_cast<int32_t>(string), &v);
}
