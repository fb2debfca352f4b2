// Placement records: what the flow layer hands the flow host to put a model
// somewhere, built from a location and a model record, and applied with
// the location's position record kept in step.
#include <cstring>

#include "engine/interface/flow/flow_layer.h"

// Works out where a placement goes from the class of the model and the location. The fields get
// neutral values first, so a class that sets only some of them leaves no stale data.
TorsaCore_Result flow_placementTarget(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                      const TorsaCore_Model_Record* model, TorsaCore_Placement* out) {
  out->blockIndex = -1;
  out->modelClass = model->resolved.modelClass;
  out->dsp = 0;
  out->segment = 0;
  out->offset = 0;
  out->valueCount = 0;
  out->settingCount = 0;
  const int32_t dsp = flow_locationDsp(location);
  switch (out->modelClass) {
    case TORSACORE_CLASS_NONE:
      // A location that belongs to no DSP reports 2, which is turned into DSP 0 here.
      out->dsp = dsp < TORSACORE_FLOW_DSP_COUNT ? dsp : 0;
      return TORSACORE_OK;
    case TORSACORE_CLASS_BLOCK: {
      // The cast to unsigned turns a negative index into a large one, so one comparison refuses
      // both ends of the range.
      if ((location->kind != TORSACORE_LOC_SLOT && location->kind != TORSACORE_LOC_LOOPER) ||
          static_cast<uint32_t>(location->index) >= TORSACORE_FLOW_SLOT_COUNT) {
        return TORSACORE_E_BAD_POSITION;
      }
      return flow_slotSegment(instance, location, &out->dsp, &out->segment, &out->offset);
    }
    default:
      break;
  }
  // A split, join or path model applied with no DSP would reach past the
  // flow host's two DSPs.
  if (dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_POSITION;
  out->dsp = dsp;
  if (out->modelClass == TORSACORE_CLASS_SPLIT) {
    // A split or join that is already present is addressed as segment 1, an absent one as segment
    // 0.
    out->segment = flow_splitPresent(instance, dsp) ? 1 : 0;
  } else if (out->modelClass == TORSACORE_CLASS_JOIN) {
    out->segment = flow_joinPresent(instance, dsp) ? 1 : 0;
  } else {
    // Even path indices (0, 2) give 0 and odd ones (1, 3) give 1.
    out->segment = location->index & 1;
  }
  return TORSACORE_OK;
}

// Fills the model half of the placement. A looper starts disabled, and other kinds start enabled.
void flow_placementModel(const TorsaCore_Model_Record* model, TorsaCore_Placement* out) {
  const TorsaCore_Model_Key& key = model->resolved.key;
  out->enabled = key.blockKind == TORSACORE_CATALOG_KIND_LOOPER ? 0 : 1;
  switch (model->resolved.modelClass) {
    case TORSACORE_CLASS_BLOCK:
      out->blockKind = key.blockKind;
      out->modelId = key.modelId;
      out->secondId = key.secondId;
      break;
    case TORSACORE_CLASS_SPLIT:
    case TORSACORE_CLASS_JOIN:
      out->blockKind = key.blockKind;
      out->modelId = key.modelId;
      // The second id is passed on for blocks only.
      out->secondId = -1;
      break;
    case TORSACORE_CLASS_4:
    case TORSACORE_CLASS_5:
      // Both classes use block kind 1, whatever kind the key holds.
      out->blockKind = 1;
      out->modelId = key.modelId;
      out->secondId = -1;
      break;
    default:
      out->blockKind = 0;
      out->modelId = -1;
      out->secondId = -1;
      break;
  }
}

// The target is worked out first because it can fail; the output is complete only when this
// returns OK.
TorsaCore_Result flow_buildPlacement(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                     const TorsaCore_Model_Record* model, TorsaCore_Placement* out) {
  std::memset(out, 0, sizeof *out);
  TorsaCore_Result r = flow_placementTarget(instance, location, model, out);
  if (r < 0) return r;
  flow_placementModel(model, out);
  return TORSACORE_OK;
}

// The host is changed first and the records follow, so a refused placement leaves the position
// record as it was.
TorsaCore_Result flow_placeAt(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                              const TorsaCore_Model_Record* model, TorsaCore_Placement* placement, bool withParams) {
  if (location->kind < 0 || location->kind > TORSACORE_LOC_LAST) return TORSACORE_E_BAD_KIND;
  TorsaCore_Result r = dspflow_applyPlacement(&instance->flow, placement, withParams);
  if (r < 0) return r;
  // flow_placementTarget sets this index to -1, so the value stored here is whatever the placement
  // holds once it has been applied.
  r = flow_setBlockIndex(instance, location, placement->blockIndex);
  if (r < 0) return r;
  TorsaCore_Position_Record* record = nullptr;
  // A location without a record, such as kind NONE, is simply not recorded. The model must be
  // stored before flow_trackLooper runs, as that reads the slot's stored block kind.
  if (flow_positionRecord(instance, location, &record) >= 0) record->model = *model;
  return flow_trackLooper(instance, location);
}
