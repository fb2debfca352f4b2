// The parameters of a placed thing as a placement's lists: where its value
// tables are, and its live values and stored settings appended so that a
// new placement can give them back.
#include <cstring>

#include "engine/interface/flow/flow_layer.h"

namespace {

// The output is zeroed first, so a null text or array pointer leaves a zero value and bytes not
// written stay zero. Text thus keeps a terminator after its three characters: "abcd" is stored as
// a, b, c, 0. Kinds other than bool, text and array have the four bytes of their word copied
// unchanged, whatever number type they hold.
void toParamValue(const TorsaCore_Value& v, TorsaCore_Param_Value* out) {
  std::memset(out, 0, sizeof *out);
  out->type = v.kind;
  if (v.kind == TORSACORE_VALUE_KIND_BOOL) {
    out->value.b = static_cast<uint8_t>(v.word & 0xff);
  } else if (v.kind == TORSACORE_VALUE_KIND_TEXT) {
    // Values hold at most three characters of text.
    if (v.text != nullptr) std::strncpy(reinterpret_cast<char*>(out->value.bytes), v.text, 3);
  } else if (v.kind == TORSACORE_VALUE_KIND_ARRAY) {
    if (v.array != nullptr) std::memcpy(out->value.bytes, v.array, 4);
  } else {
    std::memcpy(out->value.bytes, &v.word, 4);
  }
}

// Values and settings share one array, so the sum of both counts decides. A negative count also
// reads as full, which keeps the append functions from indexing before the array.
bool full(const TorsaCore_Placement* p) {
  return p->valueCount < 0 || p->settingCount < 0 || p->valueCount + p->settingCount >= TORSACORE_PLACEMENT_ENTRIES;
}

// Values stand before settings: a value appended later moves the settings up.
TorsaCore_Result appendValue(TorsaCore_Placement* p, int32_t half, int32_t index, const TorsaCore_Value& v) {
  if (full(p)) return TORSACORE_E_NO_ROOM;
  TorsaCore_Placement_Entry* at = &p->entries[p->valueCount];
  // With 3 values and 1 setting, the setting moves from entry 3 to entry 4 and the new value takes
  // entry 3. memmove is needed because the ranges overlap once there are two settings, and the
  // check above guarantees the one free entry this shifts into.
  std::memmove(at + 1, at, sizeof *at * static_cast<size_t>(p->settingCount));
  at->half = half;
  at->index = index;
  toParamValue(v, &at->value);
  p->valueCount += 1;
  return TORSACORE_OK;
}

// Settings go behind everything already there, so nothing has to move.
TorsaCore_Result appendSetting(TorsaCore_Placement* p, int32_t half, int32_t index, const TorsaCore_Value& v) {
  if (full(p)) return TORSACORE_E_NO_ROOM;
  TorsaCore_Placement_Entry* at = &p->entries[p->valueCount + p->settingCount];
  at->half = half;
  at->index = index;
  toParamValue(v, &at->value);
  p->settingCount += 1;
  return TORSACORE_OK;
}

}  // namespace

// Finds the placed block's kind and takes the tables from the matching record type. Blocks can
// have several halves; splits, joins and ports are presented as a single half 0, so callers can
// loop over all kinds alike. The output is cleared once the index is accepted, and an unsupported
// kind returns with halfCount still 0.
TorsaCore_Result flow_readBlockParamInfo(TorsaCore_Instance* instance, int32_t block, TorsaCore_Block_Param_Info* out) {
  if (block < 0 || block > TORSACORE_BLOCK_LAST) return TORSACORE_E_BAD_ARG;
  TorsaCore_Flow_Host* host = &instance->flow;
  std::memset(out, 0, sizeof *out);
  TorsaCore_Result r = dspflow_getPlacedBlock(host, block, &out->block);
  if (r < 0) return r;
  r = dspflow_getBlockModel(host, block, &out->model);
  if (r < 0) return r;
  TorsaCore_Placed_Block* placed = out->block;
  // The kind decides which record the placed block is the head of, so each cast holds only inside
  // its own case.
  switch (placed->kind) {
    case TORSACORE_PLACED_BLOCK: {
      auto* record = reinterpret_cast<TorsaCore_Block_Record*>(placed);
      out->halfCount = model_halfCount(record->blockKind);
      for (int32_t h = 0; h < out->halfCount; ++h) {
        out->params[h] = record->params[h];
        out->paramCount[h] = static_cast<int32_t>(record->paramCount[h]);
      }
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_SPLIT: {
      auto* split = reinterpret_cast<TorsaCore_Flow_Split*>(placed);
      out->halfCount = 1;
      out->params[0] = split->params;
      out->paramCount[0] = static_cast<int32_t>(split->paramCount);
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_JOIN: {
      auto* join = reinterpret_cast<TorsaCore_Flow_Join*>(placed);
      out->halfCount = 1;
      out->params[0] = join->params;
      out->paramCount[0] = static_cast<int32_t>(join->paramCount);
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_INPUT:
    case TORSACORE_PLACED_OUTPUT: {
      auto* port = reinterpret_cast<TorsaCore_Flow_Port*>(placed);
      out->halfCount = 1;
      out->params[0] = port->params;
      out->paramCount[0] = static_cast<int32_t>(port->paramCount);
      return TORSACORE_OK;
    }
    default:
      return TORSACORE_E_UNSUPPORTED;
  }
}

// Appends the half's current values in index order. A half the block doesn't have adds nothing and
// still succeeds. On an error partway, such as a full placement, the values appended so far remain
// in it.
TorsaCore_Result flow_collectLiveParams(TorsaCore_Instance* instance, TorsaCore_Placed_Block* block, int32_t half,
                                        TorsaCore_Placement* placement) {
  if (block == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Block_Param_Info info;
  TorsaCore_Result r = flow_readBlockParamInfo(instance, block->index, &info);
  if (r < 0) return r;
  if (half < 0 || half >= info.halfCount) return TORSACORE_OK;
  for (int32_t i = 0; i < info.paramCount[half]; ++i) {
    TorsaCore_Value v;
    std::memset(&v, 0, sizeof v);
    r = dspflow_getBlockParam(&instance->flow, block->index, half, i, true, &v);
    if (r < 0) return r;
    r = appendValue(placement, half, i, v);
    if (r < 0) return r;
  }
  return TORSACORE_OK;
}

// Only plain blocks contribute here; other placed kinds, missing halves and halves whose stereo
// count is not positive succeed without adding an entry.
TorsaCore_Result flow_appendHalfSettings(TorsaCore_Instance* instance, TorsaCore_Placed_Block* block, int32_t half,
                                         TorsaCore_Placement* placement) {
  if (block == nullptr) return TORSACORE_E_BAD_ARG;
  if (block->kind != TORSACORE_PLACED_BLOCK) return TORSACORE_OK;
  auto* record = reinterpret_cast<TorsaCore_Block_Record*>(block);
  if (half < 0 || half >= model_halfCount(record->blockKind)) return TORSACORE_OK;
  // Only the first settings record is kept after a model load.
  if (record->info[half].stereo <= 0) return TORSACORE_OK;
  TorsaCore_Value v;
  std::memset(&v, 0, sizeof v);
  // The false flag asks for the stored setting, where flow_collectLiveParams passes true for the
  // live value.
  TorsaCore_Result r = dspflow_getBlockParam(&instance->flow, block->index, half, 0, false, &v);
  if (r < 0) return r;
  return appendSetting(placement, half, 0, v);
}

TorsaCore_Result flow_collectHalfParams(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t half,
                                        TorsaCore_Placement* placement) {
  int32_t block = flow_getBlockIndex(instance, location);
  // Results below -1 are error codes and pass through unchanged, while -1 means that the location
  // has no block.
  if (block < -1) return block;
  if (block > TORSACORE_BLOCK_LAST) return TORSACORE_E_BAD_ARG;
  if (block == -1) return TORSACORE_E_NOT_FOUND;
  TorsaCore_Block_Record* record = nullptr;
  if (dspflow_getBlock(&instance->flow, block, &record) < 0) return TORSACORE_E_NOT_FOUND;
  // Both calls take the record's head; flow_appendHalfSettings casts it back to the full block
  // record. If the second call fails, the values from the first stay in the placement.
  TorsaCore_Result r = flow_collectLiveParams(instance, &record->head, half, placement);
  if (r < 0) return r;
  return flow_appendHalfSettings(instance, &record->head, half, placement);
}

// Ranks how closely a new dual model matches the placed one: 2 for the same modelId, 1 when only
// secondId agrees, 0 otherwise. Both must be of kind 16 or 18, though not the same one: placed
// kind 16 with ids 5 and 9 against kind 18 with 7 and 9 gives 1. The modelId test comes first, so
// a full match gives 2.
int32_t flow_dualCarryOver(const TorsaCore_Model_Class* placed, const TorsaCore_Model_Record* model) {
  auto dual = [](int32_t kind) { return kind == 16 || kind == 18; };
  if (!dual(model->resolved.key.blockKind)) return 0;
  if (placed->modelClass != TORSACORE_CLASS_BLOCK || !dual(placed->key.blockKind)) return 0;
  if (placed->key.modelId == model->resolved.key.modelId) return 2;
  if (placed->key.secondId == model->resolved.key.secondId) return 1;
  return 0;
}

// This is a plain flag, not a counter: after two calls with true, a single call with false clears
// it.
void flow_suppressCabRefresh(TorsaCore_Instance* instance, bool on) { instance->suppressCabRefresh = on ? 1 : 0; }
