// Descriptors of the compressor and compander blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getCompander(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1135, "QvSPB_Compander", "NE570 Compander", 2, 1, 8, 8, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getCompressorFeedback(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10000, "QvSPB_CompressorFeedback", "Compressor (Feedback)", 2, 1, 72, 32, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getCompressorFeedbackRatio(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10009, "QvSPB_CompressorFeedbackRatio", "Compressor (Feedback Two Stage AR)", 2, 1, 72, 32, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getR27Compressor(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1110, "QvSPB_R27Compressor", "Compressor (R27)", 2, 1, 56, 24, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getWvLegacyCompressor(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 543, "QvSPB_WvLegacyCompressor", "Compressor (Wv mono in)", 1, 1, 56, 24, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getCompressorFeedforward(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10010, "QvSPB_CompressorFeedforward", "Compressor (Feedforward)", 2, 1, 56, 24, 0, 0, 0);
  return &desc;
}
