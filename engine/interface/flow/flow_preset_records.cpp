// Reading positions of the flow into position records: the parameter lists
// of blocks, the routing of path ends, and the split and join parts.
#include "engine/interface/flow/flow_preset_records.h"

#include <cstring>

#include "engine/interface/flow/flow_ir_records.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/runtime/flow/flow_edits.h"

namespace {

// A list entry keeps a bool in its first byte and ints and floats whole;
// values of other kinds keep only their type.
TorsaCore_Image_Entry packValue(const TorsaCore_Value& v) {
  TorsaCore_Image_Entry e = {v.kind, 0};
  if (v.kind == TORSACORE_VALUE_KIND_BOOL) {
    // Bits above the first byte are dropped, so a word of 0x00000101 is stored as 1.
    e.bits = v.word & 0xFFu;
  } else if (v.kind == TORSACORE_VALUE_KIND_INT || v.kind == TORSACORE_VALUE_KIND_FLOAT) {
    e.bits = v.word;
  }
  return e;
}

// A borrowed view of one half of a placed block. It owns nothing and points into the block, so it
// must not be kept once the block may change. settings is null for splits, joins and ports.
struct Table {
  const TorsaCore_Flow_Param* params;
  uint32_t count;
  const TorsaCore_Value* settings;
  int32_t settingCount;
};

// Picks the parameter and setting tables by the kind of the placed block, which also decides the
// type it is cast to. A half that does not exist gives an empty table and success, so callers can
// ask for a second half without checking first.
TorsaCore_Result tableOf(TorsaCore_Placed_Block* placed, int32_t half, Table* out) {
  *out = {nullptr, 0, nullptr, 0};
  switch (placed->kind) {
    case TORSACORE_PLACED_BLOCK: {
      auto* block = reinterpret_cast<TorsaCore_Block_Record*>(placed);
      if (half >= model_halfCount(block->blockKind)) return TORSACORE_OK;
      // The field named stereo serves here as the number of settings that follow the parameters.
      // It is held to 0..4: -1 becomes 0 and 7 becomes 4.
      int32_t settings = block->info[half].stereo;
      if (settings < 0) settings = 0;
      if (settings > 4) settings = 4;
      *out = {block->params[half], block->paramCount[half], block->settings[half].values, settings};
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_SPLIT: {
      auto* split = reinterpret_cast<TorsaCore_Flow_Split*>(placed);
      if (half == 0) *out = {split->params, split->paramCount, nullptr, 0};
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_JOIN: {
      auto* join = reinterpret_cast<TorsaCore_Flow_Join*>(placed);
      if (half == 0) *out = {join->params, join->paramCount, nullptr, 0};
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_INPUT:
    case TORSACORE_PLACED_OUTPUT: {
      auto* port = reinterpret_cast<TorsaCore_Flow_Port*>(placed);
      if (half == 0) *out = {port->params, port->paramCount, nullptr, 0};
      return TORSACORE_OK;
    }
    default: return TORSACORE_E_BAD_KIND;
  }
}

TorsaCore_Result readHalf(TorsaCore_Placed_Block* placed, int32_t half, TorsaCore_Image_List* list) {
  Table t;
  TorsaCore_Result r = tableOf(placed, half, &t);
  if (r < 0) return r;
  // The check comes before the first write, so a list that is too long leaves the target as it
  // was. The cast cannot wrap, because tableOf never gives a negative setting count.
  if (t.count + static_cast<uint32_t>(t.settingCount) > IMAGE_LIST_ENTRIES) return TORSACORE_E_TOO_LONG;
  for (uint32_t i = 0; i < t.count; ++i) list->entries[i] = packValue(t.params[i].value);
  // Settings follow the parameters directly: with 10 parameters and 2 settings they land in
  // entries 10 and 11, paramCount is 10 and count is 12. The gap between the two counts is how a
  // reader finds the settings.
  for (int32_t c = 0; c < t.settingCount; ++c) list->entries[t.count + c] = packValue(t.settings[c]);
  list->paramCount = static_cast<uint8_t>(t.count);
  list->count = static_cast<uint8_t>(t.count + t.settingCount);
  return TORSACORE_OK;
}

TorsaCore_Result placedAt(TorsaCore_Instance* instance, int32_t block, TorsaCore_Placed_Block** out) {
  // -1 is refused here like any other bad index, so callers for whom no block is normal must test
  // for it first.
  if (block < 0 || block > TORSACORE_BLOCK_LAST) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result r = dspflow_getPlacedBlock(&instance->flow, block, out);
  // Whatever code the flow host gives, callers see just the not-found code.
  if (r < 0) return TORSACORE_E_NOT_FOUND;
  return TORSACORE_OK;
}

bool blockEnabled(TorsaCore_Instance* instance, int32_t block) {
  TorsaCore_Placed_Block* placed = nullptr;
  // A place without a block, or whose block cannot be found, counts as enabled; this function has
  // no way to report an error.
  if (block == -1 || placedAt(instance, block, &placed) < 0) return true;
  return (placed->enabled & 1u) != 0;
}

// Source (sink) and list of a path's input (output).
TorsaCore_Result readPathEnd(TorsaCore_Instance* instance, int32_t path, bool output, TorsaCore_Image_Record* out) {
  // The plain input or output kind is used for path B too, since this reads the path end itself
  // and not the split or join there.
  const TorsaCore_Location at = {output ? TORSACORE_LOC_OUTPUT : TORSACORE_LOC_INPUT, path};
  TorsaCore_Result r = output ? flow_readOutputSink(instance, &at, &out->io) : flow_readInputSource(instance, &at, &out->io);
  if (r < 0) return r;
  // With a source or sink of 0 the parameter list is not read, and lists[0] keeps what the caller
  // had in it.
  if (out->io == 0) return TORSACORE_OK;
  int32_t block = output ? instance->outputs[path].blockIndex : instance->inputs[path].blockIndex;
  return flow_readBlockParams(instance, block, &out->lists[0], nullptr);
}

TorsaCore_Result readBranchOf(TorsaCore_Instance* instance, int32_t dsp, bool join, TorsaCore_Image_Branch* out) {
  // This guards the per-DSP tables below; the split and join cases of flow_readModelParams pass
  // their index on unchecked and rely on it.
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  const TorsaCore_Position_Record& record = join ? instance->joins[dsp] : instance->splits[dsp];
  int32_t slot = join ? instance->joinSlot[dsp] : instance->splitSlot[dsp];
  std::memset(out, 0, sizeof *out);
  out->catalogIndex = record.model.primaryIndex;
  // The position counts from 1 within the DSP, which leaves 0 free for no slot: slot 20 gives 20 %
  // 16 + 1 = 5.
  out->position = slot == -1 ? 0 : slot % 16 + 1;
  // A join is written as enabled whatever its block says; for a split the block's own flag is
  // used.
  out->enabled = join ? 1 : (blockEnabled(instance, record.blockIndex) ? 1 : 0);
  return flow_readBlockParams(instance, record.blockIndex, &out->list, nullptr);
}

// Block kinds of dual models and what their halves are.
enum { DUAL_CABINETS = 16, DUAL_AMP_CABINET = 18, KIND_CABINET = 15, KIND_AMPLIFIER = 17 };

// Reads one slot in three shapes. The whole mode gives the model with both halves; the other two
// give one half of a dual model, written as if it were a single model. A model that is not dual is
// written whole in each mode.
TorsaCore_Result readSlot(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t mode,
                          TorsaCore_Image_Record* out) {
  int32_t s = location->index;
  if (s < 0 || s >= TORSACORE_FLOW_SLOT_COUNT) return TORSACORE_E_BAD_POSITION;
  const TorsaCore_Position_Record& record = instance->slots[s];
  out->favourite = record.model.favourite;
  // The instance's looper slot decides this, not the kind the caller passed. The looper is handled
  // before the test for an empty slot, so a looper slot without a block is still written as a
  // looper, with an empty list.
  out->kind = s == instance->looperSlot ? IMAGE_KIND_LOOPER : location->kind;
  int32_t block = record.blockIndex;
  TorsaCore_Placed_Block* placed = nullptr;
  int32_t blockKind = 0;
  if (block != -1) {
    TorsaCore_Result r = placedAt(instance, block, &placed);
    if (r < 0) return r;
    // The kind stays 0 for a placed record that is not an ordinary block, and 0 then matches
    // neither dual kind below.
    if (placed->kind == TORSACORE_PLACED_BLOCK) blockKind = reinterpret_cast<TorsaCore_Block_Record*>(placed)->blockKind;
  }
  if (out->kind == IMAGE_KIND_LOOPER) {
    out->primaryIndex = record.model.primaryIndex;
    out->catalogKind = IMAGE_LOOPER_KIND;
    out->enabled = blockEnabled(instance, block) ? 1 : 0;
    return flow_readBlockParams(instance, block, &out->lists[0], nullptr);
  }
  if (block == -1) {
    out->kind = IMAGE_KIND_EMPTY;
    out->primaryIndex = -1;
    out->secondaryIndex = -1;
    out->enabled = 1;
    return TORSACORE_OK;
  }
  bool dual = record.model.dual != 0;
  out->enabled = blockEnabled(instance, block) ? 1 : 0;
  if (mode == RECORD_MODE_WHOLE || !dual) {
    out->dual = dual ? 1 : 0;
    out->primaryIndex = record.model.primaryIndex;
    out->secondaryIndex = record.model.secondaryIndex;
    out->catalogKind = blockKind;
    TorsaCore_Result r = flow_readBlockParams(instance, block, &out->lists[0], dual ? &out->lists[1] : nullptr);
    if (r < 0) return r;
    if (out->primaryIndex == -1) out->lists[0] = {};
    // A half without a model must not carry parameters. This also clears the second list of a
    // single model, which the read above skipped, and it has to come before the response name is
    // copied into that list's area.
    if (!dual || out->secondaryIndex == -1) out->lists[1] = {};
    // The apply side takes the IR block's response name from the second
    // list's area, so the image carries it there.
    if (image_isIrKind(blockKind)) {
      const TorsaCore_Ir_Record* ir = ir_findBySlot(instance, s);
      if (ir) {
        // The length is bounded because the stored name may fill its array without a terminator. A
        // longer name is cut to leave room for the final zero.
        size_t n = strnlen(ir->name, sizeof ir->name);
        if (n > IMAGE_NAME_BYTES - 1) n = IMAGE_NAME_BYTES - 1;
        std::memcpy(out->irName, ir->name, n);
        out->irName[n] = '\0';
      }
    }
    return TORSACORE_OK;
  }
  bool first = mode == RECORD_MODE_FIRST;
  int32_t kind = 0;
  if (blockKind == DUAL_CABINETS) kind = KIND_CABINET;
  // Dual cabinets give kind 15 for either half; an amplifier with cabinet gives 17 for the first
  // half and 15 for the second. Other dual kinds cannot be split up and yield an empty record.
  if (blockKind == DUAL_AMP_CABINET) kind = first ? KIND_AMPLIFIER : KIND_CABINET;
  if (kind == 0) {
    out->kind = IMAGE_KIND_EMPTY;
    return TORSACORE_OK;
  }
  out->dual = 0;
  out->primaryIndex = first ? record.model.primaryIndex : record.model.secondaryIndex;
  out->secondaryIndex = -1;
  out->catalogKind = kind;
  TorsaCore_Image_List both[2] = {};
  // Both halves are read although one is kept, so a failure in the unwanted half fails the read as
  // well.
  TorsaCore_Result r = flow_readBlockParams(instance, block, &both[0], &both[1]);
  if (r < 0) return r;
  out->lists[0] = first ? both[0] : both[1];
  return TORSACORE_OK;
}

}  // namespace

TorsaCore_Result flow_readBlockParams(TorsaCore_Instance* instance, int32_t block, TorsaCore_Image_List* first,
                                      TorsaCore_Image_List* second) {
  // The lists are cleared before the block is looked up, so no block, or a failed lookup, leaves
  // them empty rather than stale. If the second half fails, the first list stays filled.
  if (first) std::memset(first, 0, sizeof *first);
  if (second) std::memset(second, 0, sizeof *second);
  if (block == -1) return TORSACORE_OK;
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result r = placedAt(instance, block, &placed);
  if (r < 0) return r;
  if (first) {
    r = readHalf(placed, 0, first);
    if (r < 0) return r;
  }
  if (second) {
    r = readHalf(placed, 1, second);
    if (r < 0) return r;
  }
  return TORSACORE_OK;
}

// The part is filled from the split's record even while the DSP has no split; a caller that needs
// to know asks flow_splitPresent.
TorsaCore_Result flow_readSplitPart(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Image_Branch* out) {
  return readBranchOf(instance, dsp, false, out);
}

TorsaCore_Result flow_readJoinPart(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Image_Branch* out) {
  return readBranchOf(instance, dsp, true, out);
}

TorsaCore_Result flow_readModelParams(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t mode,
                                      TorsaCore_Image_Record* out) {
  // No favourite is the default; readSlot alone replaces it. The rest of the record is not cleared
  // here, so the caller should pass a zeroed one.
  out->favourite = -1;
  int32_t kind = location->kind;
  int32_t index = location->index;
  if (kind < 0 || kind > TORSACORE_LOC_LAST) return TORSACORE_E_BAD_KIND;
  // Odd paths are path B, so a plain input or output there becomes its path B kind: input 3 turns
  // from kind 0 into 2, output 3 from 1 into 3. The range of the index is checked in the cases
  // below.
  if ((kind == TORSACORE_LOC_INPUT || kind == TORSACORE_LOC_OUTPUT) && (index & 1)) kind += 2;
  switch (kind) {
    case TORSACORE_LOC_INPUT:
    case TORSACORE_LOC_OUTPUT:
      if (index < 0 || index >= TORSACORE_FLOW_PATH_COUNT) return TORSACORE_E_BAD_POSITION;
      out->kind = kind;
      return readPathEnd(instance, index, kind == TORSACORE_LOC_OUTPUT, out);
    case TORSACORE_LOC_INPUT_B:
    case TORSACORE_LOC_OUTPUT_B: {
      if (index < 0 || index >= TORSACORE_FLOW_PATH_COUNT) return TORSACORE_E_BAD_POSITION;
      bool output = kind == TORSACORE_LOC_OUTPUT_B;
      int32_t dsp = index / 2;
      // A path B end holds two things. The first mode gives just the split or join, the second
      // just the path's input or output, and the whole mode gives both in one record.
      if (mode == RECORD_MODE_FIRST) {
        out->kind = output ? IMAGE_KIND_JOIN : IMAGE_KIND_SPLIT;
        return readBranchOf(instance, dsp, output, &out->branch);
      }
      if (mode == RECORD_MODE_SECOND) {
        out->kind = output ? IMAGE_KIND_OUTPUT : IMAGE_KIND_INPUT;
        return readPathEnd(instance, index, output, out);
      }
      out->kind = kind;
      TorsaCore_Result r = readPathEnd(instance, index, output, out);
      if (r < 0) return r;
      r = readBranchOf(instance, dsp, output, &out->branch);
      if (r < 0) return r;
      // The branch is read whether or not it is in use, so this flag is what tells a reader that
      // the split or join really exists.
      out->branchPresent = output ? flow_joinPresent(instance, dsp) : flow_splitPresent(instance, dsp);
      return TORSACORE_OK;
    }
    case TORSACORE_LOC_SPLIT:
    case TORSACORE_LOC_JOIN:
      out->kind = kind;
      return readBranchOf(instance, index, kind == TORSACORE_LOC_JOIN, &out->branch);
    case TORSACORE_LOC_SLOT:
    case TORSACORE_LOC_LOOPER:
      return readSlot(instance, location, mode, out);
    default:
      out->kind = IMAGE_KIND_EMPTY;
      return TORSACORE_OK;
  }
}
