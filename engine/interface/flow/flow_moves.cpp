// Moving blocks between the slots of the flow: one step along a path, the
// general move to any slot (another path or the other DSP), and the exchange
// between paths A and B of a DSP. The flow host does the graph work; these
// keep the instance's slot records in step with where its blocks now stand.
#include <cstring>

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/flow/flow_preset_records.h"
#include "engine/interface/api/global_values.h"
#include "engine/runtime/flow/flow_edits.h"

namespace {

bool isSlot(const TorsaCore_Location* location) {
  return (location->kind == TORSACORE_LOC_SLOT || location->kind == TORSACORE_LOC_LOOPER) &&
         static_cast<uint32_t>(location->index) < TORSACORE_FLOW_SLOT_COUNT;
}

bool onPathB(int32_t slot) { return (slot / 8) % 2 == 1; }

int32_t slotPosition(int32_t slot) { return slot + 2 * (slot / 8) + 1; }

// The plain block at a slot and where its chain holds it.
TorsaCore_Result blockAt(TorsaCore_Instance* instance, int32_t slot, TorsaCore_Block_Record** out,
                         TorsaCore_Slot_Location* at) {
  int32_t block = instance->slots[slot].blockIndex;
  if (block == -1) return TORSACORE_E_NOTHING_TO_MOVE;
  if (block < 0 || block > TORSACORE_BLOCK_LAST) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result r = dspflow_getBlock(&instance->flow, block, out);
  if (r < 0) return r;
  if (dspflow_blockLocation(&instance->flow, block, at) < 0 || at->chain < 0 || at->chain >= TORSACORE_FLOW_CHAINS) {
    return TORSACORE_E_NOT_READY;
  }
  return TORSACORE_OK;
}

// The slot number within its path at which a chain location stands.
int32_t offsetOf(const TorsaCore_Dsp_Flow* flow, const TorsaCore_Slot_Location* at) {
  return at->chain == 2 ? at->entry : dspflow_chainToSlot(flow, at);
}

// Steps a block one slot at a time toward an offset of its path. A step
// that leaves the block where it was has moved the split or join past it
// instead; the walk ends there.
TorsaCore_Result stepToward(TorsaCore_Instance* instance, TorsaCore_Block_Record* record, TorsaCore_Slot_Location* at,
                            int32_t target, bool right) {
  TorsaCore_Flow_Host* host = &instance->flow;
  TorsaCore_Dsp_Flow* flow = &host->data->dsps[at->dsp];
  for (int32_t n = 0; n < TORSACORE_FLOW_SLOTS && offsetOf(flow, at) != target; ++n) {
    int32_t before = offsetOf(flow, at);
    TorsaCore_Result r =
        dspflow_applyChainOp(host, at, flow, record, right ? TORSACORE_CHAIN_OP_RIGHT : TORSACORE_CHAIN_OP_LEFT);
    if (r < 0) return r;
    r = dspflow_blockLocation(host, record->head.index, at);
    if (r < 0) return r;
    if (offsetOf(flow, at) == before) break;
  }
  return TORSACORE_OK;
}

// After the flow host moved blocks between a DSP's chains: every slot record
// of the DSP goes where its block now stands. map[j] names the position that
// now holds what stood at position j.
TorsaCore_Result rebuildDspSlots(TorsaCore_Instance* instance, int32_t d, int32_t map[TORSACORE_FLOW_POSITIONS]) {
  TorsaCore_Dsp_Flow* flow = &instance->flow.data->dsps[d];
  const int32_t first = 16 * d;
  TorsaCore_Position_Record old[16];
  for (int32_t k = 0; k < 16; ++k) {
    old[k] = instance->slots[first + k];
    flow_emptyPositionRecord(&instance->slots[first + k]);
  }
  for (int32_t c = 0; c < TORSACORE_FLOW_CHAINS; ++c) {
    int32_t length = TORSACORE_FLOW_SLOTS;
    if (c != 2) dspflow_chainLength(flow, c, &length);
    for (int32_t e = 0; e < length && e < TORSACORE_FLOW_SLOTS; ++e) {
      const TorsaCore_Chain_Entry& entry = flow->chains[c].entries[e];
      if (!(entry.flags & TORSACORE_ENTRY_LINKED) || !entry.block) continue;
      const TorsaCore_Slot_Location at = {d, c, e};
      int32_t slot = first + (c == 2 ? 8 + e : dspflow_chainToSlot(flow, &at));
      if (slot < first || slot >= first + 16) return TORSACORE_E_NOT_READY;
      int32_t block = entry.block->head.index;
      TorsaCore_Position_Record& record = instance->slots[slot];
      int32_t from = -1;
      for (int32_t k = 0; k < 16 && from < 0; ++k) {
        if (old[k].blockIndex == block) from = k;
      }
      if (from >= 0) {
        record = old[from];
        map[slotPosition(first + from)] = slotPosition(slot);
      } else {
        record.blockIndex = block;
        TorsaCore_Result r = model_recordOfBlock(&instance->flow, block, &record.model);
        if (r < 0) return r;
      }
      const TorsaCore_Location location = {TORSACORE_LOC_SLOT, slot};
      flow_trackLooper(instance, &location);
    }
  }
  return flow_updateBranchState(instance, flow);
}

}  // namespace

TorsaCore_Result flow_moveStep(TorsaCore_Instance* instance, const TorsaCore_Location* from,
                               const TorsaCore_Location* to) {
  // Steps go between two slots of one path; a path end is not a slot.
  if (!isSlot(from) || !isSlot(to)) return TORSACORE_E_NOTHING_TO_MOVE;
  int32_t s = from->index;
  int32_t t = to->index;
  if (s / 8 != t / 8 || s == t) return TORSACORE_E_NOTHING_TO_MOVE;
  TorsaCore_Block_Record* record = nullptr;
  TorsaCore_Slot_Location at;
  if (blockAt(instance, s, &record, &at) < 0) return TORSACORE_E_NOTHING_TO_MOVE;
  TorsaCore_Dsp_Flow* flow = &instance->flow.data->dsps[at.dsp];
  if (stepToward(instance, record, &at, t % 8, t % 8 > s % 8) < 0) return TORSACORE_E_NOTHING_TO_MOVE;
  // The block stopped short when the split or join went past it instead
  // (the slot beyond it holds a model): the records stay, the branch
  // points follow.
  bool arrived = offsetOf(flow, &at) == t % 8;
  if (arrived) {
    TorsaCore_Position_Record kept = instance->slots[t];
    instance->slots[t] = instance->slots[s];
    instance->slots[s] = kept;
    flow_trackLooper(instance, from);
    flow_trackLooper(instance, to);
  }
  TorsaCore_Result r = flow_updateBranchState(instance, flow);
  if (r < 0) return r;
  r = flow_sendTempo(instance);
  if (r < 0) return r;
  return arrived ? TORSACORE_OK : TORSACORE_E_NOTHING_TO_MOVE;
}

TorsaCore_Result flow_moveAcross(TorsaCore_Instance* instance, const TorsaCore_Location* from,
                                 const TorsaCore_Location* to) {
  if (!isSlot(from) || !isSlot(to)) return TORSACORE_E_NOTHING_TO_MOVE;
  int32_t s = from->index;
  int32_t t = to->index;
  if (instance->slots[s].blockIndex == -1 || s == t) return TORSACORE_E_NOTHING_TO_MOVE;
  int32_t ds = s / 16;
  int32_t dt = t / 16;
  bool general = ds != dt || !onPathB(s) || !onPathB(t) || flow_pathBOccupied(instance, dt) > 1;
  if (general) {
    // The whole record of the slot goes: model, favourite, enabled state,
    // parameters, settings and an impulse response's name.
    TorsaCore_Image_Record record;
    std::memset(&record, 0, sizeof record);
    const TorsaCore_Location source = {TORSACORE_LOC_SLOT, s};
    TorsaCore_Result r = flow_readModelParams(instance, &source, RECORD_MODE_WHOLE, &record);
    if (r < 0) return r;
    bool looper = ds == dt && s == instance->looperSlot;
    bool leavesPathB = !looper && ds == dt && onPathB(s) && !onPathB(t) && flow_pathBOccupied(instance, ds) == 1;
    r = flow_clearSlot(instance, &source);
    if (r < 0) return r;
    if (leavesPathB) {
      // Path B is gone; its ends take the plain routing again.
      const TorsaCore_Location input = {TORSACORE_LOC_INPUT, 2 * ds + 1};
      const TorsaCore_Location output = {TORSACORE_LOC_OUTPUT, 2 * ds + 1};
      r = flow_setInputSource(instance, &input, 0);
      if (r < 0) return r;
      r = flow_setOutputSink(instance, &output, 0);
      if (r < 0) return r;
    }
    const TorsaCore_Location target = {TORSACORE_LOC_SLOT, t};
    r = flow_applyRecord(instance, &target, &record);
    if (r < 0) return r;
    return flow_sendTempo(instance);
  }
  // The only block on a path B moves along it: taking it off would take the
  // path away.
  TorsaCore_Block_Record* record = nullptr;
  TorsaCore_Slot_Location at;
  if (blockAt(instance, s, &record, &at) < 0) return TORSACORE_E_NOTHING_TO_MOVE;
  TorsaCore_Dsp_Flow* flow = &instance->flow.data->dsps[at.dsp];
  if (stepToward(instance, record, &at, t % 8, t % 8 > s % 8) < 0) return TORSACORE_E_NOTHING_TO_MOVE;
  if (offsetOf(flow, &at) != t % 8) return TORSACORE_E_NOTHING_TO_MOVE;
  instance->slots[t] = instance->slots[s];
  flow_emptyPositionRecord(&instance->slots[s]);
  flow_trackLooper(instance, from);
  flow_trackLooper(instance, to);
  return flow_sendTempo(instance);
}

TorsaCore_Result flow_movePaths(TorsaCore_Instance* instance, const TorsaCore_Location* from,
                                const TorsaCore_Location* to, int32_t map[TORSACORE_FLOW_POSITIONS]) {
  for (int32_t j = 0; j < TORSACORE_FLOW_POSITIONS; ++j) map[j] = j;
  if (!isSlot(from) || !isSlot(to)) return TORSACORE_E_NOTHING_TO_MOVE;
  int32_t s = from->index;
  int32_t t = to->index;
  if (instance->slots[s].blockIndex == -1 || s == t || s / 16 != t / 16) return TORSACORE_E_NOTHING_TO_MOVE;
  TorsaCore_Block_Record* record = nullptr;
  TorsaCore_Slot_Location at;
  TorsaCore_Result r = blockAt(instance, s, &record, &at);
  if (r < 0) return r;
  TorsaCore_Dsp_Flow* flow = &instance->flow.data->dsps[at.dsp];
  r = dspflow_applyChainOp(&instance->flow, &at, flow, record,
                           s < t ? TORSACORE_CHAIN_OP_SPLIT : TORSACORE_CHAIN_OP_TO_A);
  // Whatever the flow host did, the records follow it.
  TorsaCore_Result rebuilt = rebuildDspSlots(instance, s / 16, map);
  if (r < 0) return r;
  if (rebuilt < 0) return rebuilt;
  return flow_sendTempo(instance);
}

TorsaCore_Result flow_setModel(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                               const TorsaCore_Model_Record* model) {
  return flow_setModelAt(instance, location, model, false);
}

void ir_followMap(TorsaCore_Instance* instance, const int32_t map[TORSACORE_FLOW_POSITIONS]) {
  // New slots from the old ones all at once, so that a record never follows
  // two moves.
  int32_t slots[TORSACORE_IR_RECORDS];
  for (int32_t i = 0; i < TORSACORE_IR_RECORDS; ++i) {
    slots[i] = instance->irRecords[i].slot;
    if (slots[i] < 0 || slots[i] >= TORSACORE_FLOW_SLOT_COUNT) continue;
    int32_t target = map[slotPosition(slots[i])];
    TorsaCore_Location b;
    flow_decodePosition(target, &b);
    if (b.kind == TORSACORE_LOC_SLOT) slots[i] = b.index;
  }
  for (int32_t i = 0; i < TORSACORE_IR_RECORDS; ++i) instance->irRecords[i].slot = slots[i];
}
