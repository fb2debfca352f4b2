// The impulse-response records that follow the IR blocks of a flow.
#include "engine/interface/flow/flow_ir_records.h"

#include <cstring>

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/flow/flow_position.h"
#include "engine/runtime/flow/flow_edits.h"

namespace {

// Zeroing alone would leave an entry claiming slot 0. The -1 marks it free and is what
// ir_firstFree searches for.
void freeRecord(TorsaCore_Ir_Record* record) {
  std::memset(record, 0, sizeof *record);
  record->slot = -1;
}

bool inDsp(int32_t slot, int32_t dsp) {
  // DSP 2 stands for all slots; otherwise a DSP owns sixteen in a row, 16 to 31 for DSP 1.
  if (dsp == 2) return slot >= 0 && slot < TORSACORE_FLOW_SLOT_COUNT;
  return slot >= 16 * dsp && slot < 16 * dsp + 16;
}

}  // namespace

// Returns the first match. Since -1 marks free entries, a caller looking for a block's record must
// pass a real slot, or it gets a free entry.
TorsaCore_Ir_Record* ir_findBySlot(TorsaCore_Instance* instance, int32_t slot) {
  for (TorsaCore_Ir_Record& r : instance->irRecords) {
    if (r.slot == slot) return &r;
  }
  return nullptr;
}

TorsaCore_Ir_Record* ir_firstFree(TorsaCore_Instance* instance) { return ir_findBySlot(instance, -1); }

TorsaCore_Result ir_storeRecord(TorsaCore_Instance* instance, const TorsaCore_Ir_Record* record) {
  // The slot's existing entry is tried before a free one, which keeps a slot from taking up two of
  // the records.
  TorsaCore_Ir_Record* to = ir_findBySlot(instance, record->slot);
  if (!to) to = ir_firstFree(instance);
  if (!to) return TORSACORE_E_NO_ROOM;
  // The caller may pass a record that already is the table entry, and memcpy must not be given
  // overlapping memory.
  if (to != record) std::memcpy(to, record, sizeof *to);
  // The terminator is forced because the copied name may fill its whole field.
  to->name[sizeof to->name - 1] = 0;
  return TORSACORE_OK;
}

TorsaCore_Result ir_storeSelection(TorsaCore_Instance* instance, int32_t slot, int32_t selected, const char* name) {
  TorsaCore_Ir_Record record;
  std::memset(&record, 0, sizeof record);
  record.slot = slot;
  record.selected = selected;
  // A selection of 0 is stored as 0 in selected and as 1 here; 5 stays 5 in both.
  record.selectedAtLeast1 = selected < 1 ? 1 : selected;
  if (name) {
    // Names are bounded to the record's field, always terminated.
    const size_t n = strnlen(name, sizeof record.name - 1);
    std::memcpy(record.name, name, n);
  }
  return ir_storeRecord(instance, &record);
}

TorsaCore_Result ir_clearDsp(TorsaCore_Instance* instance, int32_t dsp) {
  for (TorsaCore_Ir_Record& r : instance->irRecords) {
    if (r.slot != -1 && inDsp(r.slot, dsp)) freeRecord(&r);
  }
  return TORSACORE_OK;
}

bool ir_anyInDsp(const TorsaCore_Instance* instance, int32_t dsp) {
  for (const TorsaCore_Ir_Record& r : instance->irRecords) {
    if (r.slot != -1 && inDsp(r.slot, dsp)) return true;
  }
  return false;
}

// Only a move between two block slots carries a record along. Both positions are range checked
// before decoding, and any other kind of place leaves the records as they are.
void ir_followMove(TorsaCore_Instance* instance, int32_t fromPosition, int32_t toPosition) {
  if (fromPosition < 0 || fromPosition >= TORSACORE_FLOW_POSITIONS || toPosition < 0 ||
      toPosition >= TORSACORE_FLOW_POSITIONS) {
    return;
  }
  TorsaCore_Location from, to;
  flow_decodePosition(fromPosition, &from);
  flow_decodePosition(toPosition, &to);
  if (from.kind != TORSACORE_LOC_SLOT || to.kind != TORSACORE_LOC_SLOT) return;
  TorsaCore_Ir_Record* record = ir_findBySlot(instance, from.index);
  if (record) record->slot = to.index;
}

// Walks all slots and compares the selection each block has live in the flow host, not the one in
// the IR records. With no matching block the result is 0.
TorsaCore_Result ir_resendSelection(TorsaCore_Instance* instance, uint8_t selection) {
  TorsaCore_Result result = TORSACORE_OK;
  for (int32_t s = 0; s < TORSACORE_FLOW_SLOT_COUNT; ++s) {
    const TorsaCore_Position_Record& record = instance->slots[s];
    int32_t kind = record.model.resolved.key.blockKind;
    // Kinds 19 to 21 are the impulse-response blocks; empty slots and other kinds are passed over.
    if (record.blockIndex == -1 || kind < 19 || kind > 21) continue;
    TorsaCore_Value live;
    std::memset(&live, 0, sizeof live);
    TorsaCore_Result r = dspflow_getBlockParam(&instance->flow, record.blockIndex, 0, 0, true, &live);
    // An error ends the walk at once, so blocks in later slots are not written.
    if (r < 0) return r;
    if (live.kind != TORSACORE_VALUE_KIND_INT || live.i != selection) continue;
    const TorsaCore_Location location = {TORSACORE_LOC_SLOT, s};
    const TorsaCore_Param_Id id = {-2, 0, 0};
    TorsaCore_Param_Value value;
    std::memset(&value, 0, sizeof value);
    value.type = TORSACORE_VALUE_KIND_INT;
    value.value.i = live.i;
    // Writes the value just read back to the same parameter, index 0 of half 0. The number does
    // not change; the write itself is what makes the block load its response again.
    result = flow_writeParameter(instance, &location, &id, &value);
    if (result < 0) return result;
  }
  return result;
}
