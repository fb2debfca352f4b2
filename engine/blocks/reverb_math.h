// Numeric helpers of the reverb and pitch-shifter cores: fast approximations
// of tan, sin/cos, 10^x, 2^x and log2, first- and second-order filter designs
// on frequencies given as fractions of Nyquist, the section runners, and the
// cores' random generator. Everything is single precision; the cores call
// these instead of the library's transcendental functions because they
// redesign filters inside their process calls.
#pragma once

#include <cstdint>

// First-order section, transfer (b0 + b1 z^-1) / (1 + a1 z^-1).
struct SpbFirstOrder {
  float b0;
  float b1;
  float a1;
};

// Numerator of a biquad whose denominator is shared by several lines.
struct SpbBiquadNum {
  float b0;
  float b1;
  float b2;
};

struct SpbBiquadDen {
  float a1;
  float a2;
};

// tan(x) for 0 <= x < pi/2, odd-cubic on either side of pi/4.
float spb_tanApprox(float x);

// The pole or zero (t - 1) / (t + 1) of a bilinear first-order design at a
// frequency w given as a fraction of Nyquist; w is floored at 1e-4.
float spb_bilinearZ(float w);

// One sample through a first-order section in transposed form; *s is its
// one-word memory.
float spb_runFirstOrder(const SpbFirstOrder* section, float* s, float x);

// Gain 1 at DC and t(wp)/t(wz) at Nyquist.
SpbFirstOrder spb_designHighShelf1(float wp, float wz);
// Gain 1 at Nyquist and t(wz)/t(wp) at DC.
SpbFirstOrder spb_designLowShelf1(float wp, float wz);
// High-frequency damping from f Hz up, at a core running at coreRate.
SpbFirstOrder spb_designDampingShelf(float coreRate, float f);
// Low frequencies below f Hz decay `ratio` times as long; g is the loop gain
// the shelf multiplies, kept at or below 0.95 in the boosted band.
SpbFirstOrder spb_designLowDecayShelf(float coreRate, float ratio, float f, float g);

// Per line i, the product of the two first-order sections scaled by
// gains[i] * scales[i], as lineCount numerators over one shared denominator.
void spb_combineSections(int32_t lineCount, const SpbFirstOrder* s1, const SpbFirstOrder* s2,
                         const float* gains, const float* scales, SpbBiquadNum* out, SpbBiquadDen* den);

// One sample through a biquad in transposed direct form; s holds two words.
float spb_runTransposedBiquad(const SpbBiquadNum* num, const SpbBiquadDen* den, float* s, float x);

// Sections of five coefficients (b0, b1, b2, a1, a2) in direct form II with
// two memory words each. The first section reads `in` and writes `out`, the
// rest work on `out` in place; count is even (samples go in pairs). `in` may
// be `out`.
void spb_runBiquadCascade(const float* in, float* out, const float* coefficients, float* states,
                          int32_t sections, int32_t count);

// 10^x on [-1, 0]; 1 above it, 0.1 below it.
float spb_exp10Quad(float x);
float spb_exp10Cubic(float x);

// log2(x); -999 for x <= 0.
float spb_log2Approx(float x);
// 20 log10(x); -6014.579 for x <= 0.
float spb_dbApprox(float x);
// 2^x.
float spb_exp2Approx(float x);
float spb_dbToLinear(float db);

// sin(x) and cos(x) together, through the quadrant of x.
void spb_sinCosApprox(float x, float* sinOut, float* cosOut);

// Second-order high shelf of `db` decibels at w (fraction of Nyquist) with
// quality q, as one cascade section: out = b0, b1, b2, a1, a2.
void spb_designHighShelf2(float w, float q, float db, float out[5]);

// Low-pass designs fitted by polynomials in the normalised cutoff u.
SpbFirstOrder spb_designLowpass1(float u);
// out = b0, b1, b2, a1, a2 for spb_runBiquadCascade.
void spb_designLowpass2(float u, float out[5]);

enum : uint32_t { SPB_XORSHIFT_SEED = 19620601u };

// Advances the generator and returns its new state.
uint32_t spb_xorshift32(uint32_t* state);
// A generator state as a value in [0, 1).
float spb_xorshiftUnit(uint32_t value);
