// The primitives that change a flow while keeping the instance's position
// records and the flow host's placed blocks in step, and the small reads
// and setters around them.
#include <cstring>

#include "engine/interface/flow/flow_cabinet.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/global_values.h"
#include "engine/interface/meters/tuner.h"
#include "engine/runtime/flow/flow_edits.h"

// An empty place is no error here: it answers 0 with the class of a cleared record, which lets
// flow_setModelAt compare old and new models without a special case for empty slots.
TorsaCore_Result flow_modelOfLocation(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                      TorsaCore_Model_Class* out) {
  int32_t block = flow_getBlockIndex(instance, location);
  if (block < -1) return block;
  if (block == -1) {
    TorsaCore_Model_Record empty;
    model_clearRecord(&empty);
    *out = empty.resolved;
    return TORSACORE_OK;
  }
  return dspflow_getBlockModel(&instance->flow, block, out);
}

// The model comes from the position record and the block index from its own lookup. An empty place
// can therefore answer 0 with a block of -1, and callers have to test the index before using it.
TorsaCore_Result flow_readLocation(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                   TorsaCore_Model_Record* outModel, int32_t* outBlock) {
  TorsaCore_Result r = flow_readModelRecord(instance, location, outModel);
  if (r < 0) return r;
  *outBlock = flow_getBlockIndex(instance, location);
  return TORSACORE_OK;
}

namespace {

bool sameBlockModel(const TorsaCore_Model_Class& a, const TorsaCore_Model_Class& b) {
  if (a.modelClass != b.modelClass || a.key.blockKind != b.key.blockKind || a.key.modelId != b.key.modelId) {
    return false;
  }
  // The second model id counts only for the dual kinds 16 and 18. Two blocks of kind 5 that differ
  // only in secondId are the same model.
  if (a.modelClass == TORSACORE_CLASS_BLOCK && (a.key.blockKind == 16 || a.key.blockKind == 18)) {
    return a.key.secondId == b.key.secondId;
  }
  return true;
}

// Looper locations index the same slot table as plain slots. The unsigned cast lets one comparison
// reject both ends: -1 becomes 4294967295 and fails the upper bound.
bool isSlot(const TorsaCore_Location* location) {
  return (location->kind == TORSACORE_LOC_SLOT || location->kind == TORSACORE_LOC_LOOPER) &&
         static_cast<uint32_t>(location->index) < TORSACORE_FLOW_SLOT_COUNT;
}

}  // namespace

// Works in order: compare with what stands there, build a placement, add the values of a kept
// half, place it, send the tempo, then refresh the cabinet response. r holds a negative code on
// failure and the carried half (0, 1 or 2) on success.
TorsaCore_Result flow_setModelAt(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                 const TorsaCore_Model_Record* model, bool allowReload) {
  TorsaCore_Result r = TORSACORE_OK;
  bool suppressed = false;
  int32_t carried = 0;  // 2: half 0 kept, 1: half 1 kept
  if (model->resolved.modelClass != TORSACORE_CLASS_BLOCK) {
    r = TORSACORE_E_WRONG_KIND;
  } else {
    TorsaCore_Model_Class placed;
    r = flow_modelOfLocation(instance, location, &placed);
    if (r < 0) return r;
    // Without allowReload, a model that already stands there is left untouched, provided the new
    // record names no favourite (-1). A favourite lets the placement go ahead even for the same
    // model.
    if (!allowReload && sameBlockModel(placed, model->resolved) && model->favourite == -1) return TORSACORE_OK;
    TorsaCore_Placement placement;
    r = flow_buildPlacement(instance, location, model, &placement);
    if (r >= 0) {
      // A dual block that keeps one of its models keeps that half's values;
      // keeping the first also keeps the block's bypass.
      carried = flow_dualCarryOver(&placed, model);
      if (carried == 2) {
        bool enabled = true;
        r = dspflow_getBlockEnabled(&instance->flow, flow_getBlockIndex(instance, location), &enabled);
        placement.enabled = enabled ? 1 : 0;
      }
      // The kept half is read from the block still standing at the location, so this must come
      // before flow_placeAt gives the slot its new model. carried 2 collects half 0, carried 1
      // collects half 1.
      if (r >= 0 && carried != 0) r = flow_collectHalfParams(instance, location, carried == 2 ? 0 : 1, &placement);
    }
    if (r >= 0) {
      // The new block's parameters arrive one by one; its response is
      // worked out once, after all of them.
      suppressed = flow_halfIsCabinet(model, 0) || (carried == 2 && flow_halfIsCabinet(model, 1));
      if (suppressed) flow_suppressCabRefresh(instance, true);
      // The lists hold entries only when a half was carried over; otherwise the block is placed
      // without parameters.
      const bool withParams = placement.valueCount + placement.settingCount > 0;
      r = flow_placeAt(instance, location, model, &placement, withParams);
      // The tempo goes out once the new block is in the flow. If sending fails, the code is
      // returned but the placement is not undone.
      if (r >= 0) r = flow_sendTempo(instance);
      if (r >= 0) {
        TorsaCore_Position_Record* record = nullptr;
        if (flow_positionRecord(instance, location, &record) >= 0 && record->model.favourite != model->favourite) {
          record->model.favourite = model->favourite;
        }
        // Success reports which half survived, so callers must test for a negative result and not
        // for a nonzero one.
        r = carried;
      }
    }
  }
  // Suppression is lifted on success and failure alike; left on, it would keep later parameter
  // writes from refreshing any cabinet response.
  if (suppressed) {
    flow_suppressCabRefresh(instance, false);
    if (r >= 0) {
      TorsaCore_Result refreshed = TORSACORE_OK;
      // Only the half that got a new model is refreshed. When an amplifier in half 0 is kept and
      // half 1 gets another cabinet, carried is 2 and half 1 is refreshed.
      if (flow_halfIsCabinet(model, 0) && carried != 2) {
        refreshed = flow_refreshCabResponse(instance, model, 0, location);
      } else if (flow_halfIsCabinet(model, 1) && carried == 2) {
        refreshed = flow_refreshCabResponse(instance, model, 1, location);
      }
      // A failed refresh replaces the carried value in the result, although the new block stays
      // placed.
      if (refreshed < 0) r = refreshed;
    }
  }
  return r;
}

// Passing true skips the same-model shortcut, so a model that already stands there is placed
// again.
TorsaCore_Result flow_setModelAtReload(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                       const TorsaCore_Model_Record* model) {
  return flow_setModelAt(instance, location, model, true);
}

// Removing from an empty place answers 0, and so does a place whose model is not a plain block,
// which stays as it is.
TorsaCore_Result flow_removeAt(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  int32_t block = flow_getBlockIndex(instance, location);
  if (block < -1) return block;
  if (block == -1) return TORSACORE_OK;
  TorsaCore_Model_Class placed;
  TorsaCore_Result r = flow_modelOfLocation(instance, location, &placed);
  if (r < 0) return r;
  if (placed.modelClass != TORSACORE_CLASS_BLOCK) return TORSACORE_OK;
  TorsaCore_Flow_Host* host = &instance->flow;
  r = dspflow_removeBlock(host, block, false);
  if (r < 0) return r;
  TorsaCore_Position_Record* record = nullptr;
  // The record is emptied only after the host has removed the block, so a refused removal leaves
  // both sides in step. flow_trackLooper comes after it and sees the slot as it now is.
  if (flow_positionRecord(instance, location, &record) >= 0) flow_emptyPositionRecord(record);
  flow_trackLooper(instance, location);
  int32_t dsp = flow_locationDsp(location);
  if (dsp < TORSACORE_FLOW_DSP_COUNT) return flow_updateBranchState(instance, &host->data->dsps[dsp]);
  return TORSACORE_OK;
}

// With no block, -1 goes on to flow_blockBypassed, which answers 0 and leaves *out alone; callers
// should give *out a value beforehand.
TorsaCore_Result flow_bypassOf(TorsaCore_Instance* instance, const TorsaCore_Location* location, uint8_t* out) {
  int32_t block = flow_getBlockIndex(instance, location);
  if (block < -1) return block;
  return flow_blockBypassed(instance, out, block);
}

// Answers 0 for an index out of range as well as for a block the host cannot give. Only info[0] is
// read, also for a dual block.
int32_t flow_blockCatalogKind(TorsaCore_Instance* instance, int32_t block) {
  if (block < 0 || block > TORSACORE_BLOCK_LAST) return 0;
  TorsaCore_Block_Record* record = nullptr;
  if (dspflow_getBlock(&instance->flow, block, &record) < 0) return 0;
  return record->info[0].kind;
}

TorsaCore_Result flow_joinParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                TorsaCore_Param_Value* out) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  return flow_readJoinParam(instance, dsp, id, out);
}

// Changes the slot's record only, without a call to the flow host; locations that are no slot are
// ignored silently.
void flow_setFavourite(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t value) {
  if (!isSlot(location)) return;
  instance->slots[location->index].model.favourite = value;
}

TorsaCore_Result flow_setLimitsDisabled(TorsaCore_Instance* instance, bool off) {
  instance->flow.data->limitsOff = off ? 1 : 0;
  return TORSACORE_OK;
}

TorsaCore_Result flow_muteDsp(TorsaCore_Instance* instance, bool mute, TorsaCore_Dsp_Flow* flow) {
  // The flow host's own form fades the output for 11 ms after a first mute.
  return dspflow_muteDsp(&instance->flow, flow, mute);
}

// Selector -2 names the split or join and -3 the path's own block. Any other value is matched as a
// catalog index against the path first and then the split or join, so the path wins if both have
// the same model.
TorsaCore_Result flow_branchParamLocation(TorsaCore_Instance* instance, int32_t side, int32_t dsp, int32_t selector,
                                          TorsaCore_Location* out) {
  if (side != 2 && side != 3) return TORSACORE_E_BAD_ARG;
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  bool output = side == 3;
  // The position of the DSP's path B input or output. With 20 positions per DSP, DSP 1 gives 30 or
  // 39, and p / 10 makes path 3 of both; DSP 0 gives 10 or 19 and path 1.
  int32_t p = TORSACORE_POSITIONS_PER_DSP * dsp + (output ? 19 : 10);
  int32_t pathKind = output ? TORSACORE_LOC_OUTPUT : TORSACORE_LOC_INPUT;
  int32_t forkKind = output ? TORSACORE_LOC_JOIN : TORSACORE_LOC_SPLIT;
  if (selector == -2) {
    *out = {forkKind, dsp};
    return TORSACORE_OK;
  }
  if (selector == -3) {
    *out = {pathKind, p / 10};
    return TORSACORE_OK;
  }
  const TorsaCore_Position_Record& path = output ? instance->outputs[p / 10] : instance->inputs[p / 10];
  const TorsaCore_Position_Record& fork = output ? instance->joins[dsp] : instance->splits[dsp];
  if (path.model.primaryIndex == selector) {
    *out = {pathKind, p / 10};
    return TORSACORE_OK;
  }
  if (fork.model.primaryIndex == selector) {
    *out = {forkKind, dsp};
    return TORSACORE_OK;
  }
  *out = {TORSACORE_LOC_NONE, 0};
  return TORSACORE_E_BAD_MODEL;
}

// Path B is the upper eight of a DSP's sixteen slots: 8 to 15 for DSP 0, 24 to 31 for DSP 1. A DSP
// out of range counts as empty.
int32_t flow_pathBOccupied(const TorsaCore_Instance* instance, int32_t dsp) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return 0;
  int32_t n = 0;
  for (int32_t s = 16 * dsp + 8; s < 16 * dsp + 16; ++s) n += instance->slots[s].blockIndex != -1 ? 1 : 0;
  return n;
}

// Writes the integer 1 to parameter 0 of the looper's block through the ordinary parameter path;
// without a looper there is nothing to do and the answer is 0.
TorsaCore_Result flow_restartLooper(TorsaCore_Instance* instance) {
  if (instance->looperSlot == -1) return TORSACORE_OK;
  const TorsaCore_Location location = {TORSACORE_LOC_LOOPER, instance->looperSlot};
  TorsaCore_Param_Id id = {-2, 0, 0};
  TorsaCore_Param_Value one;
  value_setInt(&one, 1);
  return flow_writeParameter(instance, &location, &id, &one);
}

// An entry is free while its pointer is null. Nothing is reserved here: a second call gives the
// same index until an instance has been stored in it.
TorsaCore_Result inst_findFree(int32_t* outIndex) {
  for (int32_t i = 0; i < TORSACORE_MAX_INSTANCES; ++i) {
    if (!g_engine.instances[i].load()) {
      *outIndex = i;
      return TORSACORE_OK;
    }
  }
  *outIndex = -1;
  return TORSACORE_E_NO_ROOM;
}

// Answers 0 for an index out of range and for an entry without an instance, so 0 alone does not
// show that an instance exists.
int32_t inst_state(int32_t index) {
  if (index < 0 || index >= TORSACORE_MAX_INSTANCES) return 0;
  TorsaCore_Instance* instance = inst_at(index);
  return instance ? instance->state.load() : 0;
}

int32_t model_halfCount(int32_t blockKind) {
  if (blockKind == 0) return 0;
  return blockKind == 16 || blockKind == 18 ? 2 : 1;
}

// A slot number holds its place: s / 16 is the DSP, s / 8 the path and s % 8 the column. Going
// from 3 to 13 stays on DSP 0, takes two steps right (column 3 to 5) and then changes from path A
// to path B. The host's chain is changed first and the slot records follow.
TorsaCore_Result flow_moveWithinDsp(TorsaCore_Instance* instance, const TorsaCore_Location* from,
                                    const TorsaCore_Location* to) {
  if (!isSlot(from) || !isSlot(to)) return TORSACORE_E_BAD_POSITION;
  int32_t s = from->index;
  int32_t t = to->index;
  int32_t block = instance->slots[s].blockIndex;
  // An empty source or a move onto itself succeeds without touching the host.
  if (block == -1 || s == t) return TORSACORE_OK;
  // Moves to the other DSP rebuild the block there; they are not steps.
  if (s / 16 != t / 16) return flow_moveAcross(instance, from, to);
  if (block < 0 || block > TORSACORE_BLOCK_LAST) return TORSACORE_E_BAD_ARG;
  TorsaCore_Flow_Host* host = &instance->flow;
  TorsaCore_Block_Record* record = nullptr;
  TorsaCore_Result r = dspflow_getBlock(host, block, &record);
  if (r < 0) return r;
  TorsaCore_Slot_Location at;
  if (dspflow_blockLocation(host, block, &at) < 0 || at.chain < 0 || at.chain >= TORSACORE_FLOW_CHAINS) {
    return TORSACORE_E_NOT_READY;
  }
  TorsaCore_Dsp_Flow* flow = &host->data->dsps[at.dsp];
  bool right = s % 8 < t % 8;
  int32_t offset = s % 8;
  // Each operation moves the block by one column. Its chain location is read again after every
  // step because the next operation starts from it.
  while (offset != t % 8) {
    r = dspflow_applyChainOp(host, &at, flow, record, right ? TORSACORE_CHAIN_OP_RIGHT : TORSACORE_CHAIN_OP_LEFT);
    if (r < 0) return r;
    offset += right ? 1 : -1;
    if (dspflow_blockLocation(host, block, &at) < 0) return TORSACORE_E_NOT_READY;
  }
  bool samePath = s / 8 == t / 8;
  if (!samePath) {
    // Both slots lie on one DSP here, so a higher target on another path can only be path B: 3 to
    // 13 splits, 13 to 3 goes back to path A.
    r = dspflow_applyChainOp(host, &at, flow, record, s < t ? TORSACORE_CHAIN_OP_SPLIT : TORSACORE_CHAIN_OP_TO_A);
    if (r < 0) return r;
    r = flow_updateBranchState(instance, flow);
    if (r < 0) return r;
  }
  TorsaCore_Model_Record target;
  int32_t targetBlock = -1;
  // Reads what the target slot holds before the record copy below overwrites it.
  r = flow_readLocation(instance, to, &target, &targetBlock);
  if (r < 0) return r;
  int32_t d = s / 16;
  // Going right, the branch point is met at the target slot itself; going left, at the slot after
  // it. A step from 4 to 3 therefore tests for a split or join at 4.
  bool stepsOntoBranch = right ? (t == instance->splitSlot[d] || t == instance->joinSlot[d])
                               : (instance->splitSlot[d] == t + 1 || instance->joinSlot[d] == t + 1);
  // The block stopped at the branch point; the model beyond it stays put.
  if (samePath && stepsOntoBranch && target.primaryIndex != -1) return TORSACORE_OK;
  // The whole record moves, with block index, model and favourite, and replaces what the target
  // held. The source is emptied after the copy so that no two slots claim the same block.
  instance->slots[t] = instance->slots[s];
  flow_emptyPositionRecord(&instance->slots[s]);
  // The looper is tracked by slot, so it is checked again at the block's new place.
  flow_trackLooper(instance, to);
  return TORSACORE_OK;
}
