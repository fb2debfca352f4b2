// A block's peak magnitude, as the peak meter takes it: the largest |x| of
// the block, NaN samples passed over (as fmax passes them over), and +0.0
// for a block of nothing else. Every candidate is then a number of at least
// +0.0, whose maximum is the same bits in whatever order it is taken, so
// the plain loop and the AVX one give the same peak.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/cpu_features.h"

#ifdef SPB_HAVE_WIDE_BUILDS
#include <immintrin.h>
#endif

namespace spb {

// Fixed is the block's length when it is the engine's usual one (the loop
// then has no count to check and no remainder), 0 for any other length.
template <int32_t Fixed>
inline float blockPeak(const float* in, int32_t n) {
  typedef float Four __attribute__((vector_size(16)));
  typedef int32_t FourBits __attribute__((vector_size(16)));
  const int32_t length = Fixed != 0 ? Fixed : n;
  Four lanes = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t i = 0;
  for (; i + 4 <= length; i += 4) {
    FourBits bits;
    std::memcpy(&bits, in + i, sizeof bits);
    bits &= 0x7fffffff;  // fabs
    Four v;
    std::memcpy(&v, &bits, sizeof v);
    lanes = v > lanes ? v : lanes;
  }
  float lane[4] = {lanes[0], lanes[1], lanes[2], lanes[3]};
  for (; i < length; ++i) {
    const float v = std::fabs(in[i]);
    lane[0] = v > lane[0] ? v : lane[0];
  }
  const float low = lane[1] > lane[0] ? lane[1] : lane[0];
  const float high = lane[3] > lane[2] ? lane[3] : lane[2];
  return high > low ? high : low;
}

#ifdef SPB_HAVE_WIDE_BUILDS
inline bool avxPeakAvailable() { return spb_cpuHasAvx(); }

// The usual block with AVX's encodings: each load folded into its mask and
// no register copies. The loads stay four floats wide: the copies and
// blocks before a meter store four at a time, and a wider load spanning two
// of their stores would wait for them to reach the cache. maxps(v, m) is
// v > m ? v : m lane by lane, so a NaN in v leaves m, and m, starting at
// +0.0, never holds a NaN.
__attribute__((target("avx"))) inline float usualPeakAvx(const float* in) {
  static_assert(kUsualBlock == 16, "four registers of four hold the usual block");
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 four = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(in), magnitude), _mm_setzero_ps());
  four = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(in + 4), magnitude), four);
  four = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(in + 8), magnitude), four);
  four = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(in + 12), magnitude), four);
  const __m128 two = _mm_max_ps(_mm_movehl_ps(four, four), four);
  return _mm_cvtss_f32(_mm_max_ss(_mm_shuffle_ps(two, two, 1), two));
}
#endif

}  // namespace spb
