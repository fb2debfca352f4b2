// Parameters of placed blocks, splits, joins and the branch sides of path
// B, the change test that decides whether a write is reported, and the
// impulse-response records and loads that follow IR blocks.
#include <cmath>
#include <cstring>

#include "engine/interface/flow/flow_cabinet.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/runtime/flow/flow_edits.h"

namespace {

// Inclusive bounds of the block kinds that flow_loadIR looks for when it revisits slots after a
// load.
enum { TORSACORE_IR_BLOCK_FIRST = 19, TORSACORE_IR_BLOCK_LAST = 21 };

// Zeroes the whole output first, so the bytes a kind does not use read as 0. A kind other than
// bool, int or float keeps its type but carries a zero value.
void toParamValue(const TorsaCore_Value& v, TorsaCore_Param_Value* out) {
  std::memset(out, 0, sizeof *out);
  out->type = v.kind;
  if (v.kind == TORSACORE_VALUE_KIND_BOOL) {
    // Only the low byte of the word counts for a bool: a word of 0x101 gives 1.
    out->value.b = static_cast<uint8_t>(v.word & 0xff);
  } else if (v.kind == TORSACORE_VALUE_KIND_INT || v.kind == TORSACORE_VALUE_KIND_FLOAT) {
    std::memcpy(out->value.bytes, &v.word, 4);
  }
}

// The way back from toParamValue. A bool is widened from one byte to a full word, and for other
// kinds the first four bytes are copied as they are, so ints and floats keep their bit pattern.
void toValue(const TorsaCore_Param_Value* p, TorsaCore_Value* out) {
  std::memset(out, 0, sizeof *out);
  out->kind = p->type;
  if (p->type == TORSACORE_VALUE_KIND_BOOL) {
    out->word = p->value.bytes[0];
  } else {
    std::memcpy(&out->word, p->value.bytes, 4);
  }
}

// Half 1 is chosen by selector -3 on a slot and by nothing else; the same selector on a looper
// location still gives half 0.
int32_t halfOf(const TorsaCore_Location* location, const TorsaCore_Param_Id* id) {
  return id->model == -3 && location->kind == TORSACORE_LOC_SLOT ? 1 : 0;
}

}  // namespace

// Values of different types are unequal, and so are two values of a type not listed here, even
// when their bytes match. Floats count as equal when they differ by less than 9e-5: 0.5 and
// 0.50005 are equal, 0.5 and 0.5001 are not. A NaN is unequal to everything, itself included.
bool flow_paramValuesEqual(const TorsaCore_Param_Value* a, const TorsaCore_Param_Value* b) {
  if (a->type != b->type) return false;
  switch (a->type) {
    case 1: return a->value.bytes[0] == b->value.bytes[0];
    case 2:
    case 5: return std::memcmp(a->value.bytes, b->value.bytes, 4) == 0;
    case 3: return std::fabs(a->value.f - b->value.f) < 9e-5f;
    default: return false;
  }
}

// The output is written on success only. The flag passed to the host is true for table 0, the same
// division flow_writeBlockParam makes between parameters and settings.
TorsaCore_Result flow_readBlockParam(TorsaCore_Instance* instance, int32_t block, int32_t half,
                                     const TorsaCore_Param_Id* id, TorsaCore_Param_Value* out) {
  TorsaCore_Value v;
  std::memset(&v, 0, sizeof v);
  TorsaCore_Result r = dspflow_getBlockParam(&instance->flow, block, half, id->index, id->table == 0, &v);
  if (r < 0) return r;
  toParamValue(v, out);
  return TORSACORE_OK;
}

// Sends one item as an edit of its own. The table field picks the call: non-zero goes to the
// settings, zero to the parameters.
TorsaCore_Result flow_writeBlockParam(TorsaCore_Instance* instance, int32_t block, int32_t half,
                                      const TorsaCore_Param_Id* id, const TorsaCore_Param_Value* value) {
  TorsaCore_Flow_Host* host = &instance->flow;
  TorsaCore_Flow_Item item;
  item.half = half;
  item.index = id->index;
  toValue(value, &item.value);
  // When the edit cannot begin there is nothing to end, so this returns at once. After it has
  // begun, the edit is ended even if the set call fails, and the result of that set call is
  // returned.
  TorsaCore_Result r = dspflow_beginEdit(host);
  if (r < 0) return r;
  r = id->table ? dspflow_setBlockSettings(host, block, &item, 1) : dspflow_setBlockParams(host, block, &item, 1);
  dspflow_endEdit(host);
  return r;
}

// The model record is read for its result alone: a location whose record cannot be read is refused
// before its block is looked up.
TorsaCore_Result flow_readParameter(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                    const TorsaCore_Param_Id* id, TorsaCore_Param_Value* out) {
  TorsaCore_Model_Record model;
  TorsaCore_Result r = flow_readModelRecord(instance, location, &model);
  if (r < 0) return r;
  int32_t block = flow_getBlockIndex(instance, location);
  // A value below -1 is an error code from the lookup. -1 means that no block stands there, and it
  // is passed on for the host call to judge.
  if (block < -1) return block;
  return flow_readBlockParam(instance, block, halfOf(location, id), id, out);
}

namespace {

// Keeps the IR record of the slot in step with the IR its block selects.
void trackIrRecord(TorsaCore_Instance* instance, int32_t slot, int32_t selected) {
  TorsaCore_Ir_Record* record = nullptr;
  // A record that already follows this slot is reused, so a slot does not take up a second one.
  // Only without such a record is the first free one, marked by slot -1, claimed.
  for (TorsaCore_Ir_Record& r : instance->irRecords) {
    if (r.slot == slot) record = &r;
  }
  if (!record) {
    for (TorsaCore_Ir_Record& r : instance->irRecords) {
      if (r.slot == -1) {
        record = &r;
        break;
      }
    }
  }
  // With every record in use by other slots the selection goes untracked, and the caller is not
  // told.
  if (!record) return;
  record->slot = slot;
  record->selected = selected;
  // Holds the selection raised to at least 1: 0 becomes 1, while 5 stays 5.
  record->selectedAtLeast1 = selected < 1 ? 1 : selected;
}

}  // namespace

// Writes the block first and does the follow-up work afterwards, so a write that the host refuses
// changes neither the IR records nor the cabinet response.
TorsaCore_Result flow_writeParameter(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                     const TorsaCore_Param_Id* id, const TorsaCore_Param_Value* value) {
  TorsaCore_Model_Record model;
  TorsaCore_Result r = flow_readModelRecord(instance, location, &model);
  if (r < 0) return r;
  int32_t block = flow_getBlockIndex(instance, location);
  if (block < -1) return block;
  r = flow_writeBlockParam(instance, block, halfOf(location, id), id, value);
  if (r < 0) return r;
  if (model.primaryIndex > TORSACORE_CATALOG_INDICES - 1) return TORSACORE_E_BAD_ARG;
  // Index 0 of a model in the IR group is its selection. It updates the IR record and returns
  // early, so the cabinet refresh below does not run for it.
  if (model.primaryIndex >= 0 && model.primaryPos.group == TORSACORE_CATALOG_GROUP_IRS && id->index == 0 &&
      (location->kind == TORSACORE_LOC_SLOT || location->kind == TORSACORE_LOC_LOOPER)) {
    trackIrRecord(instance, location->index, value->value.i);
    return TORSACORE_OK;
  }
  // The write stands whether or not a new response can be made; a cabinet
  // without a grid keeps the response it had.
  flow_refreshCabAfterWrite(instance, &model, halfOf(location, id), location, id);
  return TORSACORE_OK;
}

namespace {

// Splits, joins and branch sides are read through half 0, whatever the selector in the id says.
TorsaCore_Result readFixed(TorsaCore_Instance* instance, int32_t block, const TorsaCore_Param_Id* id,
                           TorsaCore_Param_Value* out) {
  return flow_readBlockParam(instance, block, 0, id, out);
}

}  // namespace

// The dsp argument indexes the table directly, so callers must pass a valid DSP number. The same
// holds for the split, join and branch accessors below.
TorsaCore_Result flow_readSplitParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                     TorsaCore_Param_Value* out) {
  return readFixed(instance, instance->splits[dsp].blockIndex, id, out);
}

TorsaCore_Result flow_readJoinParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                    TorsaCore_Param_Value* out) {
  return readFixed(instance, instance->joins[dsp].blockIndex, id, out);
}

// Goes straight to the block, without the model record check, IR tracking and cabinet refresh of
// flow_writeParameter.
TorsaCore_Result flow_writeSplitParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                      const TorsaCore_Param_Value* value) {
  return flow_writeBlockParam(instance, instance->splits[dsp].blockIndex, 0, id, value);
}

TorsaCore_Result flow_writeJoinParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                     const TorsaCore_Param_Value* value) {
  return flow_writeBlockParam(instance, instance->joins[dsp].blockIndex, 0, id, value);
}

namespace {

// The selector picks the branch side's own block (-3 or its catalog index)
// or the split or join (-2 or its catalog index).
TorsaCore_Result branchRead(TorsaCore_Instance* instance, const TorsaCore_Position_Record& path,
                            const TorsaCore_Position_Record& fork, const TorsaCore_Param_Id* id,
                            TorsaCore_Param_Value* out) {
  int32_t block;
  // The fixed selectors are tested before the catalog indices, and the path's index before the
  // fork's, so the path wins if both run the same model.
  if (id->model == -2) {
    block = fork.blockIndex;
  } else if (id->model == -3 || id->model == path.model.primaryIndex) {
    block = path.blockIndex;
  } else if (id->model == fork.model.primaryIndex) {
    block = fork.blockIndex;
  } else {
    return TORSACORE_E_BAD_MODEL;
  }
  return readFixed(instance, block, id, out);
}

}  // namespace

// Entry 2 * dsp + 1 is path B of the DSP: 1 for DSP 0 and 3 for DSP 1.
TorsaCore_Result flow_readBranchInputParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                           TorsaCore_Param_Value* out) {
  return branchRead(instance, instance->inputs[2 * dsp + 1], instance->splits[dsp], id, out);
}

TorsaCore_Result flow_readBranchOutputParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                            TorsaCore_Param_Value* out) {
  return branchRead(instance, instance->outputs[2 * dsp + 1], instance->joins[dsp], id, out);
}

void ir_mapInit(TorsaCore_Instance* instance) {
  for (int32_t i = 0; i < TORSACORE_IR_MAP_ENTRIES; ++i) instance->irMap[i] = i;
}

int32_t ir_mapGet(const TorsaCore_Instance* instance, int32_t n) {
  if (n < 0 || n >= TORSACORE_IR_MAP_ENTRIES) return -1;
  return instance->irMap[n];
}

// Finds which entry maps to n. An entry that maps to itself is preferred, then the highest
// matching index: with entries 5 and 7 both holding 9 and entry 9 holding something else, 9 gives
// 7. Without a match n itself comes back, so a miss cannot be told from an identity hit.
int32_t ir_mapFind(const TorsaCore_Instance* instance, int32_t n) {
  if (n >= 0 && n < TORSACORE_IR_MAP_ENTRIES && instance->irMap[n] == n) return n;
  for (int32_t i = TORSACORE_IR_MAP_ENTRIES - 1; i >= 0; --i) {
    if (instance->irMap[i] == n) return i;
  }
  return n;
}

// Kinds 19, 20 and 21 load samples, kind 0 unloads the slot, and other kinds are refused before
// anything is sent.
TorsaCore_Result flow_loadIR(TorsaCore_Instance* instance, int32_t slot, int32_t kind, const float* samples) {
  if (slot < 0 || slot > 255) return TORSACORE_E_BAD_ARG;
  TorsaCore_Dsp_Instance* dsp = instance->dsp;
  TorsaCore_Value value;
  std::memset(&value, 0, sizeof value);
  TorsaCore_Result r;
  if (kind == 19 || kind == 20 || kind == 21) {
    if (!samples) return TORSACORE_E_BAD_ARG;
    // The transfer record belongs to the instance and is reused, so each load overwrites the one
    // before it.
    TorsaCore_Ir_Transfer* t = &instance->irTransfer;
    std::memset(t, 0, sizeof *t);
    // The caller's buffer must hold count * channels floats: 1024 for kind 19, and 2048 for kind
    // 20 (one channel) and kind 21 (two channels of 1024).
    int32_t channels = kind == 21 ? 2 : 1;
    int32_t count = kind == 20 ? 2048 : 1024;
    t->slot = slot;
    t->samples = count;
    t->channels = channels;
    // Gives 1027 for kind 19 and 2051 for kinds 20 and 21.
    t->wordCount = count * channels + 3;
    std::memcpy(t->taps, samples, sizeof(float) * static_cast<size_t>(count * channels));
    value.kind = TORSACORE_VALUE_KIND_ARRAY;
    value.array = reinterpret_cast<uint32_t*>(t);
    r = res_setEngineValue(dsp->links, dsp->linksMade, 0, TORSACORE_ENGINE_VALUE_IR_LOAD, &value);
  } else if (kind == 0) {
    value.kind = TORSACORE_VALUE_KIND_INT;
    value.i = slot;
    r = res_setEngineValue(dsp->links, dsp->linksMade, 0, TORSACORE_ENGINE_VALUE_IR_UNLOAD, &value);
  } else {
    return TORSACORE_E_BAD_ARG;
  }
  if (r < 0) return r;
  // Blocks that select this IR take their selection again to pick up the
  // new samples.
  for (int32_t s = 0; s < TORSACORE_FLOW_SLOT_COUNT; ++s) {
    const TorsaCore_Position_Record& record = instance->slots[s];
    int32_t blockKind = record.model.resolved.key.blockKind;
    if (record.blockIndex == -1 || blockKind < TORSACORE_IR_BLOCK_FIRST || blockKind > TORSACORE_IR_BLOCK_LAST) continue;
    TorsaCore_Param_Id id = {-2, 0, 0};
    TorsaCore_Param_Value current;
    const TorsaCore_Location location = {TORSACORE_LOC_SLOT, s};
    // A slot that cannot be read is passed over, so it does not fail a load the engine has already
    // accepted.
    if (flow_readParameter(instance, &location, &id, &current) < 0) continue;
    // Selections count from 1 and slots from 0, so slot 4 matches selection 5. The low eight bits
    // alone are compared.
    if (current.type != TORSACORE_VALUE_KIND_INT || static_cast<uint8_t>(current.value.i) != static_cast<uint8_t>(slot + 1)) {
      continue;
    }
    // Writes back the value just read; the write itself is what makes the block take the response
    // again. An error ends the walk, with earlier slots already done.
    r = flow_writeParameter(instance, &location, &id, &current);
    if (r < 0) return r;
  }
  return TORSACORE_OK;
}
