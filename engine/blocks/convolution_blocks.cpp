// Descriptors of the convolution blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getConvolution(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10012, "QvSPB_Convolution", "Convolution", 1, 1, 8256, 1064, 0, 24, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getConvolutionCabinetIr(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10025, "QvSPB_ConvolutionCabinetIr", "Conv Cabinet IR", 1, 1, 8256, 1064, 0, 0, 0);
  return &desc;
}
