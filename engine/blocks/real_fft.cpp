// The real FFT. Sizes that are powers of two (4 and up) run on a kernel of
// our own: the n real samples become n/2 complex points, which a radix-2
// Stockham transform turns over in split form (real parts and imaginary
// parts in arrays of their own, so every pass is a plain loop over
// contiguous floats), and one more pass separates the spectra of the even
// and the odd samples. After the first two, the passes run in pairs, one
// sweep over the work areas for two passes (a radix-4 step made of the
// radix-2 butterflies, so the bits stay those of one pass at a time). The
// backward transform runs the same kernel with the two halves swapped,
// which conjugates on the way in and on the way out.
//
// The loops are written for the compiler to vectorise; each one is built
// twice, for the x86-64 baseline (SSE2) and for AVX2 with FMA, and the first
// setup picks one set for the machine it runs on. A table of our own rather
// than the loader's ifunc: resolvers run before the sanitizers' runtimes
// are up. Other even sizes keep KissFFT.
//
// A grid setup (rfft_createGrid, 128 points only) runs its whole transforms
// on a kernel of its own instead, real_fft_grid_kernels.inc, that holds the
// 64 complex points in registers: the convolution's many small transforms
// spent most of their time passing points through memory.
//
// A quartered setup (rfft_createQuartered, 512 points only) runs the
// convolution's far-tail transforms on that kernel too, as a radix-4 step
// and four 64-point transforms, real_fft_quarter_kernels.inc.
#include "engine/blocks/real_fft.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <kiss_fftr.h>

#include "engine/blocks/cpu_features.h"

namespace {
struct Kernels;
}

struct RealFft_Setup {
  const Kernels* kernels;
  int32_t n;
  int32_t m;       // n / 2 complex points
  int32_t passes;  // log2(m)
  int32_t sweeps;  // runs over the work areas: passes alone or in pairs
  bool pairs;      // passes after the first two run in pairs
  bool split;      // spectra in the split order
  // Our kernel: twiddles W_m^j (j < m/2) for the passes, W_n^k (k < m) for
  // the separating pass, and two work areas of m points each.
  float* passCos;
  float* passSin;
  float* postCos;
  float* postSin;
  float* work;  // ar, ai, br, bi: m floats each
  // The grid kernel's twiddles (rfft_createGrid), null for other setups.
  float* gridTwiddles;
  // A quartered setup's (rfft_createQuartered): the grid's natural order
  // (112 floats), then the 4-point steps' W256^(n1 j) (384); null for
  // others. Its postCos and postSin lie in the quarter order.
  float* quarterTwiddles;
  // KissFFT, for sizes the kernel does not take.
  kiss_fftr_cfg forward;
  kiss_fftr_cfg backward;
  kiss_fft_cpx* bins;  // n/2 + 1
};

namespace {

bool powerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

namespace rfft_base {
constexpr bool kWideRegisters = false;
#include "engine/blocks/real_fft_kernels.inc"
#include "engine/blocks/real_fft_grid_kernels.inc"
#include "engine/blocks/real_fft_quarter_kernels.inc"
}  // namespace rfft_base

#ifdef SPB_HAVE_WIDE_BUILDS
#define RFFT_HAVE_WIDE 1
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace rfft_wide {
constexpr bool kWideRegisters = true;
#include "engine/blocks/real_fft_kernels.inc"
#include "engine/blocks/real_fft_grid_kernels.inc"
#include "engine/blocks/real_fft_quarter_kernels.inc"
}  // namespace rfft_wide
#pragma GCC pop_options
#endif

struct Kernels {
  void (*pass)(int32_t, int32_t, const float*, const float*, float*, float*, const float*, const float*);
  void (*pair)(int32_t, int32_t, const float*, const float*, float*, float*, const float*, const float*);
  void (*deinterleave)(int32_t, const float*, float*, float*);
  void (*firstPassWoven)(int32_t, const float*, float*, float*, const float*, const float*);
  void (*firstPairWoven)(int32_t, const float*, float*, float*, const float*, const float*);
  void (*interleave)(int32_t, const float*, const float*, float*);
  void (*separate)(int32_t, const float*, const float*, const float*, const float*, float*);
  void (*combine)(int32_t, const float*, const float*, const float*, float*, float*);
  void (*multiply)(const float*, const float*, float*, int32_t, float);
  void (*multiplyAdd)(const float*, const float*, float*, int32_t);
  void (*separateSplit)(int32_t, const float*, const float*, const float*, const float*, float*);
  void (*combineSplit)(int32_t, const float*, const float*, const float*, float*, float*);
  void (*combineFirstPass)(int32_t, const float*, const float*, const float*, const float*, const float*, float*,
                           float*);
  void (*multiplyAddSplit)(const float*, const float*, float*, int32_t);
  void (*multiplyAddParts)(const float* const*, const float* const*, int32_t, float*, int32_t);
  void (*multiplyParts)(const float* const*, const float* const*, int32_t, float*, int32_t);
  bool (*forwardWhole)(int32_t, const float*, float*, const float*, const float*, const float*, const float*,
                       float*);
  bool (*backwardWhole)(int32_t, const float*, float*, const float*, const float*, const float*, const float*, bool,
                        float*);
  void (*gridForward)(const float*, const float*, const float*, const float*, float*);
  void (*gridBackwardSecondHalf)(const float*, const float*, const float*, const float*, float*);
  void (*quarterFirst)(const float*, const float*, float*, float*);
  void (*quarterGrid)(int32_t, const float*, float*, float*);
  void (*quarterSeparate)(const float*, const float*, const float*, const float*, float*);
  void (*quarterCombine)(const float*, const float*, const float*, float*, float*);
  void (*quarterLast)(const float*, const float*, const float*, bool, float*);
};

#define RFFT_KERNELS(ns)                                                                             \
  Kernels {                                                                                          \
    ns::stockhamPass, ns::stockhamPair, ns::deinterleave, ns::firstPassWoven, ns::firstPairWoven,    \
        ns::interleave,                                                                              \
        ns::separate, ns::combine,                                                                   \
        ns::multiply, ns::multiplyAdd, ns::separateSplit, ns::combineSplit, ns::combineFirstPass,    \
        ns::multiplyAddSplit,                                                                        \
        ns::multiplyAddParts, ns::multiplyParts, ns::forwardWhole, ns::backwardWhole,                \
        ns::gridForward, ns::gridBackwardSecondHalf, ns::quarterFirst, ns::quarterGrid,              \
        ns::quarterSeparate, ns::quarterCombine, ns::quarterLast                                     \
  }

// Chosen once, the first time it is asked for.
const Kernels& kernels() {
  static const Kernels chosen = [] {
#ifdef RFFT_HAVE_WIDE
    if (spb_cpuHasAvx2Fma()) return RFFT_KERNELS(rfft_wide);
#endif
    return RFFT_KERNELS(rfft_base);
  }();
  return chosen;
}

bool createKernel(RealFft_Setup* setup) {
  const int32_t m = setup->m;
  const int32_t passCount = m / 2 > 0 ? m / 2 : 1;
  setup->passCos = rfft_allocFloats(passCount);
  setup->passSin = rfft_allocFloats(passCount);
  setup->postCos = rfft_allocFloats(m);
  setup->postSin = rfft_allocFloats(m);
  setup->work = rfft_allocFloats(4 * m);
  if (setup->passCos == nullptr || setup->passSin == nullptr || setup->postCos == nullptr ||
      setup->postSin == nullptr || setup->work == nullptr)
    return false;
  // Twiddles in double, rounded once.
  const double pi = 3.14159265358979323846;
  for (int32_t j = 0; j < m / 2; ++j) {
    const double a = -2.0 * pi * j / m;
    setup->passCos[j] = static_cast<float>(std::cos(a));
    setup->passSin[j] = static_cast<float>(std::sin(a));
  }
  for (int32_t k = 0; k < m; ++k) {
    const double a = -2.0 * pi * k / setup->n;
    setup->postCos[k] = static_cast<float>(std::cos(a));
    setup->postSin[k] = static_cast<float>(std::sin(a));
  }
  return true;
}

std::atomic<bool> g_singlePasses{false};

// Passes 0 and 1 run alone, as their butterflies lie too close together for
// a pair to gain; the passes after them run in pairs, the last alone when
// their count is odd.
int32_t sweepCount(const RealFft_Setup* setup) {
  const int32_t passes = setup->passes;
  if (!setup->pairs || passes <= 2) return passes;
  return 2 + (passes - 1) / 2;
}

int32_t sweepFirstPass(const RealFft_Setup* setup, int32_t sweep) {
  return !setup->pairs || sweep < 2 ? sweep : 2 + 2 * (sweep - 2);
}

// One sweep from x to y.
void runSweep(const RealFft_Setup* setup, int32_t sweep, const float* x, float* y) {
  const int32_t m = setup->m;
  const int32_t pass = sweepFirstPass(setup, sweep);
  const bool pair = setup->pairs && sweep >= 2 && pass + 1 < setup->passes;
  (pair ? setup->kernels->pair : setup->kernels->pass)(m, pass, x, x + m, y, y + m, setup->passCos,
                                                       setup->passSin);
}

bool createKiss(RealFft_Setup* setup) {
  const int32_t n = setup->n;
  setup->forward = kiss_fftr_alloc(n, 0, nullptr, nullptr);
  setup->backward = kiss_fftr_alloc(n, 1, nullptr, nullptr);
  setup->bins = static_cast<kiss_fft_cpx*>(std::calloc(static_cast<size_t>(n / 2 + 1), sizeof(kiss_fft_cpx)));
  return setup->forward != nullptr && setup->backward != nullptr && setup->bins != nullptr;
}

bool usesKernel(const RealFft_Setup* setup) { return setup->work != nullptr; }

void kissForward(RealFft_Setup* setup, const float* in, float* out) {
  const int32_t half = setup->n / 2;
  kiss_fft_cpx* bins = setup->bins;
  kiss_fftr(setup->forward, in, bins);
  out[0] = bins[0].r;
  out[1] = bins[half].r;
  for (int32_t k = 1; k < half; ++k) {
    out[2 * k] = bins[k].r;
    out[2 * k + 1] = bins[k].i;
  }
}

void kissBackward(RealFft_Setup* setup, const float* in, float* out) {
  const int32_t half = setup->n / 2;
  kiss_fft_cpx* bins = setup->bins;
  bins[0].r = in[0];
  bins[0].i = 0.0f;
  bins[half].r = in[1];
  bins[half].i = 0.0f;
  for (int32_t k = 1; k < half; ++k) {
    bins[k].r = in[2 * k];
    bins[k].i = in[2 * k + 1];
  }
  kiss_fftri(setup->backward, bins, out);
}

}  // namespace

RealFft_Setup* rfft_createSplit(int32_t n) {
  if (n < 4 || !powerOfTwo(n)) return nullptr;
  RealFft_Setup* setup = rfft_create(n);
  if (setup != nullptr) setup->split = true;
  return setup;
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kGridTwiddles = 112;

// W64^(order[l] k1) for rows k1 = 1..7 of the grid, for the order its
// rows' lanes come in. Real parts, then imaginary parts, in double, rounded
// once.
void gridTwiddles(const int32_t* order, float* tw) {
  for (int32_t k1 = 1; k1 < 8; ++k1) {
    for (int32_t l = 0; l < 8; ++l) {
      const double a = -2.0 * kPi * order[l] * k1 / 64.0;
      tw[8 * (k1 - 1) + l] = static_cast<float>(std::cos(a));
      tw[56 + 8 * (k1 - 1) + l] = static_cast<float>(std::sin(a));
    }
  }
}

constexpr int32_t kNaturalOrder[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// The grid's twiddles for the two orders its rows' lanes come in: the
// forward's (points as the samples' weave leaves them) and the backward's
// (bins in their order).
bool createGrid(RealFft_Setup* setup) {
  constexpr int32_t kWoven[8] = {0, 1, 4, 5, 2, 3, 6, 7};
  setup->gridTwiddles = rfft_allocFloats(2 * kGridTwiddles);
  if (setup->gridTwiddles == nullptr) return false;
  gridTwiddles(kWoven, setup->gridTwiddles);
  gridTwiddles(kNaturalOrder, setup->gridTwiddles + kGridTwiddles);
  return true;
}

// The quarters' grid twiddles, the 4-point steps' W256^(n1 j) and the
// separating pass's W512^k with each place's bin k, k = 4 k1 + j at place
// 64 j + k1.
bool createQuartered(RealFft_Setup* setup) {
  setup->quarterTwiddles = rfft_allocFloats(kGridTwiddles + 6 * 64);
  if (setup->quarterTwiddles == nullptr) return false;
  gridTwiddles(kNaturalOrder, setup->quarterTwiddles);
  float* steps = setup->quarterTwiddles + kGridTwiddles;
  for (int32_t j = 1; j < 4; ++j) {
    for (int32_t n1 = 0; n1 < 64; ++n1) {
      const double a = -2.0 * kPi * n1 * j / 256.0;
      steps[64 * (j - 1) + n1] = static_cast<float>(std::cos(a));
      steps[192 + 64 * (j - 1) + n1] = static_cast<float>(std::sin(a));
    }
  }
  for (int32_t place = 0; place < 256; ++place) {
    const double a = -2.0 * kPi * (4 * (place % 64) + place / 64) / 512.0;
    setup->postCos[place] = static_cast<float>(std::cos(a));
    setup->postSin[place] = static_cast<float>(std::sin(a));
  }
  return true;
}

bool quartered(const RealFft_Setup* setup) { return setup->quarterTwiddles != nullptr; }

constexpr int32_t kQuarteredSteps = 6;

// Step 0 the 4-point transforms (forward) or the combining pass
// (backward), steps 1..4 a quarter's grid transform each, step 5 the
// separating pass (forward) or the 4-point transforms into the samples
// (backward).
void quarteredStep(RealFft_Setup* setup, bool forward, const float* in, float* out, int32_t step,
                   bool secondHalf) {
  const Kernels* k = setup->kernels;
  float* zr = setup->work;
  float* zi = setup->work + setup->m;
  const float* tw = setup->quarterTwiddles;
  if (step == 0) {
    if (forward) {
      k->quarterFirst(in, tw + kGridTwiddles, zr, zi);
    } else {
      k->quarterCombine(in, setup->postCos, setup->postSin, zr, zi);
    }
  } else if (step < kQuarteredSteps - 1) {
    k->quarterGrid(step - 1, tw, zr, zi);
  } else if (forward) {
    k->quarterSeparate(zr, zi, setup->postCos, setup->postSin, out);
  } else {
    k->quarterLast(zr, zi, tw + kGridTwiddles, secondHalf, out);
  }
}

void quarteredWhole(RealFft_Setup* setup, bool forward, const float* in, float* out, bool secondHalf) {
  for (int32_t step = 0; step < kQuarteredSteps; ++step) quarteredStep(setup, forward, in, out, step, secondHalf);
}

// A split setup of n points with the tables of a kernel of its own: null
// when n is not the kernel's size or a table cannot be had.
RealFft_Setup* createSplitWith(int32_t n, int32_t kernelSize, bool (*tables)(RealFft_Setup*)) {
  if (n != kernelSize) return nullptr;
  RealFft_Setup* setup = rfft_createSplit(n);
  if (setup != nullptr && !tables(setup)) {
    rfft_free(setup);
    return nullptr;
  }
  return setup;
}

}  // namespace

RealFft_Setup* rfft_createGrid(int32_t n) { return createSplitWith(n, 128, createGrid); }

RealFft_Setup* rfft_createQuartered(int32_t n) { return createSplitWith(n, 512, createQuartered); }

RealFft_Setup* rfft_create(int32_t n) {
  if (n < 2 || (n & 1) != 0) return nullptr;
  RealFft_Setup* setup = static_cast<RealFft_Setup*>(std::calloc(1, sizeof(RealFft_Setup)));
  if (setup == nullptr) return nullptr;
  setup->kernels = &kernels();
  setup->n = n;
  setup->m = n / 2;
  while ((1 << setup->passes) < setup->m) ++setup->passes;
  setup->pairs = !g_singlePasses.load(std::memory_order_relaxed);
  setup->sweeps = sweepCount(setup);
  const bool ok = n >= 4 && powerOfTwo(n) ? createKernel(setup) : createKiss(setup);
  if (!ok) {
    rfft_free(setup);
    return nullptr;
  }
  return setup;
}

void rfft_free(RealFft_Setup* setup) {
  if (setup == nullptr) return;
  float* floats[] = {setup->passCos, setup->passSin, setup->postCos, setup->postSin, setup->work,
                     setup->gridTwiddles, setup->quarterTwiddles};
  for (float* f : floats) rfft_freeFloats(f);
  kiss_fftr_free(setup->forward);
  kiss_fftr_free(setup->backward);
  std::free(setup->bins);
  std::free(setup);
}

int32_t rfft_stepCount(const RealFft_Setup* setup) {
  if (quartered(setup)) return kQuarteredSteps;
  return usesKernel(setup) ? setup->sweeps + 2 : 1;
}

void rfft_selectSinglePasses(bool single) { g_singlePasses.store(single, std::memory_order_relaxed); }

namespace {

// The work area a sweep reads: sweeps alternate between the two.
float* sweepInput(RealFft_Setup* setup, int32_t sweep) { return setup->work + (sweep % 2 == 0 ? 0 : 2 * setup->m); }

}  // namespace

void rfft_forwardStep(RealFft_Setup* setup, const float* in, float* out, int32_t step) {
  if (!usesKernel(setup)) {
    kissForward(setup, in, out);
    return;
  }
  if (quartered(setup)) {
    quarteredStep(setup, true, in, out, step, false);
    return;
  }
  const int32_t m = setup->m;
  // Where its groups fill whole vectors, the first step also runs the first
  // sweep, reading the samples as they lie, as rfft_forward does; the
  // second step then has nothing left to do.
  const bool woven = m % 16 == 0;
  // Where eight groups of pass 1 fill the vectors too, and the step after
  // runs pass 1 alone, the first step runs it as well, and that step is
  // empty too.
  const bool wovenPair = m % 32 == 0 && setup->passes > 2;
  if (step == 0 && wovenPair) {
    float* y = sweepInput(setup, 2);
    setup->kernels->firstPairWoven(m, in, y, y + m, setup->passCos, setup->passSin);
  } else if (step == 0 && woven) {
    float* y = sweepInput(setup, 1);
    setup->kernels->firstPassWoven(m, in, y, y + m, setup->passCos, setup->passSin);
  } else if (step == 0) {
    setup->kernels->deinterleave(m, in, setup->work, setup->work + m);
  } else if ((step == 1 && woven) || (step == 2 && wovenPair)) {
    return;
  } else if (step <= setup->sweeps) {
    runSweep(setup, step - 1, sweepInput(setup, step - 1), sweepInput(setup, step));
  } else {
    const float* z = sweepInput(setup, setup->sweeps);
    if (setup->split) {
      setup->kernels->separateSplit(m, z, z + m, setup->postCos, setup->postSin, out);
    } else {
      setup->kernels->separate(m, z, z + m, setup->postCos, setup->postSin, out);
    }
  }
}

// Swapped halves in, swapped halves out: the forward passes invert.
void rfft_backwardStep(RealFft_Setup* setup, const float* in, float* out, int32_t step) {
  if (!usesKernel(setup)) {
    kissBackward(setup, in, out);
    return;
  }
  if (quartered(setup)) {
    quarteredStep(setup, false, in, out, step, false);
    return;
  }
  const int32_t m = setup->m;
  // In the split order, where pass 0's groups fill whole vectors, the first
  // step also runs the first sweep, pass 0 alone, on the points as it
  // combines them; the second step then has nothing left to do.
  const bool fused = setup->split && m % 16 == 0;
  if (step == 0 && fused) {
    float* y = sweepInput(setup, 1);
    setup->kernels->combineFirstPass(m, in, setup->postCos, setup->postSin, setup->passCos, setup->passSin, y,
                                     y + m);
  } else if (step == 1 && fused) {
    return;
  } else if (step == 0) {
    if (setup->split) {
      setup->kernels->combineSplit(m, in, setup->postCos, setup->postSin, setup->work, setup->work + m);
    } else {
      setup->kernels->combine(m, in, setup->postCos, setup->postSin, setup->work, setup->work + m);
    }
  } else if (step <= setup->sweeps) {
    runSweep(setup, step - 1, sweepInput(setup, step - 1), sweepInput(setup, step));
  } else {
    const float* z = sweepInput(setup, setup->sweeps);
    setup->kernels->interleave(m, z + m, z, out);
  }
}

// The whole transform: the steps' work in one run, without asking at each
// step which step it is.
void rfft_forward(RealFft_Setup* setup, const float* in, float* out) {
  if (!usesKernel(setup)) {
    kissForward(setup, in, out);
    return;
  }
  const Kernels* k = setup->kernels;
  const int32_t m = setup->m;
  if (setup->gridTwiddles != nullptr) {
    k->gridForward(in, setup->gridTwiddles, setup->postCos, setup->postSin, out);
    return;
  }
  if (quartered(setup)) {
    quarteredWhole(setup, true, in, out, false);
    return;
  }
  if (setup->split && setup->pairs &&
      k->forwardWhole(m, in, setup->work, setup->passCos, setup->passSin, setup->postCos, setup->postSin, out))
    return;
  int32_t sweep = 0;
  // The first sweep is pass 0 alone; where its groups fill whole vectors it
  // reads the samples as they lie.
  if (m % 16 == 0) {
    float* y = sweepInput(setup, 1);
    k->firstPassWoven(m, in, y, y + m, setup->passCos, setup->passSin);
    sweep = 1;
  } else {
    k->deinterleave(m, in, setup->work, setup->work + m);
  }
  for (; sweep < setup->sweeps; ++sweep)
    runSweep(setup, sweep, sweepInput(setup, sweep), sweepInput(setup, sweep + 1));
  const float* z = sweepInput(setup, setup->sweeps);
  (setup->split ? k->separateSplit : k->separate)(m, z, z + m, setup->postCos, setup->postSin, out);
}

namespace {

// The backward transform of a kernel setup into out: all n samples, or
// with secondHalf the last n / 2.
void kernelBackward(RealFft_Setup* setup, const float* in, bool secondHalf, float* out) {
  const Kernels* k = setup->kernels;
  const int32_t m = setup->m;
  if (secondHalf && setup->gridTwiddles != nullptr) {
    k->gridBackwardSecondHalf(in, setup->gridTwiddles, setup->postCos, setup->postSin, out);
    return;
  }
  if (quartered(setup)) {
    quarteredWhole(setup, false, in, out, secondHalf);
    return;
  }
  if (setup->split && setup->pairs &&
      k->backwardWhole(m, in, setup->work, setup->passCos, setup->passSin, setup->postCos, setup->postSin,
                       secondHalf, out))
    return;
  (setup->split ? k->combineSplit : k->combine)(m, in, setup->postCos, setup->postSin, setup->work,
                                                setup->work + m);
  for (int32_t sweep = 0; sweep < setup->sweeps; ++sweep)
    runSweep(setup, sweep, sweepInput(setup, sweep), sweepInput(setup, sweep + 1));
  const float* z = sweepInput(setup, setup->sweeps);
  const int32_t from = secondHalf ? m / 2 : 0;
  k->interleave(m - from, z + m + from, z + from, out);
}

}  // namespace

void rfft_backward(RealFft_Setup* setup, const float* in, float* out) {
  if (!usesKernel(setup)) {
    kissBackward(setup, in, out);
    return;
  }
  kernelBackward(setup, in, false, out);
}

void rfft_backwardSecondHalf(RealFft_Setup* setup, const float* in, float* out) {
  if (usesKernel(setup)) kernelBackward(setup, in, true, out);
}

void rfft_multiply(const float* a, const float* b, float* out, int32_t n, float scale) {
  const float dc = a[0] * b[0] * scale;
  const float nyquist = a[1] * b[1] * scale;
  kernels().multiply(a, b, out, n, scale);
  out[0] = dc;
  out[1] = nyquist;
}

void rfft_multiplyAdd(const float* a, const float* b, float* acc, int32_t n) {
  acc[0] += a[0] * b[0];
  acc[1] += a[1] * b[1];
  kernels().multiplyAdd(a, b, acc, n);
}

void rfft_multiplyAddSplit(const float* a, const float* b, float* acc, int32_t n) {
  const int32_t m = n / 2;
  // Bin 0's two places hold DC and Nyquist, each real: the complex loop
  // would mix them, so their sums are made first and put back after it.
  const float dc = acc[0] + a[0] * b[0];
  const float nyquist = acc[m] + a[m] * b[m];
  kernels().multiplyAddSplit(a, b, acc, n);
  acc[0] = dc;
  acc[m] = nyquist;
}

namespace {

// The sum of the products, into acc (added to it unless fromZero).
void splitParts(const float* const* a, const float* const* b, int32_t count, float* acc, int32_t n, bool fromZero) {
  const int32_t m = n / 2;
  if (m % 8 != 0) {
    if (fromZero) std::memset(acc, 0, static_cast<size_t>(n) * sizeof(float));
    for (int32_t r = 0; r < count; ++r) rfft_multiplyAddSplit(a[r], b[r], acc, n);
    return;
  }
  // DC and Nyquist summed as the calls one by one sum them.
  float dc = fromZero ? 0.0f : acc[0], nyquist = fromZero ? 0.0f : acc[m];
  for (int32_t r = 0; r < count; ++r) {
    dc = dc + a[r][0] * b[r][0];
    nyquist = nyquist + a[r][m] * b[r][m];
  }
  (fromZero ? kernels().multiplyParts : kernels().multiplyAddParts)(a, b, count, acc, n);
  acc[0] = dc;
  acc[m] = nyquist;
}

}  // namespace

void rfft_multiplyAddSplitParts(const float* const* a, const float* const* b, int32_t count, float* acc,
                                int32_t n) {
  splitParts(a, b, count, acc, n, false);
}

void rfft_multiplySplitParts(const float* const* a, const float* const* b, int32_t count, float* out, int32_t n) {
  splitParts(a, b, count, out, n, true);
}

float* rfft_allocFloats(int32_t count) {
  if (count <= 0) return nullptr;
  // aligned_alloc wants a size that is a multiple of the alignment.
  size_t bytes = static_cast<size_t>(count) * sizeof(float);
  bytes = (bytes + RFFT_ALIGNMENT - 1) / RFFT_ALIGNMENT * RFFT_ALIGNMENT;
  void* p = std::aligned_alloc(RFFT_ALIGNMENT, bytes);
  if (p != nullptr) std::memset(p, 0, bytes);
  return static_cast<float*>(p);
}

void rfft_freeFloats(float* floats) { std::free(floats); }
