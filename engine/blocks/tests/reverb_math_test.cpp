// The reverb cores' fast approximations, filter designs and random
// generator, against the functions they stand in for and the identities
// their constants are chosen to meet.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/blocks/reverb_math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(ReverbMath, ApproximationsMeetTheirAnchorPoints) {
  // Powers of two carry no mantissa error, so these pin the exponent handling: 8 is 2^3 and must
  // give 3. Zero and negatives have no logarithm and must return the -999 sentinel exactly.
  EXPECT_NEAR(spb_log2Approx(0.5f), -1.0f, 1e-6f);
  EXPECT_NEAR(spb_log2Approx(1.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(spb_log2Approx(8.0f), 3.0f, 1e-6f);
  EXPECT_EQ(spb_log2Approx(0.0f), -999.0f);
  EXPECT_EQ(spb_log2Approx(-3.0f), -999.0f);
  // The sentinel carries through the decibel scale: -999 octaves times about 6.0206 dB is
  // -6014.579, a finite level for silence instead of minus infinity.
  EXPECT_EQ(spb_dbApprox(0.0f), -6014.579f);
  EXPECT_NEAR(spb_dbApprox(0.5f), -6.0206f, 1e-5f);

  EXPECT_NEAR(spb_exp10Quad(0.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(spb_exp10Quad(-1.0f), 0.1f, 1e-6f);
  // Both 10^x fits cover exponents from -1 to 0 and clamp outside: 0.5 gives the value at 0, and
  // -7 the value at -1. Exact comparison works because the clamped results are constants.
  EXPECT_EQ(spb_exp10Quad(0.5f), 1.0f);
  EXPECT_EQ(spb_exp10Quad(-7.0f), 0.1f);
  EXPECT_NEAR(spb_exp10Cubic(0.0f), 1.0f, 1e-6f);
  EXPECT_EQ(spb_exp10Cubic(2.0f), 1.0f);
  EXPECT_EQ(spb_exp10Cubic(-2.0f), 0.1f);

  EXPECT_NEAR(spb_tanApprox(3.1415927f / 4.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(spb_tanApprox(0.78539f), 1.0f, 1e-4f);  // the lower branch just below
  EXPECT_EQ(spb_tanApprox(0.0f), 0.0f);

  EXPECT_NEAR(spb_exp2Approx(0.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(spb_exp2Approx(1.0f), 2.0f, 1e-6f);
  EXPECT_NEAR(spb_exp2Approx(-1.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(spb_dbToLinear(-6.0206f), 0.5f, 1e-6f);
  // Far outside the float range the exponent saturates instead of overflowing an int.
  EXPECT_EQ(spb_exp2Approx(-1e30f), 0.0f);
  EXPECT_TRUE(std::isinf(spb_exp2Approx(1e30f)));
}

TEST(ReverbMath, ApproximationsFollowTheFunctionsTheyReplace) {
  double worstTan = 0, worstQuad = 0, worstCubic = 0, worstLog2 = 0, worstExp2 = 0;
  for (int32_t i = 1; i < 1000; ++i) {
    // The sweep stops at 1.54845, just short of pi/2 (about 1.5708), where the tangent has its
    // pole.
    const float x = 1.55f * static_cast<float>(i) / 1000.0f;
    worstTan = std::fmax(worstTan, std::fabs(spb_tanApprox(x) / std::tan(static_cast<double>(x)) - 1.0));
    // Exponents run from -0.001 to -0.999, staying inside the range where the 10^x fits don't
    // clamp.
    const float e = -static_cast<float>(i) / 1000.0f;
    worstQuad = std::fmax(worstQuad, std::fabs(spb_exp10Quad(e) / std::pow(10.0, e) - 1.0));
    worstCubic = std::fmax(worstCubic, std::fabs(spb_exp10Cubic(e) / std::pow(10.0, e) - 1.0));
    const float v = 0.001f + 40.0f * static_cast<float>(i) / 1000.0f;
    // Absolute error here, unlike the ratios around it: log2 crosses zero at v = 1, where a
    // relative error would blow up.
    worstLog2 = std::fmax(worstLog2, std::fabs(spb_log2Approx(v) - std::log2(static_cast<double>(v))));
    const float p = -20.0f + 40.0f * static_cast<float>(i) / 1000.0f;
    worstExp2 = std::fmax(worstExp2, std::fabs(spb_exp2Approx(p) / std::exp2(static_cast<double>(p)) - 1.0));
  }
  // The tan cubic is scaled to be exact at pi/4, 5.6 % high near 0; the
  // 10^x fits are coarse, for decay gains only.
  EXPECT_LT(worstTan, 0.057);
  EXPECT_LT(worstQuad, 0.235);
  EXPECT_LT(worstCubic, 0.11);
  EXPECT_LT(worstLog2, 0.002);
  EXPECT_LT(worstExp2, 0.0003);
}

struct SinCosCase {
  const char* what;
  float x;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case prints its label
// instead of raw bytes.
void PrintTo(const SinCosCase& c, std::ostream* os) { *os << c.what; }

class SinCosQuadrants : public ::testing::TestWithParam<SinCosCase> {};

TEST_P(SinCosQuadrants, MatchesSinAndCos) {
  const float x = GetParam().x;
  // Both start at 2, a value no sine or cosine reaches, so an output left unwritten fails the
  // check.
  float s = 2, c = 2;
  spb_sinCosApprox(x, &s, &c);
  EXPECT_NEAR(s, std::sin(static_cast<double>(x)), 2e-5);
  EXPECT_NEAR(c, std::cos(static_cast<double>(x)), 2e-5);
}

INSTANTIATE_TEST_SUITE_P(ReverbMath, SinCosQuadrants,
                         ::testing::Values(SinCosCase{"zero", 0.0f}, SinCosCase{"first quadrant", 0.6f},
                                           SinCosCase{"quarter turn", 1.5707964f},
                                           SinCosCase{"second quadrant", 2.4f},
                                           SinCosCase{"half turn", 3.1415927f},
                                           SinCosCase{"third quadrant", 4.0f},
                                           SinCosCase{"fourth quadrant", 5.5f},
                                           SinCosCase{"full turn", 6.2831855f},
                                           SinCosCase{"negative first", -0.6f},
                                           SinCosCase{"negative quarter", -1.5707964f},
                                           SinCosCase{"negative third", -4.0f},
                                           SinCosCase{"several turns", 40.3f},
                                           SinCosCase{"several turns back", -40.3f}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, and they must be unique. Dropping spaces turns "first
                           // quadrant" into "firstquadrant", so new labels must use no other
                           // punctuation and still differ once their spaces are gone.
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (*p != ' ') name += *p;
                           return name;
                         });

// Transfer magnitude of a first-order section at angle theta.
double gainAt(const SpbFirstOrder& s, double theta) {
  // Evaluates (b0 + b1/z) / (1 + a1/z) on the unit circle, where 1/z is cos(theta) - i sin(theta).
  // Theta 0 is DC and pi is Nyquist; a1 is stored with the sign it has in the denominator.
  const double re = s.b0 + s.b1 * std::cos(theta), im = -s.b1 * std::sin(theta);
  const double dre = 1 + s.a1 * std::cos(theta), dim = -s.a1 * std::sin(theta);
  return std::hypot(re, im) / std::hypot(dre, dim);
}

TEST(ReverbMath, ShelvesHoldOneEndAndMoveTheOther) {
  const float wp = 0.2f, wz = 0.5f;
  // Corners are fractions of Nyquist, so multiplying by pi/2 gives the bilinear prewarp angle. The
  // ratio uses the approximate tangent because that can be several percent off std::tan, far more
  // than the 1e-5 allowed below. Here it comes to roughly a third.
  const double ratio = spb_tanApprox(wp * 1.5707964f) / spb_tanApprox(wz * 1.5707964f);
  const SpbFirstOrder high = spb_designHighShelf1(wp, wz);
  EXPECT_NEAR(gainAt(high, 0), 1.0, 1e-5);
  EXPECT_NEAR(gainAt(high, kPi), ratio, 1e-5);
  const SpbFirstOrder low = spb_designLowShelf1(wp, wz);
  EXPECT_NEAR(gainAt(low, kPi), 1.0, 1e-5);
  EXPECT_NEAR(gainAt(low, 0), 1.0 / ratio, 1e-4);

  // Damping from above 0.45 of the core rate: pole and zero both at 0.9, flat.
  const SpbFirstOrder flat = spb_designDampingShelf(24000.0f, 11000.0f);
  const SpbFirstOrder at09 = spb_designHighShelf1(0.9f, 0.9f);
  EXPECT_EQ(flat.b0, at09.b0);
  EXPECT_EQ(flat.b1, at09.b1);
  EXPECT_EQ(flat.a1, at09.a1);
  // With b0 = 1 and b1 = a1 the numerator equals the denominator, so pole and zero cancel and the
  // signal passes unchanged.
  EXPECT_NEAR(flat.b0, 1.0f, 1e-6f);
  EXPECT_NEAR(flat.b1, flat.a1, 1e-6f);
  // Below it the zero sits an octave above the pole.
  const SpbFirstOrder damp = spb_designDampingShelf(24000.0f, 3000.0f);
  // 3000 Hz over the 12000 Hz Nyquist is 0.25, and the zero an octave up is 0.5.
  const SpbFirstOrder direct = spb_designHighShelf1(0.25f, 0.5f);
  EXPECT_EQ(damp.a1, direct.a1);
  EXPECT_EQ(damp.b0, direct.b0);

  // Longer low decay: the low band gains min(ratio, 0.95 / g), so g times it stays at or below 0.95.
  const SpbFirstOrder lowDecay = spb_designLowDecayShelf(24000.0f, 1.5f, 240.0f, 0.8f);
  // 0.95 / 0.8 is 1.1875, less than the requested 1.5, so the cap decides. The 0.5 case below is
  // under the cap and comes through as asked.
  EXPECT_NEAR(gainAt(lowDecay, 0), 0.95 / 0.8, 0.02);
  EXPECT_NEAR(gainAt(lowDecay, kPi), 1.0, 1e-5);
  const SpbFirstOrder shorter = spb_designLowDecayShelf(24000.0f, 0.5f, 240.0f, 0.8f);
  EXPECT_NEAR(gainAt(shorter, 0), 0.5, 0.01);
}

TEST(ReverbMath, CombinedSectionsEqualTheTwoInSeries) {
  const SpbFirstOrder a = spb_designDampingShelf(24000.0f, 5000.0f);
  const SpbFirstOrder b = spb_designLowDecayShelf(24000.0f, 1.3f, 300.0f, 0.7f);
  // One line has unity scale, one attenuates twice (0.5 * 0.5 = 0.25), and one is inverted and
  // boosted (-0.3 * 2 = -0.6), so mixing up gains, scales or lines shows.
  const float gains[3] = {0.9f, 0.5f, -0.3f}, scales[3] = {1.0f, 0.5f, 2.0f};
  SpbBiquadNum num[3];
  SpbBiquadDen den;
  // Each line gets its own numerator while all three share one denominator, since gain and scale
  // don't move the poles.
  spb_combineSections(3, &a, &b, gains, scales, num, &den);
  for (int32_t line = 0; line < 3; ++line) {
    float sa = 0, sb = 0, s[2] = {0, 0};
    for (int32_t n = 0; n < 64; ++n) {
      // An impulse, then a second of opposite sign at sample 5 while the first is still ringing,
      // so the states must superpose correctly.
      const float x = n == 0 ? 1.0f : (n == 5 ? -0.5f : 0.0f);
      const float want = spb_runFirstOrder(&b, &sb, spb_runFirstOrder(&a, &sa, x)) * gains[line] * scales[line];
      EXPECT_NEAR(spb_runTransposedBiquad(&num[line], &den, s, x), want, 1e-6f) << line << " " << n;
    }
  }
}

TEST(ReverbMath, CascadeRunsSectionsInDirectFormTwo) {
  // Five coefficients per section, in the order b0, b1, b2, a1, a2, with the second section
  // starting at index 5.
  float coefficients[10];
  spb_designHighShelf2(0.3f, 0.7f, 6.0f, coefficients);
  spb_designLowpass2(0.4f, coefficients + 5);
  float in[32], out[32], inPlace[32];
  for (int32_t i = 0; i < 32; ++i) in[i] = inPlace[i] = std::sin(0.7f * static_cast<float>(i)) + (i == 3 ? 1.0f : 0.0f);
  float states[4] = {0, 0, 0, 0}, states2[4] = {0, 0, 0, 0};
  // Two blocks of 16 carry the states across the boundary, while the in-place run does all 32 at
  // once from fresh states. The exact comparison below therefore shows that neither block size nor
  // aliasing changes the result.
  spb_runBiquadCascade(in, out, coefficients, states, 2, 16);
  spb_runBiquadCascade(in + 16, out + 16, coefficients, states, 2, 16);
  spb_runBiquadCascade(inPlace, inPlace, coefficients, states2, 2, 32);
  // Reference: one sample at a time, in double.
  double w[2][2] = {{0, 0}, {0, 0}};
  for (int32_t i = 0; i < 32; ++i) {
    double x = in[i];
    for (int32_t k = 0; k < 2; ++k) {
      const float* c = coefficients + 5 * k;
      // The feedback half comes first and yields the new state v; the feedforward half then reads
      // v and the old states. x leaves as this section's output and enters the next one.
      const double v = x - c[3] * w[k][0] - c[4] * w[k][1];
      x = c[0] * v + c[1] * w[k][0] + c[2] * w[k][1];
      // The older state must be saved before the newer is overwritten, or both would hold v.
      w[k][1] = w[k][0];
      w[k][0] = v;
    }
    EXPECT_NEAR(out[i], x, 1e-5) << i;
    EXPECT_EQ(inPlace[i], out[i]) << i;
  }
}

// Magnitude of a cascade section b0..a2 at angle theta.
double sectionGain(const float* c, double theta) {
  // The real and imaginary parts of 1/z and 1/z^2 on the unit circle, the second using the doubled
  // angle.
  const double cr = std::cos(theta), ci = -std::sin(theta), c2r = std::cos(2 * theta), c2i = -std::sin(2 * theta);
  const double nr = c[0] + c[1] * cr + c[2] * c2r, ni = c[1] * ci + c[2] * c2i;
  const double dr = 1 + c[3] * cr + c[4] * c2r, di = c[3] * ci + c[4] * c2i;
  return std::hypot(nr, ni) / std::hypot(dr, di);
}

TEST(ReverbMath, SecondOrderDesignsHaveTheirGains) {
  float shelf[5];
  spb_designHighShelf2(0.25f, 0.707f, 9.0f, shelf);
  EXPECT_NEAR(sectionGain(shelf, 0), 1.0, 1e-3);
  // The shelf gain is given in decibels and reached at Nyquist: 9 dB is a factor of about 2.82,
  // and -12 dB about 0.25.
  EXPECT_NEAR(20 * std::log10(sectionGain(shelf, kPi)), 9.0, 0.05);
  spb_designHighShelf2(0.25f, 0.707f, -12.0f, shelf);
  EXPECT_NEAR(20 * std::log10(sectionGain(shelf, kPi)), -12.0, 0.05);

  for (float u : {0.1f, 0.3f, 0.5f, 0.8f}) {
    const SpbFirstOrder one = spb_designLowpass1(u);
    EXPECT_NEAR(gainAt(one, 0), 1.0, 1e-5) << u;
    EXPECT_NEAR(gainAt(one, kPi), 0.0, 1e-5) << u;
    float two[5];
    spb_designLowpass2(u, two);
    EXPECT_NEAR(sectionGain(two, 0), 1.0, 0.02) << u;
    EXPECT_NEAR(sectionGain(two, kPi), 0.0, 1e-5) << u;
    // Compares points inside the band, so a falling response is checked apart from the forced zero
    // at Nyquist.
    EXPECT_LT(sectionGain(two, kPi * 0.95), sectionGain(two, kPi * 0.05)) << u;
  }
}

TEST(ReverbMath, XorshiftSequenceFromItsSeed) {
  uint32_t s = SPB_XORSHIFT_SEED;
  EXPECT_EQ(s, 19620601u);
  const uint32_t want[5] = {3288005667u, 329552284u, 3011345335u, 2641961970u, 2581647697u};
  // Each call advances s and returns the new state, so the order matters and s ends equal to the
  // last value.
  for (uint32_t w : want) EXPECT_EQ(spb_xorshift32(&s), w);
  EXPECT_EQ(s, want[4]);

  EXPECT_EQ(spb_xorshiftUnit(0), 0.0f);
  EXPECT_NEAR(spb_xorshiftUnit(0x80000000u), 0.5f, 1e-7f);
  // The largest input is the risky one: 4294967295 converted directly to float rounds up to 2^32,
  // and dividing would give exactly 1. The result must stay below 1.
  EXPECT_LT(spb_xorshiftUnit(0xFFFFFFFFu), 1.0f);
  // About 0.76555; the tolerance is roughly one float step between 0.5 and 1.
  EXPECT_NEAR(spb_xorshiftUnit(3288005667u), 3288005667.0 / 4294967296.0, 6e-8);
}

}  // namespace
