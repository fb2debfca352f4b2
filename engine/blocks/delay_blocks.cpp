// Descriptors of the delay-line and bucket-brigade blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getKfDlyRead(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9109, "QvSPB_KfDlyRead", "Kf Delay Read", 0, 1, 16, 16, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfDlyReadHalfRate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9127, "QvSPB_KfDlyReadHalfRate", "Kf Delay Read (Half Rate)", 0, 1, 16, 16, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfDlyVRead(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9111, "QvSPB_KfDlyVRead", "Kf Delay VarRead", 0, 1, 24, 24, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfDlyVReadHalfRate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9128, "QvSPB_KfDlyVReadHalfRate", "Kf Delay VarRead (Half Rate)", 0, 1, 24, 24, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfDlyWrite(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9108, "QvSPB_KfDlyWrite", "Kf Delay Write", 1, 0, 24, 0, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfDlyWriteHalfRate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9126, "QvSPB_KfDlyWriteHalfRate", "Kf Delay Write (Half Rate)", 1, 0, 24, 0, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfSimpleDly(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9110, "QvSPB_KfSimpleDly", "Kf Simple Delay", 1, 1, 24, 16, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getBucketBrigadeRead(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1114, "QvSPB_BucketBrigadeRead", "Bucket Brigade Read", 0, 1, 0, 0, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getBucketBrigadeWrite(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1113, "QvSPB_BucketBrigadeWrite", "Bucket Brigade Write", 1, 0, 32, 40, 0, 0, 0);
  return &desc;
}
