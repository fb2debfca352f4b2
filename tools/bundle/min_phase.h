// Spectra for the synthetic cabinet responses: a power-of-two FFT and the
// minimum-phase spectrum of a designed magnitude.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace iw::bundle {

using Complex = std::complex<double>;

// A complex FFT of one power-of-two size, in place, without scaling: the
// inverse direction followed by the forward one multiplies by the size.
class Fft {
 public:
  explicit Fft(size_t n);  // n a power of two, at least 2
  size_t size() const { return n_; }
  void forward(std::vector<Complex>& x) const { run(x, false); }
  void inverse(std::vector<Complex>& x) const { run(x, true); }

 private:
  void run(std::vector<Complex>& x, bool inverse) const;
  size_t n_;
  std::vector<Complex> twiddle_;  // e^(-2 pi i k / n), k < n / 2
  std::vector<size_t> reversed_;  // the bit-reversed index of each index
};

// The minimum-phase spectrum whose magnitude is `magnitude` at bins
// 0..n/2 of the transform's grid (n = fft.size()), by the folded cepstrum
// of the log magnitude. Magnitudes below 1e-6 count as 1e-6 (-120 dB), so
// that a response with a zero at DC keeps a finite log.
// -> the spectrum at bins 0..n/2.
std::vector<Complex> minimumPhase(const Fft& fft, const std::vector<double>& magnitude);

// The real signal of n = fft.size() samples whose spectrum at bins 0..n/2
// is `half` (the other bins being its conjugate mirror), scaled by 1/n.
std::vector<double> realSignal(const Fft& fft, const std::vector<Complex>& half);

}  // namespace iw::bundle
