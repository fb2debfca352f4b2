// The models an engine preset image places, read from its bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/interface/torsacore.h"

namespace imageslots {

// The model an image's record places at a slot position, read from its bytes:
// a slot record (kind 6) names its primary model at byte 9; anything else
// places none.
inline int32_t ImageSlotModel(const TorsaCore_Preset_Image& image, int32_t position) {
  const uint8_t* r = image.bytes + (position / 20) * TORSACORE_DSP_IMAGE_BYTES + 4 +
                     (position % 20) * TORSACORE_MODEL_PARAMS_BYTES;
  int32_t kind = 0;
  int32_t primary = -1;
  std::memcpy(&kind, r, 4);
  if (kind == 6) std::memcpy(&primary, r + 9, 4);
  return primary;
}

inline bool IsSlot(int32_t position) {
  const int32_t p = position % 20;
  return (p >= 1 && p <= 8) || (p >= 11 && p <= 18);
}

}  // namespace imageslots
