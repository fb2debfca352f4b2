// Placing a new block within the limits and the budget, removing blocks one
// by one or a whole DSP's, and the looper and path B queries.
#include "engine/runtime/flow/flow_edits.h"

namespace {

// Places, removes and finds blocks on a DSP. Changes made through the outer calls run while the
// DSP is muted, and its cost and state are recounted before the sound returns. Removal is layered:
// dspflow_removeBlock adds the edit and the mute, dspflow_unplaceBlock reports the old position
// and recounts, and dspflow_detachBlock releases the block and folds the DSP back to a single path
// when path B has become empty. The looper and location queries read the same records and chain
// links.
bool inUse(const TorsaCore_Block_Record& block) { return (block.flags & TORSACORE_RECORD_IN_USE) != 0; }

// The DSP's mute with its settling wait; a mute that fails takes its count
// back so that the DSP is not left counted as muted.
TorsaCore_Result muteFor(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow) {
  TorsaCore_Result rc = dspflow_muteDsp(host, flow, true);
  if (rc < 0) dspflow_setDspMuted(host, flow, false);
  return rc;
}

// `a` wins if it is an error: (-2, -5) gives -2, and (0, -5) gives -5. Both arguments are
// evaluated before the call, so a clean-up step passed as `b` runs even when `a` has failed.
TorsaCore_Result firstError(TorsaCore_Result a, TorsaCore_Result b) { return a < 0 ? a : b; }

}  // namespace

TorsaCore_Result dspflow_placeBlock(TorsaCore_Flow_Host* host, const TorsaCore_Slot_Location* location,
                                    const TorsaCore_Model_Key* model, int32_t* outIndex) {
  TorsaCore_Dsp_Flow* flow = nullptr;
  TorsaCore_Result rc = dspflow_getDsp(host, location->dsp, &flow);
  if (rc < 0) return rc;
  bool ok = true;
  // The limits and the budget are checked before the mute, so a refused block doesn't interrupt
  // the sound.
  rc = dspflow_checkModelLimits(host, flow, nullptr, model, &ok);
  if (rc < 0) return rc;
  if (!ok) {
    *outIndex = -1;
    return dspflow_isLooperKind(model->blockKind) ? TORSACORE_E_NO_LOOPER_RECORD : TORSACORE_E_NO_ROOM;
  }
  if (!host->data->limitsOff) {
    int32_t cost = 0;
    rc = catalog_getModelCost(model, &cost);
    if (rc < 0) return rc;
    // Added in 64 bits so that the sum can't overflow. A block that brings the total exactly to
    // the budget still fits.
    if (static_cast<int64_t>(flow->usedCost) + cost > TORSACORE_FLOW_COST_BUDGET) {
      *outIndex = -1;
      return TORSACORE_E_NO_ROOM;
    }
  }
  rc = muteFor(host, flow);
  if (rc < 0) return rc;
  dspflow_setEditFlag(host, flow->dsp, true);
  TorsaCore_Block_Record* block = nullptr;
  rc = dspflow_linkNewBlock(host, flow, location->chain, location->entry, model, &block);
  // Recounts even if linking failed, since the attempt may have changed the DSP. The linking error
  // is the one reported.
  TorsaCore_Result recount = dspflow_recountDsp(flow);
  if (rc >= 0) rc = recount;
  if (rc >= 0) *outIndex = block->head.index;
  // From the mute on there is no early return, so the edit flag and the mute are taken back on
  // success and on failure alike.
  dspflow_setEditFlag(host, flow->dsp, false);
  dspflow_setDspMuted(host, flow, false);
  return rc < 0 ? rc : TORSACORE_OK;
}

TorsaCore_Result dspflow_reallocRecord(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                       TorsaCore_Block_Record* block, int32_t kind) {
  // A record without a link has no entry that the new record could take over.
  if (kind < 1 || kind > 30 || block->link == nullptr) return TORSACORE_E_NO_ROOM;
  TorsaCore_Chain_Entry* entry = block->link;
  const int32_t index = block->head.index;
  dspflow_unlinkEntry(entry);
  // The old record is given up before the new one is allocated; otherwise the block would need two
  // records at the same time.
  block->flags &= ~TORSACORE_RECORD_IN_USE;
  TorsaCore_Block_Record* fresh = dspflow_allocBlockRecord(host, flow, kind);
  if (fresh == nullptr) {
    // The entry keeps the block it had.
    block->flags |= TORSACORE_RECORD_IN_USE;
    dspflow_linkBlock(host, entry, block);
    return TORSACORE_E_NO_ROOM;
  }
  dspflow_linkBlock(host, entry, fresh);
  // The block's index now leads to the fresh record, so callers can go on using the index, but not
  // a pointer to the old record. No model is loaded here.
  dspflow_putBlock(host, index, &fresh->head);
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_removeBlock(TorsaCore_Flow_Host* host, int32_t index, bool keepLooper) {
  TorsaCore_Result rc = dspflow_beginEdit(host);
  if (rc < 0) return rc;
  TorsaCore_Placed_Block* placed = nullptr;
  rc = dspflow_getPlacedBlock(host, index, &placed);
  TorsaCore_Dsp_Flow* flow = nullptr;
  // Each step runs only if the one before succeeded, and every way out passes the single
  // dspflow_endEdit below.
  if (rc >= 0) rc = dspflow_getDsp(host, placed->dsp, &flow);
  if (rc >= 0) rc = muteFor(host, flow);
  if (rc >= 0) {
    TorsaCore_Slot_Location location;
    bool collapsed = false;
    rc = dspflow_unplaceBlock(host, index, keepLooper, &location, &collapsed);
    // Unmutes even if the removal failed. This stands inside the branch because a failed muteFor
    // has already taken its own count back.
    rc = firstError(rc, dspflow_setDspMuted(host, flow, false));
  }
  dspflow_endEdit(host);
  return rc < 0 ? rc : TORSACORE_OK;
}

TorsaCore_Result dspflow_unplaceBlock(TorsaCore_Flow_Host* host, int32_t index, bool keepLooper,
                                      TorsaCore_Slot_Location* outLocation, bool* outCollapsed) {
  *outCollapsed = false;
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result rc = dspflow_getPlacedBlock(host, index, &placed);
  if (rc < 0) return rc;
  if (placed->kind != TORSACORE_PLACED_BLOCK) return TORSACORE_E_BAD_ARG;
  auto* block = reinterpret_cast<TorsaCore_Block_Record*>(placed);
  if (block->link == nullptr) return TORSACORE_E_NOT_READY;
  // The DSP and the position are read through the link, so this has to happen before the block is
  // detached.
  TorsaCore_Dsp_Flow* flow = block->link->chain->dsp;
  outLocation->dsp = flow->dsp;
  rc = dspflow_blockPosition(flow, block, &outLocation->chain, &outLocation->entry);
  if (rc < 0) return rc;
  rc = dspflow_detachBlock(host, flow, keepLooper, block, outCollapsed);
  return firstError(rc, dspflow_recountDsp(flow));
}

TorsaCore_Result dspflow_detachBlock(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, bool keepLooper,
                                     TorsaCore_Block_Record* block, bool* outCollapsed) {
  *outCollapsed = false;
  if (block == nullptr) return TORSACORE_E_BAD_ARG;
  // With keepLooper set, a looper is refused and stays where it is.
  if (keepLooper && dspflow_isLooperKind(block->blockKind)) return TORSACORE_E_BAD_ARG;
  int32_t chain = 0;
  int32_t entry = 0;
  TorsaCore_Result rc = dspflow_blockPosition(flow, block, &chain, &entry);
  if (rc < 0) return rc;
  // Has to be counted before the release: the last block on chain 2 gives 1 here, but would give 0
  // afterwards.
  const bool lastOnB = chain == 2 && dspflow_chainBlockCount(&flow->chains[2]) == 1;
  rc = dspflow_releaseBlock(host, block);
  // The path is folded only after a successful release, so an error leaves both the path and
  // outCollapsed alone.
  if (!lastOnB || rc < 0) return rc;
  rc = dspflow_collapseToSinglePath(host, flow);
  *outCollapsed = rc >= 0;
  return rc;
}

TorsaCore_Result dspflow_clearDsp(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, bool keepLooper) {
  for (TorsaCore_Block_Record& record : flow->records) {
    if (!inUse(record)) continue;
    TorsaCore_Block_Record* block = nullptr;
    TorsaCore_Result rc = dspflow_getBlock(host, record.head.index, &block);
    if (rc == TORSACORE_E_BAD_KIND) rc = TORSACORE_E_BAD_ARG;
    if (rc < 0) return rc;
    // The index table must lead back to this very record; otherwise the detach would act on a
    // different block.
    if (block != &record) return TORSACORE_E_BAD_ARG;
    if (block->link == nullptr) return TORSACORE_E_NOT_READY;
    bool collapsed = false;
    rc = dspflow_detachBlock(host, flow, keepLooper, block, &collapsed);
    TorsaCore_Result recount = dspflow_recountDsp(flow);
    if (rc < 0) return rc;
    if (recount < 0) return recount;
  }
  dspflow_resetPlacedDefaults(host, flow);
  // Reached only when every record in use was detached without an error. The lengths and the
  // topology are written last, so they hold whatever the steps above did.
  flow->length0 = 0;
  flow->length1 = TORSACORE_FLOW_SLOTS;
  flow->length3 = 0;
  flow->topology = 0;
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_removeKindFromDsp(TorsaCore_Flow_Host* host, int32_t dsp, int32_t kind) {
  TorsaCore_Dsp_Flow* flow = nullptr;
  TorsaCore_Result rc = dspflow_getDsp(host, dsp, &flow);
  if (rc < 0) return rc;
  bool any = false;
  for (int32_t k = 0; k < TORSACORE_FLOW_ORDINARY; ++k) {
    TorsaCore_Block_Record& record = flow->records[k];
    if (!inUse(record) || record.blockKind != kind) continue;
    any = true;
    TorsaCore_Slot_Location location;
    bool collapsed = false;
    // The loop goes on because several blocks of the kind may be placed. Records stay at their
    // places in the array, so removing one doesn't shift the next.
    rc = dspflow_unplaceBlock(host, record.head.index, false, &location, &collapsed);
    if (rc < 0) return rc;
  }
  if (any) return rc;
  const int32_t source = flow->input[0].route;
  // Only when no block of the kind was found is the first input looked at. A route from 7 to 12 is
  // replaced by source 1 on DSP 0 and by source 0 on any other, so route 9 on DSP 1 becomes 0.
  if (source >= 7 && source <= 12) return dspflow_setInputSource(host, flow, 0, dsp == 0 ? 1 : 0);
  return TORSACORE_OK;
}

// Gives the first looper in record order, which need not be the order on the path. `out` is left
// untouched when there is none.
bool dspflow_findLooper(TorsaCore_Dsp_Flow* flow, TorsaCore_Block_Record** out) {
  for (int32_t k = 0; k < TORSACORE_FLOW_ORDINARY; ++k) {
    TorsaCore_Block_Record& record = flow->records[k];
    if (inUse(record) && dspflow_isLooperKind(record.blockKind)) {
      *out = &record;
      return true;
    }
  }
  return false;
}

TorsaCore_Result dspflow_findLooperAnywhere(TorsaCore_Flow_Host* host, int32_t* outIndex,
                                            TorsaCore_Dsp_Flow** outDsp) {
  *outIndex = -1;
  // Success doesn't mean that a looper was found; outIndex stays -1 if not. outDsp then names the
  // last DSP searched, so test the index first.
  for (int32_t d = 0; d < host->data->dspCount; ++d) {
    TorsaCore_Dsp_Flow* flow = &host->data->dsps[d];
    *outDsp = flow;
    TorsaCore_Block_Record* looper = nullptr;
    if (dspflow_findLooper(flow, &looper)) {
      *outIndex = looper->head.index;
      return TORSACORE_OK;
    }
  }
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_moveLooperTo(TorsaCore_Flow_Host* host, const TorsaCore_Slot_Location* location,
                                      int32_t* outIndex) {
  TorsaCore_Dsp_Flow* flow = nullptr;
  dspflow_findLooperAnywhere(host, outIndex, &flow);
  // Having no looper counts as success, with outIndex at -1 to tell the caller.
  if (*outIndex < 0) return TORSACORE_OK;
  TorsaCore_Block_Record* looper = nullptr;
  TorsaCore_Result rc = dspflow_getBlock(host, *outIndex, &looper);
  if (rc < 0) return rc;
  int32_t chain = -1;
  int32_t entry = -1;
  // If the position can't be found, the test fails and the move is tried. Only a looper already at
  // the wanted DSP, chain and entry returns early.
  if (dspflow_blockPosition(flow, looper, &chain, &entry) >= 0 && flow->dsp == location->dsp &&
      chain == location->chain && entry == location->entry) {
    return TORSACORE_OK;
  }
  return dspflow_moveBlockToEntry(host, flow, looper, location->chain, location->entry);
}

// The result is either a negative error or the number of blocks itself, so callers must not
// compare it with TORSACORE_OK to test for success.
TorsaCore_Result dspflow_countPathBBlocks(TorsaCore_Flow_Host* host, int32_t dsp) {
  TorsaCore_Dsp_Flow* flow = nullptr;
  TorsaCore_Result rc = dspflow_getDsp(host, dsp, &flow);
  if (rc < 0) return rc;
  rc = dspflow_beginRead(host);
  if (rc < 0) return rc;
  int32_t n = 0;
  for (const TorsaCore_Chain_Entry& entry : flow->chains[2].entries) {
    if (entry.block != nullptr && entry.block->blockKind != 0) ++n;
  }
  dspflow_endRead(host);
  return n;
}

TorsaCore_Result dspflow_blockLocation(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Slot_Location* out) {
  TorsaCore_Block_Record* block = nullptr;
  TorsaCore_Result rc = dspflow_getBlock(host, index, &block);
  if (rc < 0) return rc;
  // A block that isn't linked into a chain has no location, and its DSP is reached only through
  // that link.
  if (block->link == nullptr) return TORSACORE_E_NOT_READY;
  TorsaCore_Dsp_Flow* flow = block->link->chain->dsp;
  out->dsp = flow->dsp;
  return dspflow_blockPosition(flow, block, &out->chain, &out->entry);
}
