// The pitch shifter's 2048-point real FFT: the even and odd samples packed
// as one 1024-point complex signal through KissFFT, then split into the
// spectrum of the real signal with the twiddles of a 2048-point transform.
//
// The spectrum is 1024 complex bins; bin 0 carries DC in its real part and
// the Nyquist bin in its imaginary part. Forward is unscaled; the inverse
// scales by 2^-10, so forward then inverse returns the signal.
#pragma once

#include <cstdint>

constexpr int32_t SPB_FFT_POINTS = 2048;
constexpr int32_t SPB_FFT_HALF = 1024;  // complex points of the packed transform, and bins
constexpr int32_t SPB_FFT_TWIDDLES = 512;

struct kiss_fft_state;

struct SpbRealFft2048 {
  kiss_fft_state* forward;  // KissFFT configurations, size 1024
  kiss_fft_state* inverse;
  float twCos[SPB_FFT_TWIDDLES];  // cos(2 pi k / 1024)
  float twSin[SPB_FFT_TWIDDLES];  // -sin(2 pi k / 1024)
  // Work for the packed transform (interleaved re, im); the setup is used by
  // one thread at a time.
  float packed[2 * SPB_FFT_HALF];
  float spectrum[2 * SPB_FFT_HALF];
};

// Allocates the two KissFFT configurations and fills the twiddle tables.
// 0, or -1 when an allocation fails (nothing is then held).
int32_t spb_realFftInit(SpbRealFft2048* fft);
// Frees the configurations; safe on a setup whose init failed or that was
// already freed.
void spb_realFftFree(SpbRealFft2048* fft);

// even[n] = x[2n], odd[n] = x[2n+1] (1024 each) -> 1024 interleaved complex
// bins in out (2048 floats).
void spb_realFft2048(SpbRealFft2048* fft, const float* even, const float* odd, float* out);
// The same, with Re X[k] written back into even[k] and Im X[k] into odd[k].
void spb_realFft2048InPlace(SpbRealFft2048* fft, float* even, float* odd);
// 1024 interleaved complex bins -> the even and odd samples of the signal.
void spb_realIfft2048(SpbRealFft2048* fft, const float* spectrum, float* even, float* odd);
