// Descriptors of the dynamic EQ, state-variable, slew-rate and wah filter blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getDynamicEQFilter(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9203, "QvSPB_DynamicEQFilter", "Dynamic EQ Filter", 2, 1, 88, 24, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getSlewRateLimit(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2095, "QvSPB_SlewRateLimit", "Slew Rate Limit", 1, 1, 24, 136, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getStateVariableFilter(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 609, "QvSPB_StateVariableFilter", "State Variable Filter", 1, 1, 32, 16, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getWvParamWah(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 527, "QvSPB_WvParamWah", "Wv Parametric Wah", 1, 1, 40, 24, 0, 0, 0);
  return &desc;
}
