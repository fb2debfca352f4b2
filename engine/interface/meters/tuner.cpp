/*
 * Turns a node's pitch output into a note and deviation pair and keeps the settings that steer it.
 * tuner_init binds the nodes, registers the pitch listener and loads the two slots backed by the
 * DSP; the other slots live only in this record. Each pitch passes through tuner_onPitch and
 * tuner_takePitch to tuner_noteFromPitch, and a changed pair is reported through tuner_onNote. The
 * setters share the tuner lock with that path, so a new string offset takes effect with the next
 * pitch. tuner_destroy undoes whatever part of the set-up was reached.
 */
#include "engine/interface/meters/tuner.h"

#include <cstring>

#include "engine/interface/api/instance.h"
#include "engine/interface/api/notify.h"
#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/resources/le_bytes.h"

namespace {

// Pitch ranges of the six strings, in note numbers: [low, high).
const float kStringLow[TORSACORE_TUNER_STRINGS] = {38.0f, 43.0f, 48.0f, 53.0f, 57.0f, 62.0f};
const float kStringHigh[TORSACORE_TUNER_STRINGS] = {43.0f, 48.0f, 53.0f, 57.0f, 62.0f, 67.0f};

// Zeroes the whole record first, so a bool that fills one byte leaves no old bytes behind it.
void clearValue(TorsaCore_Param_Value* v, int32_t type) {
  std::memset(v, 0, sizeof *v);
  v->type = type;
}

// A stored parameter value as the engine's typed value.
TorsaCore_Value toEngineValue(const TorsaCore_Param_Value* value) {
  TorsaCore_Value v{};
  v.kind = value->type;
  // A bool is stored as one byte but travels as a full word, so it is normalised to 0 or 1; the
  // other kinds copy their four bytes unchanged.
  if (value->type == TORSACORE_VALUE_KIND_BOOL) {
    v.word = value->value.b != 0;
  } else {
    std::memcpy(&v.word, value->value.bytes, 4);
  }
  return v;
}

// The reverse of toEngineValue: a raw word from the DSP becomes a typed record.
void storeWord(TorsaCore_Param_Value* out, int32_t type, uint32_t word) {
  clearValue(out, type);
  if (type == TORSACORE_VALUE_KIND_BOOL) {
    out->value.b = word != 0;
  } else {
    std::memcpy(out->value.bytes, &word, 4);
  }
}

// The use-offsets slot can be given a value of another type through tuner_setSlotValue, so a
// non-bool is tested by its integer value.
bool flagSet(const TorsaCore_Param_Value* v) {
  if (v->type == TORSACORE_VALUE_KIND_BOOL) return v->value.b != 0;
  return v->value.i != 0;
}

// The node a slot writes to, or null when it reaches no node.
TorsaCore_Program_Record* slotNode(TorsaCore_Tuner* tuner, int32_t slot) {
  // Both nodes can be null when the tuner was not bound; writeSlot then answers
  // TORSACORE_E_NOT_READY.
  if (slot == TORSACORE_TUNER_SLOT_ON) return tuner->root;
  if (slot == TORSACORE_TUNER_SLOT_REFERENCE) return tuner->node;
  return nullptr;
}

TorsaCore_Result writeSlot(TorsaCore_Tuner* tuner, int32_t slot, const TorsaCore_Param_Value* value) {
  TorsaCore_Program_Record* node = slotNode(tuner, slot);
  // A slot whose parameter was never found has no inlet to write.
  if (!node || tuner->slots[slot].id == 0) return TORSACORE_E_NOT_READY;
  TorsaCore_Value v = toEngineValue(value);
  return dspctx_setNodeValue(node, tuner->slots[slot].handle, &v);
}

// Reads a node slot's current value from the DSP.
TorsaCore_Result requestSlot(TorsaCore_Tuner* tuner, TorsaCore_Program_Record* node, int32_t slot) {
  TorsaCore_Tuner_Slot& s = tuner->slots[slot];
  TorsaCore_Value target{};
  // The expected kind comes from the slot, so tuner_readSlotFromNode must have filled the slot
  // before this is called.
  target.kind = s.current.type;
  TorsaCore_Result r = dspctx_requestNodeValues(tuner->dsp, node, s.handle, &target);
  if (r < 0) return r;
  // Only a positive result carries a value. On 0 the slot keeps what it held, which after
  // tuner_readSlotFromNode is the parameter's default.
  if (r > 0) storeWord(&s.current, s.current.type, target.word);
  return TORSACORE_OK;
}

// Binds the nodes and reads slots 0 and 1: steps whose failure ends the
// set-up with its code.
TorsaCore_Result bindNodes(TorsaCore_Tuner* tuner) {
  TorsaCore_Program_Record* node = nullptr;
  TorsaCore_Result r = dspctx_findNodeByType(tuner->dsp, tuner->root, TORSACORE_TUNER_NODE_TYPE, &node);
  // A program without a tuner node has no tuner to bind: the instance works
  // without one, and the tuner's writes answer -4.
  if (r == TORSACORE_E_NOT_FOUND) return TORSACORE_OK;
  if (r < 0) return r;
  tuner->node = node;
  r = dspflow_findNodeParam(tuner->dsp, node, TORSACORE_TUNER_OUT_PITCH, &tuner->pitchEntry);
  if (r < 0) return r;
  // The subscribed value must name its node, output index and kind before the listener is
  // registered with it.
  tuner->pitch.record = node;
  tuner->pitch.valueIndex = tuner->pitchEntry.valueIndex;
  tuner->pitch.value.kind = TORSACORE_VALUE_KIND_FLOAT;
  r = res_addValueListener(tuner->dsp, &tuner->pitchListener, &tuner->pitch, tuner_onPitch, tuner);
  if (r < 0) return r;
  // Set straight after the registration, so that tuner_destroy removes the listener even if one of
  // the slot reads below fails.
  tuner->subscribed = 1;
  r = tuner_readSlotFromNode(tuner->dsp, tuner->root, TORSACORE_TUNER_PARAM_ON, &tuner->slots[0]);
  if (r < 0) return r;
  r = requestSlot(tuner, tuner->root, TORSACORE_TUNER_SLOT_ON);
  if (r < 0) return r;
  r = tuner_readSlotFromNode(tuner->dsp, node, TORSACORE_TUNER_PARAM_REFERENCE, &tuner->slots[1]);
  if (r < 0) return r;
  return requestSlot(tuner, node, TORSACORE_TUNER_SLOT_REFERENCE);
}

}  // namespace

void value_setBool(TorsaCore_Param_Value* record, bool flag) {
  clearValue(record, TORSACORE_VALUE_KIND_BOOL);
  record->value.b = flag ? 1 : 0;
}

void value_setInt(TorsaCore_Param_Value* record, int32_t v) {
  clearValue(record, TORSACORE_VALUE_KIND_INT);
  record->value.i = v;
}

void value_setFloat(TorsaCore_Param_Value* record, float v) {
  clearValue(record, TORSACORE_VALUE_KIND_FLOAT);
  record->value.f = v;
}

// The id stays 0 because no DSP parameter stands behind a string slot; tuner_setSlotValue stores
// it without a write.
void tuner_initStringSlot(TorsaCore_Tuner_Slot* slot, int32_t handle) {
  std::memset(slot, 0, sizeof *slot);
  slot->handle = handle;
  value_setInt(&slot->minimum, -25);
  value_setInt(&slot->maximum, 25);
  value_setInt(&slot->current, 0);
  value_setInt(&slot->defaultValue, 0);
}

void tuner_initFlagSlot(TorsaCore_Tuner_Slot* slot) {
  std::memset(slot, 0, sizeof *slot);
  value_setBool(&slot->minimum, false);
  value_setBool(&slot->maximum, true);
  value_setBool(&slot->current, false);
  value_setBool(&slot->defaultValue, false);
}

// The output slot is left untouched unless the parameter is found. Its current value starts as the
// default, and requestSlot may then replace it with the live one.
TorsaCore_Result tuner_readSlotFromNode(TorsaCore_Dsp_Instance* dsp, TorsaCore_Program_Record* node,
                                        int32_t parameterId, TorsaCore_Tuner_Slot* out) {
  uint32_t count = res_getNodeEntryCount(dsp, node);
  for (uint32_t n = 0; n < count; ++n) {
    TorsaCore_Param_Entry entry;
    TorsaCore_Result r = res_readNodeEntry(dsp, node, &entry, n);
    if (r < 0) return r;
    if (entry.id != parameterId) continue;
    std::memset(out, 0, sizeof *out);
    out->id = entry.id;
    out->handle = entry.inletId;
    // Every tuner parameter is a scalar: one word each.
    storeWord(&out->minimum, entry.kind, entry.minimum);
    storeWord(&out->maximum, entry.kind, entry.maximum);
    storeWord(&out->defaultValue, entry.kind, entry.defaultValue);
    storeWord(&out->current, entry.kind, entry.defaultValue);
    return TORSACORE_OK;
  }
  return TORSACORE_E_NOT_FOUND;
}

// A failure after the lock is made leaves the lock, and possibly the listener, in place; the two
// flags let tuner_destroy clean up from there.
TorsaCore_Result tuner_init(TorsaCore_Dsp_Instance* dsp, TorsaCore_Tuner* tuner, void*, TorsaCore_Instance* instance) {
  std::memset(tuner, 0, sizeof *tuner);
  // The cleared 0 would be a valid note number, so the no-note value is set explicitly.
  tuner->note = TORSACORE_TUNER_NO_NOTE;
  if (os_mutexInit(&tuner->lock) < 0) return TORSACORE_E_SYSTEM;
  tuner->lockMade = 1;
  // The report callback and its context are in place before bindNodes registers the listener,
  // since a pitch can arrive from then on.
  tuner->onNote = tuner_onNote;
  tuner->context = instance;
  tuner->dsp = dsp;
  tuner->root = dsp && dsp->links ? dspctx_rootNode(&dsp->links[0]) : nullptr;
  tuner_initFlagSlot(&tuner->slots[TORSACORE_TUNER_SLOT_USE_OFFSETS]);
  for (int32_t s = 0; s < TORSACORE_TUNER_STRINGS; ++s) {
    // The handle is the string number plus one, so string 0 gets 1 and string 5 gets 6.
    tuner_initStringSlot(&tuner->slots[TORSACORE_TUNER_SLOT_STRING0 + s], s + 1);
  }
  // Without a root node the local slots still work, and writes to the two DSP slots answer
  // TORSACORE_E_NOT_READY.
  if (!tuner->root) return TORSACORE_OK;
  TorsaCore_Result r = bindNodes(tuner);
  if (r < 0) return r;
  if (tuner->node && res_isBound(tuner->node)) {
    // The tuner node's set-up value; its answer is of no interest. Without
    // the parameter there is no inlet to send it to.
    int32_t inlet = 0;
    if (dspctx_findNodeEntry(dsp, tuner->node, TORSACORE_TUNER_PARAM_SETUP, &inlet) >= 0) {
      TorsaCore_Value v{};
      v.kind = TORSACORE_VALUE_KIND_FLOAT;
      v.f = 75.0f;
      (void)dspctx_setNodeValue(tuner->node, inlet, &v);
    }
  }
  return TORSACORE_OK;
}

void tuner_destroy(TorsaCore_Tuner* tuner) {
  // The listener goes before the lock because its callback takes that lock. Each flag is cleared
  // after its step, so a second call does nothing.
  if (tuner->subscribed) {
    res_removeValueListener(&tuner->pitchListener);
    tuner->subscribed = 0;
  }
  if (tuner->lockMade) {
    os_mutexDestroy(&tuner->lock);
    tuner->lockMade = 0;
  }
}

TorsaCore_Result tuner_setEnabled(TorsaCore_Tuner* tuner, bool on) {
  os_mutexLock(&tuner->lock);
  TorsaCore_Param_Value v;
  value_setBool(&v, on);
  TorsaCore_Result r = writeSlot(tuner, TORSACORE_TUNER_SLOT_ON, &v);
  // The wanted state is stored even when the write fails, so tuner_resendSlot can send it later.
  tuner->slots[TORSACORE_TUNER_SLOT_ON].current = v;
  os_mutexUnlock(&tuner->lock);
  return r;
}

// Slots 0 and 1 are written to the DSP first; the others are only stored and give OK. A failed
// write still updates the stored value, and its code is returned.
TorsaCore_Result tuner_setSlotValue(TorsaCore_Tuner* tuner, int32_t slot, const TorsaCore_Param_Value* value) {
  if (slot < 0 || slot >= TORSACORE_TUNER_SLOTS || !value) return TORSACORE_E_BAD_ARG;
  os_mutexLock(&tuner->lock);
  TorsaCore_Param_Value copy = *value;
  TorsaCore_Result r = TORSACORE_OK;
  if (slot == TORSACORE_TUNER_SLOT_ON || slot == TORSACORE_TUNER_SLOT_REFERENCE) r = writeSlot(tuner, slot, &copy);
  tuner->slots[slot].current = copy;
  os_mutexUnlock(&tuner->lock);
  return r;
}

// Sends the stored value again through the normal setter. That setter takes the tuner lock a
// second time on the same thread, so this relies on a mutex its owner can re-enter.
TorsaCore_Result tuner_resendSlot(TorsaCore_Tuner* tuner, int32_t slot) {
  if (slot < 0 || slot >= TORSACORE_TUNER_SLOTS) return TORSACORE_E_BAD_ARG;
  os_mutexLock(&tuner->lock);
  TorsaCore_Param_Value v = tuner->slots[slot].current;
  TorsaCore_Result r = tuner_setSlotValue(tuner, slot, &v);
  os_mutexUnlock(&tuner->lock);
  return r;
}

TorsaCore_Result tuner_setReference(TorsaCore_Tuner* tuner, float hz) {
  TorsaCore_Param_Value v;
  value_setFloat(&v, hz);
  return tuner_setSlotValue(tuner, TORSACORE_TUNER_SLOT_REFERENCE, &v);
}

// Holds the lock across reading the default and setting it, with the same nested locking as
// tuner_resendSlot.
TorsaCore_Result tuner_resetReference(TorsaCore_Tuner* tuner) {
  os_mutexLock(&tuner->lock);
  TorsaCore_Param_Value v = tuner->slots[TORSACORE_TUNER_SLOT_REFERENCE].defaultValue;
  TorsaCore_Result r = tuner_setSlotValue(tuner, TORSACORE_TUNER_SLOT_REFERENCE, &v);
  os_mutexUnlock(&tuner->lock);
  return r;
}

TorsaCore_Result tuner_setUseStringOffsets(TorsaCore_Tuner* tuner, uint8_t value) {
  os_mutexLock(&tuner->lock);
  TorsaCore_Param_Value& v = tuner->slots[TORSACORE_TUNER_SLOT_USE_OFFSETS].current;
  clearValue(&v, TORSACORE_VALUE_KIND_BOOL);
  // The byte is kept as given, and flagSet treats any non-zero value as on.
  v.value.b = value;
  os_mutexUnlock(&tuner->lock);
  return TORSACORE_OK;
}

TorsaCore_Result tuner_setStringOffset(TorsaCore_Tuner* tuner, uint32_t string, int32_t cents) {
  // The string number is unsigned, so a negative number converted to it is also caught here.
  if (string >= TORSACORE_TUNER_STRINGS) return TORSACORE_E_NOT_FOUND;
  os_mutexLock(&tuner->lock);
  value_setInt(&tuner->slots[TORSACORE_TUNER_SLOT_STRING0 + string].current, cents);
  os_mutexUnlock(&tuner->lock);
  return TORSACORE_OK;
}

TorsaCore_Result tuner_resetStringOffset(TorsaCore_Tuner* tuner, uint32_t string) {
  if (string >= TORSACORE_TUNER_STRINGS) return TORSACORE_E_NOT_FOUND;
  os_mutexLock(&tuner->lock);
  TorsaCore_Tuner_Slot& s = tuner->slots[TORSACORE_TUNER_SLOT_STRING0 + string];
  s.current = s.defaultValue;
  os_mutexUnlock(&tuner->lock);
  return TORSACORE_OK;
}

// Answers from the stored slot and does not ask the DSP.
TorsaCore_Result tuner_getSlotValue(TorsaCore_Tuner* tuner, int32_t slot, TorsaCore_Param_Value* out) {
  if (slot < 0 || slot >= TORSACORE_TUNER_SLOTS || !out) return TORSACORE_E_BAD_ARG;
  os_mutexLock(&tuner->lock);
  *out = tuner->slots[slot].current;
  os_mutexUnlock(&tuner->lock);
  return TORSACORE_OK;
}

TorsaCore_Result tuner_getStringOffset(TorsaCore_Instance* instance, int32_t string, int32_t* out) {
  if (!out) return TORSACORE_E_BAD_ARG;
  // Only slots 3..8 hold string offsets: another string reads as no offset
  // rather than as whatever value slot lies there.
  if (string < 0 || string >= TORSACORE_TUNER_STRINGS) {
    *out = 0;
    return TORSACORE_OK;
  }
  TorsaCore_Tuner* tuner = &instance->tuner;
  os_mutexLock(&tuner->lock);
  *out = tuner->slots[TORSACORE_TUNER_SLOT_STRING0 + string].current.value.i;
  os_mutexUnlock(&tuner->lock);
  return TORSACORE_OK;
}

TorsaCore_Result tuner_sample(TorsaCore_Tuner* tuner, int32_t* note, int32_t* deviation) {
  if (!note || !deviation) return TORSACORE_E_BAD_ARG;
  // Note and deviation are read under one lock, so they belong to the same pitch.
  os_mutexLock(&tuner->lock);
  *note = tuner->note;
  *deviation = tuner->deviation;
  os_mutexUnlock(&tuner->lock);
  return TORSACORE_OK;
}

TorsaCore_Result tuner_sampleInstance(TorsaCore_Instance* instance, int32_t* note, int32_t* deviation) {
  if (!instance) return TORSACORE_E_BAD_ARG;
  return tuner_sample(&instance->tuner, note, deviation);
}

// The caller holds the tuner lock, as tuner_takePitch does. A negative pitch means none: it clears
// the pair once, and further negative values report no change.
bool tuner_noteFromPitch(const TorsaCore_Value* value, TorsaCore_Tuner* tuner) {
  float x = value->f;
  if (x < 0.0f) {
    if (tuner->note == TORSACORE_TUNER_NO_NOTE) return false;
    tuner->note = TORSACORE_TUNER_NO_NOTE;
    tuner->deviation = 0;
    return true;
  }
  if (flagSet(&tuner->slots[TORSACORE_TUNER_SLOT_USE_OFFSETS].current)) {
    for (int32_t s = 0; s < TORSACORE_TUNER_STRINGS; ++s) {
      if (x >= kStringLow[s] && x < kStringHigh[s]) {
        // Offsets are in cents, hundredths of a note number. With 25 on string 1, a pitch of 45.25
        // becomes 45.0 and reads as note 45, deviation 0. The loop stops here so that the shifted
        // pitch is not matched against the next string.
        x -= static_cast<float>(tuner->slots[TORSACORE_TUNER_SLOT_STRING0 + s].current.value.i) * 0.01f;
        break;
      }
    }
  }
  // Adding 0.5 and truncating rounds to the nearest note, as the pitch is not negative here. In
  // double, a value just under 0.5 is not rounded up to the next note.
  int32_t note = static_cast<int32_t>(static_cast<double>(x) + 0.5);
  float offset = x - static_cast<float>(note);
  // Without offsets, 45.25 gives note 45 and 250, 45.75 gives note 46 and -250, and 45.5 goes up
  // to note 46 with -500. The result stays within -500..499.
  int32_t deviation = static_cast<int32_t>(static_cast<double>(offset) * 1000.0);
  // Compares the truncated values, so a movement too small to alter the thousandths is not
  // reported.
  if (note == tuner->note && deviation == tuner->deviation) return false;
  tuner->note = note;
  tuner->deviation = deviation;
  return true;
}

void tuner_takePitch(TorsaCore_Tuner* tuner, float pitch) {
  TorsaCore_Value v{};
  v.kind = TORSACORE_VALUE_KIND_FLOAT;
  v.f = pitch;
  os_mutexLock(&tuner->lock);
  bool changed = tuner_noteFromPitch(&v, tuner);
  // Callback and context are copied while the lock is held, because they are used after it is
  // released.
  TorsaCore_Tuner_Note_Callback report = tuner->onNote;
  void* context = tuner->context;
  os_mutexUnlock(&tuner->lock);
  // Reported with the tuner lock let go: the report takes the instance
  // lock, which entries hold while they take the tuner lock.
  if (changed && report) report(context);
}

void tuner_onPitch(TorsaCore_Subscribed_Value* value, void* tuner) {
  if (!value || !tuner) return;
  tuner_takePitch(static_cast<TorsaCore_Tuner*>(tuner), value->value.f);
}

void tuner_onNote(void* context) {
  TorsaCore_Instance* instance = static_cast<TorsaCore_Instance*>(context);
  if (!instance) return;
  TorsaCore_Tuner* tuner = &instance->tuner;
  // The pair is copied and the tuner lock released before the instance lock is taken. Holding both
  // here would reverse the order that the entries use.
  os_mutexLock(&tuner->lock);
  int32_t note = tuner->note;
  int32_t deviation = tuner->deviation;
  os_mutexUnlock(&tuner->lock);
  os_mutexLock(&instance->lock);
  // An instance on its way out reports nothing more.
  if (instance->state.load() == TORSACORE_STATE_CREATED) {
    TorsaCore_Change_Callback direct = instance->tunerNoteCallback;
    TorsaCore_Change_Callback listener = instance->listener.callbacks[notify_slotOfCategory(10)];
    // The event is built only when someone will receive it. Both callbacks run with the instance
    // lock held.
    if (direct || listener) {
      TorsaCore_Change_Event event;
      notify_begin(&event, instance->index, 10, TORSACORE_EV_TUNER_NOTE);
      // The payload holds the note in bytes 0..3 and the deviation in bytes 4..7.
      util_storeI32(event.payload, note);
      util_storeI32(event.payload + 4, deviation);
      if (direct) direct(&event);
      // When the same function is registered in both places, it is called once per note.
      if (listener && listener != direct) listener(&event);
    }
  }
  os_mutexUnlock(&instance->lock);
}
