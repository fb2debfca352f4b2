// The real FFT. Sizes that are powers of two (4 and up) run on a kernel of
// our own: the n real samples become n/2 complex points, which a radix-2
// Stockham transform turns over in split form (real parts and imaginary
// parts in arrays of their own, so every pass is a plain loop over
// contiguous floats), and one more pass separates the spectra of the even
// and the odd samples. The backward transform runs the same kernel with the
// two halves swapped, which conjugates on the way in and on the way out.
//
// The loops are written for the compiler to vectorise; each one is built
// twice, for the x86-64 baseline (SSE2) and for AVX2 with FMA, and the loader
// picks one once for the machine it runs on. Other even sizes keep KissFFT.
#include "engine/blocks/real_fft.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <kiss_fftr.h>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define RFFT_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define RFFT_CLONES
#endif

struct RealFft_Setup {
  int32_t n;
  int32_t m;       // n / 2 complex points
  int32_t passes;  // log2(m)
  // Our kernel: twiddles W_m^j (j < m/2) for the passes, W_n^k (k < m) for
  // the separating pass, and two work areas of m points each.
  float* passCos;
  float* passSin;
  float* postCos;
  float* postSin;
  float* work;  // ar, ai, br, bi: m floats each
  // KissFFT, for sizes the kernel does not take.
  kiss_fftr_cfg forward;
  kiss_fftr_cfg backward;
  kiss_fft_cpx* bins;  // n/2 + 1
};

namespace {

bool powerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// One pass of butterflies with stride S known at compile time: the short
// inner loops of the early passes unroll into whole vectors.
template <int32_t S>
inline void passFixed(int32_t half, const float* __restrict xr, const float* __restrict xi, float* __restrict yr,
                      float* __restrict yi, const float* __restrict twc, const float* __restrict tws) {
  for (int32_t p = 0; p < half; ++p) {
    const float c = twc[p * S], w = tws[p * S];
    const float* __restrict ar = xr + S * p;
    const float* __restrict ai = xi + S * p;
    const float* __restrict br = xr + S * (p + half);
    const float* __restrict bi = xi + S * (p + half);
    float* __restrict sr = yr + S * 2 * p;
    float* __restrict si = yi + S * 2 * p;
    for (int32_t q = 0; q < S; ++q) {
      const float er = ar[q] - br[q], ei = ai[q] - bi[q];
      sr[q] = ar[q] + br[q];
      si[q] = ai[q] + bi[q];
      sr[q + S] = er * c - ei * w;
      si[q + S] = er * w + ei * c;
    }
  }
}

// Pass `pass` (0 first) of the transform of m points in split form,
// unnormalised: from x to y, which alternate between the two work areas.
RFFT_CLONES
void stockhamPass(int32_t m, int32_t pass, const float* __restrict xr, const float* __restrict xi,
                  float* __restrict yr, float* __restrict yi, const float* __restrict twc,
                  const float* __restrict tws) {
  const int32_t s = 1 << pass;
  const int32_t half = m / s / 2;
  switch (s) {
    case 1: passFixed<1>(half, xr, xi, yr, yi, twc, tws); return;
    case 2: passFixed<2>(half, xr, xi, yr, yi, twc, tws); return;
    case 4: passFixed<4>(half, xr, xi, yr, yi, twc, tws); return;
    case 8: passFixed<8>(half, xr, xi, yr, yi, twc, tws); return;
    default: break;
  }
  for (int32_t p = 0; p < half; ++p) {
    const float c = twc[p * s], w = tws[p * s];
    const float* __restrict ar = xr + s * p;
    const float* __restrict ai = xi + s * p;
    const float* __restrict br = xr + s * (p + half);
    const float* __restrict bi = xi + s * (p + half);
    float* __restrict sr = yr + s * 2 * p;
    float* __restrict si = yi + s * 2 * p;
    float* __restrict dr = sr + s;
    float* __restrict di = si + s;
    for (int32_t q = 0; q < s; ++q) {
      const float er = ar[q] - br[q], ei = ai[q] - bi[q];
      sr[q] = ar[q] + br[q];
      si[q] = ai[q] + bi[q];
      dr[q] = er * c - ei * w;
      di[q] = er * w + ei * c;
    }
  }
}

// Even samples to the real parts, odd samples to the imaginary parts.
RFFT_CLONES
void deinterleave(int32_t m, const float* __restrict in, float* __restrict re, float* __restrict im) {
  for (int32_t k = 0; k < m; ++k) {
    re[k] = in[2 * k];
    im[k] = in[2 * k + 1];
  }
}

RFFT_CLONES
void interleave(int32_t m, const float* __restrict re, const float* __restrict im, float* __restrict out) {
  for (int32_t k = 0; k < m; ++k) {
    out[2 * k] = re[k];
    out[2 * k + 1] = im[k];
  }
}

// Z, the transform of the complex points, into the packed spectrum:
// X[k] = E[k] + W_n^k O[k], E and O the spectra of the even and odd samples.
RFFT_CLONES
void separate(int32_t m, const float* __restrict zr, const float* __restrict zi, const float* __restrict c,
              const float* __restrict s, float* __restrict out) {
  out[0] = zr[0] + zi[0];
  out[1] = zr[0] - zi[0];
  for (int32_t k = 1; k < m; ++k) {
    const float ar = zr[k], ai = zi[k];
    const float br = zr[m - k], bi = zi[m - k];
    const float er = 0.5f * (ar + br), ei = 0.5f * (ai - bi);
    const float orr = 0.5f * (ai + bi), oi = -0.5f * (ar - br);
    out[2 * k] = er + c[k] * orr - s[k] * oi;
    out[2 * k + 1] = ei + c[k] * oi + s[k] * orr;
  }
}

// The packed spectrum back into twice the transform of the complex points,
// stored with real and imaginary halves swapped for the backward kernel.
RFFT_CLONES
void combine(int32_t m, const float* __restrict in, const float* __restrict c, const float* __restrict s,
             float* __restrict swappedRe, float* __restrict swappedIm) {
  swappedIm[0] = in[0] + in[1];
  swappedRe[0] = in[0] - in[1];
  for (int32_t k = 1; k < m; ++k) {
    const float ar = in[2 * k], ai = in[2 * k + 1];
    const float br = in[2 * (m - k)], bi = in[2 * (m - k) + 1];
    const float sr = ar + br, si = ai - bi;
    const float dr = ar - br, di = ai + bi;
    const float tr = c[k] * dr + s[k] * di, ti = c[k] * di - s[k] * dr;
    swappedIm[k] = sr - ti;
    swappedRe[k] = si + tr;
  }
}

RFFT_CLONES
void multiply(const float* a, const float* b, float* out, int32_t n, float scale) {
  for (int32_t i = 2; i < n; i += 2) {
    const float ar = a[i], ai = a[i + 1];
    const float br = b[i], bi = b[i + 1];
    out[i] = (ar * br - ai * bi) * scale;
    out[i + 1] = (ar * bi + ai * br) * scale;
  }
}

RFFT_CLONES
void multiplyAdd(const float* __restrict a, const float* __restrict b, float* __restrict acc, int32_t n) {
  for (int32_t i = 2; i < n; i += 2) {
    const float ar = a[i], ai = a[i + 1];
    const float br = b[i], bi = b[i + 1];
    acc[i] += ar * br - ai * bi;
    acc[i + 1] += ar * bi + ai * br;
  }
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

RealFft_Setup* rfft_create(int32_t n) {
  if (n < 2 || (n & 1) != 0) return nullptr;
  RealFft_Setup* setup = static_cast<RealFft_Setup*>(std::calloc(1, sizeof(RealFft_Setup)));
  if (setup == nullptr) return nullptr;
  setup->n = n;
  setup->m = n / 2;
  while ((1 << setup->passes) < setup->m) ++setup->passes;
  const bool ok = n >= 4 && powerOfTwo(n) ? createKernel(setup) : createKiss(setup);
  if (!ok) {
    rfft_free(setup);
    return nullptr;
  }
  return setup;
}

void rfft_free(RealFft_Setup* setup) {
  if (setup == nullptr) return;
  float* floats[] = {setup->passCos, setup->passSin, setup->postCos, setup->postSin, setup->work};
  for (float* f : floats) rfft_freeFloats(f);
  kiss_fftr_free(setup->forward);
  kiss_fftr_free(setup->backward);
  std::free(setup->bins);
  std::free(setup);
}

int32_t rfft_stepCount(const RealFft_Setup* setup) { return usesKernel(setup) ? setup->passes + 2 : 1; }

namespace {

// The work area a pass reads: passes alternate between the two.
float* passInput(RealFft_Setup* setup, int32_t pass) { return setup->work + (pass % 2 == 0 ? 0 : 2 * setup->m); }

}  // namespace

void rfft_forwardStep(RealFft_Setup* setup, const float* in, float* out, int32_t step) {
  if (!usesKernel(setup)) {
    kissForward(setup, in, out);
    return;
  }
  const int32_t m = setup->m;
  if (step == 0) {
    deinterleave(m, in, setup->work, setup->work + m);
  } else if (step <= setup->passes) {
    float* x = passInput(setup, step - 1);
    float* y = passInput(setup, step);
    stockhamPass(m, step - 1, x, x + m, y, y + m, setup->passCos, setup->passSin);
  } else {
    const float* z = passInput(setup, setup->passes);
    separate(m, z, z + m, setup->postCos, setup->postSin, out);
  }
}

// Swapped halves in, swapped halves out: the forward passes invert.
void rfft_backwardStep(RealFft_Setup* setup, const float* in, float* out, int32_t step) {
  if (!usesKernel(setup)) {
    kissBackward(setup, in, out);
    return;
  }
  const int32_t m = setup->m;
  if (step == 0) {
    combine(m, in, setup->postCos, setup->postSin, setup->work, setup->work + m);
  } else if (step <= setup->passes) {
    float* x = passInput(setup, step - 1);
    float* y = passInput(setup, step);
    stockhamPass(m, step - 1, x, x + m, y, y + m, setup->passCos, setup->passSin);
  } else {
    const float* z = passInput(setup, setup->passes);
    interleave(m, z + m, z, out);
  }
}

void rfft_forward(RealFft_Setup* setup, const float* in, float* out) {
  const int32_t steps = rfft_stepCount(setup);
  for (int32_t step = 0; step < steps; ++step) rfft_forwardStep(setup, in, out, step);
}

void rfft_backward(RealFft_Setup* setup, const float* in, float* out) {
  const int32_t steps = rfft_stepCount(setup);
  for (int32_t step = 0; step < steps; ++step) rfft_backwardStep(setup, in, out, step);
}

void rfft_multiply(const float* a, const float* b, float* out, int32_t n, float scale) {
  const float dc = a[0] * b[0] * scale;
  const float nyquist = a[1] * b[1] * scale;
  multiply(a, b, out, n, scale);
  out[0] = dc;
  out[1] = nyquist;
}

void rfft_multiplyAdd(const float* a, const float* b, float* acc, int32_t n) {
  acc[0] += a[0] * b[0];
  acc[1] += a[1] * b[1];
  multiplyAdd(a, b, acc, n);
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
