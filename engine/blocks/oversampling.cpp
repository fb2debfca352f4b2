#include "engine/blocks/oversampling.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

// The sections of a filter run side by side in the lanes of one SSE
// register: the two branches of a half-band pair, or the three branches of
// the 3x filters. Each lane does exactly the arithmetic of one section run
// on its own, so the results are those of a plain per-sample loop, bit for
// bit. The first-order recurrences leave no room to vectorise along time;
// the drivers instead run the way up (2x, then 3x) and the way down in one
// loop each, so the filters' separate recurrences overlap.

namespace {

// Branch coefficients of the 2x half-band pair, sections in series order.
constexpr float kBranchA[4] = {0.2059323f, 0.5693394f, 0.8229593f, 0.9694535f};
constexpr float kBranchB[4] = {0.057516854f, 0.39220408f, 0.71391267f, 0.9042698f};
// The three 3x branches; state word k belongs to coefficient k.
constexpr float kThird[3] = {0.1013f, 0.3513f, 0.7396f};
constexpr float kThirdScale = 0.33333334f;

// Slots of the oversampler state.
constexpr int32_t kSlotUp1 = 0;     // base rate -> 2x
constexpr int32_t kSlotUp2 = 8;     // 2x -> 4x, or 2x -> 6x
constexpr int32_t kSlotDownLast = 16;  // 2x -> base rate
constexpr int32_t kSlotDownFirst = 24;  // from the highest rate

// First-order allpass (c + z^-1) / (1 + c z^-1), per lane; unity gain at DC.
inline __m128 section(__m128 c, __m128& s, __m128 x) {
  const __m128 w = _mm_sub_ps(x, _mm_mul_ps(c, s));
  const __m128 y = _mm_add_ps(_mm_mul_ps(c, w), s);
  s = w;
  return y;
}

// A half-band pair with one branch in lane 0 and the other in lane 1, the
// four sections of each in series.
struct Pair {
  __m128 c[4];
  __m128 s[4];

  // lane 0 runs branch `first` (0 = A, 1 = B), lane 1 the other one.
  void load(const float* state, int first) {
    const float* c0 = first == 0 ? kBranchA : kBranchB;
    const float* c1 = first == 0 ? kBranchB : kBranchA;
    const float* s0 = first == 0 ? state : state + 4;
    const float* s1 = first == 0 ? state + 4 : state;
    for (int k = 0; k < 4; ++k) {
      c[k] = _mm_setr_ps(c0[k], c1[k], 0.0f, 0.0f);
      s[k] = _mm_setr_ps(s0[k], s1[k], 0.0f, 0.0f);
    }
  }

  void store(float* state, int first) const {
    float* s0 = first == 0 ? state : state + 4;
    float* s1 = first == 0 ? state + 4 : state;
    for (int k = 0; k < 4; ++k) {
      alignas(16) float lanes[4];
      _mm_store_ps(lanes, s[k]);
      s0[k] = lanes[0];
      s1[k] = lanes[1];
    }
  }

  __m128 run(__m128 x) {
    x = section(c[0], s[0], x);
    x = section(c[1], s[1], x);
    x = section(c[2], s[2], x);
    return section(c[3], s[3], x);
  }
};

// The three 3x branches in lanes 0 to 2; lane 3 idles on zero.
struct Thirds {
  __m128 c;
  __m128 s;

  // reversed: lane 0 holds coefficient 2 (the decimator's order).
  void load(const float* state, bool reversed) {
    if (reversed) {
      c = _mm_setr_ps(kThird[2], kThird[1], kThird[0], 0.0f);
      s = _mm_setr_ps(state[2], state[1], state[0], 0.0f);
    } else {
      c = _mm_setr_ps(kThird[0], kThird[1], kThird[2], 0.0f);
      s = _mm_setr_ps(state[0], state[1], state[2], 0.0f);
    }
  }

  void store(float* state, bool reversed) const {
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, s);
    state[0] = lanes[reversed ? 2 : 0];
    state[1] = lanes[1];
    state[2] = lanes[reversed ? 0 : 2];
  }
};

inline __m128 broadcast0(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0)); }
inline __m128 broadcast1(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)); }

// 0.5 (lane 0 + lane 1): the half-band decimator's output.
inline float halfSum(__m128 y) { return _mm_cvtss_f32(_mm_mul_ss(_mm_set_ss(0.5f), _mm_add_ss(y, broadcast1(y)))); }

// (lane 0 + lane 1) + lane 2, scaled: the 3x decimator's output.
inline float thirdSum(__m128 y) {
  const __m128 two = _mm_add_ss(y, broadcast1(y));
  const __m128 three = _mm_add_ss(two, _mm_shuffle_ps(y, y, _MM_SHUFFLE(2, 2, 2, 2)));
  return _mm_cvtss_f32(_mm_mul_ss(_mm_set_ss(kThirdScale), three));
}

// Three floats of a vector's lanes 0 to 2 (never more: the buffers end there).
inline void store3(float* out, __m128 y) {
  _mm_storel_pi(reinterpret_cast<__m64*>(out), y);
  _mm_store_ss(out + 2, _mm_shuffle_ps(y, y, _MM_SHUFFLE(2, 2, 2, 2)));
}

inline __m128 load3(const float* in) {
  const __m128 lo = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(in));
  return _mm_movelh_ps(lo, _mm_load_ss(in + 2));
}

// The kernel's high-rate buffer needs 6N floats of scratch whatever the
// factor; an engine configured with less runs the kernel at the base rate
// rather than write past its scratch area.
bool scratchHolds(const TorsaCore_Block_Ctx* ctx, int32_t n) {
  const TorsaCore_Engine_Audio* audio = ctx->audio;
  return audio->scratch1 != nullptr && n >= 0 &&
         static_cast<int64_t>(audio->scratch1Words) >= static_cast<int64_t>(n) * SPB_OVERSAMPLER_SCRATCH_BLOCKS;
}

bool overlaps(const float* p, int32_t pCount, const float* q, int32_t qCount) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(q);
  return a < b + sizeof(float) * static_cast<uintptr_t>(qCount) && b < a + sizeof(float) * static_cast<uintptr_t>(pCount);
}

// The filters of the 6x way up and way down, held in registers across a
// block.
struct Up6 {
  Pair half;
  Thirds third;

  explicit Up6(const float* osState) {
    half.load(osState + kSlotUp1, 1);  // branch B makes the first sample
    third.load(osState + kSlotUp2, false);
  }
  void store(float* osState) const {
    half.store(osState + kSlotUp1, 1);
    third.store(osState + kSlotUp2, false);
  }
  // One base-rate sample to its six high-rate samples.
  inline void run(float x, float* out) {
    const __m128 pair = half.run(_mm_set1_ps(x));
    const __m128 first = section(third.c, third.s, broadcast0(pair));
    const __m128 second = section(third.c, third.s, broadcast1(pair));
    // out[0 .. 6) = first[0..3), second[0..3)
    const __m128 t = _mm_shuffle_ps(second, first, _MM_SHUFFLE(2, 2, 0, 0));
    _mm_storeu_ps(out, _mm_shuffle_ps(first, t, _MM_SHUFFLE(0, 2, 1, 0)));
    _mm_storel_pi(reinterpret_cast<__m64*>(out + 4), _mm_shuffle_ps(second, second, _MM_SHUFFLE(3, 3, 2, 1)));
  }
};

struct Down6 {
  Thirds third;
  Pair half;

  explicit Down6(const float* osState) {
    third.load(osState + kSlotDownFirst, true);
    half.load(osState + kSlotDownLast, 0);  // branch A takes the first sample
  }
  void store(float* osState) const {
    third.store(osState + kSlotDownFirst, true);
    half.store(osState + kSlotDownLast, 0);
  }
  // Six high-rate samples to one base-rate sample.
  inline float run(const float* in) {
    const __m128 x0 = _mm_loadu_ps(in);      // x0 x1 x2 x3
    const __m128 x2 = _mm_loadu_ps(in + 2);  // x2 x3 x4 x5
    const float d0 = thirdSum(section(third.c, third.s, x0));
    const float d1 = thirdSum(section(third.c, third.s, _mm_shuffle_ps(x2, x2, _MM_SHUFFLE(3, 3, 2, 1))));
    return halfSum(half.run(_mm_setr_ps(d0, d1, 0.0f, 0.0f)));
  }
};

// Base rate -> 6x, n samples of in to 6n samples of out. The 6 samples of
// input i land at 6i, ahead of the inputs still to be read only if in lies
// at or above out + 5n.
void upTo6x(const float* in, float* out, int32_t n, float* osState) {
  Up6 up(osState);
  for (int32_t i = 0; i < n; ++i) up.run(in[i], out + 6 * i);
  up.store(osState);
}

// 6x -> base rate: 6n samples of in to n samples of out; out may be in.
void downFrom6x(const float* in, float* out, int32_t n, float* osState) {
  Down6 down(osState);
  for (int32_t i = 0; i < n; ++i) out[i] = down.run(in + 6 * i);
  down.store(osState);
}

}  // namespace

void spb_interpolate2x(const float* in, float* out, int32_t n, int32_t inStride, float* state) {
  Pair half;
  half.load(state, 1);  // the first output is branch B's
  for (int32_t i = 0; i < n; ++i) {
    const __m128 y = half.run(_mm_set1_ps(in[i * inStride]));
    _mm_storel_pi(reinterpret_cast<__m64*>(out + 2 * i), y);
  }
  half.store(state, 1);
}

void spb_decimate2x(const float* in, float* out, int32_t n, int32_t outStride, float* state) {
  Pair half;
  half.load(state, 0);  // branch A takes the first of each pair
  for (int32_t i = 0; i < n; ++i) {
    const __m128 x = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(in + 2 * i));
    out[i * outStride] = halfSum(half.run(x));
  }
  half.store(state, 0);
}

void spb_interpolate3x(const float* in, float* out, int32_t n, float* state) {
  Thirds third;
  third.load(state, false);
  for (int32_t i = 0; i < n; ++i) store3(out + 3 * i, section(third.c, third.s, _mm_set1_ps(in[i])));
  third.store(state, false);
}

void spb_decimate3x(const float* in, float* out, int32_t n, float* state) {
  Thirds third;
  third.load(state, true);
  for (int32_t i = 0; i < n; ++i) out[i] = thirdSum(section(third.c, third.s, load3(in + 3 * i)));
  third.store(state, true);
}

void spb_oversample1x(const float* in, float* out, float* /*osState*/, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx) {
  (void)n;  // the base rate always runs one whole engine block
  kernel(ctx, in, out, ctx->audio->blockLength);
}

void spb_oversample2x(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx) {
  if (!scratchHolds(ctx, n)) return kernel(ctx, in, out, n);
  float* s = ctx->audio->scratch1;
  float* high = s + 2 * n;
  spb_interpolate2x(in, high, n, 1, osState + kSlotUp1);
  kernel(ctx, high, high, 2 * n);
  spb_decimate2x(high, out, n, 1, osState + kSlotDownLast);
}

void spb_oversample4x(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx) {
  if (!scratchHolds(ctx, n)) return kernel(ctx, in, out, n);
  float* s = ctx->audio->scratch1;
  float* mid = s + 4 * n;
  spb_interpolate2x(in, mid, n, 1, osState + kSlotUp1);
  spb_interpolate2x(mid, s, 2 * n, 1, osState + kSlotUp2);
  kernel(ctx, s, s, 4 * n);
  spb_decimate2x(s, s, 2 * n, 1, osState + kSlotDownFirst);
  spb_decimate2x(s, out, n, 1, osState + kSlotDownLast);
}

void spb_oversample6x(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel kernel,
                      TorsaCore_Block_Ctx* ctx) {
  if (!scratchHolds(ctx, n)) return kernel(ctx, in, out, n);
  float* s = ctx->audio->scratch1;
  // An input inside the scratch area (a block that prepared it there) moves
  // to the area's last N floats, which the way up overwrites only after
  // reading them.
  if (overlaps(in, n, s, 6 * n) && in != s + 5 * n) {
    std::memmove(s + 5 * n, in, sizeof(float) * static_cast<size_t>(n));
    in = s + 5 * n;
  }
  upTo6x(in, s, n, osState);
  kernel(ctx, s, s, 6 * n);
  downFrom6x(s, out, n, osState);
}

void spb_decimate6xTail(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel /*kernel*/,
                        TorsaCore_Block_Ctx* /*ctx*/) {
  downFrom6x(in, out, n, osState);
}

void spb_oversampleBy(int32_t factor, const float* in, float* out, float* osState, int32_t n,
                      SPB_Oversample_Kernel kernel, TorsaCore_Block_Ctx* ctx) {
  switch (factor) {
    case 2: return spb_oversample2x(in, out, osState, n, kernel, ctx);
    case 4: return spb_oversample4x(in, out, osState, n, kernel, ctx);
    case 6: return spb_oversample6x(in, out, osState, n, kernel, ctx);
    default: return spb_oversample1x(in, out, osState, n, kernel, ctx);
  }
}
