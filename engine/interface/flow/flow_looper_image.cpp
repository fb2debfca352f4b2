// The looper as preset images name it: placing the one a DSP image's row
// holds, taking it out by placement, and matching image rows against it.
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/images/preset_image.h"

namespace {

bool rowInRange(int32_t row) { return row >= 0 && row < IMAGE_DSP_RECORDS; }

}  // namespace

TorsaCore_Result flow_placeLooperFromImage(TorsaCore_Instance* instance, int32_t dsp,
                                           const TorsaCore_Image_Record* records, int32_t row) {
  if (records == nullptr || dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT || !rowInRange(row)) {
    return TORSACORE_E_BAD_ARG;
  }
  TorsaCore_Model_Record model;
  const int32_t catalogIndex = records[row].primaryIndex;
  // Images come from hosts: an index outside the catalog names no model.
  if (catalogIndex < 0 || catalogIndex >= TORSACORE_CATALOG_INDICES) {
    model_clearRecord(&model);
  } else {
    const TorsaCore_Model_Ref ref = {0, catalogIndex, -1};
    TorsaCore_Result r = flow_parseModelRef(&ref, &model);
    if (r < 0) return r;
  }
  TorsaCore_Location location;
  flow_decodePosition(TORSACORE_POSITIONS_PER_DSP * dsp + row, &location);
  location.kind = TORSACORE_LOC_LOOPER;
  return flow_placeLooper(instance, &location, &model);
}

TorsaCore_Result flow_clearLooperByPlace(TorsaCore_Instance* instance) {
  TorsaCore_Model_Record empty;
  model_clearRecord(&empty);
  const TorsaCore_Location location = {TORSACORE_LOC_LOOPER, instance->looperSlot};
  return flow_placeLooper(instance, &location, &empty);
}

bool flow_looperRowMatches(const TorsaCore_Instance* instance, const TorsaCore_Image_Record* records, int32_t index) {
  if (records == nullptr || !rowInRange(index)) return false;
  const int32_t slot = instance->looperSlot;
  if (slot < 0 || slot >= TORSACORE_FLOW_SLOT_COUNT) return false;
  return records[index].primaryIndex == instance->slots[slot].model.primaryIndex;
}
