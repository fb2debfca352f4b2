#include "tools/bundle/cabinet_package.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/interface/cabinet/cab_package.h"
#include "tools/bundle/min_phase.h"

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

namespace {

constexpr double kRate = 48000.0;
constexpr double kSound = 343.0;       // m/s
constexpr size_t kDesignSize = 8192;   // the grid the minimum-phase parts are designed on
constexpr size_t kResponseSize = 4096; // the grid a response is assembled on, before its cut to 2048 taps
constexpr int32_t kFadeOut = 128;      // taps at the end of a response that fade to zero

struct Peak {
  double hz, dB, q;
};

// One cabinet: its speakers' low end in the box, its mids and cone break-up,
// its top corner, and how high the miked speaker stands over the floor.
struct CabinetVoice {
  double resonance;  // Hz, the speaker's resonance in the box
  double q;          // of that resonance
  bool openBack;     // an open back cancels bass below the resonance
  Peak mid;          // a broad mid hump or scoop
  Peak breakUp[3];   // cone break-up, 1.5-4 kHz
  double corner;     // Hz, where the top rolls off
  double height;     // m, of the miked speaker's centre
};

// By cabinet index, after each cabinet's key.
constexpr CabinetVoice kVoices[CABPKG_CABINETS] = {
    {85, 1.20, false, {700, 0.0, 0.8}, {{1800, 4.0, 2.5}, {2900, 3.0, 3.0}, {3800, 2.0, 3.5}}, 5200, 0.75},   // 4x12 closed vintage
    {95, 0.80, true, {900, 1.0, 0.7}, {{1600, 3.0, 2.5}, {2600, 4.5, 3.0}, {3600, 1.5, 4.0}}, 5800, 0.45},    // 2x12 open vintage
    {80, 1.25, false, {600, -3.0, 0.9}, {{2200, 5.0, 2.8}, {3400, 3.0, 3.5}, {1500, 1.0, 3.0}}, 5600, 0.75},  // 4x12 closed modern
    {100, 1.15, false, {700, -2.0, 0.9}, {{2400, 4.0, 3.0}, {3800, 3.0, 3.5}, {1600, 1.0, 3.0}}, 6000, 0.45}, // 2x12 closed modern
    {88, 1.10, false, {800, 0.5, 0.8}, {{1500, 3.0, 2.5}, {2500, 5.0, 3.0}, {3500, 1.5, 4.0}}, 4800, 0.75},   // 4x12 slant vintage
    {110, 0.75, true, {1000, 0.0, 0.8}, {{2000, 3.0, 2.5}, {3200, 4.0, 3.0}, {4000, 1.5, 4.0}}, 6000, 0.45},  // 2x12 open modern
    {75, 1.30, false, {500, -4.0, 0.8}, {{2600, 5.0, 3.0}, {3600, 2.0, 3.5}, {1700, 1.5, 3.0}}, 5400, 0.75},  // 4x12 closed heavy
    {120, 0.70, true, {800, -1.0, 0.8}, {{2800, 3.0, 2.5}, {4000, 3.0, 3.0}, {1800, 1.0, 3.0}}, 5900, 0.45},  // 2x12 open american
    {105, 1.10, false, {1000, 2.0, 0.9}, {{1700, 4.0, 2.8}, {2900, 3.0, 3.2}, {3900, 1.0, 4.0}}, 5000, 0.45}, // 2x12 closed british
    {90, 1.20, false, {900, 1.5, 0.9}, {{1900, 4.0, 2.8}, {3100, 3.5, 3.2}, {4000, 1.0, 4.0}}, 5300, 0.75},   // 4x12 straight british
    {130, 0.70, true, {1100, 1.0, 0.8}, {{1500, 2.0, 2.5}, {2300, 4.0, 3.0}, {3500, 3.0, 3.5}}, 5700, 0.45},  // 2x12 open blue
    {70, 1.30, false, {650, -1.5, 0.8}, {{2000, 4.0, 2.8}, {3000, 3.0, 3.2}, {3900, 1.5, 4.0}}, 5000, 0.75},  // 4x12 closed deep
};

// One microphone's colour. Directional microphones lift the bass close up.
struct MicVoice {
  Peak presence;
  double airDb;    // a shelf over the top (condensers)
  double airHz;
  double topRollOff;  // Hz of a first-order roll-off (ribbons), 0 for none
  double lowCut;      // Hz of a first-order low cut, 0 for none
  double proximityDb; // the bass lift right at the speaker
};

constexpr MicVoice kMics[CABPKG_MICS] = {
    {{5000, 4.0, 1.4}, 0.0, 0, 0, 60, 3.0},      // dynamic, the classic presence peak
    {{4000, 3.0, 0.9}, 0.0, 0, 0, 0, 4.0},       // dynamic, broad
    {{2200, 2.5, 1.0}, 0.0, 0, 9000, 0, 4.5},    // dynamic, large diaphragm
    {{6000, 5.0, 2.0}, 0.0, 0, 0, 100, 2.5},     // dynamic, supercardioid
    {{3500, 1.5, 0.7}, 3.0, 7000, 0, 0, 3.0},    // condenser, large diaphragm
    {{7000, 2.0, 1.5}, 5.0, 9000, 0, 0, 2.0},    // condenser, small diaphragm
    {{1000, 0.0, 1.0}, 2.0, 10000, 0, 0, 0.0},   // condenser, omni: no proximity lift
    {{3000, -1.0, 1.0}, 0.0, 0, 5000, 0, 6.0},   // ribbon
    {{3000, -1.5, 1.2}, 0.0, 0, 8000, 0, 5.0},   // ribbon, active
    {{1300, 3.5, 1.4}, 0.0, 0, 7000, 0, 3.5},    // dynamic, vintage
};

// Magnitudes of analogue prototypes at f, u = f / f0.
double secondOrder(double u, double q) { return std::abs(Complex(1.0 - u * u, u / q)); }
double highPass2(double f, double f0, double q) { return (f / f0) * (f / f0) / secondOrder(f / f0, q); }
double highPass1(double f, double f0) { return (f / f0) / std::hypot(1.0, f / f0); }
double lowPass1(double f, double f0) { return 1.0 / std::hypot(1.0, f / f0); }
double butterworth(double f, double f0, int order) { return 1.0 / std::sqrt(1.0 + std::pow(f / f0, 2 * order)); }
double peak(double f, const Peak& p) {
  const double a = std::pow(10.0, p.dB / 40.0), u = f / p.hz;
  return std::abs(Complex(1.0 - u * u, u * a / p.q)) / std::abs(Complex(1.0 - u * u, u / (a * p.q)));
}
double highShelf(double f, double f0, double dB) {
  const double g = std::pow(10.0, dB / 20.0), u = f / f0;
  return std::abs(Complex(1.0, u * g)) / std::abs(Complex(1.0, u));
}

// The cabinet at a position (x: 0 at the cap, 1 at the edge) and angle
// (a: 0 on axis, 1 at 45 degrees).
double cabinetMagnitude(const CabinetVoice& v, double f, double x, double a) {
  double m = highPass2(f, v.resonance, v.q);
  m *= v.openBack ? highPass1(f, 1.2 * v.resonance) : highPass2(f, 0.8 * v.resonance, 0.707);
  m *= peak(f, v.mid);
  for (const Peak& p : v.breakUp) {
    m *= peak(f, {p.hz * (1.0 - 0.08 * x), p.dB * (1.0 - 0.6 * x), p.q * (1.0 - 0.4 * x)});
  }
  const double corner = v.corner * (1.0 - 0.35 * x);
  m *= butterworth(f, corner, 6) * lowPass1(f, 1.6 * corner);
  // The cone and the box are no ideal piston: narrow ripples of their own,
  // drifting down a little from the cap to the edge.
  for (int j = 0; j < 6; ++j) {
    const double hz = v.corner * (0.17 + 0.13 * j + 0.021 * ((v.resonance * (j + 3)) / 10.0 - std::floor((v.resonance * (j + 3)) / 10.0)));
    m *= peak(f, {hz * (1.0 - 0.06 * x), (j % 2 == 0 ? 1.8 : -2.4) * (1.0 - 0.3 * x), 7.0});
  }
  if (a > 0.0) m *= highShelf(f, 2500.0, -6.0 * a);
  return m;
}

// The microphone at its distance d (m).
double micMagnitude(const MicVoice& mic, double f, double d) {
  double m = peak(f, mic.presence);
  if (mic.airDb != 0.0) m *= highShelf(f, mic.airHz, mic.airDb);
  if (mic.topRollOff > 0.0) m *= lowPass1(f, mic.topRollOff);
  if (mic.lowCut > 0.0) m *= highPass1(f, mic.lowCut);
  const double proximity = mic.proximityDb / (1.0 + d / 0.3);
  if (proximity > 0.0) m *= peak(f, {160.0, proximity, 0.7});
  return m;
}

// A complex product by parts: operator* checks for NaNs, and these are many.
Complex product(const Complex& a, const Complex& b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

double binHz(size_t k, size_t n) { return static_cast<double>(k) * kRate / static_cast<double>(n); }

// The minimum-phase spectrum of a magnitude design, on the response grid.
template <typename Magnitude>
std::vector<Complex> designed(const Fft& fft, Magnitude magnitude) {
  std::vector<double> m(kDesignSize / 2 + 1);
  for (size_t k = 0; k < m.size(); ++k) m[k] = magnitude(binHz(k, kDesignSize));
  const std::vector<Complex> fine = minimumPhase(fft, m);
  std::vector<Complex> out(kResponseSize / 2 + 1);
  for (size_t k = 0; k < out.size(); ++k) out[k] = fine[k * (kDesignSize / kResponseSize)];
  return out;
}

}  // namespace

std::vector<float> syntheticCabinetGrid(int32_t cab) {
  const TorsaCore_Cab_Desc* desc = cabpkg_descriptor(cab);
  if (desc == nullptr || cab < 0 || cab >= CABPKG_CABINETS) return {};
  constexpr double kPi = 3.14159265358979323846;
  const CabinetVoice& voice = kVoices[cab];
  const Fft design(kDesignSize), assemble(kResponseSize);
  const size_t bins = kResponseSize / 2 + 1;

  // The default response, microphone 0 on the cap at the speaker, is 0 dB at 1 kHz.
  const double level = 1.0 / (cabinetMagnitude(voice, 1000.0, 0.0, 0.0) * micMagnitude(kMics[0], 1000.0, 0.0));

  std::vector<std::vector<Complex>> cabinet(CABPKG_POSITIONS * CABPKG_ANGLES);
  for (int32_t pi = 0; pi < CABPKG_POSITIONS; ++pi) {
    for (int32_t ai = 0; ai < CABPKG_ANGLES; ++ai) {
      const double x = (desc->position[pi] - desc->position[0]) /
                       (desc->position[CABPKG_POSITIONS - 1] - desc->position[0]);
      const double a = desc->angle[ai] / 45.0;
      cabinet[pi * CABPKG_ANGLES + ai] =
          designed(design, [&](double f) { return level * cabinetMagnitude(voice, f, x, a); });
    }
  }
  // The path to the microphone: the direct sound d / 343 s late and a little
  // quieter further out, and the floor's reflection, which grows as the
  // microphone moves away until it is nearly as strong as the direct sound.
  std::vector<std::vector<Complex>> path(CABPKG_DISTANCES, std::vector<Complex>(bins));
  for (int32_t di = 0; di < CABPKG_DISTANCES; ++di) {
    const double d = desc->distance[di];
    const double direct = d + 0.05;  // the capsule never touches the grille
    const double bounce = std::hypot(direct, 2.0 * voice.height);
    const double strength = 0.3 * direct / bounce;
    const double delay = d / kSound * kRate;
    const double later = (bounce - direct) / kSound * kRate;
    const double gain = 1.0 / std::sqrt(1.0 + d / 0.8);
    for (size_t k = 0; k < bins; ++k) {
      const double w = 2.0 * kPi * static_cast<double>(k) / static_cast<double>(kResponseSize);
      const Complex floor = strength / Complex(1.0, binHz(k, kResponseSize) / 2500.0) * std::polar(1.0, -w * later);
      path[di][k] = gain * std::polar(1.0, -w * delay) * (1.0 + floor);
    }
  }

  std::vector<float> grid(CABPKG_GRID_FLOATS);
  std::vector<Complex> spectrum(bins);
  for (int32_t mic = 0; mic < CABPKG_MICS; ++mic) {
    for (int32_t di = 0; di < CABPKG_DISTANCES; ++di) {
      const double d = desc->distance[di];
      const std::vector<Complex> colour = designed(design, [&](double f) { return micMagnitude(kMics[mic], f, d); });
      for (int32_t pi = 0; pi < CABPKG_POSITIONS; ++pi) {
        for (int32_t ai = 0; ai < CABPKG_ANGLES; ++ai) {
          const std::vector<Complex>& speaker = cabinet[pi * CABPKG_ANGLES + ai];
          for (size_t k = 0; k < bins; ++k) spectrum[k] = product(product(speaker[k], colour[k]), path[di][k]);
          const std::vector<double> h = realSignal(assemble, spectrum);
          const int32_t r = mic * 168 + di * 24 + pi * 2 + ai;
          float* out = grid.data() + static_cast<size_t>(r) * CABPKG_TAPS;
          for (int32_t k = 0; k < CABPKG_TAPS; ++k) {
            const int32_t left = CABPKG_TAPS - 1 - k;
            const double fade = left < kFadeOut ? 0.5 - 0.5 * std::cos(kPi * (left + 0.5) / kFadeOut) : 1.0;
            out[CABPKG_TAPS - 1 - k] = static_cast<float>(h[static_cast<size_t>(k)] * fade);
          }
        }
      }
    }
  }
  return grid;
}

}  // namespace iw::bundle
