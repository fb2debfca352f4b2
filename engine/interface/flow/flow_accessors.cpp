// Small reads of the flow layer: model references, the looper, split and
// join places, tempo records, and the engine's render and cost.
#include <cstring>

#include "engine/interface/flow/flow_layer.h"
#include "engine/runtime/flow/flow_edits.h"

// The position is checked before the pointers, so a bad position wins over a null argument.
// outLocation is already written when the model reference is parsed, so it may hold the decoded
// place even if the result is an error.
TorsaCore_Result flow_decodeModelRef(int32_t position, const TorsaCore_Model_Ref* ref, TorsaCore_Location* outLocation,
                                     TorsaCore_Model_Record* outModel) {
  if (!flow_isPosition(position)) return TORSACORE_E_BAD_POSITION;
  if (!ref || !outLocation || !outModel) return TORSACORE_E_BAD_ARG;
  flow_decodePosition(position, outLocation);
  return flow_parseModelRef(ref, outModel);
}

void flow_modelRefFromRecord(const TorsaCore_Model_Record* model, TorsaCore_Model_Ref* out) {
  out->dual = model->dual;
  out->primary = model->primaryIndex;
  out->secondary = model->secondaryIndex;
}

// Returns 1 when the instance has a looper and 0 when looperSlot is -1. In the second case only
// kind is written; the rest of out keeps its old content and must not be read.
int32_t flow_looperLocation(const TorsaCore_Instance* instance, TorsaCore_Location* out) {
  if (instance->looperSlot == -1) {
    out->kind = TORSACORE_LOC_NONE;
    return 0;
  }
  *out = {TORSACORE_LOC_LOOPER, instance->looperSlot};
  return 1;
}

TorsaCore_Result flow_readLooper(TorsaCore_Instance* instance, TorsaCore_Location* outLocation,
                                 TorsaCore_Model_Record* outModel) {
  if (flow_looperLocation(instance, outLocation) == 1) {
    *outModel = instance->slots[instance->looperSlot].model;
  } else {
    // Without a looper the caller gets a cleared record and still an OK result, so outLocation is
    // what tells the two cases apart.
    model_clearRecord(outModel);
  }
  return TORSACORE_OK;
}

namespace {

// Shared by flow_readSplit and flow_readJoin. The model is copied even if the slot is -1, so a
// fork that has no place still reports its model.
TorsaCore_Result readFork(TorsaCore_Instance* instance, int32_t dsp, bool join, TorsaCore_Location* outLocation,
                          TorsaCore_Model_Record* outModel) {
  // dsp indexes the arrays of the instance directly, so it must be checked before the first read.
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  int32_t slot = join ? instance->joinSlot[dsp] : instance->splitSlot[dsp];
  *outLocation = slot == -1 ? TorsaCore_Location{TORSACORE_LOC_NONE, -1} : TorsaCore_Location{TORSACORE_LOC_SLOT, slot};
  *outModel = join ? instance->joins[dsp].model : instance->splits[dsp].model;
  return TORSACORE_OK;
}

}  // namespace

TorsaCore_Result flow_readSplit(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Location* outLocation,
                                TorsaCore_Model_Record* outModel) {
  return readFork(instance, dsp, false, outLocation, outModel);
}

TorsaCore_Result flow_readJoin(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Location* outLocation,
                               TorsaCore_Model_Record* outModel) {
  return readFork(instance, dsp, true, outLocation, outModel);
}

// Each DSP has two inputs in a row and the branch uses the second: DSP 0 reads inputs[1], DSP 1
// reads inputs[3].
TorsaCore_Result flow_branchInputModels(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Model_Record* split,
                                        TorsaCore_Model_Record* input) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  *split = instance->splits[dsp].model;
  *input = instance->inputs[2 * dsp + 1].model;
  return TORSACORE_OK;
}

// The counterpart of flow_branchInputModels, with the same 2 * dsp + 1 rule for outputs.
TorsaCore_Result flow_branchOutputModels(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Model_Record* join,
                                         TorsaCore_Model_Record* output) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  *join = instance->joins[dsp].model;
  *output = instance->outputs[2 * dsp + 1].model;
  return TORSACORE_OK;
}

TorsaCore_Result flow_joinCatalogIndex(const TorsaCore_Instance* instance, int32_t dsp, int32_t* out) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  *out = instance->joins[dsp].model.primaryIndex;
  return TORSACORE_OK;
}

TorsaCore_Result flow_joinBypassed(TorsaCore_Instance* instance, int32_t dsp, uint8_t* out) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  return flow_blockBypassed(instance, out, instance->joins[dsp].blockIndex);
}

// Overwrites the preset tempo, whose former value is lost. Afterwards flow_activeTempo points to
// equal values whichever way useGlobalTempo is set.
TorsaCore_Result flow_copyGlobalTempo(TorsaCore_Instance* instance) {
  instance->globalValues.presetTempo = instance->globalValues.globalTempo;
  return TORSACORE_OK;
}

// The pointer leads into the instance and lives no longer than it does. The choice is made at the
// time of the call: if useGlobalTempo changes later, a pointer kept from before still leads to the
// other record.
const TorsaCore_Param_Value* flow_activeTempo(const TorsaCore_Instance* instance) {
  const TorsaCore_Global_Values& v = instance->globalValues;
  return v.useGlobalTempo ? &v.globalTempo : &v.presetTempo;
}

const TorsaCore_Param_Value* flow_presetTempo(const TorsaCore_Instance* instance) {
  return &instance->globalValues.presetTempo;
}

TorsaCore_Result flow_render(TorsaCore_Instance* instance, const float* const* inputs, float* const* outputs,
                             int32_t frames, uint8_t runControl) {
  TorsaCore_Dsp_Instance* dsp = instance->dsp;
  if (!dsp || dsp->engineCount == 0 || !dsp->engines) return TORSACORE_E_BAD_ARG;
  // frames must be checked while it is signed; -1 cast to uint32_t below would ask for 4294967295
  // frames.
  if (!inputs || !outputs || frames < 0) return TORSACORE_E_BAD_ARG;
  TorsaCore_Dsp_Engine* engine = &dsp->engines[0];
  TorsaCore_Result r = dsp_render(engine, inputs, static_cast<uint32_t>(instance->binding.inputChannels), outputs,
                                  static_cast<uint32_t>(instance->binding.outputChannels),
                                  static_cast<uint32_t>(frames));
  // The fade works on the rendered samples in outputs, so it has to follow the render and is
  // skipped if that failed.
  if (r >= 0) flow_fadeMutedOutput(instance, outputs, frames);
  // With runControl set, any result that is not negative becomes TORSACORE_OK; without it the
  // value from dsp_render is passed on unchanged.
  if (r >= 0 && runControl) {
    dsp_runControl(engine, 0);
    r = TORSACORE_OK;
  }
  return r;
}

TorsaCore_Result flow_muteAll(TorsaCore_Instance* instance, bool mute) {
  return dspflow_muteAll(&instance->flow, mute);
}

TorsaCore_Result flow_engineBlockLength(TorsaCore_Instance* instance, int32_t* out) {
  TorsaCore_Dsp_Instance* dsp = instance->dsp;
  if (!dsp || dsp->engineCount == 0 || !dsp->engines) return TORSACORE_E_BAD_ARG;
  // Read into a local first, so *out keeps its old value if the engine reports an error.
  uint32_t length = 0;
  TorsaCore_Result r = dsp_getBlockLength(&dsp->engines[0], &length);
  if (r < 0) return r;
  *out = static_cast<int32_t>(length);
  return TORSACORE_OK;
}

// Returns the cost and puts the status in *out, the reverse of the other readers here. A return of
// 0 is ambiguous alone: *out is 0 for a DSP that costs nothing and an error code after a failure.
int32_t flow_dspCost(TorsaCore_Instance* instance, int32_t dsp, int32_t* out) {
  if (dsp < 0 || dsp >= instance->flow.data->dspCount) {
    *out = TORSACORE_E_BAD_ARG;
    return 0;
  }
  // One number carries both meanings: 1200 is returned as the cost with *out = 0, while -3 would
  // go to *out and the function would return 0.
  int64_t cost = dspflow_getUsedCost(&instance->flow, dsp);
  if (cost < 0) {
    *out = static_cast<int32_t>(cost);
    return 0;
  }
  *out = 0;
  return static_cast<int32_t>(cost);
}

namespace {

// False for an index out of range and for an empty place, so callers need no check of their own.
// The state is read once and may change right after, so the answer is only a snapshot.
bool inState(int32_t index, int32_t state) {
  if (index < 0 || index >= TORSACORE_MAX_INSTANCES) return false;
  TorsaCore_Instance* instance = inst_at(index);
  return instance && instance->state.load() == state;
}

}  // namespace

bool inst_isBusy(int32_t index) { return inState(index, TORSACORE_STATE_BUSY); }
bool inst_isCreated(int32_t index) { return inState(index, TORSACORE_STATE_CREATED); }

// Follows block, link and chain, and gives null as soon as one of them is missing. The chain's own
// dsp is returned as it is and can be null too.
TorsaCore_Dsp_Flow* block_dspRecord(const TorsaCore_Block_Record* block) {
  if (block == nullptr || block->link == nullptr || block->link->chain == nullptr) return nullptr;
  return block->link->chain->dsp;
}

// Unlike block_dspRecord, this needs a block that is not null.
int32_t block_kind(const TorsaCore_Block_Record* block) { return block->blockKind; }
