// The instance's one looper: placing it at a slot (moving the one already
// placed there when there is one) and taking it out of the flow.
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/global_values.h"
#include "engine/runtime/flow/flow_edits.h"

namespace {

bool sameModel(const TorsaCore_Model_Record& a, const TorsaCore_Model_Record& b) {
  const TorsaCore_Model_Class& x = a.resolved;
  const TorsaCore_Model_Class& y = b.resolved;
  return x.modelClass == y.modelClass && x.key.blockKind == y.key.blockKind && x.key.modelId == y.key.modelId;
}

TorsaCore_Result updateDsp(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  int32_t dsp = flow_locationDsp(location);
  if (dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_OK;
  return flow_updateBranchState(instance, &instance->flow.data->dsps[dsp]);
}

}  // namespace

TorsaCore_Result flow_placeLooper(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                  const TorsaCore_Model_Record* model) {
  if (model->primaryIndex == -1) {
    TorsaCore_Result r = flow_removeLooper(instance);
    instance->looperSlot = -1;
    return r;
  }
  bool atSlot = (location->kind == TORSACORE_LOC_SLOT || location->kind == TORSACORE_LOC_LOOPER) &&
                static_cast<uint32_t>(location->index) < TORSACORE_FLOW_SLOT_COUNT;
  if (instance->looperSlot == -1) {
    // A new looper starts switched off, as a looper record without list.
    TorsaCore_Result r = flow_setModelAt(instance, location, model, false);
    if (r < 0) return r;
    r = flow_setEnabledAt(instance, location, true);
    if (r < 0) return r;
    flow_trackLooper(instance, location);
    r = updateDsp(instance, location);
    if (r < 0) return r;
    return flow_sendTempo(instance);
  }
  if (!atSlot) return TORSACORE_E_WRONG_KIND;
  if (location->index != instance->looperSlot) {
    const TorsaCore_Location from = {TORSACORE_LOC_LOOPER, instance->looperSlot};
    TorsaCore_Result r = flow_moveWithinDsp(instance, &from, location);
    if (r < 0) return r;
    instance->looperSlot = location->index;
  }
  if (!sameModel(*model, instance->slots[location->index].model)) {
    TorsaCore_Result r = flow_setModelAt(instance, location, model, false);
    if (r < 0) return r;
    instance->looperSlot = location->index;
  }
  return TORSACORE_OK;
}

TorsaCore_Result flow_removeLooper(TorsaCore_Instance* instance) {
  if (instance->looperSlot == -1) return TORSACORE_OK;
  const TorsaCore_Location location = {TORSACORE_LOC_LOOPER, instance->looperSlot};
  TorsaCore_Result r = flow_clearSlot(instance, &location);
  if (r < 0) return r;
  // The slot stays the looper's only while its model still is the looper.
  flow_trackLooper(instance, &location);
  return updateDsp(instance, &location);
}
