// The flow host's table of placed things and its lookups.
#include "engine/runtime/flow/flow_host.h"

namespace {

// Keeps the host's edit table of placed records, in which a record's index field names the slot
// that holds it, and answers lookups on it. The typed getters share one chain of checks: index
// range, then empty slot, then kind, and only after that a cast to the wanted record type. A
// failed lookup leaves the caller's out pointer unwritten. The table holds plain pointers, and
// clearing a slot frees nothing. The DSP getters at the end read the flow records under host->data
// instead, bounded by dspCount rather than by the table size.
TorsaCore_Result lookup(TorsaCore_Flow_Host* host, int32_t index, int32_t kind, TorsaCore_Placed_Block** out) {
  if (index < 0 || index >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
  TorsaCore_Placed_Block* block = host->edit->table[index];
  if (block == nullptr) return TORSACORE_E_NOT_FOUND;
  if (kind != 0 && block->kind != kind) return TORSACORE_E_BAD_KIND;
  *out = block;
  return TORSACORE_OK;
}

template <typename T>
TorsaCore_Result lookupAs(TorsaCore_Flow_Host* host, int32_t index, int32_t kind, T** out) {
  // The result goes through a local head pointer, so out is written only after the kind matched
  // and the cast is valid.
  TorsaCore_Placed_Block* block = nullptr;
  TorsaCore_Result rc = lookup(host, index, kind, &block);
  if (rc < 0) return rc;
  // Every placed record begins with its head.
  *out = reinterpret_cast<T*>(block);
  return TORSACORE_OK;
}

}  // namespace

// Searches round the table from nextFree and takes the first empty slot. A full table leaves the
// block and nextFree as they were.
TorsaCore_Result dspflow_registerBlock(TorsaCore_Flow_Host* host, TorsaCore_Placed_Block* block) {
  TorsaCore_Flow_Edit_State* edit = host->edit;
  int32_t h = edit->nextFree;
  for (int32_t tries = 0; tries < TORSACORE_FLOW_TABLE; ++tries) {
    // Wraps at the end: from the last slot, TORSACORE_FLOW_TABLE - 1, the search goes on at 0.
    int32_t next = h + 1 >= TORSACORE_FLOW_TABLE ? 0 : h + 1;
    if (edit->table[h] == nullptr) {
      edit->table[h] = block;
      block->index = h;
      // The next search starts behind this slot, so a slot freed earlier is taken again only once
      // the search comes round to it.
      edit->nextFree = next;
      return TORSACORE_OK;
    }
    h = next;
  }
  return TORSACORE_E_NO_ROOM;
}

// Places a block at a slot the caller chose, replacing whatever pointer is there. nextFree stays
// put, as registering skips occupied slots anyway.
TorsaCore_Result dspflow_putBlock(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Placed_Block* block) {
  if (index < 0 || index >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
  host->edit->table[index] = block;
  block->index = index;
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_unregisterBlock(TorsaCore_Flow_Host* host, TorsaCore_Placed_Block* block) {
  // The slot must hold this very block; a stale index must not clear another block's entry. A
  // second unregister of the same block ends here too, its slot being null by then.
  if (block->index < 0 || block->index >= TORSACORE_FLOW_TABLE || host->edit->table[block->index] != block) {
    return TORSACORE_E_NOT_READY;
  }
  host->edit->table[block->index] = nullptr;
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_getPlacedBlock(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Placed_Block** out) {
  // Kind 0 switches off the kind check, so a record of whatever kind is returned.
  return lookup(host, index, 0, out);
}

TorsaCore_Result dspflow_getBlock(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Block_Record** out) {
  return lookupAs(host, index, TORSACORE_PLACED_BLOCK, out);
}

TorsaCore_Result dspflow_getSplit(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Split** out) {
  return lookupAs(host, index, TORSACORE_PLACED_SPLIT, out);
}

TorsaCore_Result dspflow_getJoin(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Join** out) {
  return lookupAs(host, index, TORSACORE_PLACED_JOIN, out);
}

TorsaCore_Result dspflow_getInput(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Port** out) {
  return lookupAs(host, index, TORSACORE_PLACED_INPUT, out);
}

TorsaCore_Result dspflow_getOutput(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Port** out) {
  return lookupAs(host, index, TORSACORE_PLACED_OUTPUT, out);
}

TorsaCore_Result dspflow_getDsp(TorsaCore_Flow_Host* host, int32_t dsp, TorsaCore_Dsp_Flow** out) {
  if (dsp < 0 || dsp >= host->data->dspCount) return TORSACORE_E_BAD_ARG;
  *out = &host->data->dsps[dsp];
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_dspIndexOf(TorsaCore_Flow_Host* host, const TorsaCore_Dsp_Flow* flow, int32_t* out) {
  for (int32_t d = 0; d < host->data->dspCount; ++d) {
    // Compares addresses, so a copy of a flow record is not found.
    if (&host->data->dsps[d] == flow) {
      *out = d;
      return TORSACORE_OK;
    }
  }
  return TORSACORE_E_BAD_ARG;
}

// Cost and error share the return value, so the caller has to tell the error code from a cost.
int64_t dspflow_getUsedCost(TorsaCore_Flow_Host* host, int32_t dsp) {
  if (dsp < 0 || dsp >= host->data->dspCount) return TORSACORE_E_BAD_ARG;
  return host->data->dsps[dsp].usedCost;
}

// The route itself comes back as the result; path is 0 or 1.
TorsaCore_Result dspflow_getInputSource(const TorsaCore_Dsp_Flow* flow, int32_t path) {
  if (path < 0 || path > 1) return TORSACORE_E_BAD_ARG;
  return flow->input[path].route;
}

TorsaCore_Result dspflow_getOutputSink(const TorsaCore_Dsp_Flow* flow, int32_t path) {
  if (path < 0 || path > 1) return TORSACORE_E_BAD_ARG;
  return flow->output[path].route;
}
