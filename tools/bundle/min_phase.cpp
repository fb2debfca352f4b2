/*
 * Turns designed magnitudes into minimum-phase spectra and half spectra into real samples, both
 * through one radix-2 FFT whose tables are built once per size. The transform leaves scaling to
 * its callers, so each of them divides by n exactly once. Vectors handed to it must hold n
 * entries, since run indexes without a check.
 */
#include "tools/bundle/min_phase.h"

#include <algorithm>
#include <cmath>

namespace iw::bundle {

Fft::Fft(size_t n) : n_(n), twiddle_(n / 2), reversed_(n) {
  constexpr double kPi = 3.14159265358979323846;
  for (size_t k = 0; k < n / 2; ++k) twiddle_[k] = std::polar(1.0, -2.0 * kPi * static_cast<double>(k) / n);
  size_t bits = 0;
  while ((size_t{1} << bits) < n) ++bits;
  for (size_t i = 0; i < n; ++i) {
    size_t r = 0;
    // Mirrors the low bits of i: with n = 8, index 1 (001) goes to 4 (100).
    for (size_t b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
    reversed_[i] = r;
  }
}

void Fft::run(std::vector<Complex>& x, bool inverse) const {
  for (size_t i = 0; i < n_; ++i) {
    // The permutation undoes itself, so each pair must be swapped once; without the comparison the
    // second swap would restore the input order.
    if (i < reversed_[i]) std::swap(x[i], x[reversed_[i]]);
  }
  for (size_t half = 1; half < n_; half *= 2) {
    const size_t stride = n_ / (2 * half);
    for (size_t start = 0; start < n_; start += 2 * half) {
      for (size_t k = 0; k < half; ++k) {
        // By parts: a complex product through operator* checks for NaNs.
        const double wr = twiddle_[k * stride].real();
        const double wi = inverse ? -twiddle_[k * stride].imag() : twiddle_[k * stride].imag();
        Complex& a = x[start + k];
        Complex& b = x[start + k + half];
        const double tr = wr * b.real() - wi * b.imag(), ti = wr * b.imag() + wi * b.real();
        b = Complex(a.real() - tr, a.imag() - ti);
        a = Complex(a.real() + tr, a.imag() + ti);
      }
    }
  }
}

std::vector<Complex> minimumPhase(const Fft& fft, const std::vector<double>& magnitude) {
  const size_t n = fft.size();
  std::vector<Complex> x(n);
  for (size_t k = 0; k <= n / 2; ++k) {
    const double logMagnitude = std::log(std::max(magnitude[k], 1e-6));
    x[k] = logMagnitude;
    if (k > 0 && k < n / 2) x[n - k] = logMagnitude;
  }
  fft.inverse(x);
  // The real cepstrum, folded onto its causal half: the log spectrum of the
  // minimum-phase response of the same magnitude.
  const double scale = 1.0 / static_cast<double>(n);
  for (size_t i = 0; i < n; ++i) {
    const double c = x[i].real() * scale;
    // Entries 0 and n/2 are their own mirror images and stay single; the others take over their
    // mirror's share, hence the 2.
    x[i] = i == 0 || i == n / 2 ? c : i < n / 2 ? 2.0 * c : 0.0;
  }
  fft.forward(x);
  std::vector<Complex> out(n / 2 + 1);
  for (size_t k = 0; k <= n / 2; ++k) out[k] = std::exp(x[k]);
  return out;
}

std::vector<double> realSignal(const Fft& fft, const std::vector<Complex>& half) {
  const size_t n = fft.size();
  std::vector<Complex> x(n);
  for (size_t k = 0; k <= n / 2; ++k) {
    x[k] = half[k];
    if (k > 0 && k < n / 2) x[n - k] = std::conj(half[k]);
  }
  // A real signal has real values at DC and n/2, so imaginary parts there are dropped.
  x[0] = half[0].real();
  x[n / 2] = half[n / 2].real();
  fft.inverse(x);
  std::vector<double> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = x[i].real() / static_cast<double>(n);
  return out;
}

}  // namespace iw::bundle
