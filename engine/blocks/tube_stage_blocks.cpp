// Descriptors of the tube-stage blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getZ30_TubeNoSag(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2098, "QvSPB_Z30_TubeNoSag", "Z30TubeNoSag", 1, 1, 120, 152, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getZ30_TubeWithFeedback(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2099, "QvSPB_Z30_TubeWithFeedback", "Z30TubeNoSagFeedback", 1, 1, 120, 152, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getTubeSim(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 259, "QvSPB_TubeSim", "TubeSim", 1, 1, 64, 160, 0, 0, 0);
  return &desc;
}
