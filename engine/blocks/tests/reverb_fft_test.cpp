// The 2048-point real FFT over KissFFT: bins against a direct DFT, the
// in-place form against the interleaved one, and the round trip.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/blocks/reverb_fft.h"
#include "engine/blocks/reverb_math.h"

namespace {

class ReverbFft : public ::testing::Test {
 protected:
  void SetUp() override {
    fft = new SpbRealFft2048{};
    ASSERT_EQ(spb_realFftInit(fft), 0);
    uint32_t s = SPB_XORSHIFT_SEED;
    for (int32_t n = 0; n < SPB_FFT_POINTS; ++n) x[n] = 2.0f * spb_xorshiftUnit(spb_xorshift32(&s)) - 1.0f;
    x[100] += 4.0f;
    for (int32_t n = 0; n < SPB_FFT_HALF; ++n) {
      even[n] = x[2 * n];
      odd[n] = x[2 * n + 1];
    }
  }
  void TearDown() override {
    spb_realFftFree(fft);
    spb_realFftFree(fft);  // a second free is harmless
    delete fft;
  }

  SpbRealFft2048* fft = nullptr;
  float x[SPB_FFT_POINTS];
  float even[SPB_FFT_HALF], odd[SPB_FFT_HALF];
};

TEST_F(ReverbFft, BinsMatchADirectTransform) {
  std::vector<float> spectrum(2 * SPB_FFT_HALF);
  spb_realFft2048(fft, even, odd, spectrum.data());
  double dc = 0, nyquist = 0;
  for (int32_t n = 0; n < SPB_FFT_POINTS; ++n) {
    dc += x[n];
    nyquist += (n & 1) ? -x[n] : x[n];
  }
  EXPECT_NEAR(spectrum[0], dc, 2e-3);
  EXPECT_NEAR(spectrum[1], nyquist, 2e-3);
  // Even and odd bins (exact and first-order twiddles), near both ends and the middle.
  for (int32_t k : {1, 2, 3, 100, 511, 512, 513, 1000, 1022, 1023}) {
    double re = 0, im = 0;
    for (int32_t n = 0; n < SPB_FFT_POINTS; ++n) {
      const double a = -2.0 * 3.14159265358979323846 * k * n / SPB_FFT_POINTS;
      re += x[n] * std::cos(a);
      im += x[n] * std::sin(a);
    }
    // The odd bins' twiddles are first-order: a few parts in 10^6 of the spectrum's size.
    EXPECT_NEAR(spectrum[2 * k], re, 0.01) << k;
    EXPECT_NEAR(spectrum[2 * k + 1], im, 0.01) << k;
  }
}

TEST_F(ReverbFft, InPlaceFormWritesTheSameBins) {
  std::vector<float> spectrum(2 * SPB_FFT_HALF);
  spb_realFft2048(fft, even, odd, spectrum.data());
  spb_realFft2048InPlace(fft, even, odd);
  for (int32_t k = 0; k < SPB_FFT_HALF; ++k) {
    EXPECT_EQ(even[k], spectrum[2 * k]) << k;
    EXPECT_EQ(odd[k], spectrum[2 * k + 1]) << k;
  }
}

TEST_F(ReverbFft, InverseOfForwardReturnsTheSignal) {
  std::vector<float> spectrum(2 * SPB_FFT_HALF);
  spb_realFft2048(fft, even, odd, spectrum.data());
  const std::vector<float> kept = spectrum;
  float backEven[SPB_FFT_HALF], backOdd[SPB_FFT_HALF];
  spb_realIfft2048(fft, spectrum.data(), backEven, backOdd);
  EXPECT_EQ(spectrum, kept);  // the spectrum is only read
  double worst = 0;
  for (int32_t n = 0; n < SPB_FFT_HALF; ++n) {
    worst = std::fmax(worst, std::fabs(backEven[n] - x[2 * n]));
    worst = std::fmax(worst, std::fabs(backOdd[n] - x[2 * n + 1]));
  }
  EXPECT_LT(worst, 1e-4);
}

}  // namespace
