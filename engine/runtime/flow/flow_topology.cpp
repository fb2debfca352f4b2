// The split and the join: their flags on the DSP node, their moves one slot
// at a time, switching them on and off (topologies 1 to 4), the return to a
// single path, and the DSP 0 outputs that stop feeding DSP 1 when its path
// B takes its own split.
#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/flow/flow_edits.h"

namespace {

// Moves the split and join of one DSP flow by shifting blocks between chain 0 (before the split),
// chain 1 (between them) and chain 3 (after the join), keeping the sum of the three lengths
// unchanged. Topology 1 has split and join, 2 the split only, 3 the join only, 0 and 4 neither.
// The public moves run through one wrapper that mutes the DSP, applies the move, recounts and
// unmutes. The collapse to a single path does none of that itself. Within a move the order
// matters: entries are shifted clear before others land on them, and lengths follow.
bool holdsBlocks(const TorsaCore_Dsp_Flow* flow, int32_t chain) {
  return dspflow_chainBlockCount(&flow->chains[chain]) > 0;
}

// A flag that already has the wanted value sends nothing to the DSP node; param picks the node's
// inlet.
TorsaCore_Result writeFlag(TorsaCore_Dsp_Flow* flow, uint8_t* flag, int32_t param, bool active) {
  if (*flag == (active ? 1 : 0)) return TORSACORE_OK;
  *flag = active ? 1 : 0;
  TorsaCore_Value value;
  dspflow_makeIntValue(&value, active ? 1 : 0);
  return dspctx_setNodeValue(flow->node, flow->inlets[param], &value);
}

// Frees entry a by moving entries a to b up one place. It starts from the top so that no entry
// lands on one still to be moved: for a 0 and b 2 the steps are 2 to 3, 1 to 2, 0 to 1. An empty
// chain gives b = -1 and moves nothing.
TorsaCore_Result shiftRightOver(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t a,
                                int32_t b) {
  if (b < a) return TORSACORE_OK;
  return dspflow_moveRunDescending(host, flow, chain, chain, b, b + 1, b - a + 1);
}

// Closes the gap at entry 0, lowest entry first. The length is the one before the removal: 4 moves
// entries 1 to 3 down to 0 to 2, and 1 leaves nothing to move.
TorsaCore_Result closeFront(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t length) {
  if (length <= 1) return TORSACORE_OK;
  return dspflow_moveRunAscending(host, flow, chain, chain, 1, 0, length - 1);
}

bool isDsp1(TorsaCore_Flow_Host* host, const TorsaCore_Dsp_Flow* flow) { return flow == &host->data->dsps[1]; }

// The lengths and topology are read once up front, so the index arithmetic below keeps using the
// old values while the flow's own fields change.
TorsaCore_Result splitMove(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t op) {
  const int32_t l0 = flow->length0;
  const int32_t l1 = flow->length1;
  const uint32_t topology = flow->topology;
  // Without a split in the flow (single path, or split inactive) there is
  // nothing to move: the single path keeps its 0, 8, 0 lengths.
  const bool noSplit = topology == 0 || topology == 3 || topology == 4;
  TorsaCore_Result rc = TORSACORE_OK;
  switch (op) {
    case TORSACORE_BRANCH_TOWARD_INPUT:
      // With chain 0 empty the split is already at the input, which counts as success.
      if (l0 < 1 || noSplit) return TORSACORE_OK;
      // Chain 1 makes room at its front for the last entry of chain 0. With lengths 3 and 5,
      // entries 0 to 4 move to 1 to 5, entry 2 of chain 0 becomes entry 0 of chain 1, and the
      // lengths end as 2 and 6.
      rc = shiftRightOver(host, flow, 1, 0, l1 - 1);
      if (rc < 0) return rc;
      flow->length1 += 1;
      // An empty entry has no block to move, but the slot still changes chains through the
      // lengths.
      if (dspflow_entryBlock(flow, 0, l0 - 1) != nullptr) {
        rc = dspflow_moveBlockToEntry(host, flow, dspflow_entryBlock(flow, 0, l0 - 1), 1, 0);
        if (rc < 0) return rc;
      }
      flow->length0 -= 1;
      return TORSACORE_OK;
    case TORSACORE_BRANCH_TOWARD_OUTPUT:
      if (l1 < 1 || noSplit) return TORSACORE_OK;
      if (dspflow_entryBlock(flow, 1, 0) != nullptr) {
        // The first entry of chain 1 goes to l0, the place just behind the old end of chain 0.
        // This has to come before the front is closed, which would put entry 1 on top of it.
        rc = dspflow_moveBlockToEntry(host, flow, dspflow_entryBlock(flow, 1, 0), 0, l0);
        if (rc < 0) return rc;
      }
      flow->length0 += 1;
      rc = closeFront(host, flow, 1, l1);
      if (rc < 0) return rc;
      flow->length1 -= 1;
      return TORSACORE_OK;
    case TORSACORE_BRANCH_ACTIVATE:
      // A single path takes its split the way topology 4 does: the split
      // comes in at the input (lengths 0, 8, 0 hold as they are), path B
      // hangs off it with its own output, and only then may it step. This
      // is the one way into a split-only flow from a single path; stepping
      // a split that is not in the flow still moves nothing.
      if (topology != 4 && topology != 3 && topology != 0) return TORSACORE_OK;
      rc = dspflow_setBlockBypass(host, flow->split.head.index, true);
      if (rc < 0) return rc;
      rc = dspflow_setSplitActive(flow, true);
      if (rc < 0) return rc;
      // A flow with only the join (3) now has both (1); from 0 or 4 it has only the split (2).
      flow->topology = topology == 3 ? 1 : 2;
      rc = dspflow_setInputSource(host, flow, 1, 0);
      if (rc < 0) return rc;
      // Path B of DSP 1 now gets its signal from the split, so DSP 0 outputs routed there are sent
      // elsewhere.
      if (isDsp1(host, flow)) return dspflow_resetDsp0Outputs(host);
      return TORSACORE_OK;
    case TORSACORE_BRANCH_DEACTIVATE:
      if (noSplit) return TORSACORE_OK;
      if (l0 + l1 > 0) {
        if (holdsBlocks(flow, 1)) {
          // Chain 1 moves up by l0 before chain 0 fills the space in front. With lengths 3 and 5,
          // its entries 0 to 4 go to 3 to 7, highest first, then chain 0 takes 0 to 2 and the
          // lengths become 0 and 8.
          rc = dspflow_moveRunDescending(host, flow, 1, 1, l1 - 1, l0 + l1 - 1, l1);
          if (rc < 0) return rc;
        }
        if (holdsBlocks(flow, 0)) {
          rc = dspflow_moveRunAscending(host, flow, 0, 1, 0, 0, l0);
          if (rc < 0) return rc;
        }
        flow->length1 = l0 + l1;
        flow->length0 = 0;
      }
      // Only the split goes: 2 becomes 4, and 1 keeps its join as 3.
      flow->topology = topology == 2 ? 4 : 3;
      rc = dspflow_setBlockBypass(host, flow->split.head.index, false);
      if (rc < 0) return rc;
      rc = dspflow_setSplitActive(flow, false);
      if (rc < 0) return rc;
      // Without a split to feed it, path 1 takes over the input route of path 0.
      return dspflow_setInputSource(host, flow, 1, flow->input[0].route);
    default:
      return TORSACORE_E_BAD_ARG;
  }
}

// Mirrors the split's moves at the other end of chain 1, trading entries with chain 3.
TorsaCore_Result joinMove(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t op) {
  const int32_t l1 = flow->length1;
  const int32_t l3 = flow->length3;
  const uint32_t topology = flow->topology;
  const bool noJoin = topology == 0 || topology == 2 || topology == 4;
  TorsaCore_Result rc = TORSACORE_OK;
  switch (op) {
    case TORSACORE_BRANCH_TOWARD_INPUT:
      if (l1 < 1 || noJoin) return TORSACORE_OK;
      // The last entry of chain 1 becomes the first of chain 3, so chain 3 shifts up beforehand.
      // Lengths 5 and 1 become 4 and 2.
      rc = shiftRightOver(host, flow, 3, 0, l3 - 1);
      if (rc < 0) return rc;
      flow->length3 += 1;
      if (dspflow_entryBlock(flow, 1, l1 - 1) != nullptr) {
        rc = dspflow_moveBlockToEntry(host, flow, dspflow_entryBlock(flow, 1, l1 - 1), 3, 0);
        if (rc < 0) return rc;
      }
      flow->length1 -= 1;
      return TORSACORE_OK;
    case TORSACORE_BRANCH_TOWARD_OUTPUT:
      if (l3 < 1 || noJoin) return TORSACORE_OK;
      if (dspflow_entryBlock(flow, 3, 0) != nullptr) {
        // Appends to chain 1 at its old length: with lengths 4 and 2, entry 0 of chain 3 becomes
        // entry 4 of chain 1, leaving 5 and 1.
        rc = dspflow_moveBlockToEntry(host, flow, dspflow_entryBlock(flow, 3, 0), 1, l1);
        if (rc < 0) return rc;
      }
      flow->length1 += 1;
      rc = closeFront(host, flow, 3, l3);
      if (rc < 0) return rc;
      flow->length3 -= 1;
      return TORSACORE_OK;
    case TORSACORE_BRANCH_ACTIVATE:
      // Unlike the split, the join cannot be switched on from the single path, topology 0; that
      // request succeeds without a change.
      if (topology != 4 && topology != 2) return TORSACORE_OK;
      rc = dspflow_setBlockBypass(host, flow->join.head.index, true);
      if (rc < 0) return rc;
      rc = dspflow_setJoinActive(flow, true);
      if (rc < 0) return rc;
      flow->topology = topology == 4 ? 3 : 1;
      // Path 1 now ends in the join, so its own output route is set to 0.
      return dspflow_setOutputSink(host, flow, 1, 0);
    case TORSACORE_BRANCH_DEACTIVATE:
      if (noJoin) return TORSACORE_OK;
      if (l3 > 0) {
        if (holdsBlocks(flow, 3)) {
          // Chain 3 goes behind chain 1, so nothing has to shift first: with lengths 6 and 2,
          // entries 0 and 1 land on 6 and 7.
          rc = dspflow_moveRunAscending(host, flow, 3, 1, 0, l1, l3);
          if (rc < 0) return rc;
        }
        flow->length1 = l1 + l3;
        flow->length3 = 0;
      }
      flow->topology = topology == 1 ? 2 : 4;
      rc = dspflow_setBlockBypass(host, flow->join.head.index, false);
      if (rc < 0) return rc;
      rc = dspflow_setJoinActive(flow, false);
      if (rc < 0) return rc;
      // With the join gone, path 1 needs an output again and takes the route of path 0.
      return dspflow_setOutputSink(host, flow, 1, flow->output[0].route);
    default:
      return TORSACORE_E_BAD_ARG;
  }
}

using Move = TorsaCore_Result (*)(TorsaCore_Flow_Host*, TorsaCore_Dsp_Flow*, int32_t);

// Checks the flow and the operation before muting, so a refused call leaves the DSP untouched.
TorsaCore_Result muted(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t op, Move move) {
  if (flow == nullptr) return TORSACORE_E_BAD_ARG;
  if (op < 0 || op > 3) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result rc = dspflow_muteDsp(host, flow, true);
  if (rc < 0) {
    // A mute that failed may have taken hold in part, so it is taken back before the error is
    // returned.
    dspflow_setDspMuted(host, flow, false);
    return rc;
  }
  rc = move(host, flow, op);
  // Recount and unmute run even when the move failed, since it may have stopped after moving some
  // blocks. The move's error is reported first, then the recount's, then the unmute's.
  TorsaCore_Result recount = dspflow_recountDsp(flow);
  TorsaCore_Result unmuted = dspflow_setDspMuted(host, flow, false);
  if (rc < 0) return rc;
  return recount < 0 ? recount : unmuted;
}

}  // namespace

// Sets only the flag and its node value; topology, lengths and routes are left to the caller.
TorsaCore_Result dspflow_setSplitActive(TorsaCore_Dsp_Flow* flow, bool active) {
  return writeFlag(flow, &flow->splitActive, TORSACORE_DSP_SPLIT_ACTIVE, active);
}

TorsaCore_Result dspflow_setJoinActive(TorsaCore_Dsp_Flow* flow, bool active) {
  return writeFlag(flow, &flow->joinActive, TORSACORE_DSP_JOIN_ACTIVE, active);
}

TorsaCore_Result dspflow_moveSplit(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t op) {
  return muted(host, flow, op, splitMove);
}

TorsaCore_Result dspflow_moveJoin(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t op) {
  return muted(host, flow, op, joinMove);
}

// Gathers all three chains into chain 1 whatever the topology. Lengths 2, 4, 2 go to 0, 6, 2 and
// then 0, 8, 0.
TorsaCore_Result dspflow_collapseToSinglePath(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow) {
  const int32_t l0 = flow->length0;
  const int32_t l1 = flow->length1;
  TorsaCore_Result rc = TORSACORE_OK;
  if (l0 > 0 || l1 > 0) {
    if (holdsBlocks(flow, 1)) {
      // Chain 1 has to leave its first l0 entries before chain 0 is copied to the same positions.
      rc = dspflow_moveRunDescending(host, flow, 1, 1, l1 - 1, l0 + l1 - 1, l1);
      if (rc < 0) return rc;
    }
    if (holdsBlocks(flow, 0)) {
      rc = dspflow_moveRunDescending(host, flow, 0, 1, l0 - 1, l0 - 1, l0);
      if (rc < 0) return rc;
    }
    flow->length0 = 0;
    flow->length1 = l0 + l1;
  }
  const int32_t l3 = flow->length3;
  if (l3 > 0) {
    if (holdsBlocks(flow, 3)) {
      // Uses the length1 just updated, so chain 3 lands behind the merged run, at 6 and 7 in the
      // example.
      rc = dspflow_moveRunAscending(host, flow, 3, 1, 0, flow->length1, l3);
      if (rc < 0) return rc;
    }
    flow->length1 += l3;
    flow->length3 = 0;
  }
  if (isDsp1(host, flow)) {
    rc = dspflow_resetDsp0Outputs(host);
    if (rc < 0) return rc;
  }
  rc = dspflow_setSplitActive(flow, false);
  if (rc < 0) return rc;
  rc = dspflow_setJoinActive(flow, false);
  if (rc < 0) return rc;
  // Set last, so topology reads 0 only after both flags were switched off without an error.
  flow->topology = 0;
  return TORSACORE_OK;
}

// Sends DSP 0 outputs with route 3 or 4 to route 1 and leaves other routes alone.
TorsaCore_Result dspflow_resetDsp0Outputs(TorsaCore_Flow_Host* host) {
  TorsaCore_Dsp_Flow* dsp0 = &host->data->dsps[0];
  TorsaCore_Result rc = TORSACORE_OK;
  const int32_t a = dsp0->output[0].route;
  if (a == 3 || a == 4) {
    rc = dspflow_setOutputSink(host, dsp0, 0, 1);
    if (rc < 0) return rc;
  }
  const int32_t b = dsp0->output[1].route;
  // Path 1 has an output of its own only without a join, hence topologies 2 and 4. Under topology
  // 1, only the output of path 0 is changed.
  if ((dsp0->topology == 2 || dsp0->topology == 4) && (b == 3 || b == 4)) {
    rc = dspflow_setOutputSink(host, dsp0, 1, 1);
  }
  return rc;
}
