// Descriptors of the power-supply and output-stage blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getACRipple(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2072, "QvSPB_ACRipple", "ACRippleGen", 1, 1, 24, 8, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getBypassCap(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2063, "QvSPB_BypassCap", "BypassCap", 2, 1, 8, 8, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getGainAndClip(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2076, "QvSPB_GainAndClip", "GainAndClip", 1, 1, 16, 0, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getSagDetectPP(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2070, "QvSPB_SagDetectPP", "SagDetectPP", 2, 1, 16, 0, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getSagDetectSE(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2066, "QvSPB_SagDetectSE", "SagDetectSE", 2, 1, 24, 0, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getSagFilter(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2067, "QvSPB_SagFilter", "SagFilter", 1, 1, 32, 16, 0, 0, 0);
  return &desc;
}
