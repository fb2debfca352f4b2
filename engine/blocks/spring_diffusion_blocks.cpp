// Descriptors of the spring reverb, diffusor, early-reflection and pre-delay blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getReverbSpring(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1145, "QvSPB_ReverbSpring", "Reverb Spring", 1, 1, 824, 96, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_DiffusorHalf(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1084, "QvSPB_Diffrax_DiffusorHalf", "Dfrx Half Diff", 1, 1, 40, 16, 51200, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_DiffusorFull(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1083, "QvSPB_Diffrax_DiffusorFull", "Dfrx Full Diff", 1, 1, 40, 16, 102400, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_DiffusorHalf_Interp(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1142, "QvSPB_Diffrax_DiffusorHalf_Interp", "Reverb - Diffusor (Half Rate)", 1, 1, 40, 40, 51200, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_DiffusorFull_Interp(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1143, "QvSPB_Diffrax_DiffusorFull_Interp", "Reverb - Diffusor (Full Rate)", 1, 1, 40, 40, 102400, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_EarlyRef(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1086, "QvSPB_Diffrax_EarlyRef", "Dfrx Early Ref", 1, 10, 48, 24, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_Predelay(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1085, "QvSPB_Diffrax_Predelay", "Dfrx Pre Delay", 1, 1, 40, 32, 0, 0, 0);
  return &desc;
}
