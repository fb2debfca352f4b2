// Measuring the linear blocks through the test host: signals run block by
// block, impulse responses and their spectra in double precision.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "engine/blocks/tests/host/block_host.h"

namespace measure {

// Runs the signal through channel 0 (whole blocks; a short tail is padded
// with zeros). Only every step-th sample is fed and kept for a half-rate
// block.
inline std::vector<float> run(BlockHost_Block* block, const std::vector<float>& signal, int32_t step = 1) {
  const int32_t perBlock = BLOCKHOST_N / step;
  std::vector<float> out;
  out.reserve(signal.size());
  for (size_t at = 0; at < signal.size(); at += static_cast<size_t>(perBlock)) {
    float* in = blockHost_in(block, 0);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = 0.0f;
    for (int32_t j = 0; j < perBlock; ++j) {
      const size_t k = at + static_cast<size_t>(j);
      in[j * step] = k < signal.size() ? signal[k] : 0.0f;
    }
    blockHost_process(block);
    for (int32_t j = 0; j < perBlock && at + static_cast<size_t>(j) < signal.size(); ++j)
      out.push_back(blockHost_out(block, 0)[j * step]);
  }
  return out;
}

inline std::vector<float> impulseResponse(BlockHost_Block* block, size_t samples, int32_t step = 1) {
  std::vector<float> impulse(samples, 0.0f);
  impulse[0] = 1.0f;
  return run(block, impulse, step);
}

// Silence until the gains and coefficients that glide have arrived.
inline void settle(BlockHost_Block* block, int32_t blocks = 4000) {
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(block, 0)[i] = 0.0f;
  for (int32_t b = 0; b < blocks; ++b) blockHost_process(block);
}

inline std::complex<double> response(const std::vector<float>& h, double freq, double rate) {
  const double w = 2.0 * M_PI * freq / rate;
  std::complex<double> sum = 0.0;
  for (size_t n = 0; n < h.size(); ++n) sum += static_cast<double>(h[n]) * std::polar(1.0, -w * static_cast<double>(n));
  return sum;
}

inline double responseDb(const std::vector<float>& h, double freq, double rate) {
  return 20.0 * std::log10(std::abs(response(h, freq, rate)) + 1e-300);
}

inline std::vector<float> sine(double freq, double amplitude, size_t samples, double rate = BLOCKHOST_RATE) {
  std::vector<float> s(samples);
  for (size_t n = 0; n < samples; ++n)
    s[n] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * freq * static_cast<double>(n) / rate));
  return s;
}

// Amplitude of the freq component from sample `from` on, by correlation
// over the whole periods that fit.
inline double amplitudeAt(const std::vector<float>& x, double freq, size_t from, double rate = BLOCKHOST_RATE) {
  const double periods = std::floor(static_cast<double>(x.size() - from) * freq / rate);
  const size_t end = from + static_cast<size_t>(std::llround(periods * rate / freq));
  std::complex<double> sum = 0.0;
  for (size_t n = from; n < end && n < x.size(); ++n)
    sum += static_cast<double>(x[n]) * std::polar(1.0, -2.0 * M_PI * freq * static_cast<double>(n) / rate);
  return 2.0 * std::abs(sum) / static_cast<double>(end - from);
}

inline double lin(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace measure
