#include "engine/blocks/second_order.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/cpu_features.h"

namespace spb {

namespace {

// The first-order low shelf with corner h: DC gain A, unity towards half the
// rate. The pole and zero corners are spread by A in the direction that keeps
// both inside the band.
FirstOrder lowShelfSection(float h, float a, float rate) {
  const float w = std::tan(kPi * h / rate);
  float p, z;
  if (a > 1.0f) {
    p = inv(w);
    z = inv(std::tan(kPi * h / (a * rate)));
  } else {
    z = inv(w);
    p = inv(std::tan(kPi * a * h / rate));
  }
  const float g = inv(z + 1.0f);
  return FirstOrder{(p + 1.0f) * a * g, (1.0f - p) * a * g, (z - 1.0f) * g};
}

// The first-order high shelf: unity at DC, about A at half the rate; the
// spread corner stays below 0.499 of the rate.
FirstOrder highShelfSection(float fc, float a, float rate) {
  float w, p;
  if (a >= 1.0f) {
    w = inv(std::tan(kPi * fc / rate));
    p = inv(std::tan(kPi * std::min(0.499f, a * fc / rate)));
  } else {
    p = inv(std::tan(kPi * fc / rate));
    w = inv(std::tan(kPi * std::min(0.499f, fc / (rate * a))));
  }
  const float g = inv(p + 1.0f);
  return FirstOrder{(w + 1.0f) * g, (1.0f - w) * g, (p - 1.0f) * g};
}

Section fromFirstOrder(const FirstOrder& f) { return Section{0.0f, 0.0f, f.g1, f.r, f.g0}; }

}  // namespace

float prewarp(float f, float rate) {
  float r = f / rate;
  if (!(r >= 0.0f)) r = 0.0f;
  if (r >= 0.5f) r = 0.49888f;
  return std::tan(kPi * r);
}

FirstOrder lowShelf1(float f, float level, float rate) { return lowShelfSection(f, level, rate); }
FirstOrder highShelf1(float f, float level, float rate) { return highShelfSection(f, level, rate); }

Section designSection(int32_t type, float fc, float gainDb, float q, float rate) {
  const float k = std::tan(kPi * fc / rate);
  const float k2 = k * k;
  const float a = std::pow(10.0f, gainDb * 0.05f);
  const float v = std::pow(10.0f, gainDb * 0.025f);
  const float m = k / q;
  const float o = 1.0f + m + k2;
  Section s{};
  switch (type) {
    case 0: s.b0 = 1.0f; break;
    case 1:
      s.b0 = s.b1 = k / (1.0f + k);
      s.c1 = (1.0f - k) / (1.0f + k);
      break;
    case 2:
      s.b0 = 1.0f / (1.0f + k);
      s.b1 = -1.0f / (1.0f + k);
      s.c1 = (1.0f - k) / (1.0f + k);
      break;
    case 3:
      s.b0 = s.b2 = k2 / o;
      s.b1 = 2.0f * k2 / o;
      s.c1 = 2.0f * (1.0f - k2) / o;
      s.c2 = (m - 1.0f - k2) / o;
      break;
    case 4:
      s.b0 = s.b2 = 1.0f / o;
      s.b1 = -2.0f / o;
      s.c1 = 2.0f * (1.0f - k2) / o;
      s.c2 = (m - 1.0f - k2) / o;
      break;
    case 5: s = fromFirstOrder(lowShelfSection(std::max(60.0f, fc), a, rate)); break;
    case 6: s = fromFirstOrder(highShelfSection(fc, a, rate)); break;
    case 7:
    case 9: {
      const float sq = std::sqrt(a / q);
      const float d = k / (sq * q) + k2 + 1.0f;
      s.b0 = (sq * k + k2 + 1.0f) / d;
      s.b1 = 2.0f * (k2 - 1.0f) / d;
      s.b2 = (k2 - sq * k + 1.0f) / d;
      s.c1 = -s.b1;
      s.c2 = (k / (sq * q) - 1.0f - k2) / d;
      if (type == 9) {  // the same curve, centre held at unity
        s.b0 /= a;
        s.b1 /= a;
        s.b2 /= a;
      }
      break;
    }
    case 8:
      s.b0 = m / o;
      s.b2 = -m / o;
      s.c1 = 2.0f * (1.0f - k2) / o;
      s.c2 = (m - 1.0f - k2) / o;
      break;
    case 10:
      s.b0 = 1.0f + (a - 1.0f) * m / o;
      s.b1 = 2.0f * (k2 - 1.0f) / o;
      s.b2 = (1.0f - a * m + k2) / o;
      s.c1 = -s.b1;
      s.c2 = (m - 1.0f - k2) / o;
      break;
    case 11: s.b0 = -1.0f; break;
    case 12: {
      const float g = 1.0f / (m + v + v * k2);
      s.b0 = (v + v * v * m + v * k2) * g;
      s.b1 = (2.0f * k2 * v - 2.0f * v) * g;
      s.c1 = -s.b1;
      s.c2 = -(v - m + v * k2) * g;
      s.b2 = (v - v * v * m + v * k2) * g;
      break;
    }
    case 13: {
      const float b = std::sqrt(v) * m;
      const float g = 1.0f / (b + v + k2);
      s.b0 = (b * v + v + k2 * v * v) * g;
      s.b1 = (2.0f * v * v * k2 - 2.0f * v) * g;
      s.b2 = (v - b * v + k2 * v * v) * g;
      s.c1 = -(2.0f * k2 - 2.0f * v) * g;
      s.c2 = -(v - b + k2) * g;
      break;
    }
    case 14: {
      const float b = std::sqrt(v) * m;
      const float g = 1.0f / (b + 1.0f + v * k2);
      s.b0 = (b + v + k2) * v * g;
      s.b1 = (2.0f * k2 - 2.0f * v) * v * g;
      s.b2 = (v - b + k2) * v * g;
      s.c1 = -(2.0f * v * k2 - 2.0f) * g;
      s.c2 = -(1.0f - b + v * k2) * g;
      break;
    }
    case 15:
      s.b2 = 1.0f;
      s.b0 = (1.0f - m + k2) / o;
      s.b1 = (2.0f * k2 - 2.0f) / o;
      s.c1 = -s.b1;
      s.c2 = -s.b0;
      break;
    case 16: {
      const float p = std::exp(-kTwoPi * fc / rate);
      s.c1 = p;
      s.b0 = 1.0f - p;
      break;
    }
    default: break;
  }
  return s;
}

namespace {

// The feedback of the last output is the recursion's one dependent step, so
// it is added last: the other four products are summed while the previous
// output is still being made, and with fused multiply-adds the chain from
// one output to the next is a single one.
template <int32_t Count, int32_t Stride>
__attribute__((always_inline)) inline void directLoop(const Section& s, DirectMemory* mem, const float* in, float* out,
                                                      int32_t count, int32_t stride) {
  if (Count > 0) {
    count = Count;
    stride = Stride;
  }
  // Read once: out might alias the record, for all the compiler knows.
  const float b0 = s.b0, b1 = s.b1, b2 = s.b2, c1 = s.c1, c2 = s.c2;
  float x1 = mem->x1, x2 = mem->x2, y1 = mem->y1, y2 = mem->y2;
  auto step = [&](float x) __attribute__((always_inline)) {
    const float y = c1 * y1 + (c2 * y2 + ((b0 * x + b1 * x1) + b2 * x2));
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  };
  // The usual block goes out four outputs to a store. What reads it next
  // (a copy, a meter, a gain) loads it four at a time, and a load that
  // spans four single stores cannot take their values on the way to the
  // cache: it waits until all of them have landed there.
  if (Count == kUsualBlock && Stride == 1) {
    typedef float Four __attribute__((vector_size(16)));
    for (int32_t q = 0; q < Count; q += 4) {
      Four v;
      for (int32_t l = 0; l < 4; ++l) v[l] = step(in[q + l]);
      std::memcpy(out + q, &v, sizeof v);
    }
  } else {
    for (int32_t i = 0; i < count; ++i) out[i * stride] = step(in[i * stride]);
  }
  *mem = DirectMemory{x1, x2, y1, y2};
}

// The engine's block at the full rate and at half of it run with their
// counts fixed, the loop unrolled; the sums are the same.
__attribute__((always_inline)) inline void directRun(const Section& s, DirectMemory* mem, const float* in, float* out,
                                                     int32_t count, int32_t stride) {
  if (count == kUsualBlock && stride == 1) {
    directLoop<kUsualBlock, 1>(s, mem, in, out, count, stride);
  } else if (count == kUsualBlock / 2 && stride == 2) {
    directLoop<kUsualBlock / 2, 2>(s, mem, in, out, count, stride);
  } else {
    directLoop<0, 0>(s, mem, in, out, count, stride);
  }
}

void directBase(const Section& s, DirectMemory* mem, const float* in, float* out, int32_t count, int32_t stride) {
  directRun(s, mem, in, out, count, stride);
}

typedef void (*DirectRun)(const Section&, DirectMemory*, const float*, float*, int32_t, int32_t);

#ifdef SPB_HAVE_WIDE_BUILDS
// The same sums with fused multiply-adds where the machine has them.
__attribute__((target("arch=x86-64-v3"))) void directFused(const Section& s, DirectMemory* mem, const float* in,
                                                            float* out, int32_t count, int32_t stride) {
  directRun(s, mem, in, out, count, stride);
}
#endif

std::atomic<bool> g_directBaseline{false};

// The machine's best, chosen once, unless a test asks for the baseline.
DirectRun directKernel() {
  static const DirectRun chosen = [] {
#ifdef SPB_HAVE_WIDE_BUILDS
    if (spb_cpuHasAvx2Fma()) return &directFused;
#endif
    return &directBase;
  }();
  return g_directBaseline.load(std::memory_order_relaxed) ? &directBase : chosen;
}

}  // namespace

void runDirect(const Section& s, DirectMemory* mem, const float* in, float* out, int32_t count, int32_t stride) {
  directKernel()(s, mem, in, out, count, stride);
}

void selectBaselineSections(bool baseline) { g_directBaseline.store(baseline, std::memory_order_relaxed); }

void runTransposed(const Section& s, float* mem, const float* in, float* out, int32_t count) {
  float s1 = mem[0], s2 = mem[1];
  for (int32_t i = 0; i < count; ++i) {
    const float x = in[i];
    const float y = s.b0 * x + s1;
    s1 = s.b1 * x + s.c1 * y + s2;
    s2 = s.b2 * x + s.c2 * y;
    out[i] = y;
  }
  mem[0] = s1;
  mem[1] = s2;
}

}  // namespace spb
