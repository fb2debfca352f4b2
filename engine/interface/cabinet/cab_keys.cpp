// The cabinet keys and the cabinet of each cabinet model.
#include <cstring>

#include "engine/interface/cabinet/cab_package.h"

// Lower case, the speaker layout first. The package builder writes these and
// the package walk looks them up: the one table both sides use.
const char* const cabpkg_cabKeys[CABPKG_CABINETS] = {
    "4x12_closed_vintage",  "2x12_open_vintage",   "4x12_closed_modern",    "2x12_closed_modern",
    "4x12_slant_vintage",   "2x12_open_modern",    "4x12_closed_heavy",     "2x12_open_american",
    "2x12_closed_british",  "4x12_straight_british", "2x12_open_blue",      "4x12_closed_deep",
};

int32_t cabpkg_cabIndexForKey(const char* key) {
  if (key == nullptr) return CABPKG_NO_CABINET;
  for (int32_t i = 0; i < CABPKG_CABINETS; ++i) {
    if (std::strcmp(key, cabpkg_cabKeys[i]) == 0) return i;
  }
  return CABPKG_NO_CABINET;
}

namespace {

// Two cabinet models per cabinet: {model id, model id} by cabinet index.
constexpr int32_t kCabinetModels[CABPKG_CABINETS][2] = {
    {347, 501}, {349, 502}, {345, 499}, {337, 495}, {343, 496}, {353, 503},
    {339, 494}, {326, 497}, {335, 498}, {341, 500}, {351, 504}, {355, 505},
};

}  // namespace

int32_t cabpkg_cabIndexForModel(int32_t modelId) {
  for (int32_t i = 0; i < CABPKG_CABINETS; ++i) {
    if (kCabinetModels[i][0] == modelId || kCabinetModels[i][1] == modelId) return i;
  }
  return CABPKG_NO_CABINET;
}
