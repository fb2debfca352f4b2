// Descriptors of the peak-meter and tuner blocks. Their callbacks arrive with their
// processing; the ids, channel counts and area sizes are final already,
// since the shared-area layout of the whole table depends on them.
#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

using spb::describe;

TorsaCore_Block_Desc* spb_getPeak_Meter(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9104, "QvSPB_Peak_Meter", "Peak Meter", 1, 0, 16, 16, 0, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getTuner(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 135, "QvSPB_Tuner", "Tuner", 1, 0, 600, 320, 12288, 0, 0);
  return &desc;
}

TorsaCore_Block_Desc* spb_getTuner_ReportOctave(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10013, "QvSPB_Tuner_ReportOctave", "Tuner (Report Octave)", 1, 0, 600, 320, 12288, 0, 0);
  return &desc;
}
