/*
 * Provides the cheap approximations, filter designs, filter loops and random numbers for the
 * reverb cores. The first-order designs turn corner frequencies, given as fractions of half the
 * sample rate, into coefficients through spb_bilinearZ, and two such sections can be merged into
 * biquads with a common denominator. Denominators are stored without their leading 1, and the run
 * functions subtract the a terms. Filter state belongs to the caller and must be kept from call to
 * call.
 */
#include "engine/blocks/reverb_math.h"

#include <cmath>

#include "engine/blocks/conventions.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTanScale = 1.0560898f;  // makes the cubic exactly 1 at pi/4

float oddCubic(float x) { return (x * x * x / 3.0f + x) * kTanScale; }

}  // namespace

float spb_tanApprox(float x) {
  // The branch point is compared in double: the float nearest pi/4 lies
  // above it and belongs to the upper branch.
  if (std::fabs(static_cast<double>(x)) <= 0.7853981633974483) return oddCubic(x);
  // Uses tan(x) = 1 / tan(pi/2 - x), which keeps the cubic's argument small; x should stay below
  // pi/2.
  return 1.0f / oddCubic(kHalfPi - x);
}

float spb_bilinearZ(float w) {
  // At w = 0 the tangent would be 0 and w / t undefined. The result equals (t - 1) / (t + 1): near
  // -1 at the clamp, about 0 at w = 0.5.
  w = std::fmax(w, 1e-4f);
  const float t = spb_tanApprox(w * kHalfPi);
  const float wt = w / t;
  return (w - wt) / (wt + w);
}

float spb_runFirstOrder(const SpbFirstOrder* section, float* s, float x) {
  const float y = section->b0 * x + *s;
  *s = section->b1 * x - section->a1 * y;
  return y;
}

SpbFirstOrder spb_designHighShelf1(float wp, float wz) {
  const float a1 = spb_bilinearZ(wp);
  const float zb = spb_bilinearZ(wz);
  // Sets the gain at DC to exactly 1; the top of the band gets about tan(wp pi/2) / tan(wz pi/2).
  const float b0 = (1.0f + a1) / (1.0f + zb);
  return SpbFirstOrder{b0, b0 * zb, a1};
}

SpbFirstOrder spb_designLowShelf1(float wp, float wz) {
  const float a1 = spb_bilinearZ(wp);
  const float zb = spb_bilinearZ(wz);
  // The mirror case: gain 1 at half the sample rate, and the shelf's gain appears at DC.
  const float b0 = (1.0f - a1) / (1.0f - zb);
  return SpbFirstOrder{b0, b0 * zb, a1};
}

SpbFirstOrder spb_designDampingShelf(float coreRate, float f) {
  // A frequency of 1600 at rate 32000 gives w = 0.1 and a zero at 0.2, so the highs fall to about
  // 0.49. Once w reaches 0.9 the zero meets the pole and the section passes its input unchanged.
  const float w = std::fmin(f / (coreRate * 0.5f), 0.9f);
  return spb_designHighShelf1(w, std::fmin(0.9f, 2.0f * w));
}

SpbFirstOrder spb_designLowDecayShelf(float coreRate, float ratio, float f, float g) {
  const float w = f / (coreRate * 0.5f);
  // For low w the gain at DC is about the zero over the pole. The cap holds g times that gain near
  // 0.95 at most: ratio 2 with g = 0.9 is cut to about 1.056.
  const float d = std::fmin(ratio, 0.95f / g) * w;
  if (ratio >= 1.0f) return spb_designLowShelf1(w, std::fmin(0.9f, d));
  // Below 1 the pole moves up instead: ratio 0.5 puts it at 2 w, which about halves the gain at
  // DC.
  return spb_designLowShelf1(std::fmin(0.9f, w / ratio), w);
}

void spb_combineSections(int32_t lineCount, const SpbFirstOrder* s1, const SpbFirstOrder* s2,
                         const float* gains, const float* scales, SpbBiquadNum* out, SpbBiquadDen* den) {
  for (int32_t i = 0; i < lineCount; ++i) {
    // Only the numerator carries the gain of a line, so one denominator serves all lines.
    const float c = gains[i] * scales[i];
    out[i].b0 = s1->b0 * s2->b0 * c;
    out[i].b1 = (s1->b0 * s2->b1 + s2->b0 * s1->b1) * c;
    out[i].b2 = s1->b1 * s2->b1 * c;
  }
  den->a1 = s1->a1 + s2->a1;
  den->a2 = s1->a1 * s2->a1;
}

float spb_runTransposedBiquad(const SpbBiquadNum* num, const SpbBiquadDen* den, float* s, float x) {
  const float y = num->b0 * x + s[0];
  // s[0] takes the old s[1], so it must be updated first.
  s[0] = num->b1 * x - den->a1 * y + s[1];
  s[1] = num->b2 * x - den->a2 * y;
  return y;
}

void spb_runBiquadCascade(const float* in, float* out, const float* coefficients, float* states,
                          int32_t sections, int32_t count) {
  const float* src = in;
  for (int32_t k = 0; k < sections; ++k) {
    const float* c = coefficients + 5 * k;
    const float b0 = c[0], b1 = c[1], b2 = c[2], a1 = c[3], a2 = c[4];
    float w1 = states[2 * k];
    float w2 = states[2 * k + 1];
    // Works in pairs, so count must be even; with 5, only four samples are written. The second
    // sample uses wa and w1 as its two delays, which saves shifting the state in between.
    for (int32_t i = 0; i + 1 < count; i += 2) {
      const float wa = src[i] - a1 * w1 - a2 * w2;
      out[i] = b0 * wa + b1 * w1 + b2 * w2;
      const float wb = src[i + 1] - a1 * wa - a2 * w1;
      out[i + 1] = b0 * wb + b1 * wa + b2 * w1;
      w2 = wa;
      w1 = wb;
    }
    states[2 * k] = w1;
    states[2 * k + 1] = w2;
    // Later sections filter out in place, each on the result of the one before.
    src = out;
  }
}

float spb_exp10Quad(float x) {
  if (x > 0.0f) return 1.0f;
  if (x < -1.0f) return 0.1f;
  // Meets both limits: u = 1.2 gives 1 and u = 0.2 gives 0.1. Halfway, at x = -0.5, it gives 0.389
  // where 10^x is 0.316.
  const float u = x + 1.2f;
  return 0.642857f * u * u + 0.0742857f;
}

float spb_exp10Cubic(float x) {
  if (x > 0.0f) return 1.0f;
  if (x < -1.0f) return 0.1f;
  // Closer in the middle (0.313 at x = -0.5), but it ends at 0.11 for x = -1, a small step above
  // the limit.
  return ((0.7f * x + 2.017f) * x + 2.207f) * x + 1.0f;
}

float spb_log2Approx(float x) {
  if (!(x > 0.0f)) return -999.0f;
  int e = 0;
  // m lies in [0.5, 1), where the cubic runs from -1 to 0, so octaves join without a step: x = 8
  // gives m = 0.5, e = 4 and the result 3.
  const float m = std::frexp(x, &e);
  return ((1.27f * m - 4.23f) * m + 6.1225f) * m - 3.1625f + static_cast<float>(e);
}

float spb_dbApprox(float x) {
  if (!(x > 0.0f)) return -6014.579f;
  return 6.0206f * spb_log2Approx(x);
}

float spb_exp2Approx(float x) {
  const float n = std::floor(x);
  const float f = x - n;
  // Runs from 1 at f = 0 to 2 at f = 1, so it meets the next power of two; x = -1.5 gives 1.414 *
  // 2^-2, about 0.354.
  const float p = ((0.078f * f + 0.2267f) * f + 0.6953f) * f + 1.0f;
  // Beyond +-300 the result is 0 or infinity anyway; the clamp keeps the
  // exponent a valid int for any input.
  const float e = std::fmax(-300.0f, std::fmin(300.0f, n));
  return std::ldexp(p, e == e ? static_cast<int>(e) : 0);
}

float spb_dbToLinear(float db) { return spb_exp2Approx(db / 6.0206f); }

void spb_sinCosApprox(float x, float* sinOut, float* cosOut) {
  float r = x * 0.63661975f;
  float q;
  int32_t k;
  if (std::fabs(r) < 8388608.0f) {
    // round() and the quadrant without the library calls: below 2^23 the
    // truncation and the differences are exact.
    const float t = static_cast<float>(static_cast<int32_t>(r));
    const float d = r - t;
    q = d >= 0.5f ? t + 1.0f : (d <= -0.5f ? t - 1.0f : t);
    k = static_cast<int32_t>(q) & 3;
  } else {
    q = std::round(r);
    k = spb::saturatingInt(q - 4.0f * std::floor(q * 0.25f)) & 3;
  }
  // What remains is at most half a quadrant either way. For x = 2, r is 1.273, so k = 1 and the
  // rest is 0.273; case 1 then gives sine 0.909 and cosine -0.416.
  r = r - q;
  const float c = r * r;
  const float s = (((-0.004600231f * c + 0.079679705f) * c - 0.6459635f) * c + 1.5707964f) * r;
  const float co = ((-0.02042724f * c + 0.2536067f) * c - 1.233698f) * c + 1.0f;
  switch (k) {
    case 0: *sinOut = s; *cosOut = co; break;
    case 1: *sinOut = co; *cosOut = -s; break;
    case 2: *sinOut = -s; *cosOut = -co; break;
    default: *sinOut = -co; *cosOut = s; break;
  }
}

void spb_designHighShelf2(float w, float q, float db, float out[5]) {
  float sn, cs;
  spb_sinCosApprox(w * spb::kPi, &sn, &cs);
  // The square root of the linear gain, because the shelf formula reaches a * a at the top. At 0
  // dB a is 1, numerator and denominator match, and the filter passes its input through.
  const float a = spb_exp2Approx(db * 0.5f / 6.0206f);
  const float k = std::sqrt(a) / q * sn;
  const float ap = a + 1.0f, am = a - 1.0f;
  const float a0 = ap - am * cs + k;
  out[0] = a * (ap + am * cs + k) / a0;
  out[1] = -2.0f * a * (am + ap * cs) / a0;
  out[2] = a * (ap + am * cs - k) / a0;
  out[3] = 2.0f * (am - ap * cs) / a0;
  out[4] = (ap - am * cs - k) / a0;
}

SpbFirstOrder spb_designLowpass1(float u) {
  const float a = ((0.85245913f * u - 1.2726407f) * u + 1.407632f) * u + 0.0075103454f;
  // This polynomial is 2a - 1, which keeps the gain at DC at 1; change both together.
  const float a1 = ((1.7049183f * u - 2.5452814f) * u + 2.815264f) * u - 0.98497933f;
  return SpbFirstOrder{a, a, a1};
}

void spb_designLowpass2(float u, float out[5]) {
  const float a = (((0.883518f * u - 1.4172529f) * u + 1.3906928f) * u + 0.15123768f) * u - 0.008388761f;
  const float a2 = (((3.88748f * u - 7.759725f) * u + 8.125233f) * u - 4.250908f) * u + 0.9936009f;
  // Term by term, 1 + a1 + a2 adds up to 4a within rounding, again for gain 1 at DC.
  const float a1 = ((((-0.353408f * u + 2.0907135f) * u - 2.562461f) * u + 4.855859f) * u - 2.0271559f);
  out[0] = a;
  out[1] = 2.0f * a;
  out[2] = a;
  out[3] = a1;
  out[4] = a2;
}

// The state must not be 0, which would repeat forever. State 1 becomes 270369, which is both
// stored and returned.
uint32_t spb_xorshift32(uint32_t* state) {
  uint32_t s = *state;
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  *state = s;
  return s;
}

// The low 8 bits have no effect: 0x80000000 gives 0.5, and anything below 256 gives 0.
float spb_xorshiftUnit(uint32_t value) {
  // s * 2^-32 rounded to float reaches 1.0 for the top 128 states; keeping
  // the upper 24 bits makes the product exact and always below 1.
  return static_cast<float>(value >> 8) * 5.9604645e-8f;
}
