// Chain entries and path routing: switching slots, linking blocks into
// them, placing, releasing and re-modelling blocks, and the path inputs'
// sources and outputs' sinks.
#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/flow/flow_host.h"

namespace {

// Puts blocks into chain entries, takes them out, swaps their models and sets path routes. A
// linked block and its entry point at each other, and linking and unlinking change both sides
// together. Placing loads the model, takes the entry, links, switches on and registers; releasing
// undoes this. A model change happens with the DSP muted and keeps the entry and the table index,
// even if the block has to move to another record.
bool needsSpare(int32_t kind) { return kind >= 16 && kind <= 18; }

// The table entry is cleared only if it still points to this very block, so an index now held by
// another record is left alone.
void freeRecord(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block) {
  TorsaCore_Placed_Block* at = nullptr;
  if (dspflow_getPlacedBlock(host, block->head.index, &at) == TORSACORE_OK && at == &block->head) {
    host->edit->table[block->head.index] = nullptr;
  }
  // Blocks of kinds 19 and 20 give their half node its default model back
  // rather than leave theirs loaded in a free record. The record is freed
  // whatever the engine answers.
  if ((block->blockKind == 19 || block->blockKind == 20) && block->half[0] != nullptr) {
    dspctx_loadDefaultModel(host->dsp, block->half[0]);
  }
  block->flags &= ~TORSACORE_RECORD_IN_USE;
}

// Inputs accept sources 0 to 16 and outputs accept sinks 0 to 12, on path 0 or 1. The route is
// stored before the engine is told, and the counters are rebuilt even if the engine refuses; its
// error then takes precedence over one from the recount.
TorsaCore_Result setRoute(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t path, int32_t value,
                          bool output) {
  int32_t dsp = 0;
  if (dspflow_dspIndexOf(host, flow, &dsp) < 0 || path < 0 || path > 1) return TORSACORE_E_BAD_ARG;
  if (value < 0 || value > (output ? 12 : 16)) return TORSACORE_E_BAD_ARG;
  TorsaCore_Flow_Port* port = output ? &flow->output[path] : &flow->input[path];
  port->route = value;
  port->head.kind = output ? TORSACORE_PLACED_OUTPUT : TORSACORE_PLACED_INPUT;
  int32_t param = output ? (path == 0 ? TORSACORE_DSP_OUTPUT_A : TORSACORE_DSP_OUTPUT_B)
                         : (path == 0 ? TORSACORE_DSP_INPUT_A : TORSACORE_DSP_INPUT_B);
  TorsaCore_Value v;
  dspflow_makeIntValue(&v, value);
  TorsaCore_Result rc = dspctx_setNodeValue(flow->node, flow->inlets[param], &v);
  TorsaCore_Result recount = dspflow_recountDsp(flow);
  return rc < 0 ? rc : recount;
}

}  // namespace

TorsaCore_Result dspflow_switchSlot(TorsaCore_Flow_Host*, TorsaCore_Chain_Entry* entry, bool on) {
  TorsaCore_Dsp_Flow* flow = entry->chain->dsp;
  TorsaCore_Value value;
  // The inlet works inverted: 0 switches the slot on and 1 switches it off.
  dspflow_makeIntValue(&value, on ? 0 : 1);
  TorsaCore_Result rc = dspctx_setNodeValue(flow->node, entry->inlet, &value);
  if (rc < 0) return rc;
  // The flag follows only after the engine accepted the value, so a refused switch leaves it as it
  // was.
  entry->flags = on ? (entry->flags | TORSACORE_ENTRY_ON) : (entry->flags & ~TORSACORE_ENTRY_ON);
  return rc;
}

TorsaCore_Result dspflow_linkBlock(TorsaCore_Flow_Host* host, TorsaCore_Chain_Entry* entry,
                                   TorsaCore_Block_Record* block) {
  // A block can sit in one entry at a time and must be unlinked before it is linked elsewhere.
  // Only the block's side is tested, so the caller has to see that the entry is empty.
  if (block->link != nullptr) return TORSACORE_E_NOT_READY;
  // Connecting comes first so that a failure leaves both records unchanged.
  TorsaCore_Result rc = dspctx_connectNodes(host->dsp, entry->slotNode, block->head.node);
  if (rc < 0) return rc;
  block->link = entry;
  entry->block = block;
  block->flags |= TORSACORE_RECORD_LINKED;
  entry->flags |= TORSACORE_ENTRY_LINKED;
  return TORSACORE_OK;
}

// Changes the records only and makes no engine call, so callers switch the slot off separately. An
// entry without a block is fine.
void dspflow_unlinkEntry(TorsaCore_Chain_Entry* entry) {
  if (entry->block != nullptr) {
    entry->block->flags &= ~TORSACORE_RECORD_LINKED;
    entry->block->link = nullptr;
  }
  entry->flags &= ~TORSACORE_ENTRY_LINKED;
  entry->block = nullptr;
}

TorsaCore_Result dspflow_setInputSource(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t path,
                                        int32_t source) {
  return setRoute(host, flow, path, source, false);
}

TorsaCore_Result dspflow_setOutputSink(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t path,
                                       int32_t sink) {
  return setRoute(host, flow, path, sink, true);
}

// On success out receives the block; on failure it is not written.
TorsaCore_Result dspflow_linkNewBlock(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain,
                                      int32_t entry, const TorsaCore_Model_Key* model, TorsaCore_Block_Record** out) {
  if (chain < 0 || chain >= TORSACORE_FLOW_CHAINS || entry < 0 || entry >= TORSACORE_FLOW_SLOTS) {
    return TORSACORE_E_BAD_ARG;
  }
  if (model->blockKind < 1 || model->blockKind > 30) return TORSACORE_E_NO_ROOM;
  TorsaCore_Block_Record* block = dspflow_allocBlockRecord(host, flow, model->blockKind);
  if (block == nullptr) return TORSACORE_E_NO_ROOM;
  // A reused record may still carry its former index. With -1 in place, freeing it after a failed
  // load does not touch the table entry of another block.
  block->head.index = -1;
  TorsaCore_Result rc = dspflow_loadBlockModel(host, block, model);
  if (rc < 0) {
    freeRecord(host, block);
    return rc;
  }
  TorsaCore_Chain_Entry* slot = &flow->chains[chain].entries[entry];
  // The entry is tested after the model load, so a taken entry costs the new record, which is
  // given back.
  if (slot->flags & TORSACORE_ENTRY_TAKEN) {
    freeRecord(host, block);
    return TORSACORE_E_NO_ROOM;
  }
  slot->flags |= TORSACORE_ENTRY_TAKEN;
  rc = dspflow_linkBlock(host, slot, block);
  if (rc < 0) {
    freeRecord(host, block);
    slot->flags &= ~TORSACORE_ENTRY_TAKEN;
    return rc;
  }
  rc = dspflow_switchSlot(host, slot, true);
  if (rc < 0) return rc;
  dspflow_resetSwitchRecords(block);
  rc = dspflow_registerBlock(host, &block->head);
  if (rc < 0) return rc;
  *out = block;
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_releaseBlock(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block) {
  // Kept in a local because unlinking clears the block's link.
  TorsaCore_Chain_Entry* entry = block->link;
  if (entry == nullptr) return TORSACORE_E_NOT_READY;
  // The release goes through even if the engine refuses the switch; the error is only reported at
  // the end.
  TorsaCore_Result rc = dspflow_switchSlot(host, entry, false);
  if (block->blockKind == 22) block->head.enabled = 0;
  dspflow_resetSwitchRecords(block);
  dspflow_unlinkEntry(entry);
  // Unlinking leaves the taken flag set, and without this line the entry could not be used for a
  // new block.
  entry->flags &= ~(TORSACORE_ENTRY_TAKEN | TORSACORE_ENTRY_LINKED);
  freeRecord(host, block);
  return rc;
}

// Errors found before muting leave the block as it was. Once the slot is being switched, the later
// steps run regardless, and the first error is what gets returned. The last argument is not used.
TorsaCore_Result dspflow_changeBlockModel(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Model_Key* model,
                                          bool) {
  TorsaCore_Block_Record* block = nullptr;
  TorsaCore_Result rc = dspflow_getBlock(host, index, &block);
  if (rc < 0) return rc;
  TorsaCore_Dsp_Flow* flow = dspflow_blockDsp(host, block);
  TorsaCore_Chain_Entry* entry = block->link;
  if (flow == nullptr || entry == nullptr) return TORSACORE_E_NOT_READY;
  bool fits = true;
  rc = dspflow_checkModelLimits(host, flow, block, model, &fits);
  if (rc < 0) return rc;
  if (!fits) return TORSACORE_E_NO_ROOM;
  rc = dspflow_muteDsp(host, flow, true);
  if (rc < 0) {
    dspflow_setDspMuted(host, flow, false);
    return rc;
  }

  TorsaCore_Model_Key previous;
  // Taken now because a later load or a new record overwrites these fields.
  dspflow_getBlockModelRecord(block, &previous);
  TorsaCore_Block_Record* target = block;
  // A new record is needed only when the change crosses the border of the spare kinds: 5 to 16
  // moves the block, while 16 to 18 or 5 to 20 stays in place.
  if (needsSpare(block->blockKind) != needsSpare(model->blockKind)) {
    dspflow_unlinkEntry(entry);
    // Freed first so that its own place counts as room. Going from 16 to 5 with the ordinary
    // records full can return this same spare record, and target then equals block.
    block->flags &= ~TORSACORE_RECORD_IN_USE;
    target = (model->blockKind >= 1 && model->blockKind <= 30)
                 ? dspflow_allocBlockRecord(host, flow, model->blockKind) : nullptr;
    if (target == nullptr) {
      // The slot keeps the block it had.
      block->flags |= TORSACORE_RECORD_IN_USE;
      dspflow_linkBlock(host, entry, block);
      dspflow_setDspMuted(host, flow, false);
      return TORSACORE_E_NO_ROOM;
    }
    // Taking a record does not set its enabled state, so it is carried over here.
    target->head.enabled = block->head.enabled;
    dspflow_linkBlock(host, entry, target);
    // Callers keep using the same index, which now leads to the new record.
    dspflow_putBlock(host, index, &target->head);
  }
  TorsaCore_Result first = dspflow_switchSlot(host, entry, false);
  dspflow_setEditFlag(host, 0, true);
  rc = dspflow_loadBlockModel(host, target, model);
  if (rc < 0) {
    if (first >= 0) first = rc;
    // A model that did not load leaves the slot with the block's old model.
    if (target != block) {
      dspflow_unlinkEntry(entry);
      // The new record is given up and the old one regains its flag, link and index.
      target->flags &= ~TORSACORE_RECORD_IN_USE;
      block->flags |= TORSACORE_RECORD_IN_USE;
      dspflow_linkBlock(host, entry, block);
      dspflow_putBlock(host, index, &block->head);
    } else {
      // Here the old model was loaded over in the same record, so it is brought back from the
      // saved key.
      dspflow_loadBlockModel(host, block, &previous);
    }
  }
  rc = dspflow_switchSlot(host, entry, true);
  if (first >= 0 && rc < 0) first = rc;
  dspflow_setEditFlag(host, 0, false);
  // Block kind and cost may have changed, and the DSP's counters depend on both.
  rc = dspflow_recountDsp(flow);
  if (first >= 0 && rc < 0) first = rc;
  dspflow_setDspMuted(host, flow, false);
  return first < 0 ? first : TORSACORE_OK;
}
