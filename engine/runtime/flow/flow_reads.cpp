// Reads of placed things: values from the tables (never from the engine),
// models, model info and enabled state.
#include <cstring>

#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/flow/flow_host.h"

namespace {

// Answers questions about placed blocks, splits, joins and ports out of the host's tables. Most
// functions resolve a table index to a shared head, switch on its kind and cast the head to the
// record it belongs to, which works because the head sits at the start of each record. Two others
// go the opposite way, from a DSP, chain and entry to an index. Answers go through the out
// pointer, and the return code tells whether it was filled. Only dspflow_findHalfParamIndex opens
// a read itself.
int32_t halfCount(int32_t kind) { return kind == 0 ? 0 : (kind == 16 || kind == 18) ? 2 : 1; }

}  // namespace

// With live set, the value comes from the parameter table of the record; without it, only
// parameter 0 of a block can be read, and that comes from the block's settings. The half matters
// for blocks alone and is ignored for splits, joins and ports.
TorsaCore_Result dspflow_getBlockParam(TorsaCore_Flow_Host* host, int32_t index, int32_t half, int32_t param,
                                       bool live, TorsaCore_Value* out) {
  if (index < 0 || index >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result rc = dspflow_getPlacedBlock(host, index, &placed);
  if (rc < 0) return rc;
  const TorsaCore_Flow_Param* table = nullptr;
  uint32_t count = 0;
  switch (placed->kind) {
    case TORSACORE_PLACED_BLOCK: {
      auto* block = reinterpret_cast<TorsaCore_Block_Record*>(placed);
      // Block kind 16 accepts halves 0 and 1, kind 5 accepts only half 0, and kind 0 has no half,
      // so each value is refused.
      if (half < 0 || half >= halfCount(block->blockKind)) return TORSACORE_E_BAD_ARG;
      if (!live) {
        if (param != 0) return TORSACORE_E_BAD_ARG;
        *out = block->settings[half].values[0];
        return TORSACORE_OK;
      }
      table = block->params[half];
      count = block->paramCount[half];
      break;
    }
    case TORSACORE_PLACED_SPLIT: {
      auto* split = reinterpret_cast<TorsaCore_Flow_Split*>(placed);
      table = split->params;
      count = split->paramCount;
      break;
    }
    case TORSACORE_PLACED_JOIN: {
      auto* join = reinterpret_cast<TorsaCore_Flow_Join*>(placed);
      table = join->params;
      count = join->paramCount;
      break;
    }
    case TORSACORE_PLACED_INPUT:
    case TORSACORE_PLACED_OUTPUT: {
      auto* port = reinterpret_cast<TorsaCore_Flow_Port*>(placed);
      table = port->params;
      count = port->paramCount;
      break;
    }
    default: return TORSACORE_E_BAD_ARG;
  }
  // A call without live gets here only for splits, joins and ports, which have no settings to
  // read, so it is refused. With a count of 3, parameters 0 to 2 pass.
  if (!live || param < 0 || static_cast<uint32_t>(param) >= count) return TORSACORE_E_BAD_ARG;
  *out = table[param].value;
  return TORSACORE_OK;
}

// Does the lookup without opening a read, so it suits callers that already hold one. The error
// tells the cases apart: unsupported for something that is not a block, not found for a half
// without a model, not ready for a node that is not bound.
TorsaCore_Result dspflow_findHalfParamIndexNoLock(TorsaCore_Flow_Host* host, int32_t index, int32_t half,
                                                  int32_t parameterId, int32_t* out) {
  if (half < 0 || half > 1 || index < 0 || index >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result rc = dspflow_getPlacedBlock(host, index, &placed);
  if (rc < 0) return rc;
  if (placed->kind != TORSACORE_PLACED_BLOCK) return TORSACORE_E_UNSUPPORTED;
  auto* block = reinterpret_cast<TorsaCore_Block_Record*>(placed);
  // Both halves are allowed above whatever the block kind, so an unused second half is caught
  // here, by model id -1 or a null node, before the node is used.
  if (block->info[half].modelId == -1 || block->half[half] == nullptr) return TORSACORE_E_NOT_FOUND;
  if (!res_isBound(block->half[half])) return TORSACORE_E_NOT_READY;
  return dspctx_findParamIndex(host->dsp, block->half[half], parameterId, out);
}

// The read is closed on success and failure of the lookup alike, but not when opening it failed.
TorsaCore_Result dspflow_findHalfParamIndex(TorsaCore_Flow_Host* host, int32_t index, int32_t half,
                                            int32_t parameterId, int32_t* out) {
  TorsaCore_Result rc = dspflow_beginRead(host);
  if (rc < 0) return rc;
  rc = dspflow_findHalfParamIndexNoLock(host, index, half, parameterId, out);
  dspflow_endRead(host);
  return rc;
}

// A block's key is its kind plus the model ids of both halves. Model changes and record moves take
// this key before they load anything, since it is enough to load the same model again.
TorsaCore_Result dspflow_getBlockModelRecord(const TorsaCore_Block_Record* block, TorsaCore_Model_Key* out) {
  out->blockKind = block->blockKind;
  out->modelId = block->info[0].modelId;
  out->secondId = block->info[1].modelId;
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_getBlockModel(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Model_Class* out) {
  // Index -1 stands for no block and gets the empty key without a look at the table; other indexes
  // outside the table are errors.
  if (index == -1) {
    *out = {TORSACORE_CLASS_BLOCK, {0, -1, -1}};
    return TORSACORE_OK;
  }
  if (index < 0 || index >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result rc = dspflow_getPlacedBlock(host, index, &placed);
  if (rc < 0) return rc;
  // The class is written before the key is worked out, so it is already set when a port fails with
  // a range error below.
  out->modelClass = placed->kind;
  switch (placed->kind) {
    case 0:
      out->key = {0, -1, -1};
      return TORSACORE_OK;
    case TORSACORE_PLACED_BLOCK:
      return dspflow_getBlockModelRecord(reinterpret_cast<TorsaCore_Block_Record*>(placed), &out->key);
    case TORSACORE_PLACED_SPLIT: {
      auto* split = reinterpret_cast<TorsaCore_Flow_Split*>(placed);
      // The split's type travels in the field that holds the block kind for blocks; -1 says there
      // is no second model.
      out->key = {split->type, split->modelId, -1};
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_JOIN:
      // The join's type is not part of this key; dspflow_getJoinModel reports it.
      out->key = {0, reinterpret_cast<TorsaCore_Flow_Join*>(placed)->modelId, -1};
      return TORSACORE_OK;
    case TORSACORE_PLACED_INPUT:
    case TORSACORE_PLACED_OUTPUT: {
      auto* port = reinterpret_cast<TorsaCore_Flow_Port*>(placed);
      int32_t expected = placed->kind == TORSACORE_PLACED_INPUT ? TORSACORE_MODEL_INPUT : TORSACORE_MODEL_OUTPUT;
      // A port must hold the model that belongs to its direction; with another one the key stays
      // unwritten.
      if (port->info.modelId != expected) return TORSACORE_E_RANGE;
      out->key = {0, expected, -1};
      return TORSACORE_OK;
    }
    default: return TORSACORE_OK;
  }
}

TorsaCore_Result dspflow_getSplitModel(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Model* out) {
  TorsaCore_Flow_Split* split = nullptr;
  // An error from the lookup goes back unchanged and leaves out untouched.
  TorsaCore_Result rc = dspflow_getSplit(host, index, &split);
  if (rc < 0) return rc;
  *out = {split->type, split->modelId};
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_getJoinModel(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Model* out) {
  TorsaCore_Flow_Join* join = nullptr;
  TorsaCore_Result rc = dspflow_getJoin(host, index, &join);
  if (rc < 0) return rc;
  *out = {join->type, join->modelId};
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_getInputModel(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Model* out) {
  TorsaCore_Flow_Port* port = nullptr;
  TorsaCore_Result rc = dspflow_getInput(host, index, &port);
  if (rc < 0) return rc;
  // Ports have no type to report, so the answer carries 0 there, and only after the model id has
  // proved to be the input model.
  if (port->info.modelId != TORSACORE_MODEL_INPUT) return TORSACORE_E_RANGE;
  *out = {0, port->info.modelId};
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_getOutputModel(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Model* out) {
  TorsaCore_Flow_Port* port = nullptr;
  TorsaCore_Result rc = dspflow_getOutput(host, index, &port);
  if (rc < 0) return rc;
  // The same check as for inputs, against the output model.
  if (port->info.modelId != TORSACORE_MODEL_OUTPUT) return TORSACORE_E_RANGE;
  *out = {0, port->info.modelId};
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_getBlockInfo(TorsaCore_Flow_Host* host, int32_t index, int32_t half,
                                      TorsaCore_Model_Info* out) {
  TorsaCore_Placed_Block* placed = nullptr;
  // Each lookup error becomes a bad argument here, whereas the other reads pass the original code
  // on.
  if (dspflow_getPlacedBlock(host, index, &placed) < 0) return TORSACORE_E_BAD_ARG;
  switch (placed->kind) {
    case TORSACORE_PLACED_BLOCK: {
      auto* block = reinterpret_cast<TorsaCore_Block_Record*>(placed);
      if (half < 0 || half >= halfCount(block->blockKind)) return TORSACORE_E_BAD_ARG;
      *out = block->info[half];
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_SPLIT: *out = reinterpret_cast<TorsaCore_Flow_Split*>(placed)->info; return TORSACORE_OK;
    case TORSACORE_PLACED_JOIN: *out = reinterpret_cast<TorsaCore_Flow_Join*>(placed)->info; return TORSACORE_OK;
    case TORSACORE_PLACED_INPUT:
    case TORSACORE_PLACED_OUTPUT: *out = reinterpret_cast<TorsaCore_Flow_Port*>(placed)->info; return TORSACORE_OK;
    default: return TORSACORE_E_BAD_ARG;
  }
}

// Only bit 0 of the enabled field counts: 3 reads as enabled, 2 as disabled.
TorsaCore_Result dspflow_getBlockEnabled(TorsaCore_Flow_Host* host, int32_t index, bool* out) {
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result rc = dspflow_getPlacedBlock(host, index, &placed);
  if (rc < 0) return rc;
  *out = (placed->enabled & 1u) != 0;
  return TORSACORE_OK;
}

void dspflow_getFirstSetting(const TorsaCore_Block_Record* block, TorsaCore_Value* out) {
  *out = block->settings[0].values[0];
}

// Has three outcomes: negative for a bad DSP, 0 when no block is there, and 1 with the block's
// index in out. In the first two out is -1, so a caller must compare with 1 to know that it has a
// block.
TorsaCore_Result dspflow_blockAtSlot(TorsaCore_Flow_Host* host, const TorsaCore_Slot_Location* at, int32_t* out) {
  *out = -1;
  if (at->dsp < 0 || at->dsp >= host->data->dspCount) return TORSACORE_E_BAD_ARG;
  // A chain or entry beyond the grid counts as an empty position and not as an error.
  if (at->chain < 0 || at->chain >= TORSACORE_FLOW_CHAINS || at->entry < 0 || at->entry >= TORSACORE_FLOW_SLOTS) {
    return 0;
  }
  const TorsaCore_Block_Record* block = host->data->dsps[at->dsp].chains[at->chain].entries[at->entry].block;
  if (block == nullptr) return 0;
  *out = block->head.index;
  return 1;
}

// For blocks the 0 or 1 of dspflow_blockAtSlot is passed through; for the other kinds success is
// TORSACORE_OK. A DSP has one split and one join, so chain and entry are not looked at for those.
TorsaCore_Result dspflow_blockIndexAt(TorsaCore_Flow_Host* host, int32_t placedKind, const TorsaCore_Slot_Location* at,
                                      int32_t* out) {
  if (placedKind == TORSACORE_PLACED_BLOCK) return dspflow_blockAtSlot(host, at, out);
  if (placedKind < TORSACORE_PLACED_SPLIT || placedKind > TORSACORE_PLACED_OUTPUT) return TORSACORE_E_UNSUPPORTED;
  if (at->dsp < 0 || at->dsp >= host->data->dspCount) return TORSACORE_E_BAD_ARG;
  const TorsaCore_Dsp_Flow& flow = host->data->dsps[at->dsp];
  if (placedKind == TORSACORE_PLACED_SPLIT) {
    *out = flow.split.head.index;
    return TORSACORE_OK;
  }
  if (placedKind == TORSACORE_PLACED_JOIN) {
    *out = flow.join.head.index;
    return TORSACORE_OK;
  }
  // Each direction has two ports, picked by chain 0 or 1; the entry is ignored. A kind that is not
  // the input kind is taken as output from here on.
  if (at->chain < 0 || at->chain > 1) return TORSACORE_E_BAD_ARG;
  *out = placedKind == TORSACORE_PLACED_INPUT ? flow.input[at->chain].head.index : flow.output[at->chain].head.index;
  return TORSACORE_OK;
}

TorsaCore_Result model_recordOfBlock(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Model_Record* out) {
  // No block means a cleared record, so this index never reaches the class lookup.
  if (index == -1) return model_clearRecord(out);
  TorsaCore_Model_Class resolved;
  TorsaCore_Result rc = dspflow_getBlockModel(host, index, &resolved);
  if (rc < 0) return rc;
  return model_recordOfClass(&resolved, out);
}
