// A guitar-like DI for the variant checks: plucked strings (Karplus-Strong)
// of a short chord, struck one after another, peaking near -12 dBFS.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

inline std::vector<float> PluckDi(int32_t frames, double rate) {
  std::vector<double> mix(static_cast<size_t>(frames), 0.0);
  const double notes[] = {110.0, 164.81, 220.0, 277.18};  // A2, E3, A3, C#4
  uint32_t noise = 0x12345678u;
  for (int n = 0; n < 4; ++n) {
    const int32_t start = static_cast<int32_t>(n * 0.08 * rate);
    const size_t period = static_cast<size_t>(rate / notes[n] + 0.5);
    std::vector<double> line(period);
    for (double& x : line) {
      noise = noise * 1664525u + 1013904223u;
      x = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    }
    size_t at = 0;
    for (int32_t i = start; i < frames; ++i) {
      const size_t next = at + 1 == period ? 0 : at + 1;
      const double out = line[at];
      line[at] = 0.498 * (line[at] + line[next]);
      at = next;
      mix[static_cast<size_t>(i)] += out;
    }
  }
  double peak = 0.0;
  for (double x : mix) peak = std::fmax(peak, std::fabs(x));
  std::vector<float> di(mix.size());
  const double scale = peak > 0.0 ? 0.25 / peak : 0.0;  // -12 dBFS
  for (size_t i = 0; i < mix.size(); ++i) di[i] = static_cast<float>(mix[i] * scale);
  return di;
}
