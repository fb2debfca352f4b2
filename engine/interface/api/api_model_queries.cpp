// Which model stands at a position, as a reference or as catalog indices,
// and the favourite index each block slot keeps.
#include <cstring>

#include "engine/interface/api/api_held.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/flow/flow_preset_records.h"
#include "engine/interface/images/preset_image.h"

namespace {

// The catalog indices at a DSP's path B end. The split (join) record keeps
// the model the next split (join) will run; while the DSP has none, the
// end reads as no model there.
void branchIndices(const TorsaCore_Instance* in, int32_t dsp, bool output, int32_t* primary, int32_t* secondary) {
  bool present = output ? flow_joinPresent(in, dsp) : flow_splitPresent(in, dsp);
  const TorsaCore_Position_Record& fork = output ? in->joins[dsp] : in->splits[dsp];
  const TorsaCore_Position_Record& path = output ? in->outputs[2 * dsp + 1] : in->inputs[2 * dsp + 1];
  *primary = present ? fork.model.primaryIndex : -1;
  *secondary = path.model.primaryIndex;
}

// A DSP's path B end: the split (join) with the path's own input (output)
// model, as one dual reference.
TorsaCore_Result branchEnd(int32_t index, int32_t dsp, TorsaCore_Model_Ref* out, bool output) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  // Each instance keeps two splits and two joins: another number names none.
  if (dsp != 0 && dsp != 1) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  int32_t primary = -1, secondary = -1;
  branchIndices(held.instance, dsp, output, &primary, &secondary);
  out->dual = 1;
  out->primary = primary;
  out->secondary = secondary;
  return api_leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result slotModel(int32_t index, int32_t position, TorsaCore_Model_Ref* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_OK);
  TorsaCore_Location location;
  flow_addressPosition(held.instance, position, &location);
  TorsaCore_Model_Record model;
  r = flow_readModelRecord(held.instance, &location, &model);
  if (r < 0) return api_leaveLocked(&held, r);
  flow_modelRefFromRecord(&model, out);
  return api_leaveLocked(&held, TORSACORE_OK);
}

// The primary and secondary catalog indices at a position, read the way
// the model queries read them.
TorsaCore_Result readIndices(TorsaCore_Instance* in, int32_t position, int32_t* primary, int32_t* secondary,
                             uint8_t* dual) {
  int32_t d = position / TORSACORE_POSITIONS_PER_DSP;
  int32_t inDsp = flow_positionInDsp(position);
  if (inDsp == 10 || inDsp == 19) {
    *dual = 1;
    branchIndices(in, d, inDsp == 19, primary, secondary);
    return TORSACORE_OK;
  }
  TorsaCore_Location location;
  flow_addressPosition(in, position, &location);
  TorsaCore_Model_Record model;
  TorsaCore_Result r = flow_readModelRecord(in, &location, &model);
  if (r < 0) return r;
  *dual = model.dual;
  *primary = model.primaryIndex;
  *secondary = model.secondaryIndex;
  return TORSACORE_OK;
}

}  // namespace

extern "C" {

TorsaCore_Result yq_getModel(int32_t index, TorsaCore_Flow_Pos position, TorsaCore_Model_Ref* out) {
  int32_t inDsp = position % TORSACORE_POSITIONS_PER_DSP;
  if (inDsp == 10) return branchEnd(index, position / TORSACORE_POSITIONS_PER_DSP, out, false);
  if (inDsp == 19) return branchEnd(index, position / TORSACORE_POSITIONS_PER_DSP, out, true);
  return slotModel(index, position, out);
}

TorsaCore_Result yq_getBranchInput(int32_t index, int32_t dsp, TorsaCore_Model_Ref* out) {
  return branchEnd(index, dsp, out, false);
}

TorsaCore_Result yq_getBranchOutput(int32_t index, int32_t dsp, TorsaCore_Model_Ref* out) {
  return branchEnd(index, dsp, out, true);
}

TorsaCore_Result yq_getModelID(int32_t index, TorsaCore_Flow_Pos position, uint8_t primary, int32_t* out) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_OK);
  int32_t first = -1, second = -1;
  uint8_t dual = 0;
  r = readIndices(held.instance, position, &first, &second, &dual);
  if (r < 0) return api_leaveLocked(&held, r);
  *out = primary ? first : second;
  return api_leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result yq_getModelAndParameters(int32_t index, TorsaCore_Flow_Pos position, TorsaCore_Model_Params* out,
                                          size_t size) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  if (size < IMAGE_RECORD_BYTES) return api_leaveLocked(&held, TORSACORE_E_TOO_LONG);
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_OK);
  TorsaCore_Location location;
  flow_addressPosition(held.instance, position, &location);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
  std::memset(bytes, 0, IMAGE_RECORD_BYTES);
  TorsaCore_Image_Record record;
  std::memset(&record, 0, sizeof record);
  r = flow_readModelParams(held.instance, &location, RECORD_MODE_WHOLE, &record);
  if (r >= 0) r = image_writeRecord(&record, bytes, IMAGE_RECORD_BYTES);
  return api_leaveLocked(&held, r);
}

TorsaCore_Result yq_getPrimaryModelID(int32_t index, TorsaCore_Flow_Pos position, int32_t* out) {
  return yq_getModelID(index, position, 1, out);
}

TorsaCore_Result yq_getSecondaryModelID(int32_t index, TorsaCore_Flow_Pos position, int32_t* out) {
  return yq_getModelID(index, position, 0, out);
}

// Runs in any state of the instance (no entry guard). An index that names
// no instance gives -44. The slot records change under the instance lock,
// so the favourite is read under it too.
TorsaCore_Result yq_getModelFavoriteIdx(int32_t index, TorsaCore_Flow_Pos position, int32_t* out) {
  if (!flow_isPosition(position)) return TORSACORE_E_BAD_POSITION;
  if (!out) return TORSACORE_E_BAD_ARG;
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_NONE, &held);
  if (r < 0) return r;
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  *out = location.kind == TORSACORE_LOC_SLOT ? held.instance->slots[location.index].model.favourite : -1;
  return api_leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result yq_setModelFavoriteIdx(int32_t index, TorsaCore_Flow_Pos position, int32_t value) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Instance* in = held.instance;
  int32_t first = -1, second = -1;
  uint8_t dual = 0;
  r = readIndices(in, position, &first, &second, &dual);
  if (r < 0) return api_leaveLocked(&held, r);
  // The indices read must still name a model the catalog resolves.
  TorsaCore_Model_Record model;
  model_clearRecord(&model);
  model.dual = dual;
  model.primaryIndex = first;
  model.secondaryIndex = second;
  model.primaryId = -1;
  model.secondaryId = -1;
  const int32_t indices[2] = {first, second};
  int32_t* ids[2] = {&model.primaryId, &model.secondaryId};
  for (int32_t h = 0; h < (dual ? 2 : 1); ++h) {
    if (indices[h] < 0) continue;
    if (catalog_idOfIndex(indices[h], ids[h]) < 0) return api_leaveLocked(&held, TORSACORE_E_BAD_MODEL);
  }
  if (model_resolveClass(&model, &model.resolved) < 0 || model_locateInGroups(&model) < 0) {
    return api_leaveLocked(&held, TORSACORE_E_BAD_MODEL);
  }
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  flow_setFavourite(in, &location, value);
  return api_leaveLocked(&held, TORSACORE_OK);
}

}  // extern "C"
