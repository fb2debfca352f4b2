// Entries whose work arrives with the flow edits, presets and impulse
// responses. Until then each one refuses its call, so the interface
// is whole and a host that calls ahead of time gets an answer, not a crash.
#include "engine/interface/torsacore.h"

extern "C" {

TorsaCore_Result yq_setModel(int32_t, TorsaCore_Flow_Pos, const TorsaCore_Model_Ref*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_setModelAllowReload(int32_t, TorsaCore_Flow_Pos, const TorsaCore_Model_Ref*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_clearModel(int32_t, TorsaCore_Flow_Pos) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_moveModelLeft(int32_t, TorsaCore_Flow_Pos) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_moveModelRight(int32_t, TorsaCore_Flow_Pos) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_moveModel(int32_t, TorsaCore_Flow_Pos, TorsaCore_Flow_Pos) {
  return TORSACORE_E_UNSUPPORTED;
}

bool yq_isLoadable(int32_t, TorsaCore_Flow_Pos, const TorsaCore_Model_Ref*, int32_t*) {
  return false;
}

bool yq_isCompatible(int32_t, TorsaCore_Flow_Pos, const TorsaCore_Model_Ref*, int32_t*) {
  return false;
}

bool yq_isMoveable(int32_t, TorsaCore_Flow_Pos, TorsaCore_Flow_Pos, int32_t*) {
  return false;
}

int32_t yq_getDspFlowUsage(int32_t, int32_t, int32_t*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getFlowTopology(int32_t, int32_t, int32_t*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_resetSignalFlow(int32_t, int32_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_resetSignalFlowDontNotify(int32_t, int32_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_resetSignalFlows(int32_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getModel(int32_t, TorsaCore_Flow_Pos, TorsaCore_Model_Ref*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getBranchInput(int32_t, int32_t, TorsaCore_Model_Ref*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getBranchOutput(int32_t, int32_t, TorsaCore_Model_Ref*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getModelID(int32_t, TorsaCore_Flow_Pos, uint8_t, int32_t*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getPrimaryModelID(int32_t, TorsaCore_Flow_Pos, int32_t*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getSecondaryModelID(int32_t, TorsaCore_Flow_Pos, int32_t*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getModelAndParameters(int32_t, TorsaCore_Flow_Pos, TorsaCore_Model_Params*, size_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getModelFavoriteIdx(int32_t, TorsaCore_Flow_Pos, int32_t*) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_setModelFavoriteIdx(int32_t, TorsaCore_Flow_Pos, int32_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_clearLooper(int32_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_clearLooperDontNotify(int32_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getLooper(int32_t, TorsaCore_Flow_Pos*, TorsaCore_Model_Ref*) {
  return TORSACORE_E_UNSUPPORTED;
}

bool yq_hasLooper(int32_t, TorsaCore_Flow_Pos*) {
  return false;
}

TorsaCore_Result yq_setLooper(int32_t, TorsaCore_Flow_Pos, const TorsaCore_Model_Ref*) {
  return TORSACORE_E_UNSUPPORTED;
}

}  // extern "C"
