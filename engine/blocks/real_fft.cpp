// The real FFT over KissFFT's real transforms. KissFFT keeps its spectrum as
// n/2 + 1 complex bins; the setup's scratch holds them while the packed form
// is read or written.
#include "engine/blocks/real_fft.h"

#include <cstdlib>
#include <cstring>

#include <kiss_fftr.h>

struct RealFft_Setup {
  int32_t n;
  kiss_fftr_cfg forward;
  kiss_fftr_cfg backward;
  kiss_fft_cpx* bins;  // n/2 + 1
};

RealFft_Setup* rfft_create(int32_t n) {
  if (n < 2 || (n & 1) != 0) return nullptr;
  RealFft_Setup* setup = static_cast<RealFft_Setup*>(std::calloc(1, sizeof(RealFft_Setup)));
  if (setup == nullptr) return nullptr;
  setup->n = n;
  setup->forward = kiss_fftr_alloc(n, 0, nullptr, nullptr);
  setup->backward = kiss_fftr_alloc(n, 1, nullptr, nullptr);
  setup->bins = static_cast<kiss_fft_cpx*>(std::calloc(static_cast<size_t>(n / 2 + 1), sizeof(kiss_fft_cpx)));
  if (setup->forward == nullptr || setup->backward == nullptr || setup->bins == nullptr) {
    rfft_free(setup);
    return nullptr;
  }
  return setup;
}

void rfft_free(RealFft_Setup* setup) {
  if (setup == nullptr) return;
  kiss_fftr_free(setup->forward);
  kiss_fftr_free(setup->backward);
  std::free(setup->bins);
  std::free(setup);
}

void rfft_forward(RealFft_Setup* setup, const float* in, float* out) {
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

void rfft_backward(RealFft_Setup* setup, const float* in, float* out) {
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

void rfft_multiply(const float* a, const float* b, float* out, int32_t n, float scale) {
  out[0] = a[0] * b[0] * scale;
  out[1] = a[1] * b[1] * scale;
  for (int32_t i = 2; i < n; i += 2) {
    const float ar = a[i], ai = a[i + 1];
    const float br = b[i], bi = b[i + 1];
    out[i] = (ar * br - ai * bi) * scale;
    out[i + 1] = (ar * bi + ai * br) * scale;
  }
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
