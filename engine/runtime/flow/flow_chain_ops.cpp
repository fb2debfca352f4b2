// The four chain operations by which the flow layer moves a block one step:
// one slot toward the input or the output (across the split or the join
// when the block stands next to one), and between the two paths at the same
// slot number.
#include "engine/runtime/flow/flow_edits.h"

namespace {

// An entry outside 0..7 counts as not linked, and the array is not read for it.
bool linked(const TorsaCore_Flow_Chain& chain, int32_t entry) {
  return entry >= 0 && entry < TORSACORE_FLOW_SLOTS &&
         (chain.entries[entry].flags & TORSACORE_ENTRY_LINKED) != 0;
}

// Moves the linked entries b, b - 1, ..., a of a chain each one entry later.
TorsaCore_Result shiftRightOver(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t a,
                                int32_t b) {
  // An empty run is normal here, for example when room is made just past the last entry of a
  // chain.
  if (b < a) return TORSACORE_OK;
  // Latest entry first, since each target must be vacant: a = 2, b = 4 moves 4 to 5, 3 to 4 and 2
  // to 3, leaving 2 free. Entry b + 1 has to be free beforehand.
  return dspflow_moveRunDescending(host, flow, chain, chain, b, b + 1, b - a + 1);
}

// Moves the linked entries g + 1 .. length - 1 of a chain each one entry
// earlier.
TorsaCore_Result closeGap(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t g,
                          int32_t length) {
  if (length - 1 - g <= 0) return TORSACORE_OK;
  // Entry g must already be empty. With g = 1 and length = 4, entries 2 and 3 move to 1 and 2. The
  // stored length is not changed here; callers lower it afterwards.
  return dspflow_moveRunAscending(host, flow, chain, chain, g + 1, g, length - 1 - g);
}

// Returns a reference so callers can change the length in place. Chain 2 has no length field and
// would fall through to length1, so pass only 0, 1 or 3.
int32_t& lengthOf(TorsaCore_Dsp_Flow* flow, int32_t chain) {
  return chain == 0 ? flow->length0 : chain == 3 ? flow->length3 : flow->length1;
}

// Op 0 from the first entry of chain `from` into the segment `into` before it.
TorsaCore_Result leftAcross(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, TorsaCore_Block_Record* block,
                            int32_t into, int32_t from) {
  int32_t& before = lengthOf(flow, into);
  int32_t& after = lengthOf(flow, from);
  const int32_t l = before;
  const int32_t last = l > 0 ? l - 1 : 0;
  TorsaCore_Result rc;
  // When the last entry of `into` is taken, the boundary moves instead of the block: with lengths
  // 3 and 5 the block goes to entry 3 of `into`, the rest of `from` closes up, and the lengths
  // become 4 and 4. Entry l exists because `from` holds at least this block, so l is at most 7.
  if (linked(flow->chains[into], last)) {
    rc = dspflow_moveBlockToEntry(host, flow, block, into, l);
    if (rc < 0) return rc;
  } else {
    rc = dspflow_moveBlockToEntry(host, flow, block, into, last);
    if (rc < 0) return rc;
    // A free last entry in a non-empty segment takes the block with both lengths unchanged. Only
    // an empty segment goes on, to grow from 0 to 1.
    if (l > 0) return TORSACORE_OK;
  }
  // Runs after the block has left entry 0 and before `after` is lowered, because the old length
  // bounds the entries to move.
  rc = closeGap(host, flow, from, 0, after);
  if (rc < 0) return rc;
  before += 1;
  after -= 1;
  return TORSACORE_OK;
}

// Moves chain t's entries from `at` on one entry later, making room at `at`.
TorsaCore_Result makeRoom(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t t, int32_t at,
                          int32_t oldLength) {
  return shiftRightOver(host, flow, t, at, oldLength - 1);
}

// Moves the entries between a free entry h and i one entry toward h.
TorsaCore_Result shiftToward(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t h,
                             int32_t i) {
  // Both branches leave i free. With h = 2, i = 5, entries 3, 4, 5 move to 2, 3, 4; with h = 6, i
  // = 3, entries 5, 4, 3 move to 6, 5, 4.
  if (h < i) return dspflow_moveRunAscending(host, flow, chain, chain, h + 1, h, i - h);
  return shiftRightOver(host, flow, chain, i, h - 1);
}

}  // namespace

TorsaCore_Result dspflow_chainOpLeft(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                     TorsaCore_Block_Record* block) {
  if (block == nullptr) return TORSACORE_E_BAD_ARG;
  int32_t c = 0;
  int32_t e = 0;
  TorsaCore_Result rc = dspflow_blockPosition(flow, block, &c, &e);
  if (rc < 0) return rc;
  if (e >= 1) {
    TorsaCore_Block_Record* neighbour = dspflow_entryBlock(flow, c, e - 1);
    // A taken neighbour changes places with the block, while an empty entry simply receives it;
    // neither touches the lengths.
    if (linked(flow->chains[c], e - 1)) return dspflow_swapBlocks(host, flow, block, neighbour);
    return dspflow_moveBlockToEntry(host, flow, block, c, e - 1);
  }
  if (c == 1) {
    // Chain 0 can be entered from chain 1 in topologies 1 and 2 only; the matching test in
    // dspflow_chainOpRight opens chain 3 in 1 and 3.
    if (flow->topology == 0 || flow->topology == 3 || flow->topology == 4) return TORSACORE_E_NOT_READY;
    return leftAcross(host, flow, block, 0, 1);
  }
  if (c == 3) return leftAcross(host, flow, block, 1, 3);
  // The first entry of chain 0 or of path B has nothing before it to move into.
  return TORSACORE_E_NOT_READY;
}

TorsaCore_Result dspflow_chainOpRight(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                      TorsaCore_Block_Record* block) {
  if (block == nullptr) return TORSACORE_E_BAD_ARG;
  int32_t c = 0;
  int32_t e = 0;
  TorsaCore_Result rc = dspflow_blockPosition(flow, block, &c, &e);
  if (rc < 0) return rc;
  int32_t length = 0;
  dspflow_chainLength(flow, c, &length);
  if (e < length - 1) {
    TorsaCore_Block_Record* neighbour = dspflow_entryBlock(flow, c, e + 1);
    if (linked(flow->chains[c], e + 1)) return dspflow_swapBlocks(host, flow, block, neighbour);
    return dspflow_moveBlockToEntry(host, flow, block, c, e + 1);
  }
  if (c == 0) {
    const int32_t l1 = flow->length1;
    // An empty chain 1 takes over the last slot of chain 0, so the block crosses the split without
    // changing its place along path A.
    if (l1 == 0) {
      flow->length0 -= 1;
      flow->length1 = 1;
    } else if (linked(flow->chains[1], 0)) {
      // With lengths 4 and 4, chain 1's entries 0..3 move to 1..4 and the lengths become 3 and 5.
      // The vacated entry of chain 0 was its last, so shortening drops it and no gap needs
      // closing. If entry 0 is free, neither length changes.
      rc = shiftRightOver(host, flow, 1, 0, l1 - 1);
      if (rc < 0) return rc;
      flow->length1 += 1;
      flow->length0 -= 1;
    }
    return dspflow_moveBlockToEntry(host, flow, block, 1, 0);
  }
  if (c == 1) {
    if (flow->topology == 0 || flow->topology == 2 || flow->topology == 4) return TORSACORE_E_NOT_READY;
    const int32_t l3 = flow->length3;
    // Same three cases as at the split, now between chains 1 and 3.
    if (l3 == 0) {
      flow->length3 = 1;
      flow->length1 -= 1;
    } else if (linked(flow->chains[3], 0)) {
      rc = shiftRightOver(host, flow, 3, 0, l3 - 1);
      if (rc < 0) return rc;
      flow->length3 += 1;
      flow->length1 -= 1;
    }
    return dspflow_moveBlockToEntry(host, flow, block, 3, 0);
  }
  return TORSACORE_E_NOT_READY;
}

TorsaCore_Result dspflow_chainOpSplit(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                      TorsaCore_Block_Record* block) {
  if (block == nullptr) return TORSACORE_E_BAD_ARG;
  int32_t c = 0;
  int32_t e = 0;
  TorsaCore_Result rc = dspflow_blockPosition(flow, block, &c, &e);
  if (rc < 0) return rc;
  if (c == 2) return TORSACORE_E_NOT_READY;
  TorsaCore_Flow_Chain& b = flow->chains[2];
  if (flow->topology != 0) {
    TorsaCore_Slot_Location at = {flow->dsp, c, e};
    const int32_t s = dspflow_chainToSlot(flow, &at);
    // The block keeps its slot number on path B, so a block already there is pushed toward the
    // nearest free entry. The move fails only when all eight entries are taken.
    if (linked(b, s)) {
      const int32_t d = dspflow_nearestFree(&b, s, TORSACORE_FLOW_SLOTS);
      if (d < 0 || d > 7) return TORSACORE_E_NOT_READY;
      rc = shiftToward(host, flow, 2, d, s);
      if (rc < 0) return rc;
    }
    return dspflow_moveBlockToEntry(host, flow, block, 2, s);
  }
  // A single path gets a split and a join around the block's slot.
  flow->length0 = e;
  // On a single path chain 1 holds all eight slots, so these two lengths still add up to 8. For e
  // = 3 they are 3 and 5.
  flow->length1 = TORSACORE_FLOW_SLOTS - e;
  // The entries before the block must leave chain 1 first, because the next run moves entries
  // e..7, the block included, down onto 0..7 - e.
  rc = dspflow_moveRunAscending(host, flow, 1, 0, 0, 0, e);
  if (rc < 0) return rc;
  rc = dspflow_moveRunAscending(host, flow, 1, 1, e, 0, TORSACORE_FLOW_SLOTS - e);
  if (rc < 0) return rc;
  rc = dspflow_moveBlockToEntry(host, flow, block, 2, e);
  if (rc < 0) return rc;
  rc = dspflow_setInputSource(host, flow, 1, 0);
  if (rc < 0) return rc;
  rc = dspflow_setOutputSink(host, flow, 1, 0);
  if (rc < 0) return rc;
  rc = dspflow_setSplitActive(flow, true);
  if (rc < 0) return rc;
  rc = dspflow_setJoinActive(flow, true);
  if (rc < 0) return rc;
  flow->split.head.enabled |= 1u;
  flow->join.head.enabled |= 1u;
  // Written only once every step that can fail has succeeded.
  flow->topology = 1;
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_chainOpToPathA(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                        TorsaCore_Block_Record* block) {
  if (block == nullptr) return TORSACORE_E_BAD_ARG;
  int32_t c = 0;
  int32_t s = 0;
  TorsaCore_Result rc = dspflow_blockPosition(flow, block, &c, &s);
  if (rc < 0) return rc;
  if (c != 2) return TORSACORE_E_NOT_READY;
  // Counted before the move: 1 means this block is the last on path B, which leads to the collapse
  // at the end.
  const int32_t onB = dspflow_chainBlockCount(&flow->chains[2]);
  const int32_t onA = dspflow_chainBlockCount(&flow->chains[0]) + dspflow_chainBlockCount(&flow->chains[1]) +
                      dspflow_chainBlockCount(&flow->chains[3]);
  // Fewer than eight blocks on path A means that one of its three segments still has a free entry.
  if (onA >= TORSACORE_FLOW_SLOTS) return TORSACORE_E_NOT_READY;

  TorsaCore_Slot_Location target = {flow->dsp, 1, 0};
  dspflow_slotToChain(flow, s, &target);
  const int32_t t = target.chain;
  const int32_t i = target.entry;
  int32_t insert = i;
  if (linked(flow->chains[t], i)) {
    const int32_t h = dspflow_nearestFree(&flow->chains[t], i, lengthOf(flow, t));
    if (h >= 0 && h <= 7) {
      rc = shiftToward(host, flow, t, h, i);
      if (rc < 0) return rc;
    } else {
      // Chain t is full: a neighbouring segment gives up one slot.
      const int32_t order[4][2] = {{1, 3}, {3, 0}, {-1, -1}, {1, 0}};
      int32_t from = -1;
      int32_t gap = -1;
      // Tries the other two path A segments in the order listed for t, and takes the first free
      // entry found.
      for (int32_t k = 0; k < 2 && from < 0; ++k) {
        const int32_t n = order[t][k];
        gap = dspflow_firstFreeFrom(&flow->chains[n], 0, lengthOf(flow, n));
        if (gap >= 0) from = n;
      }
      if (from < 0) return TORSACORE_E_NOT_READY;
      rc = closeGap(host, flow, from, gap, lengthOf(flow, from));
      if (rc < 0) return rc;
      lengthOf(flow, from) -= 1;
      const int32_t oldLength = lengthOf(flow, t);
      lengthOf(flow, t) += 1;
      // If the slot came from a segment before t, t now starts one slot earlier, so the same slot
      // is one entry later. With lengths 3, 3, 2, slot 4 is entry 1 of chain 1; taking a slot from
      // chain 0 gives 2, 4, 2, and slot 4 becomes entry 2.
      insert = (t == 3 || (t == 1 && from == 0)) ? i + 1 : i;
      rc = makeRoom(host, flow, t, insert, oldLength);
      if (rc < 0) return rc;
    }
  }
  rc = dspflow_moveBlockToEntry(host, flow, block, t, insert);
  if (rc < 0) return rc;
  if (onB == 1) return dspflow_collapseToSinglePath(host, flow);
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_applyChainOp(TorsaCore_Flow_Host* host, const TorsaCore_Slot_Location*,
                                      TorsaCore_Dsp_Flow* flow, TorsaCore_Block_Record* block, int32_t op) {
  if (flow == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result rc = dspflow_muteDsp(host, flow, true);
  if (rc < 0) {
    // The count goes back down so that the path does not stay muted.
    dspflow_setDspMuted(host, flow, false);
    return rc;
  }
  switch (op) {
    case TORSACORE_CHAIN_OP_LEFT: rc = dspflow_chainOpLeft(host, flow, block); break;
    case TORSACORE_CHAIN_OP_RIGHT: rc = dspflow_chainOpRight(host, flow, block); break;
    case TORSACORE_CHAIN_OP_TO_A: rc = dspflow_chainOpToPathA(host, flow, block); break;
    case TORSACORE_CHAIN_OP_SPLIT: rc = dspflow_chainOpSplit(host, flow, block); break;
    default: rc = TORSACORE_E_BAD_ARG; break;
  }
  // Runs after a failed operation too, since the steps it made remain. The operation's own error
  // is reported ahead of a recount or unmute error.
  TorsaCore_Result recount = dspflow_recountDsp(flow);
  TorsaCore_Result unmuted = dspflow_setDspMuted(host, flow, false);
  if (rc < 0) return rc;
  return recount < 0 ? recount : unmuted;
}
