// Bypass of placed things: the value a processing block's container takes
// by block kind, the split's own bypass, and the half-node parameters bound
// to a block's bypass.
#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/flow/flow_host.h"

namespace {

// Binding words that tie a bool parameter to a block's bypass: 253 makes it true while the block
// is bypassed, 255 makes it true while the block is enabled.
enum { kFollowsBypass = 253, kOpposesBypass = 255 };

// -> 1 with the value to write, 0 when nothing is written, or negative.
TorsaCore_Result bypassValueOf(const TorsaCore_Block_Record* block, bool enabled, int32_t* out) {
  int32_t kind = block->blockKind;
  // Returning 0 here ends applyBypass early with success, so for this kind neither the container
  // value nor the half-node parameters are written.
  if (kind == 22) return 0;
  if (enabled) {
    *out = 0;
  } else if (kind >= 1 && kind <= 7) {
    *out = 3;
  } else if (kind >= 8 && kind <= 14) {
    // For kinds 8 to 14 the block's first setting chooses the bypass value: 1 when it is on, 3
    // when it is off. It is consulted only when bypassing, as an enabled block has already taken
    // 0.
    const TorsaCore_Value& setting = block->settings[0].values[0];
    if (setting.kind != TORSACORE_VALUE_KIND_BOOL) return TORSACORE_E_BAD_ARG;
    *out = setting.word != 0 ? 1 : 3;
  } else if (kind == 24) {
    *out = 0;
  } else {
    *out = 1;
  }
  return 1;
}

// Common path of the set and send calls. With store the new state is kept in the record; without
// it the engine is told but the enabled bit and bypassValue stay as they were.
TorsaCore_Result applyBypass(TorsaCore_Flow_Host* host, int32_t index, bool enabled, bool store) {
  if (index < 0 || index >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result rc = dspflow_getPlacedBlock(host, index, &placed);
  if (rc < 0) return rc;
  // While allBypass is on, a stored change is recorded but its container value or split value is
  // held back. A plain send goes out regardless.
  bool send = !store || !host->data->allBypass;
  // Only bit 0 holds the enabled state; the other bits of the field are kept.
  if (store) placed->enabled = enabled ? (placed->enabled | 1u) : (placed->enabled & ~1u);
  switch (placed->kind) {
    case TORSACORE_PLACED_BLOCK: {
      auto* block = reinterpret_cast<TorsaCore_Block_Record*>(placed);
      int32_t value = 0;
      rc = bypassValueOf(block, enabled, &value);
      if (rc <= 0) return rc;
      if (send) {
        TorsaCore_Value v;
        dspflow_makeIntValue(&v, value);
        rc = dspctx_setNodeValue(block->head.node, block->bypassInlet, &v);
        if (rc < 0) return rc;
      }
      // Recorded even when the send was held back, so the record has the value that belongs to the
      // current state.
      if (store) block->bypassValue = value;
      if (block->info[0].flag1) return dspflow_setSubBypass(host, block->half[0], enabled);
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_SPLIT: {
      auto* split = reinterpret_cast<TorsaCore_Flow_Split*>(placed);
      if (!split->hasBypass || !send) return TORSACORE_OK;
      TorsaCore_Value v;
      // The split's inlet is a bypass switch, so the sense is inverted: enabled false sends true.
      dspflow_makeBoolValue(&v, !enabled);
      return dspctx_setNodeValue(split->head.node, split->bypassInlet, &v);
    }
    // A join has no engine value for bypass; with store its enabled bit has already been updated
    // above.
    case TORSACORE_PLACED_JOIN: return TORSACORE_OK;
    default: return TORSACORE_E_BAD_ARG;
  }
}

}  // namespace

TorsaCore_Result dspflow_setBlockBypass(TorsaCore_Flow_Host* host, int32_t index, bool enabled) {
  return applyBypass(host, index, enabled, true);
}

TorsaCore_Result dspflow_sendBlockBypass(TorsaCore_Flow_Host* host, int32_t index, bool enabled) {
  return applyBypass(host, index, enabled, false);
}

// Walks the half node's parameters and writes the bool ones bound to bypass. Entries that cannot
// be read or have no binding are passed over, but a failed write stops the walk with the earlier
// writes in place.
TorsaCore_Result dspflow_setSubBypass(TorsaCore_Flow_Host* host, TorsaCore_Program_Record* halfNode, bool enabled) {
  TorsaCore_Result result = TORSACORE_OK;
  uint32_t count = dspctx_getParamCount(host->dsp, halfNode);
  for (uint32_t n = 0; n < count; ++n) {
    TorsaCore_Param_Entry entry;
    if (dspctx_readParamEntry(host->dsp, halfNode, &entry, static_cast<int32_t>(n)) < 0) continue;
    if (entry.kind != TORSACORE_VALUE_KIND_BOOL) continue;
    TorsaCore_Value binding = {};
    if (dspctx_findBypassBinding(host->dsp, &entry.attributes, &binding) != 1) continue;
    bool value;
    if (binding.word == kFollowsBypass) {
      value = !enabled;
    } else if (binding.word == kOpposesBypass) {
      value = enabled;
    } else {
      continue;
    }
    TorsaCore_Value v;
    dspflow_makeBoolValue(&v, value);
    result = dspctx_setNodeValue(halfNode, entry.inletId, &v);
    if (result < 0) return result;
  }
  return result;
}
