/*
 * Turns 2048 real samples into 1024 packed bins and back with complex transforms of half the size.
 * Forward, the even and odd samples become real and imaginary parts, KissFFT transforms them, and
 * split separates the two interleaved spectra; the inverse joins the bins again before its
 * transform and then scales. The setup's two work buffers are overwritten along the way, so
 * nothing in them outlasts a call.
 */
#include "engine/blocks/reverb_fft.h"

#include <kiss_fft.h>

#include <cmath>

namespace {

// First-order rotation by half a twiddle step, for the odd bins.
constexpr float kHalfStep = 0.0030679617f;

// The twiddle of angle 2 pi k / 2048 as (c, s) = (cos, -sin).
void twiddle(const SpbRealFft2048* fft, int32_t k, float* c, float* s) {
  if ((k & 1) == 0) {
    *c = fft->twCos[k >> 1];
    *s = fft->twSin[k >> 1];
    return;
  }
  // Odd k lies half a table step past entry m, so the angle sum is taken to first order (cos d =
  // 1, sin d = d). k = 3 starts from entry 1; the largest k used, 1023, starts from entry 511, the
  // last one.
  const int32_t m = (k - 1) >> 1;
  *c = fft->twCos[m] + kHalfStep * fft->twSin[m];
  *s = fft->twSin[m] - kHalfStep * fft->twCos[m];
}

// The real signal's bin k from the packed bins Z[k] and Z[1024 - k].
void splitBin(float c, float s, float zr, float zi, float kr, float ki, float* xr, float* xi) {
  *xr = 0.5f * ((1.0f + s) * zr + c * zi + (1.0f - s) * kr + c * ki);
  *xi = 0.5f * (-c * zr + (1.0f + s) * zi + c * kr - (1.0f - s) * ki);
}

// The inverse: packed bin Z[k] from X[k] and X[1024 - k].
void joinBin(float c, float s, float xr, float xi, float kr, float ki, float* zr, float* zi) {
  *zr = 0.5f * ((1.0f + s) * xr - c * xi + (1.0f - s) * kr - c * ki);
  *zi = 0.5f * (c * xr + (1.0f + s) * xi - c * kr - (1.0f - s) * ki);
}

void pack(SpbRealFft2048* fft, const float* even, const float* odd) {
  for (int32_t n = 0; n < SPB_FFT_HALF; ++n) {
    fft->packed[2 * n] = even[n];
    fft->packed[2 * n + 1] = odd[n];
  }
}

kiss_fft_cpx* cpx(float* p) { return reinterpret_cast<kiss_fft_cpx*>(p); }

// z holds the packed transform Z; the spectrum X goes to out (which may be z).
void split(const SpbRealFft2048* fft, const float* z, float* out) {
  const float z0r = z[0], z0i = z[1];
  // Bins k and 1024 - k each need both packed values, so the pair is read before either is
  // written; that is what lets out be z. At k = 512 the two are the same bin, which is written
  // once.
  for (int32_t k = 1; k <= SPB_FFT_HALF / 2; ++k) {
    const int32_t kk = SPB_FFT_HALF - k;
    const float ar = z[2 * k], ai = z[2 * k + 1];
    const float br = z[2 * kk], bi = z[2 * kk + 1];
    float c, s;
    twiddle(fft, k, &c, &s);
    float xr, xi;
    splitBin(c, s, ar, ai, br, bi, &xr, &xi);
    if (kk != k) {
      float c2, s2, yr, yi;
      twiddle(fft, kk, &c2, &s2);
      splitBin(c2, s2, br, bi, ar, ai, &yr, &yi);
      out[2 * kk] = yr;
      out[2 * kk + 1] = yi;
    }
    out[2 * k] = xr;
    out[2 * k + 1] = xi;
  }
  // Bin 0 pairs with itself and yields two real values. For a signal of all ones, Z[0] is (1024,
  // 1024), giving DC 2048 and Nyquist 0.
  out[0] = z0r + z0i;
  out[1] = z0r - z0i;
}

}  // namespace

// Overwrites both pointers, so a setup that still holds configurations must be freed first.
int32_t spb_realFftInit(SpbRealFft2048* fft) {
  fft->forward = kiss_fft_alloc(SPB_FFT_HALF, 0, nullptr, nullptr);
  fft->inverse = kiss_fft_alloc(SPB_FFT_HALF, 1, nullptr, nullptr);
  if (fft->forward == nullptr || fft->inverse == nullptr) {
    spb_realFftFree(fft);
    return -1;
  }
  for (int32_t k = 0; k < SPB_FFT_TWIDDLES; ++k) {
    const double a = 2.0 * 3.14159265358979323846 * k / SPB_FFT_HALF;
    fft->twCos[k] = static_cast<float>(std::cos(a));
    fft->twSin[k] = static_cast<float>(-std::sin(a));
  }
  return 0;
}

void spb_realFftFree(SpbRealFft2048* fft) {
  kiss_fft_free(fft->forward);
  kiss_fft_free(fft->inverse);
  fft->forward = nullptr;
  fft->inverse = nullptr;
}

void spb_realFft2048(SpbRealFft2048* fft, const float* even, const float* odd, float* out) {
  pack(fft, even, odd);
  // The raw transform lands in out and is split there, so out needs all 2048 floats from the
  // start.
  kiss_fft(fft->forward, cpx(fft->packed), cpx(out));
  split(fft, out, out);
}

void spb_realFft2048InPlace(SpbRealFft2048* fft, float* even, float* odd) {
  pack(fft, even, odd);
  kiss_fft(fft->forward, cpx(fft->packed), cpx(fft->spectrum));
  split(fft, fft->spectrum, fft->spectrum);
  for (int32_t k = 0; k < SPB_FFT_HALF; ++k) {
    even[k] = fft->spectrum[2 * k];
    odd[k] = fft->spectrum[2 * k + 1];
  }
}

// The spectrum is read completely before fft->spectrum is written, so it may be that buffer, but
// not fft->packed, which fills up during the reading.
void spb_realIfft2048(SpbRealFft2048* fft, const float* spectrum, float* even, float* odd) {
  float* z = fft->packed;
  // Undoes the sum and difference in split: DC 2048 and Nyquist 0 give (1024, 1024) again.
  z[0] = 0.5f * (spectrum[0] + spectrum[1]);
  z[1] = 0.5f * (spectrum[0] - spectrum[1]);
  for (int32_t k = 1; k < SPB_FFT_HALF; ++k) {
    const int32_t kk = SPB_FFT_HALF - k;
    float c, s;
    twiddle(fft, k, &c, &s);
    joinBin(c, s, spectrum[2 * k], spectrum[2 * k + 1], spectrum[2 * kk], spectrum[2 * kk + 1], &z[2 * k],
            &z[2 * k + 1]);
  }
  kiss_fft(fft->inverse, cpx(z), cpx(fft->spectrum));
  // KissFFT leaves its inverse unscaled, which makes the samples 1024 times too large.
  const float scale = 1.0f / 1024.0f;
  for (int32_t n = 0; n < SPB_FFT_HALF; ++n) {
    even[n] = fft->spectrum[2 * n] * scale;
    odd[n] = fft->spectrum[2 * n + 1] * scale;
  }
}
