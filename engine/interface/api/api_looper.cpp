// The looper entries: where the instance's looper stands, taking it out,
// and the placement entry.
#include "engine/interface/api/api_branch_reports.h"
#include "engine/interface/api/api_held.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/notify.h"

namespace {

// Runs with the instance lock held. The branch snapshot has to be taken before the removal, as the
// report afterwards compares against it. Without report, neither the removal nor the branch
// changes are announced.
TorsaCore_Result clearLooperHeld(TorsaCore_Instance* in, bool report) {
  Api_Branch_Snapshot before;
  api_snapshotBranches(in, &before);
  TorsaCore_Result r = flow_removeLooper(in);
  if (r < 0) return r;
  if (!report) return TORSACORE_OK;
  r = notify_looperRemoved(in);
  if (r < 0) return r;
  return api_reportBranchChanges(in, &before, false, r);
}

TorsaCore_Result clearLooper(int32_t index, bool report) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  // The removal is an argument, so it finishes before api_leaveLocked drops the lock.
  return api_leaveLocked(&held, clearLooperHeld(held.instance, report));
}

}  // namespace

extern "C" {

TorsaCore_Result yq_clearLooper(int32_t index) { return clearLooper(index, true); }

TorsaCore_Result yq_clearLooperDontNotify(int32_t index) { return clearLooper(index, false); }

// Having no looper is not an error: the call succeeds with a location of kind NONE and a reference
// whose indices are -1. On failure the outputs stay untouched.
TorsaCore_Result yq_getLooper(int32_t index, TorsaCore_Flow_Pos* outPosition, TorsaCore_Model_Ref* outModel) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!outPosition || !outModel) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  TorsaCore_Instance* in = held.instance;
  TorsaCore_Location location = {TORSACORE_LOC_NONE, 0};
  TorsaCore_Model_Ref ref = {0, -1, -1};
  int32_t s = in->looperSlot;
  if (s >= 0) {
    location = {TORSACORE_LOC_LOOPER, s};
    TorsaCore_Model_Record model;
    r = model_recordOfBlock(&in->flow, in->slots[s].blockIndex, &model);
    if (r < 0) return api_leaveLocked(&held, r);
    flow_modelRefFromRecord(&model, &ref);
  }
  // Both answers are in locals by now, so the caller's memory is written without the instance
  // lock. The guard is still held and is given back separately below.
  os_mutexUnlock(&in->lock);
  *outModel = ref;
  *outPosition = flow_encodePosition(&location);
  api_leave(index);
  return TORSACORE_OK;
}

// False means either no looper or a refused guard. The position is optional and is written only
// when a looper is found.
bool yq_hasLooper(int32_t index, TorsaCore_Flow_Pos* outPosition) {
  Api_Held held;
  if (api_enterLocked(index, API_GUARD_STANDARD, &held) < 0) return false;
  int32_t s = held.instance->looperSlot;
  // Slots run eight to a path, and each path has one position before its slots and one after. Slot
  // 0 gives 1, slot 7 gives 8, slot 8 gives 8 + 2 + 1 = 11 and slot 16 gives 21.
  if (s >= 0 && outPosition) *outPosition = s + 2 * (s / 8) + 1;
  api_leaveLocked(&held, 0);
  return s >= 0;
}

TorsaCore_Result yq_setLooper(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Model_Ref* model) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!model) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  // A primary index of -1 asks for removal, with notifications. It is handled before the position
  // check, so the position does not matter then.
  if (model->primary == -1) return api_leaveLocked(&held, clearLooperHeld(held.instance, true));
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  TorsaCore_Model_Record record;
  r = flow_parseModelRef(model, &record);
  if (r < 0) return api_leaveLocked(&held, r);
  // Positions never decode to the looper's own kind of place, so no model
  // is placed here: the looper comes with presets and the clipboard.
  if (location.kind != TORSACORE_LOC_LOOPER || model->dual) return api_leaveLocked(&held, TORSACORE_E_WRONG_KIND);
  TorsaCore_Instance* in = held.instance;
  Api_Branch_Snapshot before;
  api_snapshotBranches(in, &before);
  r = flow_placeLooper(in, &location, &record);
  if (r < 0) return api_leaveLocked(&held, r);
  r = notify_looperPlaced(in, position);
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, api_reportBranchChanges(in, &before, false, r));
}

}  // extern "C"
