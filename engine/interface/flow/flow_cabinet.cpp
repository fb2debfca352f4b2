// The flow side of cabinet responses: which parameters of a cabinet block
// shape its response, and the refresh that sends the block a new one.
#include "engine/interface/flow/flow_cabinet.h"

#include <cstring>

#include "engine/interface/cabinet/cab_package.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/runtime/flow/flow_edits.h"

namespace {

// Looks up one parameter id in the half's model and narrows the index to the uint8_t that
// TorsaCore_Cab_Param_Indices stores. *out is written only on success, so a failed lookup leaves
// it as the caller had it.
TorsaCore_Result indexOf(TorsaCore_Instance* instance, int32_t block, int32_t half, int32_t parameterId,
                         uint8_t* out) {
  // Starting at -1 makes a lookup that succeeds without setting an index end as not found below.
  int32_t index = -1;
  TorsaCore_Result r = dspflow_findHalfParamIndex(&instance->flow, block, half, parameterId, &index);
  if (r < 0) return r;
  // The range check has to come before the cast: an index of 256 would wrap to 0 and name the
  // wrong parameter.
  if (index < 0 || index > 255) return TORSACORE_E_NOT_FOUND;
  *out = static_cast<uint8_t>(index);
  return TORSACORE_OK;
}

// The value of one of the block's parameters as a number, whatever its type.
TorsaCore_Result readNumber(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t half,
                            uint8_t index, float* out) {
  // The first field picks the half: -3 for half 1, -2 for the other.
  TorsaCore_Param_Id id = {half == 1 ? -3 : -2, index, 0};
  TorsaCore_Param_Value v;
  std::memset(&v, 0, sizeof v);
  TorsaCore_Result r = flow_readParameter(instance, location, &id, &v);
  if (r < 0) return r;
  // Type 1 is a flag read from the first byte, 2 an integer, 3 a float. Any other type fails with
  // *out untouched, so a caller may use the number only after a result of 0.
  switch (v.type) {
    case 1: *out = v.value.bytes[0] ? 1.0f : 0.0f; break;
    case 2: *out = static_cast<float>(v.value.i); break;
    case 3: *out = v.value.f; break;
    default: return TORSACORE_E_BAD_KIND;
  }
  return TORSACORE_OK;
}

}  // namespace

// Each lookup runs only while the ones before it succeeded, so the result is the first failing
// code and the fields after it stay unwritten. Use the indices only when this returns 0.
TorsaCore_Result flow_readCabParamIndices(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                          int32_t half, TorsaCore_Cab_Param_Indices* out) {
  int32_t block = flow_getBlockIndex(instance, location);
  // Codes below -1 are errors and pass through; exactly -1 means that no block stands here, which
  // becomes not found.
  if (block < -1) return block;
  if (block == -1) return TORSACORE_E_NOT_FOUND;
  TorsaCore_Result r = indexOf(instance, block, half, CABPKG_PARAM_MIC, &out->mic);
  if (r >= 0) r = indexOf(instance, block, half, CABPKG_PARAM_DISTANCE, &out->distance);
  if (r >= 0) r = indexOf(instance, block, half, CABPKG_PARAM_POSITION, &out->position);
  if (r >= 0) r = indexOf(instance, block, half, CABPKG_PARAM_ANGLE, &out->angle);
  if (r >= 0) r = indexOf(instance, block, half, CABPKG_PARAM_RESPONSE, &out->target);
  return r < 0 ? r : TORSACORE_OK;
}

bool flow_halfIsCabinet(const TorsaCore_Model_Record* model, int32_t half) {
  int32_t index = half == 1 ? model->secondaryIndex : model->primaryIndex;
  const TorsaCore_Group_Pos& pos = half == 1 ? model->secondaryPos : model->primaryPos;
  // A secondary index counts only in a dual model; a single model has no half 1, whatever its
  // secondary fields hold.
  if (half == 1 && !model->dual) return false;
  return index >= 0 && index < TORSACORE_CATALOG_INDICES && pos.group == TORSACORE_CATALOG_GROUP_CABINETS;
}

// Every lookup, parameter read and the interpolation come before the edit is opened, so none of
// their early returns can leave an edit open on the flow host.
TorsaCore_Result flow_refreshCabResponse(TorsaCore_Instance* instance, const TorsaCore_Model_Record* model,
                                         int32_t half, const TorsaCore_Location* location) {
  if (half != 0 && half != 1) return TORSACORE_E_BAD_ARG;
  int32_t block = flow_getBlockIndex(instance, location);
  if (block < -1) return block;
  if (block == -1) return TORSACORE_E_NOT_FOUND;
  TorsaCore_Cab_Param_Indices at;
  TorsaCore_Result r = flow_readCabParamIndices(instance, location, half, &at);
  if (r < 0) return r;
  // The cabinet of a dual block's second half is its secondary model; the
  // primary one would be the amplifier and never name a cabinet.
  int32_t catalogIndex = half == 1 ? model->secondaryIndex : model->primaryIndex;
  int32_t modelId = 0;
  r = catalog_idOfIndex(catalogIndex, &modelId);
  // Whatever code the catalog gives for a bad index, the caller sees a bad argument.
  if (r < 0) return TORSACORE_E_BAD_ARG;
  float mic = 0, distance = 0, position = 0, angle = 0;
  r = readNumber(instance, location, half, at.mic, &mic);
  if (r >= 0) r = readNumber(instance, location, half, at.distance, &distance);
  if (r >= 0) r = readNumber(instance, location, half, at.position, &position);
  if (r >= 0) r = readNumber(instance, location, half, at.angle, &angle);
  if (r < 0) return r;
  // The microphone went through readNumber as a float, so the cast restores its whole number: a
  // stored 3 comes back as 3.0f and is passed as 3. The result lands in the instance's single
  // cabResponse buffer, which the next refresh of any cabinet overwrites.
  r = cabpkg_fillResponse(&instance->cabResponse, distance, position, angle, modelId, static_cast<int32_t>(mic));
  if (r < 0) return r;
  TorsaCore_Flow_Item item;
  std::memset(&item, 0, sizeof item);
  item.half = half;
  item.index = at.target;
  item.value.kind = TORSACORE_VALUE_KIND_ARRAY;
  // The item carries a pointer to cabResponse, not the samples, so the buffer must not be refilled
  // before dspflow_setBlockParams has returned.
  item.value.array = reinterpret_cast<uint32_t*>(&instance->cabResponse);
  TorsaCore_Flow_Host* host = &instance->flow;
  r = dspflow_beginEdit(host);
  if (r < 0) return r;
  r = dspflow_setBlockParams(host, block, &item, 1);
  // The edit is closed whether or not the parameter was accepted; r still holds the outcome of the
  // set.
  dspflow_endEdit(host);
  return r < 0 ? r : TORSACORE_OK;
}

TorsaCore_Result flow_refreshCabAfterWrite(TorsaCore_Instance* instance, const TorsaCore_Model_Record* model,
                                           int32_t half, const TorsaCore_Location* location,
                                           const TorsaCore_Param_Id* id) {
  if (instance->suppressCabRefresh || id->table != 0 || !flow_halfIsCabinet(model, half)) return TORSACORE_OK;
  TorsaCore_Cab_Param_Indices at;
  // A half without the expected parameters counts as no refresh due, so a write that already
  // succeeded is not reported as failed.
  if (flow_readCabParamIndices(instance, location, half, &at) < 0) return TORSACORE_OK;
  int32_t i = id->index;
  // The index of the response parameter itself is not in this test, so writing a response directly
  // does not cause it to be worked out again.
  if (i != at.mic && i != at.distance && i != at.position && i != at.angle) return TORSACORE_OK;
  return flow_refreshCabResponse(instance, model, half, location);
}
