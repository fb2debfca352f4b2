// Applying a placement from the flow layer: a block into its slot (with the
// return claims and the looper rules), a model into a DSP's split or join,
// or a route for a path input or output, then the placement's values,
// settings and bypass.
#include <cstring>

#include "engine/runtime/flow/flow_edits.h"

namespace {

// A value of the list as the flow host takes it. A text points at the
// entry's own bytes (three characters at most). -> false for an array:
// the list holds only its count, and the engine would read the elements.
bool toValue(TorsaCore_Placement_Entry& e, TorsaCore_Value* out) {
  // Clears the whole value first, since the branches below fill in only the field that their kind
  // uses.
  std::memset(out, 0, sizeof *out);
  out->kind = e.value.type;
  if (e.value.type == TORSACORE_VALUE_KIND_ARRAY) return false;
  if (e.value.type == TORSACORE_VALUE_KIND_BOOL) {
    // Only the first byte of a bool counts; whatever the other three hold does not reach the word.
    out->word = e.value.value.bytes[0];
  } else if (e.value.type == TORSACORE_VALUE_KIND_TEXT) {
    // The fourth byte is overwritten with the terminator, so the entry itself changes. The text
    // pointer stays usable only as long as the placement does.
    e.value.value.bytes[3] = 0;
    out->text = reinterpret_cast<char*>(e.value.value.bytes);
  } else {
    // Copies the four bytes unchanged, so a float keeps its bit pattern in the word.
    std::memcpy(&out->word, e.value.value.bytes, 4);
  }
  return true;
}

// Values and settings share one array, values first, so their sum has to fit as well as each count
// being non-negative. sendValues and sendSettings index the array without a check of their own.
bool countsValid(const TorsaCore_Placement* p) {
  return p->valueCount >= 0 && p->settingCount >= 0 &&
         p->valueCount + p->settingCount <= TORSACORE_PLACEMENT_ENTRIES;
}

// The placement's values in batches the flow host can carry.
TorsaCore_Result sendValues(TorsaCore_Flow_Host* host, TorsaCore_Placement* p) {
  TorsaCore_Flow_Item items[TORSACORE_FLOW_BATCH];
  int32_t next = 0;
  while (next < p->valueCount) {
    int32_t n = 0;
    // next moves on for every entry but n only for one that converts, so a skipped array's place
    // in the batch is reused by the following entry. With a batch size of 4, ten plain values go
    // out as 4, 4 and 2.
    for (; next < p->valueCount && n < TORSACORE_FLOW_BATCH; ++next) {
      TorsaCore_Placement_Entry& e = p->entries[next];
      items[n].half = e.half;
      items[n].index = e.index;
      if (toValue(e, &items[n].value)) ++n;
    }
    // A batch made up only of arrays has nothing to send. next has already moved past them, so the
    // loop still ends.
    if (n == 0) continue;
    TorsaCore_Result rc = dspflow_setBlockParams(host, p->blockIndex, items, n);
    if (rc < 0) return rc;
  }
  return TORSACORE_OK;
}

// Settings start right after the values: with 5 values and 2 settings they are entries 5 and 6.
// They go one at a time, so a -45 answer belongs to a single known setting and does not hide the
// result of another.
TorsaCore_Result sendSettings(TorsaCore_Flow_Host* host, TorsaCore_Placement* p, int32_t blockKind) {
  TorsaCore_Result result = TORSACORE_OK;
  for (int32_t k = 0; k < p->settingCount; ++k) {
    TorsaCore_Placement_Entry& e = p->entries[p->valueCount + k];
    TorsaCore_Flow_Item item = {e.half, e.index, {}};
    if (!toValue(e, &item.value)) continue;
    result = dspflow_setBlockSettings(host, p->blockIndex, &item, 1);
    // Kinds 15, 16 and 18 store the setting for their next model load and
    // say so with -45; the setting is in place.
    if (result == TORSACORE_E_UNSUPPORTED && (blockKind == 15 || blockKind == 16 || blockKind == 18)) {
      result = TORSACORE_OK;
    }
    if (result < 0) return result;
  }
  return result;
}

// A block that reads a return back takes it from the other DSP.
TorsaCore_Result claimReturn(TorsaCore_Flow_Host* host, int32_t dsp, int32_t kind) {
  // With a single DSP there is no other side to take the return from.
  if (!dspflow_isReturnKind(kind) || host->data->dspCount < 2) return TORSACORE_OK;
  const int32_t other = dsp == 0 ? 1 : 0;
  const TorsaCore_Dsp_Flow* flow = &host->data->dsps[other];
  // The other DSP's returns and inputs are tested together; a result of 1 means that it does not
  // hold this return, and nothing has to be removed there.
  if (dspflow_ioConflictFree(kind, flow->returnBits2to7 | flow->inputBits, flow->returnBits9to14) == 1) {
    return TORSACORE_OK;
  }
  return dspflow_removeKindFromDsp(host, other, kind);
}

// For callers that need neither the slot the block left nor whether the path collapsed; both
// results are dropped.
TorsaCore_Result unplace(TorsaCore_Flow_Host* host, int32_t index, bool keepLooper) {
  TorsaCore_Slot_Location at;
  bool collapsed = false;
  return dspflow_unplaceBlock(host, index, keepLooper, &at, &collapsed);
}

// Last step for a block that is already in its slot. Values go first, then settings, then bypass,
// and the first failure ends the sequence, so p->blockIndex must be set before the call.
TorsaCore_Result finishBlock(TorsaCore_Flow_Host* host, TorsaCore_Placement* p, bool send) {
  if (send) {
    TorsaCore_Result rc = TORSACORE_OK;
    if (p->valueCount != 0) rc = sendValues(host, p);
    if (rc < 0) return rc;
    if (p->settingCount != 0) rc = sendSettings(host, p, p->blockKind);
    if (rc < 0) return rc;
  }
  // A looper gets no bypass from a placement, and with index -1 there is no block to set it on.
  if (p->blockIndex == -1 || p->blockKind == TORSACORE_KIND_LOOPER) return TORSACORE_OK;
  return dspflow_setBlockBypass(host, p->blockIndex, p->enabled != 0);
}

// The split is a fixed part of the DSP, so nothing is placed: its model is changed and its own
// index is written back to the placement. The model comes before the values because the values
// belong to its parameters.
TorsaCore_Result applySplit(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, TorsaCore_Placement* p, bool send) {
  p->blockIndex = flow->split.head.index;
  // Model id -1 means no split: it is switched off and keeps the model it had.
  if (p->modelId == -1) return dspflow_setSplitActive(flow, false);
  const TorsaCore_Flow_Model model = {p->blockKind, p->modelId};
  TorsaCore_Result rc = dspflow_setSplitModel(host, p->blockIndex, &model);
  if (rc < 0) return rc;
  if (send && p->valueCount != 0) {
    rc = sendValues(host, p);
    if (rc < 0) return rc;
  }
  // For a split or join the low byte of segment is an on/off flag, not a path: 0x101 switches it
  // on and 0x100 switches it off.
  rc = dspflow_setSplitActive(flow, (p->segment & 0xff) != 0);
  if (rc < 0) return rc;
  if (p->blockKind != 0) return dspflow_setBlockBypass(host, p->blockIndex, p->enabled != 0);
  return TORSACORE_OK;
}

// Same order as applySplit, but the model is set with kind 0 whatever the placement's blockKind
// says, and the bypass step is not conditional.
TorsaCore_Result applyJoin(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, TorsaCore_Placement* p, bool send) {
  p->blockIndex = flow->join.head.index;
  if (p->modelId == -1) return dspflow_setJoinActive(flow, false);
  const TorsaCore_Flow_Model model = {0, p->modelId};
  TorsaCore_Result rc = dspflow_setJoinModel(host, p->blockIndex, &model);
  if (rc < 0) return rc;
  if (send && p->valueCount != 0) {
    rc = sendValues(host, p);
    if (rc < 0) return rc;
  }
  rc = dspflow_setJoinActive(flow, (p->segment & 0xff) != 0);
  if (rc < 0) return rc;
  return dspflow_setBlockBypass(host, p->blockIndex, p->enabled != 0);
}

// Here blockKind carries the source or sink number, and only bit 0 of segment picks the path, so
// segments 1 and 3 both mean path 1. Settings and bypass play no part in a route.
TorsaCore_Result applyRoute(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, TorsaCore_Placement* p, bool send,
                            bool output) {
  const int32_t path = p->segment & 1;
  TorsaCore_Flow_Port* port = output ? &flow->output[path] : &flow->input[path];
  p->blockIndex = port->head.index;
  // Inputs and outputs have different numbers of choices, so the upper limit depends on the
  // direction.
  const int32_t last = output ? TORSACORE_FLOW_SINKS - 1 : TORSACORE_FLOW_SOURCES - 1;
  if (p->blockKind < 0 || p->blockKind > last) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result rc = output ? dspflow_setOutputSink(host, flow, path, p->blockKind)
                               : dspflow_setInputSource(host, flow, path, p->blockKind);
  if (rc < 0) return rc;
  if (send && p->valueCount != 0) return sendValues(host, p);
  return TORSACORE_OK;
}

}  // namespace

// Finds what the slot holds, then either places a new block, changes the model of the one there,
// or moves an existing looper. Calling it directly skips the count check made in
// dspflow_applyPlacement, so the counts must already be valid.
TorsaCore_Result dspflow_applyBlockPlacement(TorsaCore_Flow_Host* host, TorsaCore_Placement* p, bool send) {
  TorsaCore_Dsp_Flow* flow = nullptr;
  TorsaCore_Result rc = dspflow_getDsp(host, p->dsp, &flow);
  if (rc < 0) return rc;
  const TorsaCore_Slot_Location at = {p->dsp, p->segment, p->offset};
  int32_t e = -1;
  rc = dspflow_blockAtSlot(host, &at, &e);
  if (rc < 0) return rc;
  const TorsaCore_Model_Key model = {p->blockKind, p->modelId, p->secondId};

  // The return is claimed before this DSP changes, so a failed claim leaves the slot as it was.
  rc = claimReturn(host, p->dsp, p->blockKind);
  if (rc < 0) return rc;

  bool looper = false;
  if (dspflow_isLooperKind(p->blockKind)) {
    int32_t found = -1;
    TorsaCore_Dsp_Flow* looperDsp = nullptr;
    // found keeps its -1 when there is no looper; the search covers the DSPs together, not just
    // the one being edited.
    dspflow_findLooperAnywhere(host, &found, &looperDsp);
    // Path B's only block, on path B: the looper takes that block's record.
    auto replacesPathB = [&](TorsaCore_Dsp_Flow* in) {
      return in == flow && p->segment == 2 && dspflow_countPathBBlocks(host, p->dsp) == 1;
    };
    if (found != -1) {
      TorsaCore_Block_Record* existing = nullptr;
      rc = dspflow_getBlock(host, found, &existing);
      if (rc < 0) return rc;
      TorsaCore_Model_Key current;
      dspflow_getBlockModelRecord(existing, &current);
      // Only kind and model id decide whether it is the same looper; secondId is not compared. A
      // match replaces the slot's own block index in e, which leads to the move below instead of a
      // new placement.
      if (current.blockKind == model.blockKind && current.modelId == model.modelId) {
        e = found;
        looper = true;
      } else if (e != -1 && replacesPathB(looperDsp)) {
        p->blockIndex = e;
        rc = dspflow_changeBlockModel(host, e, &model, true);
        if (rc < 0) return rc;
        return finishBlock(host, p, send);
      } else {
        // A looper is never given up for another: this is refused.
        return unplace(host, found, true);
      }
    } else if (e != -1) {
      if (replacesPathB(flow)) {
        p->blockIndex = e;
        rc = dspflow_changeBlockModel(host, e, &model, true);
        if (rc < 0) return rc;
        return finishBlock(host, p, send);
      }
      // An ordinary block in the slot is taken out first, and e goes back to -1 so that the looper
      // is placed as into an empty slot.
      rc = unplace(host, e, true);
      if (rc < 0) return rc;
      e = -1;
    }
  }

  p->blockIndex = e;
  // The empty slot is tested first; a looper to be moved always arrives with its own index in e
  // and so reaches the second branch.
  if (e == -1) {
    rc = dspflow_placeBlock(host, &at, &model, &p->blockIndex);
  } else if (looper) {
    rc = dspflow_moveLooperTo(host, &at, &p->blockIndex);
  } else {
    rc = dspflow_changeBlockModel(host, e, &model, true);
  }
  if (rc < 0) return rc;
  return finishBlock(host, p, send);
}

TorsaCore_Result dspflow_applyPlacement(TorsaCore_Flow_Host* host, TorsaCore_Placement* p, bool send) {
  if (p == nullptr) return TORSACORE_E_BAD_ARG;
  if (p->modelClass == TORSACORE_CLASS_NONE) return TORSACORE_OK;
  if (p->modelClass < 0 || p->modelClass > TORSACORE_CLASS_5) return TORSACORE_E_BAD_KIND;
  // The counts come from preset and clipboard images too.
  if (!countsValid(p)) return TORSACORE_E_BAD_ARG;
  // Blocks leave here because dspflow_applyBlockPlacement looks up the DSP itself.
  if (p->modelClass == TORSACORE_CLASS_BLOCK) return dspflow_applyBlockPlacement(host, p, send);
  TorsaCore_Dsp_Flow* flow = nullptr;
  TorsaCore_Result rc = dspflow_getDsp(host, p->dsp, &flow);
  if (rc < 0) return rc;
  switch (p->modelClass) {
    case TORSACORE_CLASS_SPLIT: return applySplit(host, flow, p, send);
    case TORSACORE_CLASS_JOIN: return applyJoin(host, flow, p, send);
    case TORSACORE_CLASS_4: return applyRoute(host, flow, p, send, false);
    // The range check above leaves only the output route for this case. If the range is widened, a
    // new class would be treated as an output unless it gets its own case.
    default: return applyRoute(host, flow, p, send, true);
  }
}
