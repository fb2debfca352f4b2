/*
 * Reads 2048 samples from a file, transforms them forward and back, and writes the spectrum and
 * the recovered signal to two files for outside checking.
 */
#include <cstdio>
#include <vector>

#include "engine/blocks/reverb_fft.h"
#include "probe.h"

int probe_realFft(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fft IN SPECTRUM BACK\n");
    return 2;
  }
  std::vector<float> x;
  if (!iw_readFloats(argv[1], &x)) return 1;
  if (x.size() != SPB_FFT_POINTS) {
    std::fprintf(stderr, "%s: %zu samples, not 2048\n", argv[1], x.size());
    return 1;
  }
  // Static storage keeps the transform object off the stack and zeroed before init.
  static SpbRealFft2048 fft;
  if (spb_realFftInit(&fft) != 0) return 1;
  std::vector<float> even(SPB_FFT_HALF), odd(SPB_FFT_HALF), spectrum(2 * SPB_FFT_HALF);
  // The transform takes even- and odd-indexed samples separately; the loop after the inverse
  // interleaves them again.
  for (int32_t n = 0; n < SPB_FFT_HALF; ++n) {
    even[n] = x[2 * n];
    odd[n] = x[2 * n + 1];
  }
  spb_realFft2048(&fft, even.data(), odd.data(), spectrum.data());
  std::vector<float> backEven(SPB_FFT_HALF), backOdd(SPB_FFT_HALF), back(SPB_FFT_POINTS);
  spb_realIfft2048(&fft, spectrum.data(), backEven.data(), backOdd.data());
  for (int32_t n = 0; n < SPB_FFT_HALF; ++n) {
    back[2 * n] = backEven[n];
    back[2 * n + 1] = backOdd[n];
  }
  spb_realFftFree(&fft);
  // If writing the spectrum fails, the second file is not attempted.
  return iw_writeFloats(argv[2], spectrum) && iw_writeFloats(argv[3], back) ? 0 : 1;
}
