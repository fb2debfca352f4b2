// Descriptors of the Hadamard/Householder 16x16 feedback-delay reverb block. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getRotFDNHadHouse16x16(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 40038, "QvSPB_RotFDNHadHouse16x16", "RotFDNHadHouse16x16_Halvane", 1, 2, 2416, 0, 110024, 0, 0);
  return &desc;
}
