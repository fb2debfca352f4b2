// Descriptors of the tone-stack blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getToneStackFull(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2082, "QvSPB_ToneStackFull", "ToneStackFullLoading", 1, 1, 1248, 104, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getToneStack(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2051, "QvSPB_ToneStack", "ToneStack", 1, 1, 904, 104, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getToneStackNoMid(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2056, "QvSPB_ToneStackNoMid", "ToneStackNoMid", 1, 1, 904, 104, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getToneStackInputNetwork(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2057, "QvSPB_ToneStackInputNetwork", "ToneStackInputNetwork", 1, 1, 904, 104, 0, 0, 0);
  return &desc;
}
