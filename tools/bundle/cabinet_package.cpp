#include "tools/bundle/cabinet_package.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/interface/cabinet/cab_package.h"

namespace iw::bundle {

namespace {

constexpr uint32_t kHeadRoom = 64;  // the entry head, padded so grids start aligned

void putU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void putFloat(std::vector<uint8_t>& out, size_t at, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  putU32(out, at, bits);
}

}  // namespace

std::vector<uint8_t> writeCabinetPackage(const std::vector<CabinetEntry>& entries, std::string& error,
                                         CabinetLayout* layout) {
  const uint64_t n = entries.size();
  const uint64_t area = (CABPKG_HEADER_BYTES + 4 * n + 15) / 16 * 16;
  const uint64_t entryBytes = kHeadRoom + CABPKG_GRID_BYTES;
  const uint64_t total = area + n * entryBytes;
  if (total > 0x7fffffffu) {
    error = "a package of " + std::to_string(n) + " cabinets passes 2 GiB";
    return {};
  }
  for (const CabinetEntry& e : entries) {
    if (e.key.size() >= CABPKG_KEY_BYTES) {
      error = "cabinet key \"" + e.key + "\" does not fit its 40-byte field";
      return {};
    }
    if (e.grid.size() != CABPKG_GRID_FLOATS) {
      error = "cabinet \"" + e.key + "\" has " + std::to_string(e.grid.size()) + " samples, not " +
              std::to_string(CABPKG_GRID_FLOATS);
      return {};
    }
  }
  std::vector<uint8_t> out(total, 0);
  std::memcpy(out.data(), CABPKG_MAGIC, CABPKG_MAGIC_BYTES);
  putU32(out, 12, static_cast<uint32_t>(n));
  putU32(out, 16, static_cast<uint32_t>(area));
  if (layout != nullptr) {
    layout->entryArea = static_cast<uint32_t>(area);
    layout->dataOffset = kHeadRoom;
    layout->entryOffsets.clear();
  }
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t offset = i * entryBytes;
    putU32(out, CABPKG_HEADER_BYTES + 4 * i, static_cast<uint32_t>(offset));
    if (layout != nullptr) layout->entryOffsets.push_back(static_cast<uint32_t>(offset));
    const uint64_t start = area + offset;
    std::memcpy(out.data() + start + CABPKG_ENTRY_KEY_AT, entries[i].key.data(), entries[i].key.size());
    putU32(out, start + CABPKG_ENTRY_DATA_AT, kHeadRoom);
    const std::vector<float>& grid = entries[i].grid;
    for (uint64_t k = 0; k < CABPKG_GRID_FLOATS; ++k) putFloat(out, start + kHeadRoom + 4 * k, grid[k]);
  }
  return out;
}

std::vector<float> syntheticCabinetGrid(int32_t cab) {
  constexpr double kRate = 48000.0;
  constexpr double kPi = 3.14159265358979323846;
  const TorsaCore_Cab_Desc* desc = cabpkg_descriptor(cab);
  if (desc == nullptr) return {};
  std::vector<float> grid(CABPKG_GRID_FLOATS);
  std::vector<double> h(CABPKG_TAPS);
  const double base = 95.0 + 7.0 * cab;
  for (int32_t mic = 0; mic < CABPKG_MICS; ++mic) {
    for (int32_t di = 0; di < CABPKG_DISTANCES; ++di) {
      const double d = desc->distance[di];
      const int32_t delay = 2 + static_cast<int32_t>(std::lround(8.0 * d));
      const int32_t echo = delay + 24 + static_cast<int32_t>(std::lround(14.0 * d));
      const double echoGain = 0.3 * d / (1.0 + d);
      for (int32_t pi = 0; pi < CABPKG_POSITIONS; ++pi) {
        for (int32_t ai = 0; ai < CABPKG_ANGLES; ++ai) {
          double limit = 9000.0 - 420.0 * pi;
          if (ai == 1) limit *= 0.65;
          std::fill(h.begin(), h.end(), 0.0);
          auto mode = [&](double f, double amplitude, double decayMs) {
            if (f >= limit) return;
            const double taper = f > 0.7 * limit ? (limit - f) / (0.3 * limit) : 1.0;
            // A decaying sine by rotation: z_n = r^n e^(i w n), the sine its
            // imaginary part.
            const double r = std::exp(-1.0 / (decayMs * 0.001 * kRate));
            const double w = 2.0 * kPi * f / kRate;
            const double stepRe = r * std::cos(w), stepIm = r * std::sin(w);
            double re = amplitude * taper, im = 0.0;
            for (int32_t n = 0; n < CABPKG_TAPS; ++n) {
              const double s = im;
              const double nextRe = re * stepRe - im * stepIm;
              im = re * stepIm + im * stepRe;
              re = nextRe;
              if (n + delay < CABPKG_TAPS) h[n + delay] += s / (1.0 + 0.25 * d);
              if (n + echo < CABPKG_TAPS) h[n + echo] += echoGain * s;
            }
          };
          for (int32_t j = 0; j < 8; ++j) mode(base * (1.0 + 1.9 * j), 1.0 / (1.0 + j), 4.0 / (1.0 + 0.35 * j));
          mode(1800.0 + 260.0 * mic, 0.6, 1.5);
          double peak = 0.0;
          for (double s : h) peak = std::max(peak, std::fabs(s));
          const double scale = peak > 0.0 ? 0.5 / peak : 0.0;
          const int32_t r = mic * 168 + di * 24 + pi * 2 + ai;
          float* out = grid.data() + static_cast<size_t>(r) * CABPKG_TAPS;
          for (int32_t k = 0; k < CABPKG_TAPS; ++k) out[CABPKG_TAPS - 1 - k] = static_cast<float>(h[k] * scale);
        }
      }
    }
  }
  return grid;
}

}  // namespace iw::bundle
