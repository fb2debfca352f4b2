// Split and join placement and types, and the routing of path inputs and
// outputs.
#include "engine/interface/api/api_held.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/notify.h"

namespace {

// Places splits and joins, changes their types, and connects path inputs and outputs to sources
// and sinks. Each exported entry is a thin wrapper around a shared helper, with a bool that
// chooses split or join, or input or output. The changing helpers check, edit the flow and then
// notify. Placement and routing also read the DSP's topology before and after the edit, and send a
// second notice only when it differs.
bool validDsp(int32_t dsp) { return dsp == 0 || dsp == 1; }

using Place = TorsaCore_Result (*)(TorsaCore_Instance*, int32_t, const TorsaCore_Location*,
                                   const TorsaCore_Model_Record*);
using Moved = TorsaCore_Result (*)(TorsaCore_Instance*, int32_t);

// A branch point goes after one of the eight path A slots or at the path A
// output of its DSP.
TorsaCore_Result placeBranch(int32_t index, int32_t position, bool join) {
  // Plain arithmetic on a position not yet checked; d is used as an index only after the test
  // below has passed.
  int32_t d = position / TORSACORE_POSITIONS_PER_DSP;
  int32_t inDsp = position - TORSACORE_POSITIONS_PER_DSP * d;
  // Places 1 to 8 are the path A slots and 9 is the path A output. Place 0 and everything from 10
  // up, which belongs to path B, are refused.
  if (!flow_isPosition(position) || inDsp < 1 || inDsp > 9) {
    // The guard answers first for an instance that cannot be entered.
    Api_Held held;
    TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
    if (r < 0) return r;
    return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  }
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  TorsaCore_Instance* in = held.instance;
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  // Has to be read before the placement, as it is the value compared with afterwards.
  int32_t topology = flow_dspTopology(in, d);
  // A copy, not a reference, so the model passed to the placing call does not change while that
  // call updates the record. Moving a branch point keeps its model.
  TorsaCore_Model_Record model = join ? in->joins[d].model : in->splits[d].model;
  int32_t code = TORSACORE_OK;
  if (!flow_checkLoadable(in, &location, &model, &code)) return api_leaveLocked(&held, code);
  r = join ? flow_placeJoin(in, d, &location, &model) : flow_placeSplit(in, d, &location, &model);
  if (r < 0) return api_leaveLocked(&held, r);
  // The result of this notice is the answer. The topology notice that may follow is sent even if
  // this one failed, and its own result is dropped.
  r = join ? notify_joinMoved(in, position) : notify_splitMoved(in, position);
  if (flow_dspTopology(in, d) != topology) notify_topologyChanged(in, d);
  return api_leaveLocked(&held, r);
}

TorsaCore_Result getBranch(int32_t index, int32_t dsp, TorsaCore_Flow_Pos* outPosition, TorsaCore_Model_Ref* outRef,
                           bool join) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!validDsp(dsp) || !outPosition || !outRef) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  TorsaCore_Instance* in = held.instance;
  const TorsaCore_Position_Record& record = join ? in->joins[dsp] : in->splits[dsp];
  outRef->dual = record.model.dual;
  outRef->primary = record.model.primaryIndex;
  outRef->secondary = record.model.secondaryIndex;
  int32_t slot = join ? in->joinSlot[dsp] : in->splitSlot[dsp];
  // No slot is on record, so the first position of the DSP is answered, which is 0 for DSP 0. The
  // model reference has been filled in already.
  if (slot == -1) {
    *outPosition = TORSACORE_POSITIONS_PER_DSP * dsp;
    return api_leaveLocked(&held, TORSACORE_OK);
  }
  const TorsaCore_Location location = {TORSACORE_LOC_SLOT, slot};
  // For DSP 0 a branch point after the eighth path A slot encodes to 11 and is answered as 9,
  // which is also the number placeBranch accepts for that place.
  int32_t position = flow_encodePosition(&location);
  // After the last path A slot is the path A output's place, not path B's first slot.
  if (position == TORSACORE_POSITIONS_PER_DSP * dsp + 11) position = TORSACORE_POSITIONS_PER_DSP * dsp + 9;
  *outPosition = position;
  return api_leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result setType(int32_t index, int32_t dsp, int32_t type, bool join) {
  // Joins take the types 2 and 3, splits 4 to 7, so a split type given for a join is refused
  // before the instance is entered.
  bool typeOk = join ? (type == 2 || type == 3) : (type >= 4 && type <= 7);
  if (!validDsp(dsp) || !typeOk) return TORSACORE_E_BAD_ARG;
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  // Changes only the model; the position is not passed, and no topology comparison follows as it
  // does for a placement.
  r = join ? flow_setJoinModel(held.instance, dsp, type) : flow_setSplitModel(held.instance, dsp, type);
  if (r < 0) return api_leaveLocked(&held, r);
  return api_leaveLocked(&held, join ? notify_joinType(held.instance, dsp, type)
                                     : notify_splitType(held.instance, dsp, type));
}

// The type answered is the primary catalog index of the record, so it is the same kind of number
// that setType takes.
TorsaCore_Result getType(int32_t index, int32_t dsp, int32_t* out, bool join) {
  if (!validDsp(dsp) || !out) return TORSACORE_E_BAD_ARG;
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  *out = join ? held.instance->joins[dsp].model.primaryIndex : held.instance->splits[dsp].model.primaryIndex;
  return api_leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result setRoute(int32_t index, int32_t position, int32_t value, bool output) {
  Api_Held held;
  // Outputs enter with a different guard from inputs, so the two directions are not refused in the
  // same states. getRoute uses the standard guard for both.
  TorsaCore_Result r = api_enterLocked(index, output ? API_GUARD_BUSY_OK : API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  // The position must be an input or output place of the matching direction, on either path. A
  // block slot, or an input given for an output, answers with a bad position even though the
  // position itself exists.
  bool fits = output ? (location.kind == TORSACORE_LOC_OUTPUT || location.kind == TORSACORE_LOC_OUTPUT_B)
                     : (location.kind == TORSACORE_LOC_INPUT || location.kind == TORSACORE_LOC_INPUT_B);
  if (!fits) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Instance* in = held.instance;
  int32_t d = position / TORSACORE_POSITIONS_PER_DSP;
  // Read ahead of the change because connecting a path differently can alter the topology of its
  // DSP.
  int32_t topology = flow_dspTopology(in, d);
  r = output ? flow_setOutputSink(in, &location, value) : flow_setInputSource(in, &location, value);
  if (r < 0) return api_leaveLocked(&held, r);
  r = output ? notify_outputSink(in, position, value) : notify_inputSource(in, position, value);
  // Compared even after a failed notice, since the route has been changed by then. The caller
  // still gets the result of the first notice.
  if (flow_dspTopology(in, d) != topology) notify_topologyChanged(in, d);
  return api_leaveLocked(&held, r);
}

TorsaCore_Result getRoute(int32_t index, int32_t position, int32_t* out, bool output) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  // The kind of place is not tested here as it is in setRoute; the flow layer's read gets the
  // location as decoded and its result is passed on.
  r = output ? flow_readOutputSink(held.instance, &location, out) : flow_readInputSource(held.instance, &location, out);
  return api_leaveLocked(&held, r);
}

}  // namespace

extern "C" {

// The last argument chooses the split or the join; the allowed places are the same for both.
TorsaCore_Result yq_setSplit(int32_t index, TorsaCore_Flow_Pos position) { return placeBranch(index, position, false); }
TorsaCore_Result yq_setJoin(int32_t index, TorsaCore_Flow_Pos position) { return placeBranch(index, position, true); }

TorsaCore_Result yq_getSplit(int32_t index, int32_t dsp, TorsaCore_Flow_Pos* outPosition, TorsaCore_Model_Ref* out) {
  return getBranch(index, dsp, outPosition, out, false);
}

TorsaCore_Result yq_getJoin(int32_t index, int32_t dsp, TorsaCore_Flow_Pos* outPosition, TorsaCore_Model_Ref* out) {
  return getBranch(index, dsp, outPosition, out, true);
}

TorsaCore_Result yq_setSplitType(int32_t index, int32_t dsp, int32_t type) { return setType(index, dsp, type, false); }
TorsaCore_Result yq_setJoinType(int32_t index, int32_t dsp, int32_t type) { return setType(index, dsp, type, true); }
TorsaCore_Result yq_getSplitType(int32_t index, int32_t dsp, int32_t* out) { return getType(index, dsp, out, false); }
TorsaCore_Result yq_getJoinType(int32_t index, int32_t dsp, int32_t* out) { return getType(index, dsp, out, true); }

TorsaCore_Result yq_setInputSource(int32_t index, TorsaCore_Flow_Pos position, int32_t source) {
  return setRoute(index, position, source, false);
}

TorsaCore_Result yq_getInputSource(int32_t index, TorsaCore_Flow_Pos position, int32_t* out) {
  return getRoute(index, position, out, false);
}

// The position names the output place of a path, not the block before it; setRoute refuses a block
// slot.
TorsaCore_Result yq_setOutputSink(int32_t index, TorsaCore_Flow_Pos position, int32_t sink) {
  return setRoute(index, position, sink, true);
}

TorsaCore_Result yq_getOutputSink(int32_t index, TorsaCore_Flow_Pos position, int32_t* out) {
  return getRoute(index, position, out, true);
}

}  // extern "C"
