#include "engine/blocks/oversampling.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "engine/blocks/cpu_features.h"

namespace {

namespace os_base {
#include "engine/blocks/oversampling_kernels.inc"
}  // namespace os_base

#ifdef SPB_HAVE_WIDE_BUILDS
#define OS_HAVE_WIDE 1
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace os_wide {
#include "engine/blocks/oversampling_kernels.inc"
}  // namespace os_wide
#pragma GCC pop_options
#endif

// Slots of the oversampler state.
constexpr int32_t kSlotUp1 = 0;        // base rate -> 2x
constexpr int32_t kSlotUp2 = 8;        // 2x -> 4x
constexpr int32_t kSlotDownLast = 16;  // 2x -> base rate
constexpr int32_t kSlotDownFirst = 24;  // from the highest rate

struct Filters {
  void (*interpolate2x)(const float*, float*, int32_t, int32_t, float*);
  void (*interpolate2xPair)(const float*, const float*, float*, float*, int32_t, int32_t, float*, float*);
  void (*decimate2x)(const float*, float*, int32_t, int32_t, float*);
  void (*interpolate3x)(const float*, float*, int32_t, float*);
  void (*decimate3x)(const float*, float*, int32_t, float*);
  void (*upTo6x)(const float*, float*, int32_t, float*);
  void (*downFrom6x)(const float*, float*, int32_t, float*);
};

#define OS_FILTERS(ns)                                                                                  \
  Filters {                                                                                             \
    ns::interpolate2x, ns::interpolate2xPair, ns::decimate2x, ns::interpolate3x, ns::decimate3x,        \
        ns::upTo6x, ns::downFrom6x                                                                      \
  }

// Chosen once, the first time it is asked for: with FMA the sections round
// once where the baseline rounds twice.
const Filters& filters() {
  static const Filters chosen = [] {
#ifdef OS_HAVE_WIDE
    if (spb_cpuHasAvx2Fma()) return OS_FILTERS(os_wide);
#endif
    return OS_FILTERS(os_base);
  }();
  return chosen;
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

}  // namespace

void spb_oversampleSetUp(void) { filters(); }

void spb_interpolate2x(const float* in, float* out, int32_t n, int32_t inStride, float* state) {
  filters().interpolate2x(in, out, n, inStride, state);
}

void spb_interpolate2xPair(const float* in0, const float* in1, float* out0, float* out1, int32_t n, int32_t inStride,
                           float* state0, float* state1) {
  filters().interpolate2xPair(in0, in1, out0, out1, n, inStride, state0, state1);
}

void spb_decimate2x(const float* in, float* out, int32_t n, int32_t outStride, float* state) {
  filters().decimate2x(in, out, n, outStride, state);
}

void spb_interpolate3x(const float* in, float* out, int32_t n, float* state) {
  filters().interpolate3x(in, out, n, state);
}

void spb_decimate3x(const float* in, float* out, int32_t n, float* state) { filters().decimate3x(in, out, n, state); }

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
  filters().upTo6x(in, s, n, osState);
  kernel(ctx, s, s, 6 * n);
  filters().downFrom6x(s, out, n, osState);
}

void spb_decimate6xTail(const float* in, float* out, float* osState, int32_t n, SPB_Oversample_Kernel /*kernel*/,
                        TorsaCore_Block_Ctx* /*ctx*/) {
  filters().downFrom6x(in, out, n, osState);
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
