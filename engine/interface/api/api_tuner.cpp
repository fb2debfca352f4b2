// The tuner entries: switch the tuner, sample its result, read and change
// its values. Every entry guards and takes the instance lock; the tuner's
// own lock is taken inside it.
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/api/notify.h"
#include "engine/interface/torsacore.h"
#include "engine/interface/meters/tuner.h"

namespace {

struct Held {
  int32_t index;
  TorsaCore_Instance* instance;
};

TorsaCore_Result enterLocked(int32_t index, Held* held) {
  TorsaCore_Result r = api_enter(index, API_GUARD_STANDARD, &held->instance);
  if (r < 0) return r;
  held->index = index;
  os_mutexLock(&held->instance->lock);
  return TORSACORE_OK;
}

TorsaCore_Result leaveLocked(Held* held, TorsaCore_Result result) {
  os_mutexUnlock(&held->instance->lock);
  api_leave(held->index);
  return result;
}

}  // namespace

extern "C" {

TorsaCore_Result yq_setTuner(int32_t index, uint8_t on, TorsaCore_Change_Callback noteCallback) {
  Held held;
  TorsaCore_Result r = enterLocked(index, &held);
  if (r < 0) return r;
  r = tuner_setEnabledAt(held.instance, on != 0, noteCallback);
  if (r < 0) return leaveLocked(&held, r);
  return leaveLocked(&held, notify_tunerSwitched(held.instance, on));
}

TorsaCore_Result yq_sampleTuner(int32_t index, int32_t* note, int32_t* deviation) {
  Held held;
  TorsaCore_Result r = enterLocked(index, &held);
  if (r < 0) return r;
  return leaveLocked(&held, tuner_sample(&held.instance->tuner, note, deviation));
}

TorsaCore_Result yq_setTunerReferenceFrequency(int32_t index, float hz) {
  Held held;
  TorsaCore_Result r = enterLocked(index, &held);
  if (r < 0) return r;
  r = tuner_setReferenceAt(held.instance, hz);
  if (r < 0) return leaveLocked(&held, r);
  return leaveLocked(&held, notify_referenceSet(held.instance, hz));
}

TorsaCore_Result yq_getTunerReferenceFrequency(int32_t index, float* out) {
  Held held;
  TorsaCore_Result r = enterLocked(index, &held);
  if (r < 0) return r;
  if (!out) return leaveLocked(&held, TORSACORE_E_BAD_ARG);
  TorsaCore_Param_Value v;
  tuner_getReferenceValue(held.instance, &v);
  *out = v.value.f;
  return leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result yq_resetTunerReferenceFrequency(int32_t index) {
  Held held;
  TorsaCore_Result r = enterLocked(index, &held);
  if (r < 0) return r;
  r = tuner_resetReferenceAt(held.instance);
  if (r < 0) return leaveLocked(&held, r);
  TorsaCore_Param_Value v;
  tuner_getReferenceValue(held.instance, &v);
  return leaveLocked(&held, notify_referenceReset(held.instance, v.value.f));
}

TorsaCore_Result yq_setTunerOffset(int32_t index, uint8_t flag) {
  Held held;
  TorsaCore_Result r = enterLocked(index, &held);
  if (r < 0) return r;
  tuner_setUseStringOffsetsAt(held.instance, flag);
  return leaveLocked(&held, notify_tunerOffset(held.instance, flag));
}

TorsaCore_Result yq_getTunerOffset(int32_t index, uint8_t* out) {
  Held held;
  TorsaCore_Result r = enterLocked(index, &held);
  if (r < 0) return r;
  return leaveLocked(&held, tuner_getUseStringOffsets(held.instance, out));
}

TorsaCore_Result yq_setTunerStringOffset(int32_t index, uint32_t string, int32_t cents) {
  Held held;
  TorsaCore_Result r = enterLocked(index, &held);
  if (r < 0) return r;
  r = tuner_setStringOffsetAt(held.instance, string, cents);
  if (r < 0) return leaveLocked(&held, r);
  return leaveLocked(&held, notify_stringOffset(held.instance, static_cast<int32_t>(string), cents));
}

TorsaCore_Result yq_getTunerStringOffset(int32_t index, int32_t string, int32_t* out) {
  Held held;
  TorsaCore_Result r = enterLocked(index, &held);
  if (r < 0) return r;
  return leaveLocked(&held, tuner_getStringOffset(held.instance, string, out));
}

TorsaCore_Result yq_resetTunerStringOffset(int32_t index, uint32_t string) {
  Held held;
  TorsaCore_Result r = enterLocked(index, &held);
  if (r < 0) return r;
  r = tuner_resetStringOffsetAt(held.instance, string);
  if (r < 0) return leaveLocked(&held, r);
  int32_t now = 0;
  tuner_getStringOffset(held.instance, static_cast<int32_t>(string), &now);
  return leaveLocked(&held, notify_stringOffsetReset(held.instance, static_cast<int32_t>(string), now));
}

}  // extern "C"
