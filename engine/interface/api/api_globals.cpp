// The I/O mode, the tempo and the global parameter entries.
#include <cstring>

#include "engine/interface/api/api_held.h"
#include "engine/interface/api/global_values.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/api/notify.h"
#include "engine/interface/torsacore.h"

// Only three channel pairs have a mode: 1 in and 2 out is 0, 1 and 1 is 1, 2 and 2 is 2. Other
// pairs, such as 2 in and 1 out, give -1. yq_create binds 2 and 2, so a new instance starts in
// mode 2.
int32_t flow_ioModeOf(const TorsaCore_Instance* instance) {
  int32_t in = instance->binding.inputChannels;
  int32_t out = instance->binding.outputChannels;
  if (in == 1 && out == 2) return 0;
  if (in == 1 && out == 1) return 1;
  if (in == 2 && out == 2) return 2;
  return -1;
}

// Inverse of flow_ioModeOf for modes 0 to 2; other numbers fall into the last branch and bind two
// channels each way. It writes the binding that yq_render reads its channel counts from.
void flow_setIOMode(TorsaCore_Instance* instance, int32_t mode) {
  TorsaCore_Render_Binding& b = instance->binding;
  if (mode == 0) {
    b.inputChannels = 1;
    b.outputChannels = 2;
  } else if (mode == 1) {
    b.inputChannels = 1;
    b.outputChannels = 1;
  } else {
    b.inputChannels = 2;
    b.outputChannels = 2;
  }
}

// Maps an id to its stored record and the value type it takes. A type of 0 marks an unknown id, so
// callers test the type and not the pointer: id 14 is known but gives null, because it lives in
// the useGlobalTempo flag and not in a record.
TorsaCore_Param_Value* flow_globalRecord(TorsaCore_Instance* instance, int32_t id, int32_t* outType) {
  TorsaCore_Global_Values& v = instance->globalValues;
  switch (id) {
    case 14: *outType = 1; return nullptr;
    case 15: *outType = 3; return &v.globalTempo;
    case 16: *outType = 3; return &v.presetTempo;
    case 27: *outType = 1; return &v.value27;
    case 73: *outType = 2; return &v.value73;
    case 82: *outType = 1; return &v.value82;
    case 83: *outType = 1; return &v.value83;
    default: *outType = 0; return nullptr;
  }
}

// Sends the engine whichever tempo the flag selects, as engine value TEMPO. The value is zeroed
// first because only its kind and four bytes of its word are filled in.
TorsaCore_Result flow_sendTempo(TorsaCore_Instance* instance) {
  const TorsaCore_Global_Values& v = instance->globalValues;
  const TorsaCore_Param_Value& tempo = v.useGlobalTempo ? v.globalTempo : v.presetTempo;
  TorsaCore_Value value;
  std::memset(&value, 0, sizeof value);
  value.kind = tempo.type;
  std::memcpy(&value.word, tempo.value.bytes, 4);
  TorsaCore_Dsp_Instance* dsp = instance->dsp;
  return res_setEngineValue(dsp->links, dsp->linksMade, 0, TORSACORE_ENGINE_VALUE_TEMPO, &value);
}

// The type must match exactly and is checked before anything is stored.
TorsaCore_Result flow_setGlobalParameter(TorsaCore_Instance* instance, int32_t id, const TorsaCore_Param_Value* value) {
  int32_t type = 0;
  TorsaCore_Param_Value* record = flow_globalRecord(instance, id, &type);
  if (type == 0) return TORSACORE_E_BAD_ARG;
  if (value->type != type) return TORSACORE_E_BAD_KIND;
  // Id 14 has no record to write through, so it must be taken out before the dereference below.
  if (id == 14) {
    instance->globalValues.useGlobalTempo = value->value.bytes[0];
  } else {
    *record = *value;
  }
  // These three ids can change which tempo applies, so it is sent again after the store. With the
  // flag set, writing id 16 stores the preset tempo but sends the global one.
  if (id == 14 || id == 15 || id == 16) return flow_sendTempo(instance);
  return TORSACORE_OK;
}

TorsaCore_Result flow_readGlobalParameter(TorsaCore_Instance* instance, int32_t id, TorsaCore_Param_Value* out) {
  int32_t type = 0;
  TorsaCore_Param_Value* record = flow_globalRecord(instance, id, &type);
  if (type == 0) return TORSACORE_E_BAD_ARG;
  // The flag is built into a zeroed record of type 1, the form flow_setGlobalParameter accepts for
  // this id.
  if (id == 14) {
    std::memset(out, 0, sizeof *out);
    out->type = 1;
    out->value.bytes[0] = instance->globalValues.useGlobalTempo;
  } else {
    *out = *record;
  }
  return TORSACORE_OK;
}

extern "C" {

// The binding is written only when the mode differs, but the notification is made either way,
// still under the instance lock.
TorsaCore_Result yq_setIOmode(int32_t index, int32_t mode) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (mode != flow_ioModeOf(held.instance)) flow_setIOMode(held.instance, mode);
  return api_leaveLocked(&held, notify_ioMode(held.instance, mode));
}

// A channel pair without a mode is reported as -1 with an OK result.
TorsaCore_Result yq_getIOmode(int32_t index, int32_t* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  *out = flow_ioModeOf(held.instance);
  return api_leaveLocked(&held, TORSACORE_OK);
}

// Makes the same choice as flow_sendTempo, so the caller reads the tempo that applies now, not a
// particular record.
TorsaCore_Result yq_getTempo(int32_t index, TorsaCore_Param_Value* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  const TorsaCore_Global_Values& v = held.instance->globalValues;
  *out = v.useGlobalTempo ? v.globalTempo : v.presetTempo;
  return api_leaveLocked(&held, TORSACORE_OK);
}

// Gives the preset's own tempo even while the global one is in use.
TorsaCore_Result yq_getPresetTempo(int32_t index, TorsaCore_Param_Value* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  *out = held.instance->globalValues.presetTempo;
  return api_leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result yq_setGlobalParameter(int32_t index, int32_t id, const TorsaCore_Param_Value* value) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!value) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  // Storing and notifying both work from this one copy of the caller's value.
  TorsaCore_Param_Value copy = *value;
  r = flow_setGlobalParameter(held.instance, id, &copy);
  // A refused id or type stores nothing and reports nothing.
  if (r == TORSACORE_E_BAD_ARG || r == TORSACORE_E_BAD_KIND) return api_leaveLocked(&held, r);
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, notify_globalParameter(held.instance, id, &copy));
}

TorsaCore_Result yq_getGlobalParameter(int32_t index, int32_t id, TorsaCore_Param_Value* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  // A coarse range test; ids inside it that have no record, such as 20, are refused by
  // flow_readGlobalParameter.
  if (id < 14 || id > 83) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  return api_leaveLocked(&held, flow_readGlobalParameter(held.instance, id, out));
}

}  // extern "C"
