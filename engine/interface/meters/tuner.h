// The tuner of one instance: it binds the tuner node of DSP 0's program,
// keeps nine tuner values, follows the node's pitch output and turns each
// new pitch into a note number and a deviation in thousandths of a
// semitone, reported as event 10/27.
//
// The tuner lock guards the value slots and the note pair. Entries take it
// inside the instance lock; the pitch callback takes it alone on the
// message thread, and lets it go before anything is reported, so a report
// never holds the tuner lock while it waits for another.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "engine/runtime/dsp/dsp_instance.h"
#include "engine/runtime/os/os_mutex.h"

struct TorsaCore_Instance;

enum {
  TORSACORE_TUNER_SLOTS = 9,
  TORSACORE_TUNER_NO_NOTE = 128,
  TORSACORE_TUNER_NODE_TYPE = 875,
  TORSACORE_TUNER_PARAM_ON = 839,         // on the root node
  TORSACORE_TUNER_PARAM_REFERENCE = 865,  // on the tuner node
  TORSACORE_TUNER_PARAM_SETUP = 866,
  TORSACORE_TUNER_OUT_PITCH = 868,
  TORSACORE_TUNER_STRINGS = 6,
  TORSACORE_TUNER_SLOT_ON = 0,
  TORSACORE_TUNER_SLOT_REFERENCE = 1,
  TORSACORE_TUNER_SLOT_USE_OFFSETS = 2,
  TORSACORE_TUNER_SLOT_STRING0 = 3,
};

struct TorsaCore_Tuner_Slot {
  int32_t id;
  int32_t handle;  // slots 0, 1: the node's inlet; 3..8: string number + 1
  TorsaCore_Param_Value current;
  TorsaCore_Param_Value minimum;
  TorsaCore_Param_Value maximum;
  TorsaCore_Param_Value defaultValue;
};

typedef void (*TorsaCore_Tuner_Note_Callback)(void* context);

struct TorsaCore_Tuner {
  TorsaCore_Mutex lock;
  uint8_t lockMade;
  TorsaCore_Dsp_Instance* dsp;
  TorsaCore_Program_Record* node;  // type 875 under the root, or null
  TorsaCore_Program_Record* root;
  int32_t note;
  int32_t deviation;
  TorsaCore_Tuner_Slot slots[TORSACORE_TUNER_SLOTS];
  TorsaCore_Output_Entry pitchEntry;
  TorsaCore_Subscribed_Value pitch;
  TorsaCore_Value_Listener pitchListener;
  uint8_t subscribed;
  TorsaCore_Tuner_Note_Callback onNote;
  void* context;
};

// Clears the record, creates the lock, binds the nodes, subscribes to the
// pitch and reads slots 0 and 1. A program without a tuner node leaves the
// tuner unbound (its writes give -4) and answers 0. -> 0 or the first failing
// step's code.
TorsaCore_Result tuner_init(TorsaCore_Dsp_Instance* dsp, TorsaCore_Tuner* tuner, void* unused,
                            TorsaCore_Instance* instance);
// Stops the pitch subscription and destroys the lock.
void tuner_destroy(TorsaCore_Tuner* tuner);

TorsaCore_Result tuner_setEnabled(TorsaCore_Tuner* tuner, bool on);
TorsaCore_Result tuner_setSlotValue(TorsaCore_Tuner* tuner, int32_t slot, const TorsaCore_Param_Value* value);
TorsaCore_Result tuner_resendSlot(TorsaCore_Tuner* tuner, int32_t slot);
TorsaCore_Result tuner_setReference(TorsaCore_Tuner* tuner, float hz);
TorsaCore_Result tuner_resetReference(TorsaCore_Tuner* tuner);
TorsaCore_Result tuner_setUseStringOffsets(TorsaCore_Tuner* tuner, uint8_t value);
TorsaCore_Result tuner_setStringOffset(TorsaCore_Tuner* tuner, uint32_t string, int32_t cents);
TorsaCore_Result tuner_resetStringOffset(TorsaCore_Tuner* tuner, uint32_t string);
TorsaCore_Result tuner_getSlotValue(TorsaCore_Tuner* tuner, int32_t slot, TorsaCore_Param_Value* out);
// A string outside 0..5 reads 0.
TorsaCore_Result tuner_getStringOffset(TorsaCore_Instance* instance, int32_t string, int32_t* out);
TorsaCore_Result tuner_sample(TorsaCore_Tuner* tuner, int32_t* note, int32_t* deviation);
TorsaCore_Result tuner_sampleInstance(TorsaCore_Instance* instance, int32_t* note, int32_t* deviation);

// The pitch subscription's callback (data: the tuner).
void tuner_onPitch(TorsaCore_Subscribed_Value* value, void* tuner);
// The pitch in note numbers (negative: none) as the callback takes it.
void tuner_takePitch(TorsaCore_Tuner* tuner, float pitch);
// The same computation without lock and report. -> changed.
bool tuner_noteFromPitch(const TorsaCore_Value* value, TorsaCore_Tuner* tuner);
// The report of a new pair: event 10/27 to the instance's direct note
// callback and its listener (context: the instance).
void tuner_onNote(void* instance);

TorsaCore_Result tuner_readSlotFromNode(TorsaCore_Dsp_Instance* dsp, TorsaCore_Program_Record* node,
                                        int32_t parameterId, TorsaCore_Tuner_Slot* out);
void tuner_initStringSlot(TorsaCore_Tuner_Slot* slot, int32_t handle);
void tuner_initFlagSlot(TorsaCore_Tuner_Slot* slot);

// The same operations by instance, as the entries call them (the caller
// holds the instance lock). tuner_setEnabledAt stores the note callback
// (also a null one) before it switches.
TorsaCore_Result tuner_getReferenceValue(TorsaCore_Instance* instance, TorsaCore_Param_Value* out);
TorsaCore_Result tuner_getUseStringOffsets(TorsaCore_Instance* instance, uint8_t* out);
TorsaCore_Result tuner_resetReferenceAt(TorsaCore_Instance* instance);
TorsaCore_Result tuner_setEnabledAt(TorsaCore_Instance* instance, bool on, TorsaCore_Change_Callback noteCallback);
TorsaCore_Result tuner_resetStringOffsetAt(TorsaCore_Instance* instance, uint32_t string);
TorsaCore_Result tuner_setUseStringOffsetsAt(TorsaCore_Instance* instance, uint8_t value);
TorsaCore_Result tuner_setReferenceAt(TorsaCore_Instance* instance, float hz);
TorsaCore_Result tuner_setStringOffsetAt(TorsaCore_Instance* instance, uint32_t string, int32_t cents);

void value_setBool(TorsaCore_Param_Value* record, bool flag);
void value_setInt(TorsaCore_Param_Value* record, int32_t v);
void value_setFloat(TorsaCore_Param_Value* record, float v);
