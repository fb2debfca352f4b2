// Cabinet axes and the interpolation of a cabinet response.
#include <cstddef>

#include "engine/interface/cabinet/cab_package.h"

namespace {

#define IW_CAB_POSITIONS {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f}, CABPKG_POSITIONS
#define IW_CAB_ANGLES {0.0f, 45.0f}, CABPKG_ANGLES

// Three distance axes: cabinets 0 and 11, cabinets 3 and 8, and the rest.
constexpr TorsaCore_Cab_Desc kFar = {{0.0f, 1.1f, 2.2f, 3.1f, 4.0f, 4.8f, 5.7f}, CABPKG_DISTANCES, IW_CAB_POSITIONS,
                                     IW_CAB_ANGLES};
constexpr TorsaCore_Cab_Desc kMid = {{0.0f, 0.9f, 1.8f, 2.8f, 3.8f, 4.7f, 5.7f}, CABPKG_DISTANCES, IW_CAB_POSITIONS,
                                     IW_CAB_ANGLES};
constexpr TorsaCore_Cab_Desc kNear = {{0.0f, 0.6f, 1.3f, 2.4f, 3.5f, 4.6f, 5.7f}, CABPKG_DISTANCES, IW_CAB_POSITIONS,
                                      IW_CAB_ANGLES};

#undef IW_CAB_POSITIONS
#undef IW_CAB_ANGLES

constexpr const TorsaCore_Cab_Desc* kDescs[CABPKG_CABINETS] = {
    &kFar, &kNear, &kNear, &kMid, &kNear, &kNear, &kNear, &kNear, &kMid, &kNear, &kNear, &kFar,
};

// The next index along an axis; the last index is its own neighbour (its
// weight is then 0), so no read leaves the grid.
int32_t next(int32_t i, int32_t count) { return i + 1 < count ? i + 1 : i; }

}  // namespace

const TorsaCore_Cab_Desc* cabpkg_descriptor(int32_t cab) {
  return cab >= 0 && cab < CABPKG_CABINETS ? kDescs[cab] : nullptr;
}

int32_t cabpkg_segment(float x, const float* axis, int32_t count) {
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (x <= axis[i + 1]) return i;
  }
  return count - 1;
}

float cabpkg_fraction(float x, int32_t i, const float* axis, int32_t count) {
  if (i + 1 >= count || axis[i] == axis[i + 1]) return 0.0f;
  return (x - axis[i]) / (axis[i + 1] - axis[i]);
}

float cabpkg_clamp(float x, float low, float high) {
  if (x > high) return high;
  return x > low ? x : low;
}

TorsaCore_Result cabpkg_interpolate(float distance, float position, float angle, int32_t modelId, int32_t mic,
                                    float* out) {
  if (out == nullptr) return TORSACORE_E_BAD_ARG;
  const int32_t cab = cabpkg_cabIndexForModel(modelId);
  const TorsaCore_Cab_Desc* desc = cabpkg_descriptor(cab);
  if (desc == nullptr || cabpkg_grid(cab) == nullptr) return TORSACORE_E_UNSUPPORTED;
  const int32_t m = mic < 0 ? 0 : (mic >= CABPKG_MICS ? CABPKG_MICS - 1 : mic);

  const int32_t nd = desc->distanceCount;
  const float* da = desc->distance;
  const float v = cabpkg_clamp((1.0f - distance) * da[0] + distance * da[nd - 1], da[0], da[nd - 1]);
  const int32_t i0 = cabpkg_segment(v, da, nd);
  const float f0 = cabpkg_fraction(v, i0, da, nd);

  const int32_t np = desc->positionCount;
  const float* pa = desc->position;
  const float u = cabpkg_clamp(position, pa[0], pa[np - 1]);
  const int32_t i1 = cabpkg_segment(u, pa, np);
  const float f1 = cabpkg_fraction(u, i1, pa, np);

  // The nearest angle, ties upward; angles are not blended.
  const int32_t na = desc->angleCount;
  const float* aa = desc->angle;
  const float w = cabpkg_clamp(angle, aa[0], aa[na - 1]);
  int32_t i2 = cabpkg_segment(w, aa, na);
  if (i2 + 1 < na && aa[i2] != aa[i2 + 1] && cabpkg_fraction(w, i2, aa, na) >= 0.5f) ++i2;

  const float* W = cabpkg_response(cab, m, i0, i1, i2);
  const float* X = cabpkg_response(cab, m, i0, next(i1, np), i2);
  const float* Y = cabpkg_response(cab, m, next(i0, nd), i1, i2);
  const float* Z = cabpkg_response(cab, m, next(i0, nd), next(i1, np), i2);
  if (W == nullptr || X == nullptr || Y == nullptr || Z == nullptr) return TORSACORE_E_UNSUPPORTED;
  for (int32_t k = 0; k < CABPKG_TAPS; k += 4) {
    for (int32_t j = k; j < k + 4; ++j) {
      const float a = W[j] + (Y[j] - W[j]) * f0;
      const float b = X[j] + (Z[j] - X[j]) * f0;
      out[j] = a + (b - a) * f1;
    }
  }
  return TORSACORE_OK;
}

TorsaCore_Result cabpkg_fillResponse(TorsaCore_Cab_Response* record, float distance, float position, float angle,
                                     int32_t modelId, int32_t mic) {
  if (record == nullptr) return TORSACORE_E_BAD_ARG;
  const TorsaCore_Result r = cabpkg_interpolate(distance, position, angle, modelId, mic, record->samples);
  if (r == TORSACORE_OK) record->count = CABPKG_TAPS;
  return r;
}

// The cabinet block reads the count at byte 0 and the samples right after it.
static_assert(offsetof(TorsaCore_Cab_Response, samples) == 4 && sizeof(TorsaCore_Cab_Response) == 4 + 4 * CABPKG_TAPS);
