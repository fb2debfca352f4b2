// Applying position records to the flow: models placed, routing set,
// parameter lists sent, splits and joins put where the record says, and the
// impulse-response and cabinet bookkeeping that goes with them.
#include <cstring>

#include "engine/interface/flow/flow_cabinet.h"
#include "engine/interface/flow/flow_ir_records.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/flow/flow_preset_records.h"
#include "engine/runtime/flow/flow_edits.h"

namespace {

// Only values that carry themselves can be sent again; an empty entry or a
// value of another kind (a cabinet response, which the block gets anew from
// its refresh) is passed over.
bool unpackValue(const TorsaCore_Image_Entry& e, TorsaCore_Param_Value* out) {
  // The whole value is cleared first, so the bytes that a bool or a four-byte value does not fill
  // are zero when it is sent on.
  std::memset(out, 0, sizeof *out);
  out->type = e.type;
  switch (e.type) {
    // A bool keeps only the low byte of the stored bits, so bits of 0x101 give 1 and bits of 0x100
    // give 0.
    case TORSACORE_VALUE_KIND_BOOL: out->value.bytes[0] = static_cast<uint8_t>(e.bits & 0xFFu); return true;
    case TORSACORE_VALUE_KIND_INT:
    // Int and float share one path because the entry holds the raw four-byte pattern; copying it
    // without conversion keeps a float exact.
    case TORSACORE_VALUE_KIND_FLOAT: std::memcpy(out->value.bytes, &e.bits, 4); return true;
    default: return false;
  }
}

// Paths are numbered 2 * dsp + side, so outputs 0 and 2 are the path A outputs of the two DSPs and
// 1 and 3 the path B ones. The test goes by kind as well: a location of kind
// TORSACORE_LOC_OUTPUT_B does not pass, whatever its index.
bool isPathAOutput(const TorsaCore_Location* location) {
  return location->kind == TORSACORE_LOC_OUTPUT && (location->index == 0 || location->index == 2);
}

// The meaning of the index depends on the kind: a path number for inputs and outputs (3 gives DSP
// 1), the DSP itself for a split or join, and a slot number with 16 to a DSP for the rest, the
// looper included (slot 25 gives DSP 1). The result is not range-checked here; callers that index
// by it compare it with TORSACORE_FLOW_DSP_COUNT first.
int32_t dspOf(const TorsaCore_Location* location) {
  switch (location->kind) {
    case TORSACORE_LOC_INPUT:
    case TORSACORE_LOC_OUTPUT:
    case TORSACORE_LOC_INPUT_B:
    case TORSACORE_LOC_OUTPUT_B: return location->index / 2;
    case TORSACORE_LOC_SPLIT:
    case TORSACORE_LOC_JOIN: return location->index;
    default: return location->index / 16;
  }
}

// The model record of a catalog index, as a host would name it.
TorsaCore_Result modelOfIndex(int32_t catalogIndex, TorsaCore_Model_Record* out) {
  if (catalogIndex < 0 || catalogIndex >= TORSACORE_CATALOG_INDICES) return TORSACORE_E_BAD_MODEL;
  // The reference names a single model: dual is 0 and the second half is -1.
  TorsaCore_Model_Ref ref = {0, catalogIndex, -1};
  if (flow_parseModelRef(&ref, out) < 0) return TORSACORE_E_BAD_MODEL;
  return TORSACORE_OK;
}

// Places a split or join and then fills it. The position in the part counts from the start of its
// DSP, so the same part can be applied to either DSP. The index, the model and the position are
// checked before the flow is touched.
TorsaCore_Result applySplitOrJoinModel(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Image_Branch* part,
                                       bool join) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  TorsaCore_Model_Record model;
  TorsaCore_Result r = modelOfIndex(part->catalogIndex, &model);
  if (r < 0) return r;
  if (part->position < 0 || part->position >= IMAGE_BRANCH_POSITIONS) return TORSACORE_E_BAD_KIND;
  TorsaCore_Location place;
  // The DSP-relative position becomes a position of the whole flow before it is decoded: position
  // 3 on DSP 1 is TORSACORE_POSITIONS_PER_DSP + 3.
  flow_decodePosition(TORSACORE_POSITIONS_PER_DSP * dsp + part->position, &place);
  r = join ? flow_placeJoin(instance, dsp, &place, &model) : flow_placeSplit(instance, dsp, &place, &model);
  if (r < 0) return r;
  const TorsaCore_Location at = {join ? TORSACORE_LOC_JOIN : TORSACORE_LOC_SPLIT, dsp};
  // The parameters go out after the placing because they are addressed to the split or join of
  // this DSP and must reach the model that was just put there.
  r = flow_applyParamList(instance, &at, -2, &part->list, part->list.count);
  if (r < 0) return r;
  // Only a split takes its enabled flag from the part; for a join the flag is left as the placing
  // made it.
  if (join) return TORSACORE_OK;
  r = flow_setSplitBypass(instance, dsp, part->enabled == 0);
  return r < 0 ? r : TORSACORE_OK;
}

// Sends a part's list to the split (join) block directly, as its own table
// holds it: parameters first, then settings.
TorsaCore_Result sendPartList(TorsaCore_Instance* instance, int32_t block, const TorsaCore_Image_List* list) {
  // The count comes from the record, so the loop is bounded by the array's size as well and cannot
  // read past the entries.
  for (int32_t i = 0; i < list->count && i < IMAGE_LIST_ENTRIES; ++i) {
    TorsaCore_Param_Value v;
    if (!unpackValue(list->entries[i], &v)) continue;
    const bool param = i < list->paramCount;
    // Settings are numbered from 0 again after the parameters. With a paramCount of 5, entry 4 is
    // sent as parameter 4 with a last field of 0, and entry 7 as setting 2 with a last field of 1.
    const TorsaCore_Param_Id id = {-2, param ? i : i - list->paramCount, static_cast<uint8_t>(param ? 0 : 1)};
    TorsaCore_Result r = flow_writeBlockParam(instance, block, 0, &id, &v);
    if (r < 0) return r;
  }
  return TORSACORE_OK;
}

// Path B's source (sink) set on the flow host directly, and the path's
// record read again from its block.
TorsaCore_Result setBesideBranch(TorsaCore_Instance* instance, int32_t dsp, int32_t value, bool join) {
  if (value < 0 || value > (join ? TORSACORE_ROUTE_SINK_LAST : TORSACORE_ROUTE_SOURCE_LAST)) return TORSACORE_E_BAD_ARG;
  TorsaCore_Flow_Host* host = &instance->flow;
  // The 1 in both calls is the path side, B. Neither call goes through flow_setInputSource or
  // flow_setOutputSink, which can remove the split or join.
  TorsaCore_Result r =
      join ? dspflow_setOutputSinkLocked(host, 1, dsp, value) : dspflow_setInputSourceLocked(host, 1, dsp, value);
  if (r < 0) return r;
  const int32_t path = 2 * dsp + 1;
  // Position records are kept by path number, so path B of DSP 1 is entry 3. The head is read
  // after the routing call, which keeps the record in line with the block that now serves the
  // path.
  TorsaCore_Position_Record& own = join ? instance->outputs[path] : instance->inputs[path];
  TorsaCore_Dsp_Flow& flow = host->data->dsps[dsp];
  own.blockIndex = join ? flow.output[1].head.index : flow.input[1].head.index;
  return model_recordOfBlock(host, own.blockIndex, &own.model);
}

// The path B end of a DSP with its split (join) part. The record's own
// list goes to path B's input (output) block.
TorsaCore_Result applyBranchEnd(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Image_Record* record,
                                bool join) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  const int32_t path = 2 * dsp + 1;
  const TorsaCore_Location end = {join ? TORSACORE_LOC_OUTPUT : TORSACORE_LOC_INPUT, path};
  TorsaCore_Result r;
  // With a branch present, the split or join is placed first, then the path's source or sink is
  // set, and the path's own list follows. Each step stops the rest on failure, and what was
  // already applied stays.
  if (record->branchPresent) {
    r = applySplitOrJoinModel(instance, dsp, &record->branch, join);
    if (r < 0) return r;
    // Setting the end through the flow layer would take the branch away
    // again; the flow host sets it beside the branch.
    r = setBesideBranch(instance, dsp, record->io, join);
    if (r < 0) return r;
    return flow_applyParamListLimited(instance, &end, -2, &record->lists[0]);
  }
  // Without a branch, the end is routed through the flow layer, which takes a split or join out
  // where the new route needs it. The part's model and list are still applied, but its position
  // and enabled flag are not used.
  r = join ? flow_setOutputSink(instance, &end, record->io) : flow_setInputSource(instance, &end, record->io);
  if (r < 0) return r;
  r = flow_applyParamListLimited(instance, &end, -2, &record->lists[0]);
  if (r < 0) return r;
  r = join ? flow_setJoinModel(instance, dsp, record->branch.catalogIndex)
           : flow_setSplitModel(instance, dsp, record->branch.catalogIndex);
  if (r < 0) return r;
  // The block index is read after the model is set, so it names the block that carries the new
  // model.
  const int32_t block = join ? instance->joins[dsp].blockIndex : instance->splits[dsp].blockIndex;
  // A split or join without a block has nothing to receive the list, and that counts as success.
  if (record->branch.list.count == 0 || block == -1) return TORSACORE_OK;
  return sendPartList(instance, block, &record->branch.list);
}

// Each DSP has eight path A slots followed by eight path B slots, so bit 3 tells them apart: 8 to
// 15 and 24 to 31 are path B.
bool isPathBSlot(const TorsaCore_Location* location) {
  return location->kind == TORSACORE_LOC_SLOT && (location->index & 8) != 0;
}

// Declared ahead because the calls form a loop: applyRecordAt leads to applyBlock, which may go to
// applyPathBRecord, which applies records through applyRecordAt again. Applying at the path A
// partner does not come back here, since that slot has bit 3 clear.
TorsaCore_Result applyRecordAt(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                               const TorsaCore_Image_Record* record);

// A block for path B of a DSP that has none: it is placed in path A's slot
// of the same offset and split across; a block standing there steps over
// and comes back once the record is applied.
TorsaCore_Result applyPathBRecord(TorsaCore_Instance* instance, const TorsaCore_Location* slot,
                                  const TorsaCore_Image_Record* record) {
  // The slot must be a path B slot, as applyBlock has checked; 12 then pairs with 4, and 28 with
  // 20.
  const TorsaCore_Location partner = {TORSACORE_LOC_SLOT, slot->index - 8};
  const bool irRecord = image_isIrKind(record->catalogKind);
  // An empty partner can take the record itself, so the finished block is moved across in one step
  // and nothing needs to be put back.
  if (instance->slots[partner.index].blockIndex == -1) {
    TorsaCore_Result r = applyRecordAt(instance, &partner, record);
    if (r < 0) return r;
    r = flow_moveWithinDsp(instance, &partner, slot);
    if (r < 0) return r;
  } else {
    // The occupant is read out before anything moves, because its block is what opens path B and
    // is then overwritten by the record at the slot. Its copy is applied to the path A slot last.
    TorsaCore_Image_Record kept;
    // flow_readModelParams expects a cleared record to fill.
    std::memset(&kept, 0, sizeof kept);
    TorsaCore_Result r = flow_readModelParams(instance, &partner, RECORD_MODE_WHOLE, &kept);
    if (r < 0) return r;
    r = flow_moveWithinDsp(instance, &partner, slot);
    if (r < 0) return r;
    r = applyRecordAt(instance, slot, record);
    if (r < 0) return r;
    r = applyRecordAt(instance, &partner, &kept);
    if (r < 0) return r;
    return TORSACORE_OK;
  }
  // applyBlock stored the impulse-response selection under the partner's slot, so its entry has to
  // follow the block to the path B slot. The other branch returned earlier, having applied the
  // record at the final slot directly.
  if (irRecord) {
    TorsaCore_Ir_Record* ir = ir_findBySlot(instance, partner.index);
    if (ir) ir->slot = slot->index;
  }
  return TORSACORE_OK;
}

// Places a block and brings it to the record's state: model, impulse-response selection, parameter
// lists, cabinet responses, then the enabled flag. The model comes first because everything after
// it is addressed to the placed block.
TorsaCore_Result applyBlock(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                            const TorsaCore_Image_Record* record) {
  // A record without a primary model leaves the position as it is; it does not clear it.
  if (record->primaryIndex == -1) return TORSACORE_OK;
  TorsaCore_Model_Ref ref = {record->dual, record->primaryIndex, record->secondaryIndex};
  TorsaCore_Model_Record model;
  TorsaCore_Result r = flow_parseModelRef(&ref, &model);
  if (r < 0) return r;
  model.favourite = record->favourite;
  int32_t dsp = dspOf(location);
  // Topology 0 has no path B, so a path B slot takes the detour through path A. The DSP is
  // compared first because flow_dspTopology indexes by it without a check.
  if (isPathBSlot(location) && dsp < TORSACORE_FLOW_DSP_COUNT && flow_dspTopology(instance, dsp) == 0) {
    return applyPathBRecord(instance, location, record);
  }
  r = flow_setModelAt(instance, location, &model, false);
  const int32_t slot = location->index;
  // A cabinet whose grid the package lacked is placed all the same and
  // keeps no response; the rest of the record still applies.
  const bool placedWithoutGrid = r == TORSACORE_E_UNSUPPORTED && (flow_halfIsCabinet(&model, 0) || flow_halfIsCabinet(&model, 1)) &&
                                 instance->slots[slot].blockIndex != -1;
  // An unsupported result is let through only when a half is a cabinet and the slot did get a
  // block; every other failure ends here, before lists are sent to a slot that may hold something
  // else.
  if (r < 0 && !placedWithoutGrid) return r;
  if (image_isIrKind(model.resolved.key.blockKind)) {
    int32_t selected = 0;
    // The selection is the first entry of the first list, its bits taken as an integer; an empty
    // list selects 0.
    if (record->lists[0].count > 0) selected = static_cast<int32_t>(record->lists[0].entries[0].bits);
    ir_storeSelection(instance, slot, selected, record->irName);
  }
  const bool cab0 = flow_halfIsCabinet(&model, 0);
  const bool cab1 = flow_halfIsCabinet(&model, 1);
  // The earlier value is kept, not assumed to be 0: if a caller already holds refreshes back, the
  // flag stays raised afterwards and the refreshes below are left out.
  const uint8_t suppressed = instance->suppressCabRefresh;
  // Raised while the lists are sent, so that the responses are refreshed below from the complete
  // set of values and not in the middle of the list.
  if (cab0 || cab1) instance->suppressCabRefresh = 1;
  r = flow_applyParamListLimited(instance, location, -2, &record->lists[0]);
  // The second list goes out only for a dual model and only after the first one succeeded;
  // selector -3 addresses the second half.
  if (r >= 0 && model.dual) r = flow_applyParamList(instance, location, -3, &record->lists[1], record->lists[1].count);
  // Restored before the result is looked at, so a failed list cannot leave refreshes held back for
  // later edits.
  instance->suppressCabRefresh = suppressed;
  if (r < 0) return r;
  // A cabinet without a grid keeps the response it had; the record stands.
  if (cab0 && !suppressed) flow_refreshCabResponse(instance, &model, 0, location);
  if (cab1 && !suppressed) flow_refreshCabResponse(instance, &model, 1, location);
  r = flow_setEnabledAt(instance, location, record->enabled == 0);
  // flow_setEnabledAt gives 1 when the state changed; that is folded into 0, so callers see only 0
  // or a negative code.
  return r < 0 ? r : TORSACORE_OK;
}

TorsaCore_Result applyLooper(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                             const TorsaCore_Image_Record* record) {
  if (record->primaryIndex == -1) return TORSACORE_OK;
  if (record->primaryIndex >= TORSACORE_CATALOG_INDICES) return TORSACORE_E_BAD_MODEL;
  TorsaCore_Model_Record model;
  TorsaCore_Result r = modelOfIndex(record->primaryIndex, &model);
  if (r < 0) return r;
  // The location may be of the looper kind, while the calls below address slots. Both kinds use
  // the slot number as index, so only the kind is replaced.
  const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, location->index};
  r = flow_setModelAt(instance, &slot, &model, false);
  if (r < 0) return r;
  r = flow_applyParamList(instance, &slot, -2, &record->lists[0], record->lists[0].count);
  if (r < 0) return r;
  r = flow_setEnabledAt(instance, &slot, record->enabled == 0);
  return r < 0 ? r : TORSACORE_OK;
}

// Chooses the way to apply a record from its kind and the location's kind, which share one
// numbering. A path B record may also be applied in part: at a plain input or output only its
// routing and list count, at a split or join only its branch part.
TorsaCore_Result applyRecordAt(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                               const TorsaCore_Image_Record* record) {
  const int32_t d = location->kind;
  const int32_t b = record->kind;
  // An empty record is accepted before the location is looked at, and leaves whatever stands there
  // in place.
  if (b == IMAGE_KIND_EMPTY) return TORSACORE_OK;
  if (d < 0 || d > TORSACORE_LOC_LAST) return TORSACORE_E_BAD_KIND;
  const int32_t dsp = dspOf(location);
  // The path B end locations enter here with a record of another kind too. The switch goes by the
  // record, so a plain input record at a path B input sets the source and the list and leaves the
  // split's part alone.
  if (b == d || d == TORSACORE_LOC_INPUT_B || d == TORSACORE_LOC_OUTPUT_B ||
      (d == TORSACORE_LOC_SLOT && b == IMAGE_KIND_LOOPER)) {
    TorsaCore_Result r;
    switch (b) {
      case IMAGE_KIND_INPUT:
        r = flow_setInputSource(instance, location, record->io);
        return r < 0 ? r : flow_applyParamListLimited(instance, location, -2, &record->lists[0]);
      case IMAGE_KIND_OUTPUT:
        r = flow_setOutputSink(instance, location, record->io);
        return r < 0 ? r : flow_applyParamListLimited(instance, location, -2, &record->lists[0]);
      case IMAGE_KIND_INPUT_B: return applyBranchEnd(instance, dsp, record, false);
      case IMAGE_KIND_OUTPUT_B: return applyBranchEnd(instance, dsp, record, true);
      case IMAGE_KIND_SPLIT: return applySplitOrJoinModel(instance, dsp, &record->branch, false);
      case IMAGE_KIND_JOIN: return applySplitOrJoinModel(instance, dsp, &record->branch, true);
      case IMAGE_KIND_SLOT: return applyBlock(instance, location, record);
      case IMAGE_KIND_LOOPER: return applyLooper(instance, location, record);
      default: return TORSACORE_E_BAD_KIND;
    }
  }
  TorsaCore_Result r;
  if (b == IMAGE_KIND_OUTPUT_B && d == TORSACORE_LOC_OUTPUT) {
    r = flow_setOutputSink(instance, location, record->io);
    if (r < 0) return r;
    // The limit of two holds here for a path B output as well, where flow_applyParamListLimited
    // would send the whole list: five entries at output 3 become two.
    uint8_t count = record->lists[0].count < 2 ? record->lists[0].count : 2;
    return flow_applyParamList(instance, location, -2, &record->lists[0], count);
  }
  if (b == IMAGE_KIND_OUTPUT_B && d == TORSACORE_LOC_JOIN) return applySplitOrJoinModel(instance, dsp, &record->branch, true);
  if (b == IMAGE_KIND_INPUT_B && d == TORSACORE_LOC_INPUT) {
    r = flow_setInputSource(instance, location, record->io);
    return r < 0 ? r : flow_applyParamListLimited(instance, location, -2, &record->lists[0]);
  }
  if (b == IMAGE_KIND_INPUT_B && d == TORSACORE_LOC_SPLIT) return applySplitOrJoinModel(instance, dsp, &record->branch, false);
  // What remains does not fit, for example an input record at a split or a slot record at a looper
  // location.
  return TORSACORE_E_BAD_KIND;
}

}  // namespace

TorsaCore_Result flow_applyRecord(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                  const TorsaCore_Image_Record* record) {
  return applyRecordAt(instance, location, record);
}

TorsaCore_Result flow_applyParamList(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                     int32_t selector, const TorsaCore_Image_List* list, uint8_t count) {
  // A caller may ask for fewer entries than the list holds, but not for more.
  if (count > list->count) count = list->count;
  // Checked before the first write, so an oversized list changes nothing. A write that fails later
  // ends the loop, and the entries sent before it stay in force.
  if (count > IMAGE_LIST_ENTRIES) return TORSACORE_E_TOO_LONG;
  for (int32_t i = 0; i < count; ++i) {
    TorsaCore_Param_Value v;
    // A skipped entry still uses up its number: i counts on, so the entries after it keep their
    // own parameter ids.
    if (!unpackValue(list->entries[i], &v)) continue;
    const bool param = i < list->paramCount;
    const TorsaCore_Param_Id id = {selector, param ? i : i - list->paramCount, static_cast<uint8_t>(param ? 0 : 1)};
    // The parameter write keeps the impulse-response record and the cabinet
    // response in step with what it wrote.
    TorsaCore_Result r = flow_writeParameter(instance, location, &id, &v);
    if (r < 0) return r;
  }
  return TORSACORE_OK;
}

TorsaCore_Result flow_applyParamListLimited(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                            int32_t selector, const TorsaCore_Image_List* list) {
  uint8_t count = list->count;
  // Five entries become two at outputs 0 and 2 and stay five anywhere else.
  if (isPathAOutput(location) && count > 2) count = 2;
  return flow_applyParamList(instance, location, selector, list, count);
}

bool flow_checkPaste(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                     const TorsaCore_Image_Record* record, int32_t* code) {
  *code = TORSACORE_OK;
  if (record->kind == IMAGE_KIND_SLOT) {
    TorsaCore_Model_Ref ref = {record->dual, record->primaryIndex, record->secondaryIndex};
    TorsaCore_Model_Record model;
    // A model that cannot be parsed is not refused here: applyBlock does the same parse and
    // returns its error, or does nothing for a primary index of -1.
    if (flow_parseModelRef(&ref, &model) < 0) return true;
    if (flow_checkLoadable(instance, location, &model, code) && *code == TORSACORE_OK) return true;
    // A model of no class is refused with no code of its own.
    if (*code == TORSACORE_OK) *code = TORSACORE_E_WRONG_KIND;
    return false;
  }
  // With no looper placed, any location passes. With the looper in slot 5, only index 5 passes,
  // given as a slot or as a looper location, so a second looper cannot be pasted beside the first.
  if (record->kind == IMAGE_KIND_LOOPER && instance->looperSlot != -1 &&
      !((location->kind == TORSACORE_LOC_SLOT || location->kind == TORSACORE_LOC_LOOPER) &&
        location->index == instance->looperSlot)) {
    *code = TORSACORE_E_LOOPER_PLACED;
    return false;
  }
  return true;
}
