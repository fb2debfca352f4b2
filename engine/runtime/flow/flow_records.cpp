// Block records of a DSP: their allocation, the move of a block out of a
// spare record, and the counts derived from the records in use.
#include <cstring>

#include "engine/runtime/flow/flow_host.h"

namespace {

// Hands out the block records of a DSP and derives its counters from them. The records form two
// pools, ordinary ones first and spare ones after, and the in-use flag decides whether a record is
// free. Kinds 16 to 18 live only in spare records, while other kinds take an ordinary one first
// and a spare one when those run out. When a spare record is needed and none is free, a block of
// another kind is moved into an ordinary record.
bool inUse(const TorsaCore_Block_Record& block) { return (block.flags & TORSACORE_RECORD_IN_USE) != 0; }

// Only the flag, the head's kind and DSP, and the model info are set. Index, link, block kind and
// parameters still hold what the last user left, so the caller has to fill them.
void markTaken(TorsaCore_Dsp_Flow* flow, TorsaCore_Block_Record* block) {
  block->flags |= TORSACORE_RECORD_IN_USE;
  block->head.kind = TORSACORE_PLACED_BLOCK;
  block->head.dsp = flow->dsp;
  for (TorsaCore_Model_Info& info : block->info) {
    std::memset(&info, 0, sizeof info);
  }
}

}  // namespace

// Rebuilds the counters from zero instead of adjusting them, so it has to run after a change to
// the records in use or to an input route.
TorsaCore_Result dspflow_recountDsp(TorsaCore_Dsp_Flow* flow) {
  if (flow == nullptr) return TORSACORE_E_BAD_ARG;
  uint32_t cost = TORSACORE_FLOW_BASE_COST;
  for (const TorsaCore_Block_Record& block : flow->records) {
    if (inUse(block)) cost += static_cast<uint32_t>(block.cost);
  }
  flow->usedCost = cost;
  flow->count19to21 = 0;
  flow->count15to18 = 0;
  flow->count17and18 = 0;
  flow->loopers = 0;
  flow->returnBits2to7 = 0;
  flow->returnBits9to14 = 0;
  flow->inputBits = 0;
  for (const TorsaCore_Block_Record& block : flow->records) {
    if (!inUse(block)) continue;
    int32_t k = block.blockKind;
    if (k > 30) return TORSACORE_E_BAD_ARG;
    // Kind 2 sets bit 0 and kind 7 sets bit 5; the next line does the same for 9 to 14. Kind 8
    // sets no bit.
    if (k >= 2 && k <= 7) flow->returnBits2to7 |= 1u << (k - 2);
    if (k >= 9 && k <= 14) flow->returnBits9to14 |= 1u << (k - 9);
    // Kind 18 is counted here and again in count17and18. One block of kind 16 and one of kind 18
    // give 3 here and 1 there.
    if (k == 15 || k == 18) flow->count15to18 += 1;
    if (k == 16) flow->count15to18 += 2;
    if (k == 17 || k == 18) flow->count17and18 += 1;
    if (k == 19) flow->count19to21 += 1;
    if (k == 20 || k == 21) flow->count19to21 += 2;
    if (k == 22) flow->loopers += 1;
  }
  for (const TorsaCore_Flow_Port& input : flow->input) {
    // Route 7 sets bit 0 and route 12 sets bit 5; two inputs on the same route share one bit.
    if (input.route >= 7 && input.route <= 12) flow->inputBits |= 1u << (input.route - 7);
  }
  return TORSACORE_OK;
}

// Pool 1 is the ordinary range, and any other number means the spare range. The lowest free record
// is marked taken before it is returned; null means the pool is full.
TorsaCore_Block_Record* dspflow_allocFromPool(TorsaCore_Flow_Host*, TorsaCore_Dsp_Flow* flow, int32_t pool) {
  int32_t first = pool == 1 ? 0 : TORSACORE_FLOW_ORDINARY;
  int32_t end = pool == 1 ? TORSACORE_FLOW_ORDINARY : TORSACORE_FLOW_RECORDS;
  for (int32_t k = first; k < end; ++k) {
    TorsaCore_Block_Record* block = &flow->records[k];
    if (inUse(*block)) continue;
    markTaken(flow, block);
    return block;
  }
  return nullptr;
}

TorsaCore_Block_Record* dspflow_allocBlockRecord(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                                 int32_t blockKind) {
  if (blockKind >= 16 && blockKind <= 18) {
    TorsaCore_Block_Record* block = dspflow_allocFromPool(host, flow, 2);
    // A move frees exactly the kind of record that was missing, so the second attempt is worth
    // making only after it succeeds.
    if (block == nullptr && dspflow_migrateSpare(host, flow)) block = dspflow_allocFromPool(host, flow, 2);
    return block;
  }
  TorsaCore_Block_Record* block = dspflow_allocFromPool(host, flow, 1);
  return block ? block : dspflow_allocFromPool(host, flow, 2);
}

bool dspflow_migrateSpare(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow) {
  TorsaCore_Block_Record* spare = nullptr;
  for (int32_t k = TORSACORE_FLOW_ORDINARY; k < TORSACORE_FLOW_RECORDS && spare == nullptr; ++k) {
    TorsaCore_Block_Record* candidate = &flow->records[k];
    int32_t kind = candidate->blockKind;
    // These kinds can also live in an ordinary record; 16 to 18 cannot, so they stay.
    if (inUse(*candidate) && ((kind >= 1 && kind <= 15) || (kind >= 19 && kind <= 24))) spare = candidate;
  }
  if (spare == nullptr || spare->link == nullptr) return false;
  TorsaCore_Block_Record* fresh = dspflow_allocFromPool(host, flow, 1);
  if (fresh == nullptr) return false;
  TorsaCore_Model_Key model;
  dspflow_getBlockModelRecord(spare, &model);
  TorsaCore_Chain_Entry* entry = spare->link;
  if (dspflow_switchSlot(host, entry, false) < 0) {
    // Nothing has been moved yet, so giving the new record back is enough.
    fresh->flags &= ~TORSACORE_RECORD_IN_USE;
    return false;
  }
  dspflow_unlinkEntry(entry);
  if (dspflow_loadBlockModel(host, fresh, &model) < 0) {
    fresh->flags &= ~TORSACORE_RECORD_IN_USE;
    // Unlinking cleared the spare block's link, which lets it be linked to its old entry again.
    dspflow_linkBlock(host, entry, spare);
    dspflow_switchSlot(host, entry, true);
    return false;
  }
  for (int32_t h = 0; h < 2; ++h) {
    dspflow_copyParams(fresh->params[h], spare->params[h], TORSACORE_FLOW_PARAMS);
    fresh->settings[h] = spare->settings[h];
  }
  dspflow_linkBlock(host, entry, fresh);
  dspflow_switchSlot(host, entry, true);
  dspflow_resetSwitchRecords(fresh);
  dspflow_putBlock(host, spare->head.index, &fresh->head);
  // Only the flag and the link are cleared; the other contents stay readable, and the enabled
  // state is taken from them below.
  spare->flags &= ~TORSACORE_RECORD_IN_USE;
  spare->link = nullptr;
  // The model load gave the new node its model's defaults; what the block
  // held must play, so the copied values go to the engine as well.
  bool enabled = (spare->head.enabled & 1u) != 0;
  for (int32_t h = 0; h < 2; ++h) {
    for (uint32_t i = 0; i < fresh->paramCount[h]; ++i) {
      // Array values are not kept whole in the table.
      if (fresh->params[h][i].value.kind == TORSACORE_VALUE_KIND_ARRAY) continue;
      TorsaCore_Flow_Item item = {h, static_cast<int32_t>(i), fresh->params[h][i].value};
      dspflow_setBlockParams(host, fresh->head.index, &item, 1);
    }
    // The stereo field serves as the number of setting values: 2 sends channels 0 and 1, 0 sends
    // none.
    for (int32_t c = 0; c < fresh->info[h].stereo; ++c) {
      TorsaCore_Flow_Item item = {h, c, fresh->settings[h].values[c]};
      dspflow_setBlockSettings(host, fresh->head.index, &item, 1);
    }
  }
  dspflow_setBlockBypass(host, fresh->head.index, enabled);
  return true;
}

// A linked block belongs to the DSP of its chain; the DSP number in the head is used only without
// a link, and null is returned if it is out of range.
TorsaCore_Dsp_Flow* dspflow_blockDsp(TorsaCore_Flow_Host* host, const TorsaCore_Block_Record* block) {
  if (block->link != nullptr && block->link->chain != nullptr) return block->link->chain->dsp;
  if (block->head.dsp < 0 || block->head.dsp >= host->data->dspCount) return nullptr;
  return &host->data->dsps[block->head.dsp];
}
