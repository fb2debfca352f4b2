// Model records by place, the split and join positions of a DSP, path
// routing and the enabled flags of blocks, splits and joins.
#include <cstring>

#include "engine/interface/flow/flow_layer.h"
#include "engine/runtime/flow/flow_edits.h"

TorsaCore_Result flow_readModelRecord(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                      TorsaCore_Model_Record* out) {
  // Cleared before the checks, so a caller that gets an error finds zeros and not an earlier
  // record.
  std::memset(out, 0, sizeof *out);
  if (location->kind < 0 || location->kind > TORSACORE_LOC_LAST) return TORSACORE_E_BAD_KIND;
  TorsaCore_Position_Record* record = nullptr;
  TorsaCore_Result r = flow_positionRecord(instance, location, &record);
  if (r < 0) return r;
  *out = record->model;
  return TORSACORE_OK;
}

int32_t flow_positionDsp(int32_t position) { return position / TORSACORE_POSITIONS_PER_DSP; }

// A failed lookup is reported as TORSACORE_E_SYSTEM whatever its cause, unlike in
// flow_readModelRecord, which passes the code on. The output is written only on success.
TorsaCore_Result flow_readCatalogIndex(TorsaCore_Instance* instance, const TorsaCore_Location* location, bool primary,
                                       int32_t* out) {
  if (location->kind < 0 || location->kind > TORSACORE_LOC_LAST) return TORSACORE_E_BAD_KIND;
  TorsaCore_Position_Record* record = nullptr;
  if (flow_positionRecord(instance, location, &record) < 0) return TORSACORE_E_SYSTEM;
  *out = primary ? record->model.primaryIndex : record->model.secondaryIndex;
  return TORSACORE_OK;
}

// A split at a slot has that slot's place in its DSP plus 1, as offset 0 belongs to the input:
// slot 20 on DSP 1 gives 20 % 16 + 1 = 5 past the DSP's first position. The DSP index is used
// unchecked.
int32_t flow_splitPosition(const TorsaCore_Instance* instance, int32_t dsp) {
  int32_t slot = instance->splitSlot[dsp];
  // A slot of -1 means that the split stands at no slot; it then reports the fixed offset 10.
  if (slot == -1) return TORSACORE_POSITIONS_PER_DSP * dsp + 10;
  return TORSACORE_POSITIONS_PER_DSP * dsp + slot % 16 + 1;
}

int32_t flow_joinPosition(const TorsaCore_Instance* instance, int32_t dsp) {
  int32_t slot = instance->joinSlot[dsp];
  // The join's fixed offset is 19 where the split's is 10; the rest of the calculation is the
  // same.
  if (slot == -1) return TORSACORE_POSITIONS_PER_DSP * dsp + 19;
  return TORSACORE_POSITIONS_PER_DSP * dsp + slot % 16 + 1;
}

// The DSP index is not checked; a caller with an index from outside has to compare it with the DSP
// count first.
int32_t flow_dspTopology(TorsaCore_Instance* instance, int32_t dsp) {
  return static_cast<int32_t>(instance->flow.data->dsps[dsp].topology);
}

namespace {

// -> 0 with the DSP and path side of an input (output) location; -301 for a
// location of another kind, -47 above 8.
TorsaCore_Result routeSide(const TorsaCore_Location* location, bool output, int32_t* dsp, int32_t* side) {
  int32_t k = location->kind;
  if (k < 0 || k > TORSACORE_LOC_LAST) return TORSACORE_E_BAD_KIND;
  // Both kinds of an input or output are accepted, but the side is taken from the index alone: its
  // lowest bit is the side and the rest the DSP, so path 3 is side 1 of DSP 1.
  bool fits = output ? (k == TORSACORE_LOC_OUTPUT || k == TORSACORE_LOC_OUTPUT_B)
                     : (k == TORSACORE_LOC_INPUT || k == TORSACORE_LOC_INPUT_B);
  if (!fits) return TORSACORE_E_BAD_POSITION;
  // The cast turns a negative index into a large number, so one comparison refuses both ends of
  // the range.
  if (static_cast<uint32_t>(location->index) >= TORSACORE_FLOW_PATH_COUNT) return TORSACORE_E_BAD_POSITION;
  *dsp = location->index / 2;
  *side = location->index & 1;
  return TORSACORE_OK;
}

// The path's record takes its model again from the block that serves it.
TorsaCore_Result reread(TorsaCore_Instance* instance, TorsaCore_Position_Record* record, int32_t block) {
  record->blockIndex = block;
  return model_recordOfBlock(&instance->flow, block, &record->model);
}

}  // namespace

TorsaCore_Result flow_readInputSource(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t* out) {
  int32_t d = 0, side = 0;
  TorsaCore_Result r = routeSide(location, false, &d, &side);
  if (r < 0) return r;
  *out = dspflow_getInputSource(&instance->flow.data->dsps[d], side);
  return TORSACORE_OK;
}

TorsaCore_Result flow_readOutputSink(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t* out) {
  int32_t d = 0, side = 0;
  TorsaCore_Result r = routeSide(location, true, &d, &side);
  if (r < 0) return r;
  *out = dspflow_getOutputSink(&instance->flow.data->dsps[d], side);
  return TORSACORE_OK;
}

// Routes a path's input and refreshes its position record. For path B this may first mean taking
// the split out, because path B cannot be fed by a split and have a source of its own.
TorsaCore_Result flow_setInputSource(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t source) {
  int32_t d = 0, side = 0;
  TorsaCore_Result r = routeSide(location, false, &d, &side);
  if (r < 0) return r;
  TorsaCore_Dsp_Flow* flow = &instance->flow.data->dsps[d];
  // On DSP 0 the split goes only for a source other than 0; on DSP 1 it goes for source 0 as well.
  // Path A never removes it, and neither does a topology above 2.
  if (side == 1 && (d == 1 || source != 0) && flow->topology <= 2) {
    // The split is taken out through the same call that places it, by naming a location of the
    // split's own kind, 9 on DSP 0 and 25 on DSP 1, where a placing names a position in the flow.
    const TorsaCore_Location removal = {TORSACORE_LOC_SPLIT, d == 0 ? 9 : 25};
    // A copy, so that the call is not handed a pointer into the instance's own split record while
    // it changes the flow.
    TorsaCore_Model_Record model = instance->splits[d].model;
    r = flow_placeSplit(instance, d, &removal, &model);
    if (r < 0) return r;
    // With the split gone, path B's input is again an input location of its own, path 1 or 3.
    instance->inputLocation[2 * d + 1] = {TORSACORE_LOC_INPUT, 2 * d + 1};
  }
  if (source < 0 || source > TORSACORE_ROUTE_SOURCE_LAST) return TORSACORE_E_BAD_ARG;
  r = dspflow_setInputSourceLocked(&instance->flow, side, d, source);
  if (r < 0) return r;
  // The serving block is looked up after the routing, so the record holds the block and model that
  // are current now.
  return reread(instance, &instance->inputs[location->index], flow->input[side].head.index);
}

TorsaCore_Result flow_setOutputSink(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t sink) {
  int32_t d = 0, side = 0;
  TorsaCore_Result r = routeSide(location, true, &d, &side);
  if (r < 0) return r;
  TorsaCore_Dsp_Flow* flow = &instance->flow.data->dsps[d];
  // The counterpart of the split's removal, with other conditions: the join goes only in
  // topologies 1 and 3, only for a sink other than 0, and alike on both DSPs.
  if (side == 1 && sink != 0 && (flow->topology == 1 || flow->topology == 3)) {
    const TorsaCore_Location removal = {TORSACORE_LOC_JOIN, d == 0 ? 9 : 25};
    TorsaCore_Model_Record model = instance->joins[d].model;
    r = flow_placeJoin(instance, d, &removal, &model);
    if (r < 0) return r;
    instance->outputLocation[2 * d + 1] = {TORSACORE_LOC_OUTPUT, 2 * d + 1};
  }
  if (sink < 0 || sink > TORSACORE_ROUTE_SINK_LAST) return TORSACORE_E_BAD_ARG;
  r = dspflow_setOutputSinkLocked(&instance->flow, side, d, sink);
  if (r < 0) return r;
  return reread(instance, &instance->outputs[location->index], flow->output[side].head.index);
}

namespace {

// -> 1 when the stored state changed, 0 when it already was so.
TorsaCore_Result setEnabled(TorsaCore_Instance* instance, int32_t block, bool bypass) {
  // A position without a block has no state to change, which counts as success and as no change.
  if (block == -1) return TORSACORE_OK;
  if (block < 0 || block > TORSACORE_BLOCK_LAST) return TORSACORE_E_BAD_ARG;
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result r = dspflow_getPlacedBlock(&instance->flow, block, &placed);
  if (r < 0) return r;
  // Read before the write below, as the return value tells whether the state was changed.
  bool wasEnabled = (placed->enabled & 1u) != 0;
  // The argument is the enabled state, the opposite of bypass, hence the negation.
  r = dspflow_setBlockBypass(&instance->flow, block, !bypass);
  if (r < 0) return r;
  // The two flags are opposites, so equal values mean a change: enabled before and bypass asked
  // for gives 1, enabled before and no bypass asked for gives 0.
  return wasEnabled == bypass ? 1 : 0;
}

}  // namespace

TorsaCore_Result flow_setEnabledAt(TorsaCore_Instance* instance, const TorsaCore_Location* location, bool bypass) {
  int32_t block = flow_getBlockIndex(instance, location);
  // An index of -1 stands for an empty position and goes on to setEnabled, which accepts it;
  // anything lower is an error code and is returned as it is.
  if (block < -1) return block;
  return setEnabled(instance, block, bypass);
}

// The DSP index is used unchecked. The result can be 1 for a changed state, so callers should test
// for a negative value, not for 0.
TorsaCore_Result flow_setSplitBypass(TorsaCore_Instance* instance, int32_t dsp, bool bypass) {
  return setEnabled(instance, instance->splits[dsp].blockIndex, bypass);
}

TorsaCore_Result flow_setJoinBypass(TorsaCore_Instance* instance, int32_t dsp, bool bypass) {
  return setEnabled(instance, instance->joins[dsp].blockIndex, bypass);
}

TorsaCore_Result flow_blockBypassed(TorsaCore_Instance* instance, uint8_t* out, int32_t block) {
  // The output is not written for a missing block, so the caller must have set it beforehand.
  if (block == -1) return TORSACORE_OK;
  if (block < 0 || block > TORSACORE_BLOCK_LAST) return TORSACORE_E_BAD_ARG;
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result r = dspflow_getPlacedBlock(&instance->flow, block, &placed);
  if (r < 0) return r;
  *out = (placed->enabled & 1u) ? 0 : 1;
  return TORSACORE_OK;
}

// Bypasses every placed slot block, or brings each back to its own state. The states are sent
// without going through setEnabled, so the stored enabled flags are there to return to. Inputs,
// outputs, splits and joins are not in the loop, and the first failure ends it with the flag
// already set.
TorsaCore_Result flow_setAllBypass(TorsaCore_Instance* instance, bool on) {
  TorsaCore_Flow_Host* host = &instance->flow;
  host->data->allBypass = on ? 1 : 0;
  for (int32_t s = 0; s < TORSACORE_FLOW_SLOT_COUNT; ++s) {
    int32_t block = instance->slots[s].blockIndex;
    if (block == -1) continue;
    TorsaCore_Result r;
    if (on) {
      r = dspflow_sendBlockBypass(host, block, false);
    } else {
      if (block < 0 || block > TORSACORE_BLOCK_LAST) return TORSACORE_E_BAD_ARG;
      TorsaCore_Placed_Block* placed = nullptr;
      r = dspflow_getPlacedBlock(host, block, &placed);
      if (r < 0) return r;
      // Going off does not enable everything: a block that was bypassed by itself is sent its
      // stored state and stays bypassed.
      r = dspflow_sendBlockBypass(host, block, (placed->enabled & 1u) != 0);
    }
    if (r < 0) return r;
  }
  return TORSACORE_OK;
}

TorsaCore_Result model_readFromBlock(TorsaCore_Instance* instance, int32_t block, TorsaCore_Position_Record* out) {
  out->blockIndex = block;
  // Without a block there is no model to look up, so the record is cleared and does not keep the
  // previous one.
  if (block == -1) return model_clearRecord(&out->model);
  return model_recordOfBlock(&instance->flow, block, &out->model);
}
