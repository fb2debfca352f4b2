// Descriptors of the biquad, allpass, one-pole and rate-change filter blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_get2ndOrd_IIR_Smooth(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9119, "QvSPB_2ndOrd_IIR_Smooth", "2nd Order IIR Smooth", 1, 1, 56, 8, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_get2ndOrd_IIR(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 258, "QvSPB_2ndOrd_IIR", "2nd Order IIR", 1, 1, 40, 16, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_get2ndOrd_IIR_HalfRate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 295, "QvSPB_2ndOrd_IIR_HalfRate", "2nd Order IIR (Half Rate)", 1, 1, 40, 16, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_get2ndOrd_IIR_V2(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 284, "QvSPB_2ndOrd_IIR_V2", "Biquad V2", 1, 1, 88, 32, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getAllpass(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 589, "QvSPB_Allpass", "Allpass by coeff (First Order)", 1, 1, 8, 8, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getAllpassFirstByFc(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 617, "QvSPB_AllpassFirstByFc", "Allpass (First Order)", 1, 1, 8, 8, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getAllpassStagesWithFeedback(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10001, "QvSPB_AllpassStagesWithFeedback", "Allpass Stages with Feedback", 1, 1, 24, 144, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getAllpassStagesWithFeedbackByCoeff(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10020, "QvSPB_AllpassStagesWithFeedbackByCoeff", "Allpass Stages with Feedback (coefficient)", 1, 1, 24, 144, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getDual1P(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 569, "QvSPB_Dual1P", "Dual 1 Pole", 1, 1, 40, 16, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getHalfRate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 513, "QvSPB_HalfRate", "Half Decimator", 1, 1, 0, 32, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getInterpol2x(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 514, "QvSPB_Interpol2x", "2x Upsample", 1, 1, 0, 32, 0, 0, 0);
  return &desc;
}
