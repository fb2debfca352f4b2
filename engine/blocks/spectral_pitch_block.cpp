// Descriptors of the spectral pitch-shifter block. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getSpectralProto(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 40014, "QvSPB_SpectralProto", "SpectralProto_Halvane", 1, 1, 124144, 24, 0, 0, 0);
  return &desc;
}
