// Placing, clearing and moving models, the checks a host makes beforehand,
// and the DSP cost and topology reads.
#include <cstdlib>

#include "engine/interface/api/api_branch_reports.h"
#include "engine/interface/api/api_held.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/notify.h"

namespace {

// Turns flow positions into locations under the instance lock, then edits or queries the models
// that stand there. Each entry goes in through api_enterLocked, and after a successful entry every
// return passes through api_leaveLocked, which also carries the result code out. Edits validate
// and decode the position, ask the flow layer whether the change is allowed, make it, and only
// then report the outcome. Clearing and moving also take a snapshot of the split and join first,
// so that api_reportBranchChanges has a state to compare with. The query entries run similar
// checks without changing the flow.
TorsaCore_Result setModel(int32_t index, int32_t position, const TorsaCore_Model_Ref* ref, bool allowReload) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  if (!ref) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  TorsaCore_Instance* in = held.instance;
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  TorsaCore_Model_Record model;
  r = flow_parseModelRef(ref, &model);
  if (r < 0) return api_leaveLocked(&held, r);
  int32_t code = TORSACORE_OK;
  if (location.kind == TORSACORE_LOC_SLOT) {
    // The code from the kind check is dropped in favour of TORSACORE_E_WRONG_KIND, while the load
    // check just below passes its own code to the caller. Both must come before the request
    // notice, so a model refused here is never announced.
    if (!flow_checkCompatible(&location, &model, &code)) return api_leaveLocked(&held, TORSACORE_E_WRONG_KIND);
    if (!flow_checkLoadable(in, &location, &model, &code)) return api_leaveLocked(&held, code);
    (void)notify_modelRequested(in, position, ref);
    // allowReload matters only on this slot path. A failure here returns before notify_modelSet,
    // so the request notice already sent is then not followed by a set notice.
    r = flow_setModelAt(in, &location, &model, allowReload);
    if (r < 0) return api_leaveLocked(&held, r);
    // Done only after the model is in place, so a refused model leaves the slot's favourite as it
    // was.
    flow_setFavourite(in, &location, -1);
    // 1 and 2: the parameters of half 1 (half 0) were kept, so only the other half changed.
    uint8_t changed = r == 1 ? 0 : r == 2 ? 1 : 255;
    return api_leaveLocked(&held, notify_modelSet(in, position, changed));
  }
  // From here on the position is not a block slot. Only a split or join model is accepted, and it
  // replaces the model of the DSP's branch point rather than going to the position itself.
  int32_t modelClass = model.resolved.modelClass;
  if (modelClass != TORSACORE_CLASS_SPLIT && modelClass != TORSACORE_CLASS_JOIN) {
    // Inputs and outputs are chosen with the routing entries.
    return api_leaveLocked(&held, TORSACORE_E_WRONG_KIND);
  }
  bool join = modelClass == TORSACORE_CLASS_JOIN;
  // Only the DSP is taken from the position for the placement; the exact position is used again
  // just for the notice.
  int32_t d = position / TORSACORE_POSITIONS_PER_DSP;
  // The branch point keeps its present place: the slot already on record is handed back to the
  // placing call with the new model. A slot of -1 means that no slot is on record, which becomes a
  // location of kind NONE instead of a slot location with a negative index.
  int32_t slot = join ? in->joinSlot[d] : in->splitSlot[d];
  const TorsaCore_Location place =
      slot == -1 ? TorsaCore_Location{TORSACORE_LOC_NONE, 0} : TorsaCore_Location{TORSACORE_LOC_SLOT, slot};
  if (!flow_checkLoadable(in, &place, &model, &code)) return api_leaveLocked(&held, code);
  r = join ? flow_placeJoin(in, d, &place, &model) : flow_placeSplit(in, d, &place, &model);
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, join ? notify_joinMoved(in, position) : notify_splitMoved(in, position));
}

// The catalog index of what stands at a position, for the clear report.
int32_t catalogIndexAt(TorsaCore_Instance* in, int32_t position) {
  // The result is -1 when no index can be read. yq_clearModel has to call this before it clears
  // the slot, because the index is read from what currently stands there.
  int32_t d = position / TORSACORE_POSITIONS_PER_DSP;
  int32_t inDsp = flow_positionInDsp(position);
  // Places 10 and 19 of a DSP answer with the split's and the join's model, not with the path
  // records that share those positions.
  if (inDsp == 10) return in->splits[d].model.primaryIndex;
  if (inDsp == 19) return in->joins[d].model.primaryIndex;
  TorsaCore_Location location;
  flow_addressPosition(in, position, &location);
  int32_t catalogIndex = -1;
  if (flow_readCatalogIndex(in, &location, true, &catalogIndex) < 0) return -1;
  return catalogIndex;
}

// Moves a block by delta, which the callers give as -1 or 1. Unlike yq_moveModel it never
// exchanges paths, and it uses flow_moveStep, where a result of nothing to move can still mean
// that the split or join changed.
TorsaCore_Result moveOneStep(int32_t index, int32_t position, int32_t delta) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  int32_t target = position + delta;
  // The target is tested as well as the source because the step can leave the flow: position 0
  // with delta -1 gives -1, which is refused before anything is decoded.
  if (!flow_isPosition(position) || !flow_isPosition(target)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Instance* in = held.instance;
  TorsaCore_Location source, destination;
  flow_decodePosition(position, &source);
  flow_decodePosition(target, &destination);
  Api_Branch_Snapshot before;
  // Must be taken before flow_moveStep, since it is the state that the later branch report
  // compares against.
  api_snapshotBranches(in, &before);
  int32_t code = TORSACORE_OK;
  if (!flow_checkMove(in, &source, &destination, &code)) return api_leaveLocked(&held, code);
  r = flow_moveStep(in, &source, &destination);
  if (r == TORSACORE_OK) return api_leaveLocked(&held, notify_modelMoved(in, position, target));
  // Nothing to move is the one failure code that goes on to the reports below; any other code goes
  // straight back to the caller.
  if (r != TORSACORE_E_NOTHING_TO_MOVE) return api_leaveLocked(&held, r);
  // Nothing moved, but the split or join may have stepped past the block.
  r = notify_modelMoved(in, position, position);
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, api_reportBranchChanges(in, &before, false, r));
}

// The kind is tested first because index selects an entry of slots only for a slot location; the
// short circuit keeps other kinds from indexing the array. A primary group of 0 marks an empty
// slot.
bool holdsModel(const TorsaCore_Instance* in, const TorsaCore_Location* location) {
  return location->kind == TORSACORE_LOC_SLOT && in->slots[location->index].model.primaryPos.group != 0;
}

}  // namespace

extern "C" {

TorsaCore_Result yq_setModel(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Model_Ref* model) {
  return setModel(index, position, model, false);
}

// Differs from yq_setModel only for block slots. For a split or join model placed at another kind
// of position the flag has no effect.
TorsaCore_Result yq_setModelAllowReload(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Model_Ref* model) {
  return setModel(index, position, model, true);
}

TorsaCore_Result yq_clearModel(int32_t index, TorsaCore_Flow_Pos position) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Instance* in = held.instance;
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  // The catalog index and the branch snapshot both describe the flow before the edit, so they have
  // to be read ahead of flow_clearSlot.
  int32_t catalogIndex = catalogIndexAt(in, position);
  Api_Branch_Snapshot before;
  api_snapshotBranches(in, &before);
  r = flow_clearSlot(in, &location);
  if (r < 0) return api_leaveLocked(&held, r);
  // If this notice fails, the slot is already cleared; the error goes back and the branch changes
  // are not reported.
  r = notify_slotCleared(in, position, catalogIndex);
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, api_reportBranchChanges(in, &before, true, r));
}

TorsaCore_Result yq_moveModelLeft(int32_t index, TorsaCore_Flow_Pos position) {
  return moveOneStep(index, position, -1);
}

TorsaCore_Result yq_moveModelRight(int32_t index, TorsaCore_Flow_Pos position) {
  return moveOneStep(index, position, 1);
}

TorsaCore_Result yq_moveModel(int32_t index, TorsaCore_Flow_Pos from, TorsaCore_Flow_Pos to) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!flow_isPosition(from) || !flow_isPosition(to)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Instance* in = held.instance;
  TorsaCore_Location source, destination;
  flow_decodePosition(from, &source);
  flow_decodePosition(to, &destination);
  int32_t code = TORSACORE_OK;
  // Runs before the choice between exchange and move, so both are subject to the same check.
  if (!flow_checkMove(in, &source, &destination, &code)) return api_leaveLocked(&held, code);
  // Two occupied slots of one DSP at the same place of paths A and B
  // exchange paths; a pair across DSPs is an ordinary move.
  bool sameDsp = from / TORSACORE_POSITIONS_PER_DSP == to / TORSACORE_POSITIONS_PER_DSP;
  Api_Branch_Snapshot before;
  api_snapshotBranches(in, &before);
  // The same place on the other path is 10 positions away: slot 3 on path A pairs with 13 on path
  // B. If either slot is empty, the request falls through to the ordinary move below.
  if (std::abs(from - to) == 10 && sameDsp && holdsModel(in, &source) && holdsModel(in, &destination)) {
    int32_t map[TORSACORE_FLOW_POSITIONS];
    // flow_movePaths gets a map with one entry for each flow position, and the same map then goes
    // to ir_followMap and to the notice. The two codes tested next skip all of that.
    r = flow_movePaths(in, &source, &destination, map);
    if (r != TORSACORE_E_NOTHING_TO_MOVE && r != TORSACORE_E_NOT_READY) {
      ir_followMap(in, map);
      // A block that leaves path B alone takes the path with it: a mirror
      // of the flow learns of that as of any other move.
      if (notify_modelsMoved(in, map) >= 0) (void)api_reportBranchChanges(in, &before, true, TORSACORE_OK);
    }
    // The caller gets the result of the exchange itself; how the notices went does not alter it.
    return api_leaveLocked(&held, r);
  }
  r = flow_moveAcross(in, &source, &destination);
  if (r != TORSACORE_OK && r != TORSACORE_E_NOTHING_TO_MOVE) return api_leaveLocked(&held, r);
  // When nothing moved, the notice names the source as its own target, for example 4 to 4 instead
  // of 4 to 6. The old r picks the target before the result of the notice replaces it.
  r = notify_modelMoved(in, from, r == TORSACORE_OK ? to : from);
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, api_reportBranchChanges(in, &before, true, r));
}

// Answers whether a model could be loaded at a position, without placing it. A false answer after
// the kind check comes from flow_checkLoadable, which has been given the caller's code to fill.
bool yq_isLoadable(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Model_Ref* model, int32_t* outCode) {
  int32_t scratch = 0;
  int32_t* code = outCode ? outCode : &scratch;
  *code = TORSACORE_OK;
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return false;
  // Argument and kind errors answer true: callers read the code first.
  if (!flow_isPosition(position)) {
    *code = TORSACORE_E_BAD_POSITION;
    api_leaveLocked(&held, 0);
    return true;
  }
  TorsaCore_Model_Record record;
  r = model ? flow_parseModelRef(model, &record) : TORSACORE_E_BAD_ARG;
  if (r < 0) {
    *code = r;
    api_leaveLocked(&held, 0);
    return true;
  }
  TorsaCore_Instance* in = held.instance;
  TorsaCore_Location location;
  // Unlike setModel, this addresses the position through the instance, as yq_isCompatible does.
  flow_addressPosition(in, position, &location);
  int32_t kindCode = TORSACORE_OK;
  if (!flow_checkCompatible(&location, &record, &kindCode)) {
    *code = TORSACORE_E_WRONG_KIND;
    api_leaveLocked(&held, 0);
    return true;
  }
  bool ok = flow_checkLoadable(in, &location, &record, code);
  api_leaveLocked(&held, 0);
  return ok;
}

bool yq_isCompatible(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Model_Ref* model, int32_t* outCode) {
  int32_t scratch = 0;
  int32_t* code = outCode ? outCode : &scratch;
  *code = TORSACORE_OK;
  // The check reads the DSP's split location, which edits change under the
  // instance lock.
  Api_Held held;
  if (api_enterLocked(index, API_GUARD_STANDARD, &held) < 0) return false;
  TorsaCore_Instance* in = held.instance;
  bool ok = false;
  TorsaCore_Model_Record record;
  TorsaCore_Result r = TORSACORE_OK;
  // Here argument errors leave ok at false, whereas yq_isLoadable answers true with the same
  // codes. A caller cannot treat the two return values alike.
  if (!flow_isPosition(position)) {
    *code = TORSACORE_E_BAD_POSITION;
  } else if ((r = model ? flow_parseModelRef(model, &record) : TORSACORE_E_BAD_ARG) < 0) {
    *code = r;
  } else {
    TorsaCore_Location location;
    flow_addressPosition(in, position, &location);
    ok = flow_checkCompatible(&location, &record, code);
  }
  api_leaveLocked(&held, 0);
  return ok;
}

bool yq_isMoveable(int32_t index, TorsaCore_Flow_Pos from, TorsaCore_Flow_Pos to, int32_t* outCode) {
  int32_t scratch = 0;
  int32_t* code = outCode ? outCode : &scratch;
  *code = TORSACORE_OK;
  Api_Held held;
  if (api_enterLocked(index, API_GUARD_STANDARD, &held) < 0) return false;
  // A bad position answers true with the code set, as in yq_isLoadable, so the code has to be read
  // before the answer.
  if (!flow_isPosition(from) || !flow_isPosition(to)) {
    *code = TORSACORE_E_BAD_POSITION;
    api_leaveLocked(&held, 0);
    return true;
  }
  TorsaCore_Instance* in = held.instance;
  TorsaCore_Location source, destination;
  flow_decodePosition(from, &source);
  flow_decodePosition(to, &destination);
  bool ok = true;
  // Only a pair of places that both have a block is compared, and only the source model against
  // the destination. With no block at either end the answer stays true; flow_checkMove, which
  // yq_moveModel runs, is not consulted.
  if (flow_getBlockIndex(in, &destination) >= 0 && flow_getBlockIndex(in, &source) >= 0) {
    TorsaCore_Model_Record model;
    TorsaCore_Result r = flow_readModelRecord(in, &source, &model);
    if (r < 0) {
      *code = r;
      ok = false;
    } else {
      ok = flow_checkCompatible(&destination, &model, code);
    }
  }
  api_leaveLocked(&held, 0);
  return ok;
}

int32_t yq_getDspFlowUsage(int32_t index, int32_t dsp, int32_t* outCode) {
  int32_t scratch = 0;
  int32_t* code = outCode ? outCode : &scratch;
  Api_Held held;
  // Zero is returned for each failure and can also be a real cost, so the code is what tells them
  // apart.
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_NONE, &held);
  if (r < 0) {
    *code = r;
    return 0;
  }
  // Without the entry guard an instance still being built (or one whose
  // open failed) is reached too; it has no flow to count yet.
  int32_t state = held.instance->state.load();
  // BUSY is accepted beside CREATED, so a state set to busy for a preset call does not by itself
  // refuse a cost read.
  if (state != TORSACORE_STATE_CREATED && state != TORSACORE_STATE_BUSY) {
    *code = TORSACORE_E_NOT_CREATED;
    api_leaveLocked(&held, 0);
    return 0;
  }
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) {
    *code = TORSACORE_E_BAD_ARG;
    api_leaveLocked(&held, 0);
    return 0;
  }
  int32_t cost = flow_dspCost(held.instance, dsp, code);
  api_leaveLocked(&held, 0);
  return cost;
}

TorsaCore_Result yq_getFlowTopology(int32_t index, int32_t dsp, int32_t* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  // Tested before out, so a wrong DSP with a null out answers unsupported. yq_getDspFlowUsage
  // reports a DSP out of range as a bad argument instead.
  if (dsp != 0 && dsp != 1) return api_leaveLocked(&held, TORSACORE_E_UNSUPPORTED);
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  *out = flow_dspTopology(held.instance, dsp);
  return api_leaveLocked(&held, TORSACORE_OK);
}

}  // extern "C"
