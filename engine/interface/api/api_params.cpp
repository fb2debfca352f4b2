// Block, split, join and branch parameters and the bypass entries.
#include "engine/interface/api/api_held.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/notify.h"

// Reads and writes the parameters and bypass state of blocks, splits, joins and path records. A
// position entry sends model -2 at places 10 and 19 of a DSP to the branch entries and everything
// else to the slot functions. Branch writes then choose between the split or join and the path
// record, and end in forkSet or api_setSlotParameter, which take the instance lock themselves.
// Writes change the flow first and notify afterwards, so a failed write is never announced.
TorsaCore_Result api_setSlotParameter(int32_t index, int32_t position, const TorsaCore_Param_Id* id,
                                      const TorsaCore_Param_Value* value);
TorsaCore_Result api_getSlotParameter(int32_t index, int32_t position, const TorsaCore_Param_Id* id,
                                      TorsaCore_Param_Value* out);

namespace {

// Has to pass before dsp is used as an index into splits, joins, inputs or outputs, since nothing
// later checks it in this code.
bool validDsp(int32_t dsp) { return dsp == 0 || dsp == 1; }

// The catalog indices of a branch side's split (join) and path record, -1
// when the instance cannot be read now.
void branchIndices(int32_t index, int32_t dsp, bool output, int32_t* fork, int32_t* path) {
  *fork = -1;
  *path = -1;
  Api_Held held;
  // On a failed entry both indices stay -1 and no error is returned. For the ids -2 and -3
  // branchSet still goes on, and the function it calls makes its own entry and reports the
  // failure.
  if (api_enterLocked(index, API_GUARD_STANDARD, &held) < 0) return;
  // Inputs and outputs hold a pair of records for each DSP, and 2 * dsp + 1 picks the second:
  // record 1 for DSP 0 and record 3 for DSP 1.
  TorsaCore_Instance* in = held.instance;
  *fork = output ? in->joins[dsp].model.primaryIndex : in->splits[dsp].model.primaryIndex;
  *path = output ? in->outputs[2 * dsp + 1].model.primaryIndex : in->inputs[2 * dsp + 1].model.primaryIndex;
  // The lock is given back here because branchSet next calls functions that enter the instance on
  // their own.
  api_leaveLocked(&held, TORSACORE_OK);
}

// Sends a write to one of two targets that share a branch side. Arguments are checked before the
// instance is entered, so a bad argument wins over an instance that cannot be entered.
TorsaCore_Result branchSet(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                           const TorsaCore_Param_Value* value, bool output) {
  if (!validDsp(dsp)) return TORSACORE_E_BAD_ARG;
  if (!id || !value) return TORSACORE_E_BAD_ARG;
  int32_t fork = -1, path = -1;
  branchIndices(index, dsp, output, &fork, &path);
  // An id names the split or join either by the fixed value -2 or by its catalog index. This test
  // comes first, so if the split or join and the path record had the same index, the write would
  // go to the split or join.
  if (id->model == -2 || id->model == fork) {
    return output ? yq_setJoinParam(index, dsp, id, value) : yq_setSplitParam(index, dsp, id, value);
  }
  // The fixed value for the path record is -3. It is written as an ordinary slot parameter at
  // place 10 for the input side or 19 for the output side, so it also gets that function's test
  // for unchanged values.
  if (id->model == -3 || id->model == path) {
    return api_setSlotParameter(index, TORSACORE_POSITIONS_PER_DSP * dsp + (output ? 19 : 10), id, value);
  }
  return TORSACORE_E_BAD_MODEL;
}

// Needs one entry only, because the flow layer gets the id as it is and sorts out the target. The
// instance is entered before the arguments are checked, the reverse of branchSet, so an entry
// error is answered first.
TorsaCore_Result branchGet(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id, TorsaCore_Param_Value* out,
                           bool output) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!id || !out || !validDsp(dsp)) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  r = output ? flow_readBranchOutputParam(held.instance, dsp, id, out)
             : flow_readBranchInputParam(held.instance, dsp, id, out);
  return api_leaveLocked(&held, r);
}

using ForkWrite = TorsaCore_Result (*)(TorsaCore_Instance*, int32_t, const TorsaCore_Param_Id*,
                                       const TorsaCore_Param_Value*);
using ForkRead = TorsaCore_Result (*)(TorsaCore_Instance*, int32_t, const TorsaCore_Param_Id*, TorsaCore_Param_Value*);
using ForkNotify = TorsaCore_Result (*)(TorsaCore_Instance*, int32_t, const TorsaCore_Param_Id*,
                                        const TorsaCore_Param_Value*);

// Shared by the split and join writes, which differ only in the two functions passed in. There is
// no comparison with the old value, so writing the same value twice sends two notices, unlike
// api_setSlotParameter.
TorsaCore_Result forkSet(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id, const TorsaCore_Param_Value* value,
                         ForkWrite write, ForkNotify report) {
  if (!validDsp(dsp) || !id || !value) return TORSACORE_E_BAD_ARG;
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  r = write(held.instance, dsp, id, value);
  // A failed write returns before report is called, so listeners hear only of values that were
  // taken.
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, report(held.instance, dsp, id, value));
}

// The read function runs while the instance is held, and its result is the answer to the caller.
TorsaCore_Result forkGet(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id, TorsaCore_Param_Value* out,
                         ForkRead read) {
  if (!validDsp(dsp) || !id || !out) return TORSACORE_E_BAD_ARG;
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  return api_leaveLocked(&held, read(held.instance, dsp, id, out));
}

}  // namespace

// Writes one parameter and notifies only when the value differs from the one read just before.
TorsaCore_Result api_setSlotParameter(int32_t index, int32_t position, const TorsaCore_Param_Id* id,
                                      const TorsaCore_Param_Value* value) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!id || !value) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  TorsaCore_Location location;
  // The result is checked here because this function makes no range test of its own; the getter
  // below tests the range first and can ignore it.
  r = flow_addressPosition(held.instance, position, &location);
  if (r < 0) return api_leaveLocked(&held, r);
  TorsaCore_Param_Value current;
  // The old value has to be read before the write or there is nothing to compare with. The read
  // also acts as a gate: a parameter that cannot be read is not written.
  r = flow_readParameter(held.instance, &location, id, &current);
  if (r < 0) return api_leaveLocked(&held, r);
  r = flow_writeParameter(held.instance, &location, id, value);
  if (r < 0) return api_leaveLocked(&held, r);
  // Automation repeats values; only a change is worth a report.
  if (flow_paramValuesEqual(&current, value)) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, notify_slotParameter(held.instance, position, id, value));
}

// Reads one parameter under the lock. The three argument cases answer differently: a null pointer
// and a negative position are errors, while a position past the flow is not.
TorsaCore_Result api_getSlotParameter(int32_t index, int32_t position, const TorsaCore_Param_Id* id,
                                      TorsaCore_Param_Value* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!id || !out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  if (position < 0) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  // A position past the end answers OK and leaves out as the caller passed it, so callers should
  // set it beforehand.
  if (position >= TORSACORE_FLOW_POSITIONS) return api_leaveLocked(&held, TORSACORE_OK);
  TorsaCore_Location location;
  flow_addressPosition(held.instance, position, &location);
  return api_leaveLocked(&held, flow_readParameter(held.instance, &location, id, out));
}

extern "C" {

// The same position can mean the path record or the split or join that shares it, and the model in
// the id decides. A null id is not read here; it goes on to api_setSlotParameter, which answers
// with a bad argument.
TorsaCore_Result yq_setParameter(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Param_Id* id,
                                 const TorsaCore_Param_Value* value) {
  // The position is tested before the remainder is taken, so the division and remainder below work
  // only on real positions. A bad one falls through to api_setSlotParameter, which reports it.
  if (id && id->model == -2 && flow_isPosition(position)) {
    int32_t inDsp = position % TORSACORE_POSITIONS_PER_DSP;
    // Place 10 leads to the split and place 19 to the join. With model -2 at any other place, the
    // id goes to the slot function unchanged.
    if (inDsp == 10) return yq_setBranchInputParameter(index, position / TORSACORE_POSITIONS_PER_DSP, id, value);
    if (inDsp == 19) return yq_setBranchOutputParameter(index, position / TORSACORE_POSITIONS_PER_DSP, id, value);
  }
  return api_setSlotParameter(index, position, id, value);
}

TorsaCore_Result yq_getParameter(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Param_Id* id,
                                 TorsaCore_Param_Value* out) {
  // Mirrors the choice in yq_setParameter; the two must stay alike, or a value would be read from
  // another target than the one it was written to.
  if (id && id->model == -2 && flow_isPosition(position)) {
    int32_t inDsp = position % TORSACORE_POSITIONS_PER_DSP;
    if (inDsp == 10) return yq_getBranchInputParameter(index, position / TORSACORE_POSITIONS_PER_DSP, id, out);
    if (inDsp == 19) return yq_getBranchOutputParameter(index, position / TORSACORE_POSITIONS_PER_DSP, id, out);
  }
  return api_getSlotParameter(index, position, id, out);
}

TorsaCore_Result yq_setBranchInputParameter(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                            const TorsaCore_Param_Value* value) {
  return branchSet(index, dsp, id, value, false);
}

TorsaCore_Result yq_setBranchOutputParameter(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                             const TorsaCore_Param_Value* value) {
  return branchSet(index, dsp, id, value, true);
}

TorsaCore_Result yq_getBranchInputParameter(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                            TorsaCore_Param_Value* out) {
  return branchGet(index, dsp, id, out, false);
}

TorsaCore_Result yq_getBranchOutputParameter(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                             TorsaCore_Param_Value* out) {
  return branchGet(index, dsp, id, out, true);
}

TorsaCore_Result yq_setSplitParam(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                  const TorsaCore_Param_Value* value) {
  // The write and the notice must belong to the same branch point. Their function types are
  // identical for split and join, so a mixed pair would compile and report the wrong one.
  return forkSet(index, dsp, id, value, flow_writeSplitParam, notify_splitParameter);
}

TorsaCore_Result yq_setJoinParam(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                 const TorsaCore_Param_Value* value) {
  return forkSet(index, dsp, id, value, flow_writeJoinParam, notify_joinParameter);
}

TorsaCore_Result yq_getSplitParam(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                  TorsaCore_Param_Value* out) {
  // forkGet takes only a read function, since reading sends no notice.
  return forkGet(index, dsp, id, out, flow_readSplitParam);
}

TorsaCore_Result yq_getJoinParam(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id, TorsaCore_Param_Value* out) {
  return forkGet(index, dsp, id, out, flow_readJoinParam);
}

TorsaCore_Result yq_setBypass(int32_t index, TorsaCore_Flow_Pos position, uint8_t bypass) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (position < 0) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  // As in the getters, a position past the flow is accepted and does nothing, while a negative one
  // is an error.
  if (position >= TORSACORE_FLOW_POSITIONS) return api_leaveLocked(&held, TORSACORE_OK);
  TorsaCore_Location location;
  flow_addressPosition(held.instance, position, &location);
  r = flow_setEnabledAt(held.instance, &location, bypass != 0);
  // Only a positive result leads to a notice. Zero goes back as it is, without one, and a negative
  // result is an error.
  if (r <= 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, notify_bypass(held.instance, position, bypass));
}

TorsaCore_Result yq_getBypass(int32_t index, TorsaCore_Flow_Pos position, uint8_t* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  if (position < 0) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  if (position >= TORSACORE_FLOW_POSITIONS) return api_leaveLocked(&held, TORSACORE_OK);
  TorsaCore_Location location;
  flow_addressPosition(held.instance, position, &location);
  int32_t block = flow_getBlockIndex(held.instance, &location);
  // A block index of -1 is passed on to flow_blockBypassed; only values below it are error codes
  // and end the call here.
  if (block < -1) return api_leaveLocked(&held, block);
  return api_leaveLocked(&held, flow_blockBypassed(held.instance, out, block));
}

TorsaCore_Result yq_setSplitBypass(int32_t index, int32_t dsp, uint8_t bypass) {
  if (!validDsp(dsp)) return TORSACORE_E_BAD_ARG;
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  // Any nonzero byte counts as true for the flow, so 1 and 2 act alike, while the notice below
  // gets the caller's byte as it came.
  r = flow_setSplitBypass(held.instance, dsp, bypass != 0);
  // Zero is not singled out here as it is in yq_setBypass: any result that is not negative sends
  // the notice.
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, notify_splitBypass(held.instance, dsp, bypass));
}

TorsaCore_Result yq_setJoinBypass(int32_t index, int32_t dsp, uint8_t bypass) {
  if (!validDsp(dsp)) return TORSACORE_E_BAD_ARG;
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  r = flow_setJoinBypass(held.instance, dsp, bypass != 0);
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, notify_joinBypass(held.instance, dsp, bypass));
}

TorsaCore_Result yq_getSplitBypass(int32_t index, int32_t dsp, uint8_t* out) {
  if (!validDsp(dsp) || !out) return TORSACORE_E_BAD_ARG;
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  // The block index is read straight from the split record, so no position has to be addressed.
  // The lock is held while both the record and the bypass state are read.
  return api_leaveLocked(&held, flow_blockBypassed(held.instance, out, held.instance->splits[dsp].blockIndex));
}

TorsaCore_Result yq_getJoinBypass(int32_t index, int32_t dsp, uint8_t* out) {
  if (!validDsp(dsp) || !out) return TORSACORE_E_BAD_ARG;
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  return api_leaveLocked(&held, flow_blockBypassed(held.instance, out, held.instance->joins[dsp].blockIndex));
}

TorsaCore_Result yq_setAllBypass(int32_t index, uint8_t bypass) {
  // No guard: any allocated instance; its failures are not reported.
  Api_Held held;
  // A failed entry is the one error this call returns; after it the answer is OK. No notice is
  // sent from here, unlike the entries for a single block, split or join.
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_NONE, &held);
  if (r < 0) return r;
  // An instance still being built has no flow yet.
  if (held.instance->flow.data) flow_setAllBypass(held.instance, bypass != 0);
  return api_leaveLocked(&held, TORSACORE_OK);
}

}  // extern "C"
