// Descriptors of the rotated 12x12 feedback-delay reverb block. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getRotFDN12x12(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 40016, "QvSPB_RotFDN12x12", "RotFDN12x12_Halvane", 14, 2, 768, 0, 106752, 0, 0);
  return &desc;
}
