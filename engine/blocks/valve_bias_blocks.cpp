// Descriptors of the square-law valve and grid-bias blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getGridBiasExcursion(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2062, "QvSPB_GridBiasExcursion", "GridBiasExcursion", 2, 1, 16, 8, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getGridBiasExcursionRel(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2096, "QvSPB_GridBiasExcursionRel", "GridBiasExcursionRel", 2, 1, 24, 8, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getPentode(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2049, "QvSPB_Pentode", "Pentode", 3, 1, 112, 136, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getTubeJawn(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2048, "QvSPB_TubeJawn", "TubeJawn", 2, 1, 168, 144, 0, 0, 0);
  return &desc;
}
