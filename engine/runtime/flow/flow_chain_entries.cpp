// Chain entries of a DSP: where a path A slot lies, what the entries hold,
// and moving blocks from entry to entry.
#include "engine/runtime/flow/flow_edits.h"

namespace {

// A move into an entry that is already taken.
constexpr TorsaCore_Result kEntryTaken = TORSACORE_E_SYSTEM;

// Tells whether a block is linked into the entry. This is separate from TORSACORE_ENTRY_TAKEN,
// which dspflow_moveBlockToEntry sets on the target before linking.
bool linked(const TorsaCore_Chain_Entry& entry) { return (entry.flags & TORSACORE_ENTRY_LINKED) != 0; }

}  // namespace

// Chains 0, 1 and 3 lie end to end along path A. With length0 = 3 and length1 = 2, entry 1 of
// chain 1 is slot 4 and entry 0 of chain 3 is slot 5. Other chains use the entry number as it is.
int32_t dspflow_chainToSlot(const TorsaCore_Dsp_Flow* flow, const TorsaCore_Slot_Location* location) {
  switch (location->chain) {
    case 0: return location->entry;
    case 1: return flow->length0 + location->entry;
    case 3: return flow->length1 + flow->length0 + location->entry;
    default: return location->entry;
  }
}

void dspflow_slotToChain(const TorsaCore_Dsp_Flow* flow, int32_t slot, TorsaCore_Slot_Location* out) {
  out->dsp = flow->dsp;
  if (slot >= TORSACORE_FLOW_SLOTS) {
    out->chain = 1;
    return;
  }
  // Undoes dspflow_chainToSlot for path A by taking off the lengths of the chains before it: with
  // lengths 3 and 2, slot 4 gives chain 1, entry 1, and slot 6 gives chain 3, entry 1.
  if (slot < flow->length0) {
    out->chain = 0;
    out->entry = slot;
  } else if (slot < flow->length0 + flow->length1) {
    out->chain = 1;
    out->entry = slot - flow->length0;
  } else {
    out->chain = 3;
    out->entry = slot - flow->length0 - flow->length1;
  }
}

TorsaCore_Block_Record* dspflow_entryBlock(TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t entry) {
  if (chain < 0 || chain >= TORSACORE_FLOW_CHAINS || entry < 0 || entry >= TORSACORE_FLOW_SLOTS) return nullptr;
  return flow->chains[chain].entries[entry].block;
}

// An unknown DSP or a location out of range reads as not linked, so false does not prove that the
// entry exists and is free.
bool dspflow_slotLinked(TorsaCore_Flow_Host* host, const TorsaCore_Slot_Location* location) {
  TorsaCore_Dsp_Flow* flow = nullptr;
  if (dspflow_getDsp(host, location->dsp, &flow) < 0) return false;
  if (location->chain < 0 || location->chain >= TORSACORE_FLOW_CHAINS || location->entry < 0 ||
      location->entry >= TORSACORE_FLOW_SLOTS) {
    return false;
  }
  return linked(flow->chains[location->chain].entries[location->entry]);
}

TorsaCore_Flow_Chain* dspflow_chainOf(TorsaCore_Dsp_Flow* flow, int32_t chain) {
  if (chain < 0 || chain >= TORSACORE_FLOW_CHAINS) return nullptr;
  return &flow->chains[chain];
}

TorsaCore_Result dspflow_chainLength(const TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t* out) {
  switch (chain) {
    case 0: *out = flow->length0; return TORSACORE_OK;
    case 1: *out = flow->length1; return TORSACORE_OK;
    // Chain 2 has a fixed length, the full number of slots; dspflow_setChainLength accepts a
    // length for it and stores nothing.
    case 2: *out = TORSACORE_FLOW_SLOTS; return TORSACORE_OK;
    case 3: *out = flow->length3; return TORSACORE_OK;
    default: return TORSACORE_E_BAD_ARG;
  }
}

TorsaCore_Result dspflow_setChainLength(TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t value) {
  switch (chain) {
    case 0: flow->length0 = value; return TORSACORE_OK;
    case 1: flow->length1 = value; return TORSACORE_OK;
    case 2: return TORSACORE_OK;
    case 3: flow->length3 = value; return TORSACORE_OK;
    default: return TORSACORE_E_BAD_ARG;
  }
}

// Counts over the whole entry array, not just up to the chain's current length.
int32_t dspflow_chainBlockCount(const TorsaCore_Flow_Chain* chain) {
  int32_t n = 0;
  for (const TorsaCore_Chain_Entry& entry : chain->entries) {
    if (linked(entry)) ++n;
  }
  return n;
}

// Works backwards from the block's link: the distances from the start of the flow's chains and
// from the start of the chain's entries are the two indexes. The pointers must lie inside those
// arrays, so a block linked in another DSP is refused first.
TorsaCore_Result dspflow_blockPosition(const TorsaCore_Dsp_Flow* flow, const TorsaCore_Block_Record* block,
                                       int32_t* outChain, int32_t* outEntry) {
  const TorsaCore_Chain_Entry* entry = block->link;
  if (entry == nullptr || entry->chain == nullptr || entry->chain->dsp != flow) return TORSACORE_E_NOT_READY;
  const TorsaCore_Flow_Chain* chain = entry->chain;
  *outChain = static_cast<int32_t>(chain - flow->chains);
  *outEntry = static_cast<int32_t>(entry - chain->entries);
  return TORSACORE_OK;
}

// end is exclusive and cut to the array size. A start out of range or a range without a free entry
// gives -1.
int32_t dspflow_firstFreeFrom(const TorsaCore_Flow_Chain* chain, int32_t start, int32_t end) {
  if (start < 0 || start >= TORSACORE_FLOW_SLOTS) return -1;
  if (end > TORSACORE_FLOW_SLOTS) end = TORSACORE_FLOW_SLOTS;
  for (int32_t e = start; e < end; ++e) {
    if (!linked(chain->entries[e])) return e;
  }
  return -1;
}

// Searches downwards with last included, unlike the exclusive end of dspflow_firstFreeFrom.
int32_t dspflow_lastFreeUpTo(const TorsaCore_Flow_Chain* chain, int32_t last) {
  if (last < 0 || last >= TORSACORE_FLOW_SLOTS) return -1;
  for (int32_t e = last; e >= 0; --e) {
    if (!linked(chain->entries[e])) return e;
  }
  return -1;
}

// Looks to the right of a first and to the left only if that finds nothing, so a free entry
// further right wins over a closer one on the left. With a = 3 and length = 6 the order is 4, 5,
// 2, 1, 0. Entry a itself is not tested.
int32_t dspflow_nearestFree(const TorsaCore_Flow_Chain* chain, int32_t a, int32_t length) {
  if (length > TORSACORE_FLOW_SLOTS) length = TORSACORE_FLOW_SLOTS;
  if (a + 1 <= TORSACORE_FLOW_SLOTS - 1) {
    for (int32_t e = a + 1; e < length; ++e) {
      if (!linked(chain->entries[e])) return e;
    }
  }
  if (a >= 1 && a <= TORSACORE_FLOW_SLOTS) {
    for (int32_t e = a - 1; e >= 0; --e) {
      if (!linked(chain->entries[e])) return e;
    }
  }
  return -1;
}

// Takes the block out of its entry and links it into the target, with the old slot switched off
// before and the new one switched on after. The checks come first, so a refused move changes
// nothing.
TorsaCore_Result dspflow_moveBlockToEntry(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                          TorsaCore_Block_Record* block, int32_t chain, int32_t entry) {
  if (chain < 0 || chain >= TORSACORE_FLOW_CHAINS) return TORSACORE_E_BAD_ARG;
  if (block == nullptr || block->link == nullptr) return TORSACORE_E_NOT_READY;
  if (entry < 0 || entry >= TORSACORE_FLOW_SLOTS) return TORSACORE_E_BAD_ARG;
  TorsaCore_Chain_Entry* from = block->link;
  TorsaCore_Chain_Entry* to = &flow->chains[chain].entries[entry];
  // A taken target is refused before the block leaves its entry, so that a
  // refused move never leaves the block in no slot at all.
  if (to != from && (to->flags & TORSACORE_ENTRY_TAKEN) != 0) return kEntryTaken;
  TorsaCore_Result rc = dspflow_switchSlot(host, from, false);
  if (rc < 0) return rc;
  // from is a saved copy of the block's link, because the old entry is still needed after
  // unlinking, both to clear its flags and to put the block back.
  dspflow_unlinkEntry(from);
  from->flags &= ~(TORSACORE_ENTRY_TAKEN | TORSACORE_ENTRY_LINKED);
  // Set after the old entry's flags are cleared: when the target is the block's own entry, the
  // other order would wipe the mark again.
  to->flags |= TORSACORE_ENTRY_TAKEN;
  rc = dspflow_linkBlock(host, to, block);
  if (rc < 0) {
    // The block goes back where it was rather than out of the flow.
    to->flags &= ~TORSACORE_ENTRY_TAKEN;
    from->flags |= TORSACORE_ENTRY_TAKEN;
    // The old slot is switched on again only if linking back worked. The caller gets the error of
    // the failed move, not the outcome of the restore.
    if (dspflow_linkBlock(host, from, block) >= 0) dspflow_switchSlot(host, from, true);
    return rc;
  }
  return dspflow_switchSlot(host, to, true);
}

// Exchanges two blocks directly, without a free entry in between. After the null checks the
// sequence runs to its end even if a step fails, because stopping halfway could leave a block
// unlinked; the first error is kept and returned.
TorsaCore_Result dspflow_swapBlocks(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, TorsaCore_Block_Record* a,
                                    TorsaCore_Block_Record* b) {
  if (a == nullptr || b == nullptr || a->link == nullptr || b->link == nullptr) return TORSACORE_E_NOT_READY;
  TorsaCore_Chain_Entry* ea = a->link;
  TorsaCore_Chain_Entry* eb = b->link;
  TorsaCore_Result first = dspflow_switchSlot(host, ea, false);
  TorsaCore_Result rc = dspflow_switchSlot(host, eb, false);
  if (first >= 0 && rc < 0) first = rc;
  // Both entries are emptied before either block is linked again, so neither link meets an entry
  // that still holds the other block.
  dspflow_unlinkEntry(ea);
  dspflow_unlinkEntry(eb);
  rc = dspflow_linkBlock(host, ea, b);
  if (first >= 0 && rc < 0) first = rc;
  rc = dspflow_linkBlock(host, eb, a);
  if (first >= 0 && rc < 0) first = rc;
  // The edit flag covers the resending of both blocks' parameters and is cleared before the slots
  // are switched on.
  dspflow_setEditFlag(host, flow->dsp, true);
  rc = dspflow_resendBlockParams(host, b);
  if (first >= 0 && rc < 0) first = rc;
  rc = dspflow_resendBlockParams(host, a);
  if (first >= 0 && rc < 0) first = rc;
  dspflow_setEditFlag(host, flow->dsp, false);
  rc = dspflow_switchSlot(host, ea, true);
  if (first >= 0 && rc < 0) first = rc;
  rc = dspflow_switchSlot(host, eb, true);
  if (first >= 0 && rc < 0) first = rc;
  return first < 0 ? first : TORSACORE_OK;
}

// Moves up to n entries from the lowest upwards, keeping gaps: source firstSource + i goes to
// firstTarget + i. An error stops the run and leaves the blocks already moved in their new
// entries.
TorsaCore_Result dspflow_moveRunAscending(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t sourceChain,
                                          int32_t targetChain, int32_t firstSource, int32_t firstTarget, int32_t n) {
  if (sourceChain < 0 || sourceChain >= TORSACORE_FLOW_CHAINS) return TORSACORE_E_BAD_ARG;
  for (int32_t i = 0; i < n; ++i) {
    int32_t s = firstSource + i;
    // Past the end the later sources are out of range too, so the loop stops; below zero later
    // ones may still come into range, so it goes on.
    if (s >= TORSACORE_FLOW_SLOTS) break;
    if (s < 0) continue;
    TorsaCore_Chain_Entry& entry = flow->chains[sourceChain].entries[s];
    if (!linked(entry)) continue;
    TorsaCore_Result rc = dspflow_moveBlockToEntry(host, flow, entry.block, targetChain, firstTarget + i);
    if (rc < 0) return rc;
  }
  return TORSACORE_OK;
}

// The mirror of dspflow_moveRunAscending, from the highest entry down. Use it when source and
// target overlap and the target lies to the right, since each move then frees the entry that the
// next one needs.
TorsaCore_Result dspflow_moveRunDescending(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t sourceChain,
                                           int32_t targetChain, int32_t lastSource, int32_t lastTarget, int32_t n) {
  if (sourceChain < 0 || sourceChain >= TORSACORE_FLOW_CHAINS) return TORSACORE_E_BAD_ARG;
  for (int32_t i = 0; i < n; ++i) {
    int32_t s = lastSource - i;
    // The range tests are swapped against the ascending run: below zero nothing more can follow,
    // while a source past the end may still come into range.
    if (s < 0) break;
    if (s >= TORSACORE_FLOW_SLOTS) continue;
    TorsaCore_Chain_Entry& entry = flow->chains[sourceChain].entries[s];
    if (!linked(entry)) continue;
    TorsaCore_Result rc = dspflow_moveBlockToEntry(host, flow, entry.block, targetChain, lastTarget - i);
    if (rc < 0) return rc;
  }
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_shiftLeft(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t at,
                                   int32_t n) {
  // Closes the gap at entry at: with at = 2 and n = 3, entries 3, 4 and 5 go to 2, 3 and 4. Entry
  // 2 must be free if entry 3 holds a block, or the move is refused.
  return dspflow_moveRunAscending(host, flow, chain, chain, at + 1, at, n);
}

TorsaCore_Result dspflow_shiftRight(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t at,
                                    int32_t n) {
  // Moves the n entries before at one to the right: with at = 5 and n = 3, entries 4, 3 and 2 go
  // to 5, 4 and 3, in that order. This leaves entry 2 free for a block to be inserted.
  return dspflow_moveRunDescending(host, flow, chain, chain, at - 1, at, n);
}
