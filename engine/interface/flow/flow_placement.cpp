// Whether a model may stand at a place, and the placement of a DSP's split
// and join: where they stand and which model they run.
#include <cstring>

#include "engine/interface/flow/flow_layer.h"
#include "engine/runtime/flow/flow_edits.h"

namespace {

// A place on the wrong side of the DSP's other branch point.
bool sideFits(const TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t dsp, bool split) {
  int32_t k = location->kind;
  // Only the outputs of even paths fit, which are the A paths of the two DSPs.
  if (k == TORSACORE_LOC_OUTPUT || k == TORSACORE_LOC_OUTPUT_B) return (location->index & 1) == 0;
  if (k == TORSACORE_LOC_SLOT || k == TORSACORE_LOC_LOOPER) {
    // Split and join may share a slot. With the join at slot 6 a split fits at 6 but not at 7;
    // with the split at 3 a join fits at 3 but not at 2.
    return split ? location->index <= instance->joinSlot[dsp] : location->index >= instance->splitSlot[dsp];
  }
  return true;
}

}  // namespace

// Tells whether the model may be loaded, with the reason in code. An empty model returns false
// with code OK: there is nothing to load, yet nothing is wrong, so callers must look at both.
bool flow_checkLoadable(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                        const TorsaCore_Model_Record* model, int32_t* code) {
  *code = TORSACORE_OK;
  int32_t modelClass = model->resolved.modelClass;
  int32_t dsp = flow_locationDsp(location);
  switch (modelClass) {
    case TORSACORE_CLASS_NONE: return false;
    case TORSACORE_CLASS_BLOCK: {
      // One looper may exist per instance. Loading a looper over the slot that already holds it is
      // allowed, since that adds no second one.
      if (model->resolved.key.blockKind == TORSACORE_CATALOG_KIND_LOOPER && instance->looperSlot != -1 &&
          !(location->kind >= TORSACORE_LOC_SLOT && location->kind <= TORSACORE_LOC_LOOPER &&
            location->index == instance->looperSlot)) {
        *code = TORSACORE_E_LOOPER_PLACED;
        return false;
      }
      int32_t block = flow_getBlockIndex(instance, location);
      TorsaCore_Block_Record* old = nullptr;
      // An empty place leaves old null. Other negative values are error codes from the lookup and
      // are refused together with indices above the last block.
      if (block != -1) {
        if (block < 0 || block > TORSACORE_BLOCK_LAST) {
          *code = TORSACORE_E_BAD_ARG;
          return false;
        }
        TorsaCore_Result r = dspflow_getBlock(&instance->flow, block, &old);
        if (r < 0) {
          *code = r;
          return false;
        }
      }
      // Must come before the DSP array is indexed: a location that belongs to no DSP reports 2.
      if (dsp >= instance->flow.data->dspCount) {
        *code = TORSACORE_E_BAD_ARG;
        return false;
      }
      TorsaCore_Dsp_Flow* flow = &instance->flow.data->dsps[dsp];
      bool ok = false;
      // Both checks receive the block now standing at the place, or null, along with the new
      // model. A check that fails and one that says no are reported alike, as a limit error.
      TorsaCore_Result r = dspflow_checkModelLimits(&instance->flow, flow, old, &model->resolved.key, &ok);
      if (r < 0 || !ok) {
        *code = TORSACORE_E_LIMITS;
        return false;
      }
      // Switching the limits off skips the DSP budget alone; the model limits above still apply.
      if (instance->flow.data->limitsOff) return true;
      r = dspflow_checkDspBudget(&instance->flow, flow, old, &model->resolved.key, &ok);
      if (r < 0 || !ok) {
        *code = TORSACORE_E_LIMITS;
        return false;
      }
      return true;
    }
    case TORSACORE_CLASS_SPLIT:
      // Without a join there is nothing to be on the wrong side of, so any location passes. The
      // join case below mirrors this against the split.
      if (!flow_joinPresent(instance, dsp) || sideFits(instance, location, dsp, true)) return true;
      *code = TORSACORE_E_BAD_POSITION;
      return false;
    case TORSACORE_CLASS_JOIN:
      if (!flow_splitPresent(instance, dsp) || sideFits(instance, location, dsp, false)) return true;
      *code = TORSACORE_E_BAD_POSITION;
      return false;
    case TORSACORE_CLASS_4:
    case TORSACORE_CLASS_5: return true;
    default: *code = TORSACORE_E_BAD_KIND; return false;
  }
}

// The code starts as the refusal and turns to OK at the end, so each early return already carries
// the right reason.
bool flow_checkCompatible(const TorsaCore_Location* location, const TorsaCore_Model_Record* model, int32_t* code) {
  *code = TORSACORE_E_WRONG_KIND;
  // A dual model needs a plain slot; a looper location is refused too.
  if (model->dual && location->kind != TORSACORE_LOC_SLOT) return false;
  int32_t ids[2] = {model->primaryId, model->secondaryId};
  // The secondary id is looked at for dual models only. Both halves must have a catalogue row
  // whose kind fits the location, and one misfit refuses the pair.
  for (int32_t h = 0; h < (model->dual ? 2 : 1); ++h) {
    const TorsaCore_Catalogue_Row* row = catalog_rowOfId(ids[h]);
    if (!row || !flow_kindFitsLocation(location, row->kind, nullptr)) return false;
  }
  *code = TORSACORE_OK;
  return true;
}

namespace {

// Decides whether placing a split or join has to change its model. The second id counts only for
// blocks of kind 16 or 18; elsewhere two records that differ just there are the same model.
bool sameModel(const TorsaCore_Model_Record* a, const TorsaCore_Model_Record* b) {
  const TorsaCore_Model_Class& x = a->resolved;
  const TorsaCore_Model_Class& y = b->resolved;
  if (x.modelClass != y.modelClass) return false;
  if (x.key.blockKind != y.key.blockKind || x.key.modelId != y.key.modelId) return false;
  if (x.modelClass == TORSACORE_CLASS_BLOCK && (x.key.blockKind == 16 || x.key.blockKind == 18)) {
    return x.key.secondId == y.key.secondId;
  }
  return true;
}

// A path output place stands for the slot after the path's last one.
TorsaCore_Location slotPlace(const TorsaCore_Location* place) {
  // Path 0 gives slot 8 and path 2 gives slot 24. Taken modulo 16, both become 8, the place after
  // the eight slots of path A.
  if (place->kind == TORSACORE_LOC_OUTPUT || place->kind == TORSACORE_LOC_OUTPUT_B) {
    return {TORSACORE_LOC_SLOT, 8 * place->index + 8};
  }
  return *place;
}

// The last places on the A paths are 8 and 24; the indices one beyond them, 9 and 25, stand for
// taking the branch point out.
bool removes(const TorsaCore_Location& place) { return place.index == 9 || place.index == 25; }

// Steps a branch point one slot at a time until count() reaches n. A step
// that moves nothing ends the walk: the DSP then has no such branch point
// in its chains to move.
template <typename Count>
TorsaCore_Result stepTo(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, bool split, int32_t n, Count count) {
  // count() reads the live chain length, so it is asked again after each move. Going from 2 to 5
  // takes three steps toward the output.
  while (count() != n) {
    int32_t before = count();
    int32_t op = before > n ? TORSACORE_BRANCH_TOWARD_INPUT : TORSACORE_BRANCH_TOWARD_OUTPUT;
    TorsaCore_Result r = split ? dspflow_moveSplit(host, flow, op) : dspflow_moveJoin(host, flow, op);
    if (r < 0) return r;
    if (count() == before) break;
  }
  return TORSACORE_OK;
}

}  // namespace

// Works in three stages: change the model if it differs, move the split in the host, then record
// the new state. The records are written last, so a failed move leaves the split's slot and
// location as they were.
TorsaCore_Result flow_placeSplit(TorsaCore_Instance* instance, int32_t d, const TorsaCore_Location* placeIn,
                                 const TorsaCore_Model_Record* model) {
  if (d < 0 || d >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  TorsaCore_Flow_Host* host = &instance->flow;
  TorsaCore_Dsp_Flow* flow = &host->data->dsps[d];
  TorsaCore_Location place = slotPlace(placeIn);
  bool hasSplit = instance->splitSlot[d] != -1;
  // Asking for no split, or for a split at an input, when there is none also counts as the same
  // place, so nothing is moved.
  bool samePlace = (place.kind == TORSACORE_LOC_SLOT && place.index == instance->splitSlot[d]) ||
                   (!hasSplit && (place.kind == TORSACORE_LOC_NONE || place.kind == TORSACORE_LOC_INPUT ||
                                  place.kind == TORSACORE_LOC_INPUT_B));
  // Comes before the test for an unchanged place, so the model can be exchanged without moving the
  // split.
  if (!sameModel(model, &instance->splits[d].model)) {
    TorsaCore_Result r = flow_setSplitModel(instance, d, model->primaryIndex);
    if (r < 0) return r;
  }
  if (samePlace) return TORSACORE_OK;
  uint32_t t = flow->topology;
  TorsaCore_Result r = TORSACORE_OK;
  bool removed = removes(place);
  if (removed) {
    // Topologies 3 and 4 are the ones with no active split to switch off, so for them just the
    // records below change.
    if (t != 3 && t != 4) r = dspflow_moveSplit(host, flow, TORSACORE_BRANCH_DEACTIVATE);
    if (r < 0) return r;
  } else {
    // Turns a slot number into a place within the DSP: slot 20 becomes 4, and slot 24 becomes 8.
    int32_t n = place.index % 16;
    // A single path has no split to step: it is brought in first, at the
    // input, like an inactive one; a join can then follow it.
    if (t == 0 || t == 3 || t == 4) {
      r = dspflow_moveSplit(host, flow, TORSACORE_BRANCH_ACTIVATE);
      if (r < 0) return r;
    }
    if (n != flow->length0) {
      // The join stands at 8 - length3, and the split may reach it but not pass it. With length3
      // at 2 the join is at 6, so 6 is accepted and 7 refused.
      if (8 - flow->length3 < n) return TORSACORE_E_SPLIT_PLACE;
      // The lambda captures the flow pointer rather than the length, so each call sees what the
      // last move did.
      r = stepTo(host, flow, true, n, [flow] { return flow->length0; });
      if (r < 0) return r;
    }
  }
  // flow_splitPresent reads this kind, so it has to change together with splitSlot.
  instance->inputLocation[2 * d + 1] = removed ? TorsaCore_Location{TORSACORE_LOC_INPUT, 2 * d + 1}
                                               : TorsaCore_Location{TORSACORE_LOC_SPLIT, d};
  // Stores the slot number across both DSPs, not the reduced n: slot 20 on DSP 1 is stored as 20.
  instance->splitSlot[d] = removed ? -1 : place.index;
  return TORSACORE_OK;
}

// Follows the same stages as flow_placeSplit, but a DSP with topology 0 is refused before even the
// model is changed: a split has to be brought in first.
TorsaCore_Result flow_placeJoin(TorsaCore_Instance* instance, int32_t d, const TorsaCore_Location* placeIn,
                                const TorsaCore_Model_Record* model) {
  if (d < 0 || d >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  TorsaCore_Flow_Host* host = &instance->flow;
  TorsaCore_Dsp_Flow* flow = &host->data->dsps[d];
  uint32_t t = flow->topology;
  if (t == 0) return TORSACORE_E_SPLIT_PLACE;
  TorsaCore_Location place = slotPlace(placeIn);
  bool hasJoin = instance->joinSlot[d] != -1;
  bool samePlace = (place.kind == TORSACORE_LOC_SLOT && place.index == instance->joinSlot[d]) ||
                   (!hasJoin && (place.kind == TORSACORE_LOC_NONE || place.kind == TORSACORE_LOC_INPUT ||
                                 place.kind == TORSACORE_LOC_INPUT_B));
  if (!sameModel(model, &instance->joins[d].model)) {
    TorsaCore_Result r = flow_setJoinModel(instance, d, model->primaryIndex);
    if (r < 0) return r;
  }
  if (samePlace) return TORSACORE_OK;
  TorsaCore_Result r = TORSACORE_OK;
  bool removed = removes(place);
  if (removed) {
    // Topologies 2 and 4 have no active join, so there is nothing to switch off; further down the
    // same two need an activation before the join can be stepped.
    if (t != 2 && t != 4) r = dspflow_moveJoin(host, flow, TORSACORE_BRANCH_DEACTIVATE);
    if (r < 0) return r;
  } else {
    int32_t n = place.index % 16;
    if (t == 2 || t == 4) {
      r = dspflow_moveJoin(host, flow, TORSACORE_BRANCH_ACTIVATE);
      if (r < 0) return r;
    }
    // The join's place is counted from the output end: length3 of 3 puts it at 5.
    if (n != 8 - flow->length3) {
      // The join may meet the split but not stand before it: with length0 at 3, place 3 is
      // accepted and 2 refused.
      if (n < flow->length0) return TORSACORE_E_SPLIT_PLACE;
      r = stepTo(host, flow, false, n, [flow] { return 8 - flow->length3; });
      if (r < 0) return r;
    }
  }
  // flow_joinPresent reads this kind, so it is kept in step with joinSlot.
  instance->outputLocation[2 * d + 1] = removed ? TorsaCore_Location{TORSACORE_LOC_OUTPUT, 2 * d + 1}
                                                : TorsaCore_Location{TORSACORE_LOC_JOIN, d};
  instance->joinSlot[d] = removed ? -1 : place.index;
  return TORSACORE_OK;
}

namespace {

// The model record of a split or join catalog index; -1 and -2 give the
// empty model.
TorsaCore_Result branchModel(int32_t catalogIndex, TorsaCore_Model_Record* out) {
  // Cleared first, so -1 and -2 return OK with an empty record. Callers must therefore check the
  // model class themselves.
  model_clearRecord(out);
  if (catalogIndex == -1 || catalogIndex == -2) return TORSACORE_OK;
  if (catalogIndex < 0 || catalogIndex >= TORSACORE_CATALOG_INDICES) return TORSACORE_E_BAD_MODEL;
  int32_t id = 0;
  if (catalog_idOfIndex(catalogIndex, &id) < 0) return TORSACORE_E_BAD_MODEL;
  // The id and index must be in the record before the two calls below, which work from the record.
  // A failure in either is reported as a bad model.
  out->primaryId = id;
  out->primaryIndex = catalogIndex;
  if (model_resolveClass(out, &out->resolved) < 0) return TORSACORE_E_BAD_MODEL;
  if (model_locateInGroups(out) < 0) return TORSACORE_E_BAD_MODEL;
  return TORSACORE_OK;
}

// An id that is not listed gives type 0 rather than an error; flow_setSplitModel has already
// confirmed that the model is a split.
int32_t splitTypeOf(int32_t modelId) {
  switch (modelId) {
    case 665: return 1;
    case 676: return 2;
    case 695: return 3;
    default: return 0;
  }
}

}  // namespace

// The host is changed first and the record afterwards. flow_placeSplit compares against that
// record, so storing a model the host refused would make a later attempt look unnecessary.
TorsaCore_Result flow_setSplitModel(TorsaCore_Instance* instance, int32_t d, int32_t catalogIndex) {
  if (d < 0 || d >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  TorsaCore_Model_Record record;
  TorsaCore_Result r = branchModel(catalogIndex, &record);
  if (r < 0) return r;
  if (record.resolved.modelClass != TORSACORE_CLASS_SPLIT) return TORSACORE_E_BAD_MODEL;
  TorsaCore_Flow_Model model = {splitTypeOf(record.resolved.key.modelId), record.resolved.key.modelId};
  r = dspflow_setSplitModel(&instance->flow, instance->splits[d].blockIndex, &model);
  if (r < 0) return r;
  instance->splits[d].model = record;
  return TORSACORE_OK;
}

// Mirrors flow_setSplitModel, except that the type sent for a join is 0 for every model.
TorsaCore_Result flow_setJoinModel(TorsaCore_Instance* instance, int32_t d, int32_t catalogIndex) {
  if (d < 0 || d >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  TorsaCore_Model_Record record;
  TorsaCore_Result r = branchModel(catalogIndex, &record);
  if (r < 0) return r;
  if (record.resolved.modelClass != TORSACORE_CLASS_JOIN) return TORSACORE_E_BAD_MODEL;
  TorsaCore_Flow_Model model = {0, record.resolved.key.modelId};
  r = dspflow_setJoinModel(&instance->flow, instance->joins[d].blockIndex, &model);
  if (r < 0) return r;
  instance->joins[d].model = record;
  return TORSACORE_OK;
}

TorsaCore_Result flow_clearSlot(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  return flow_removeAt(instance, location);
}

// An empty destination accepts anything, and an empty source has nothing to fit, so both pass.
// Otherwise the source's model is tested against the destination, and not the other way round.
bool flow_checkMove(TorsaCore_Instance* instance, const TorsaCore_Location* from, const TorsaCore_Location* to,
                    int32_t* code) {
  *code = TORSACORE_OK;
  if (flow_getBlockIndex(instance, to) == -1) return true;
  TorsaCore_Model_Record model;
  // Read before the test for an empty source, so an unreadable source is reported with its own
  // error.
  TorsaCore_Result r = flow_readModelRecord(instance, from, &model);
  if (r < 0) {
    *code = r;
    return false;
  }
  if (flow_getBlockIndex(instance, from) == -1) return true;
  return flow_checkCompatible(to, &model, code);
}
