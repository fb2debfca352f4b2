// Whether a model fits a DSP: the per-DSP counts of the heavy block kinds,
// one looper in the whole flow, the six returns that blocks and path inputs
// read back, and the DSP's cost budget.
#include "engine/runtime/flow/flow_edits.h"

namespace {

// Conflict masks of returns 1, 2, 3, 4, 1/2 and 3/4 (bits 0..5).
constexpr uint32_t kReturnMasks[6] = {0x11, 0x12, 0x24, 0x28, 0x13, 0x2C};

// Folds two runs of kinds onto the same six returns and gives the index into kReturnMasks: kinds 6
// and 13 both yield 4, the pair 1/2. Kind 8 lies between the runs and yields -1.
int32_t returnOf(int32_t kind) {
  if (kind >= 2 && kind <= 7) return kind - 2;
  if (kind >= 9 && kind <= 14) return kind - 9;
  return -1;
}

}  // namespace

// Kind 18 weighs 1 here and also counts in dspflow_isKind17or18, so it uses up two limits at once;
// kind 17 uses only the other.
int32_t dspflow_kindWeight15(int32_t kind) {
  if (kind == 15 || kind == 18) return 1;
  return kind == 16 ? 2 : 0;
}

bool dspflow_isKind17or18(int32_t kind) { return kind == 17 || kind == 18; }

// Against the limit of 2 per DSP, this allows two blocks of kind 19 or a single one of kind 20 or
// 21.
int32_t dspflow_kindWeight19(int32_t kind) {
  if (kind == 19) return 1;
  return (kind == 20 || kind == 21) ? 2 : 0;
}

bool dspflow_isLooperKind(int32_t kind) { return kind == TORSACORE_KIND_LOOPER; }

bool dspflow_isReturnKind(int32_t kind) { return returnOf(kind) >= 0; }

bool dspflow_isIoKind(int32_t kind) { return dspflow_isReturnKind(kind) || (kind >= 25 && kind <= 30); }

// Kinds that use no return are always free. If return 1 is claimed (0x01), the pair 1/2 of kind 6
// fails, since its mask 0x13 contains that bit, while return 2 of kind 3 passes with mask 0x12. A
// claimed pair (0x10) blocks both of its single returns in the same way.
int32_t dspflow_ioConflictFree(int32_t kind, uint32_t claimed, uint32_t claimed9to14) {
  const int32_t r = returnOf(kind);
  if (r < 0) return 1;
  return ((claimed | claimed9to14) & kReturnMasks[r]) != 0 ? 0 : 1;
}

// Here k is the block kind minus 2. Kind 11 arrives as 9 and clears bit 2 of bits9to14; kind 27
// arrives as 25 and clears bit 8 of bits2to7. Values outside the three ranges change nothing.
void dspflow_clearReturnBit(uint32_t* bits2to7, uint32_t*, uint32_t* bits9to14, int32_t k) {
  if (k >= 0 && k <= 5) *bits2to7 &= ~(1u << k);
  else if (k >= 7 && k <= 12) *bits9to14 &= ~(1u << (k - 7));
  else if (k >= 23 && k <= 28) *bits2to7 &= ~(1u << (k - 17));
}

bool dspflow_sameRecordClass(int32_t oldKind, int32_t newKind) {
  auto classOf = [](int32_t k) {
    if (k < 1 || k > 30) return -1;
    if (k == 16) return 1;
    if (k == 17 || k == 18) return 2;
    if (k == 22) return 3;
    return k <= 24 ? 0 : -1;
  };
  const int32_t a = classOf(oldKind);
  // The test on a keeps two kinds without a class, such as 25 and 26, from matching through their
  // shared -1.
  return a >= 0 && a == classOf(newKind);
}

// A model that does not fit is not an error: the result is TORSACORE_OK with *ok false. Read *ok
// only after checking the result, because it is already true when an error returns.
TorsaCore_Result dspflow_checkModelLimits(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                          const TorsaCore_Block_Record* old, const TorsaCore_Model_Key* model,
                                          bool* ok) {
  *ok = true;
  const int32_t oldKind = old != nullptr ? old->blockKind : 0;
  const int32_t k = model->blockKind;
  // Switching the limits off lifts only these per-DSP counts; the looper and return rules below
  // still apply.
  if (!host->data->limitsOff) {
    const int32_t w17 = (dspflow_isKind17or18(k) ? 1 : 0) - (dspflow_isKind17or18(oldKind) ? 1 : 0);
    const int32_t w15 = dspflow_kindWeight15(k) - dspflow_kindWeight15(oldKind);
    // Only the difference to the replaced block counts. With count19to21 at 2, swapping kind 20
    // for 21 adds 0 and fits, but swapping 19 for 20 adds 1 and is refused. This holds only if old
    // is already counted in this flow.
    const int32_t w19 = dspflow_kindWeight19(k) - dspflow_kindWeight19(oldKind);
    if (flow->count17and18 + w17 > 16 || flow->count15to18 + w15 > 16 || flow->count19to21 + w19 > 2) {
      *ok = false;
      return TORSACORE_OK;
    }
  }
  const bool looper = dspflow_isLooperKind(k);
  const bool returns = dspflow_isReturnKind(k);
  if (!looper && !returns) return TORSACORE_OK;
  if (host->data->dspCount < 2) return TORSACORE_E_BAD_ARG;
  const TorsaCore_Dsp_Flow* d0 = &host->data->dsps[0];
  const TorsaCore_Dsp_Flow* d1 = &host->data->dsps[1];
  if (looper) {
    // One looper in the whole flow, limits or not.
    if (d0->loopers + d1->loopers + 1 - (dspflow_isLooperKind(oldKind) ? 1 : 0) > 1) *ok = false;
    return TORSACORE_OK;
  }
  // Returns are shared by the whole flow, so the claims of both DSPs are merged. These are local
  // copies; the flow's own bits are not touched.
  uint32_t claimed = d0->returnBits2to7 | d1->returnBits2to7;
  uint32_t claimed9 = d0->returnBits9to14 | d1->returnBits9to14;
  uint32_t inputs = d0->inputBits | d1->inputBits;
  // Frees the replaced block's own claim, so it can be swapped for another model on the same
  // return. The input claims are merged only afterwards: a path input reading that return still
  // blocks it.
  if (old != nullptr && dspflow_isReturnKind(oldKind)) dspflow_clearReturnBit(&claimed, &inputs, &claimed9, oldKind - 2);
  claimed |= inputs;
  *ok = dspflow_ioConflictFree(k, claimed, claimed9) == 1;
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_checkDspBudget(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                        const TorsaCore_Block_Record* old, const TorsaCore_Model_Key* model,
                                        bool* ok) {
  *ok = true;
  if (host->data->limitsOff) return TORSACORE_OK;
  int32_t cost = 0;
  TorsaCore_Result rc = catalog_getModelCost(model, &cost);
  if (rc < 0) return rc;
  // Worked out in 64 bits so that the sum cannot overflow. With 90 used, an old cost of 30 and a
  // new one of 35, the result is 95; landing exactly on the budget still fits.
  const int64_t used = static_cast<int64_t>(flow->usedCost) - (old != nullptr ? old->cost : 0) + cost;
  *ok = used <= TORSACORE_FLOW_COST_BUDGET;
  return TORSACORE_OK;
}

// An oldIndex of -1 means a new block is added; any other index must resolve to a block, whose
// share is then credited to the new model. Nothing is changed, only asked.
TorsaCore_Result dspflow_canPlace(TorsaCore_Flow_Host* host, int32_t dsp, int32_t oldIndex,
                                  const TorsaCore_Model_Key* model, bool* ok) {
  *ok = false;
  const TorsaCore_Block_Record* old = nullptr;
  if (oldIndex != -1) {
    TorsaCore_Block_Record* block = nullptr;
    TorsaCore_Result rc = dspflow_getBlock(host, oldIndex, &block);
    if (rc < 0) return rc;
    old = block;
  }
  TorsaCore_Dsp_Flow* flow = nullptr;
  TorsaCore_Result rc = dspflow_getDsp(host, dsp, &flow);
  if (rc < 0) return rc;
  rc = dspflow_checkModelLimits(host, flow, old, model, ok);
  // A refusal by the counts ends here with a result that is not negative, and the model's cost is
  // never looked up.
  if (rc < 0 || !*ok) return rc;
  if (host->data->limitsOff) {
    *ok = true;
    return TORSACORE_OK;
  }
  return dspflow_checkDspBudget(host, flow, old, model, ok);
}
