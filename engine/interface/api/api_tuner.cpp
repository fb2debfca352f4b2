// The tuner entries: switch the tuner, sample its result, read and change
// its values. Every entry guards and takes the instance lock; the tuner's
// own lock is taken inside it.
#include "engine/interface/api/api_held.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/api/notify.h"
#include "engine/interface/torsacore.h"
#include "engine/interface/meters/tuner.h"

extern "C" {

// The tuner is switched first and notify_tunerSwitched runs only when that succeeded, so a refused
// switch is never announced. The notification's own result becomes the entry's result: a negative
// value can therefore also come from the notification, after the switch has already taken place.
TorsaCore_Result yq_setTuner(int32_t index, uint8_t on, TorsaCore_Change_Callback noteCallback) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  // A failed api_enterLocked returns directly, without api_leaveLocked; from here on each return
  // goes through api_leaveLocked.
  if (r < 0) return r;
  r = tuner_setEnabledAt(held.instance, on != 0, noteCallback);
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, notify_tunerSwitched(held.instance, on));
}

TorsaCore_Result yq_sampleTuner(int32_t index, int32_t* note, int32_t* deviation) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  return api_leaveLocked(&held, tuner_sample(&held.instance->tuner, note, deviation));
}

TorsaCore_Result yq_setTunerReferenceFrequency(int32_t index, float hz) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  // A frequency the tuner refuses ends the call before the notification, so listeners hear only of
  // a value that was set.
  r = tuner_setReferenceAt(held.instance, hz);
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, notify_referenceSet(held.instance, hz));
}

TorsaCore_Result yq_getTunerReferenceFrequency(int32_t index, float* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  // The pointer is checked after the guard, so a bad index is reported ahead of a null pointer.
  // The instance is already held here, which is why this exit also needs api_leaveLocked.
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  TorsaCore_Param_Value v;
  tuner_getReferenceValue(held.instance, &v);
  *out = v.value.f;
  return api_leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result yq_resetTunerReferenceFrequency(int32_t index) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  r = tuner_resetReferenceAt(held.instance);
  if (r < 0) return api_leaveLocked(&held, r);
  TorsaCore_Param_Value v;
  // The reset returns only a result code, so the frequency now in force is read back to give the
  // notification its value.
  tuner_getReferenceValue(held.instance, &v);
  return api_leaveLocked(&held, notify_referenceReset(held.instance, v.value.f));
}

TorsaCore_Result yq_setTunerOffset(int32_t index, uint8_t flag) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  // No result is taken from this setter, so the notification follows unconditionally, with the
  // flag as the host passed it.
  tuner_setUseStringOffsetsAt(held.instance, flag);
  return api_leaveLocked(&held, notify_tunerOffset(held.instance, flag));
}

TorsaCore_Result yq_getTunerOffset(int32_t index, uint8_t* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  return api_leaveLocked(&held, tuner_getUseStringOffsets(held.instance, out));
}

TorsaCore_Result yq_setTunerStringOffset(int32_t index, uint32_t string, int32_t cents) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  r = tuner_setStringOffsetAt(held.instance, string, cents);
  if (r < 0) return api_leaveLocked(&held, r);
  // The string is unsigned for the setter and signed for the notification; the cast runs only
  // after the setter has accepted the number.
  return api_leaveLocked(&held, notify_stringOffset(held.instance, static_cast<int32_t>(string), cents));
}

TorsaCore_Result yq_getTunerStringOffset(int32_t index, int32_t string, int32_t* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  return api_leaveLocked(&held, tuner_getStringOffset(held.instance, string, out));
}

TorsaCore_Result yq_resetTunerStringOffset(int32_t index, uint32_t string) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  r = tuner_resetStringOffsetAt(held.instance, string);
  if (r < 0) return api_leaveLocked(&held, r);
  // Starting at 0 gives the notification a defined value, since the getter's result is not looked
  // at.
  int32_t now = 0;
  tuner_getStringOffset(held.instance, static_cast<int32_t>(string), &now);
  return api_leaveLocked(&held, notify_stringOffsetReset(held.instance, static_cast<int32_t>(string), now));
}

}  // extern "C"
