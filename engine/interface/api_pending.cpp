// Entries whose work arrives with the flow edits, presets and impulse
// responses. Until then each one refuses its call, so the interface
// is whole and a host that calls ahead of time gets an answer, not a crash.
#include "engine/interface/torsacore.h"

extern "C" {






































TorsaCore_Result yq_getModelAndParameters(int32_t, TorsaCore_Flow_Pos, TorsaCore_Model_Params*, size_t) {
  return TORSACORE_E_UNSUPPORTED;
}




















bool yq_isClipboardEmpty(int32_t) {
  return false;
}

TorsaCore_Result yq_putModelAndParametersOnClipboard(int32_t, const TorsaCore_Model_Params*, size_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_getClipboardModelAndParameters(int32_t, TorsaCore_Model_Params*, size_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_clearModelClipboard(int32_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_copyModelToClipboard(int32_t, TorsaCore_Flow_Pos) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_copyModelSlotToClipboard(int32_t, TorsaCore_Flow_Pos, uint8_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_canPasteModelFromClipboard(int32_t, TorsaCore_Flow_Pos) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_canPasteModelSlotFromClipboard(int32_t, TorsaCore_Flow_Pos, uint8_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_pasteModelFromClipboard(int32_t, TorsaCore_Flow_Pos) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_writePresetFlow(int32_t, int32_t, TorsaCore_Dsp_Image*, size_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_loadPresetFlow(int32_t, int32_t, const TorsaCore_Dsp_Image*, size_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_writePreset(int32_t, TorsaCore_Preset_Image*, size_t) {
  return TORSACORE_E_UNSUPPORTED;
}

TorsaCore_Result yq_loadPreset(int32_t, const TorsaCore_Preset_Image*, size_t, uint8_t) {
  return TORSACORE_E_UNSUPPORTED;
}

}  // extern "C"
