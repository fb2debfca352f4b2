// Descriptors of the gate and envelope-follower blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getG5X_Envelope(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1037, "QvSPB_G5X_Envelope", "Envelope Follower (G5X)", 1, 1, 24, 8, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getKf_Envelope(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9124, "QvSPB_Kf_Envelope", "Envelope Follower with Event", 1, 1, 32, 24, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getLookAheadGate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9200, "QvSPB_LookAheadGate", "LAGate", 2, 1, 32, 160, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getNoiseGate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10016, "QvSPB_NoiseGate", "Noise Gate with Sidechain", 2, 1, 24, 8, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getWvNoiseGate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 525, "QvSPB_WvNoiseGate", "Wv Noise Gate", 1, 1, 24, 8, 0, 0, 0);
  return &desc;
}
