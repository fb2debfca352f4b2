// TubeSim's gain glide and eight kernels, its oversampling mapping, and the
// Z30 stages' knees, rectifier and oversampling indexes.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kTubeSim = 259, kZ30 = 2098, kZ30Fb = 2099;
constexpr int32_t kNoRequest = INT32_MIN;

// Runs the block over the samples, one engine block at a time, and returns
// its output.
std::vector<float> run(BlockHost_Block* b, const std::vector<float>& x) {
  std::vector<float> y;
  for (size_t at = 0; at < x.size(); at += BLOCKHOST_N) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const size_t k = at + static_cast<size_t>(i);
      blockHost_in(b, 0)[i] = k < x.size() ? x[k] : 0.0f;
    }
    blockHost_process(b);
    for (int32_t i = 0; i < BLOCKHOST_N && at + static_cast<size_t>(i) < x.size(); ++i)
      y.push_back(blockHost_out(b, 0)[i]);
  }
  return y;
}

std::vector<float> sine(int32_t n, float amp, float freq = 441.0f) {
  std::vector<float> x(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) x[static_cast<size_t>(i)] = amp * std::sin(6.2831855f * freq * i / 48000.0f);
  return x;
}

TEST_F(HostTest, TubeSimGainStartsSilentAndGlidesToMinusG) {
  BlockHost_Block* t = place(kTubeSim);
  blockHost_setInt(t, 1, 0);   // sign inversion only
  blockHost_setInt(t, 10, 0);  // no DC blocker
  blockHost_setFloat(t, 2, 0.0f);
  const std::vector<float> y = run(t, std::vector<float>(800, 0.5f));
  float a = 0.0f;
  for (size_t i = 0; i < y.size(); ++i) {
    ASSERT_FLOAT_EQ(y[i], -(a * 0.5f)) << i;
    a = 0.9976f * a - 0.002399981f * 1.0f;
  }
  EXPECT_EQ(y[0], 0.0f);
  EXPECT_GT(y.back(), 0.4f);  // positive after the kernel's inversion
}

// With the gain at once at -G and no bias, the kernel sees u = -x: each
// kernel's value at x is checked against its curve.
struct KernelCase {
  const char* what;
  int32_t kernel;
  float (*curve)(float v);
};

float lin6() { return std::pow(10.0f, -6.0f * 0.05f); }
float kneeOf(float m) {
  const float t = lin6(), b = 1.0f / (1.0f - t);
  return m > t ? 1.0f - 1.0f / (m * b * b + (b - b * b * t)) : m;
}
float clip(float v, float y) { return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : y); }

const KernelCase kKernels[] = {
    {"0 passes the inverted sample", 0, [](float v) { return v; }},
    {"1 square law saturates at one", 1, [](float v) { return clip(v, v * (2.0f - std::fabs(v))); }},
    {"2 cubic saturates at one", 2, [](float v) { return clip(v, (3.0f - v * v) * (0.5f * v)); }},
    {"3 quintic saturates at one", 3, [](float v) { return clip(v, (5.0f - v * v * v * v) * (0.25f * v)); }},
    {"4 crossover without width is the cubic", 4, [](float v) { return clip(v, (3.0f - v * v) * (0.5f * v)); }},
    {"6 knee is odd", 6, [](float v) { return std::copysign(kneeOf(std::fabs(v)), v); }},
    {"7 knee above a floor at minus one", 7, [](float v) { return kneeOf(v < -1.0f ? -1.0f : v); }},
};

class TubeSimKernels : public HostTest, public ::testing::WithParamInterface<KernelCase> {};

TEST_P(TubeSimKernels, FollowTheirCurve) {
  const KernelCase& k = GetParam();
  const float xs[] = {-10.0f, -1.5f, -1.0f, -0.7f, -0.3f, 0.0f, 0.2f, 0.5f, 0.51f, 0.9f, 1.0f, 1.5f, 10.0f, 1e6f};
  for (float x : xs) {
    BlockHost_Block* t = place(kTubeSim);
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(t, 2, 0.0f);
    blockHost_setImmediate(&engine, false);
    blockHost_setInt(t, 10, 0);
    blockHost_setInt(t, 1, k.kernel);
    fill(blockHost_in(t, 0), x);
    blockHost_process(t);
    EXPECT_NEAR(blockHost_out(t, 0)[0], k.curve(x), 1e-6f) << "x = " << x;
    if (k.kernel != 0) {
      EXPECT_LE(std::fabs(blockHost_out(t, 0)[0]), 1.0f) << "x = " << x;
    }
    blockHost_remove(t);
    --placedCount;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TubeSimKernels, ::testing::ValuesIn(kKernels), caseName<KernelCase>);

TEST_F(HostTest, TubeSimSaturatingKernelsReachExactlyOneAtAndBeyondOne) {
  for (int32_t kernel : {1, 2, 3}) {
    BlockHost_Block* t = place(kTubeSim);
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(t, 2, 0.0f);
    blockHost_setImmediate(&engine, false);
    blockHost_setInt(t, 10, 0);
    blockHost_setInt(t, 1, kernel);
    const float xs[] = {1.0f, 1.25f, 100.0f, -1.0f, -3.0f};
    for (int32_t i = 0; i < 5; ++i) blockHost_in(t, 0)[i] = xs[i];
    blockHost_process(t);
    // The gain glides from -1 by a rounding step at most: |u| stays >= 1.
    for (int32_t i = 0; i < 5; ++i) EXPECT_NEAR(std::fabs(blockHost_out(t, 0)[i]), 1.0f, 2e-7f) << kernel;
    blockHost_remove(t);
    --placedCount;
  }
}

TEST_F(HostTest, TubeSimKneeKernelsAreContinuousInValueAndSlope) {
  for (int32_t kernel : {6, 7}) {
    BlockHost_Block* t = place(kTubeSim);
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(t, 2, 0.0f);
    blockHost_setImmediate(&engine, false);
    blockHost_setInt(t, 10, 0);
    blockHost_setInt(t, 1, kernel);
    blockHost_setFloat(t, 9, -3.0f);
    const float th = std::pow(10.0f, -0.15f), e = 2e-4f;
    const float xs[4] = {th - 2 * e, th - e, th + e, th + 2 * e};
    for (int32_t i = 0; i < 4; ++i) blockHost_in(t, 0)[i] = xs[i];
    blockHost_process(t);
    const float* y = blockHost_out(t, 0);
    EXPECT_NEAR(y[2] - y[1], 2 * e, 1e-5f);                    // value: no step across the knee
    EXPECT_NEAR((y[3] - y[2]) / e, (y[1] - y[0]) / e, 4e-3f);  // slope: 1 on both sides
    blockHost_remove(t);
    --placedCount;
  }
}

TEST_F(HostTest, TubeSimRectifiedKernelIsNeverNegative) {
  BlockHost_Block* t = place(kTubeSim);
  blockHost_setInt(t, 1, 5);
  blockHost_setInt(t, 10, 0);
  blockHost_setFloat(t, 2, 12.0f);
  for (float v : run(t, sine(2000, 0.8f))) ASSERT_GE(v, 0.0f);
}

// Any request up to 6 runs at 6x, whatever it names; above 6 nothing changes.
TEST_F(HostTest, TubeSimOversamplingRequestsAllMeanSixTimes) {
  const std::vector<float> x = sine(640, 0.9f, 3000.0f);
  auto withRequest = [&](int32_t request) {
    BlockHost_Block* t = place(kTubeSim);
    blockHost_setFloat(t, 2, 6.0f);
    blockHost_setFloat(t, 3, 0.3f);
    if (request != kNoRequest) blockHost_setInt(t, 8, request);
    std::vector<float> y = run(t, x);
    blockHost_remove(t);
    --placedCount;
    return y;
  };
  const std::vector<float> six = withRequest(6), base = withRequest(kNoRequest);
  for (int32_t request : {-3, 0, 1, 2, 4}) EXPECT_EQ(withRequest(request), six) << request;
  EXPECT_EQ(withRequest(7), base);
  EXPECT_NE(six, base);
}

TEST_F(HostTest, TubeSimDcBlockerRemovesAnOffset) {
  BlockHost_Block* t = place(kTubeSim);
  blockHost_setInt(t, 1, 0);
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(t, 2, 0.0f);
  blockHost_setImmediate(&engine, false);
  const std::vector<float> y = run(t, std::vector<float>(48000, 0.25f));
  EXPECT_GT(y[0], 0.2f);
  EXPECT_LT(std::fabs(y.back()), 1e-4f);
}

// ---- Z30 ----

// The Z30 transfer at index 0 without output filters is memoryless: one
// input per sample gives the curve.
std::vector<float> z30Curve(BlockHost_Block* z, const std::vector<float>& x) { return run(z, x); }

struct Z30Case {
  const char* what;
  float driveDb, ratioUpDb, limitUpDb, ratioDownDb, limitDownDb, slope;
};

const Z30Case kZ30Cases[] = {
    {"defaults", 0.0f, -0.1f, 0.0f, -0.1f, 0.0f, 0.0f},
    {"drive and wide knees", 12.0f, -6.0f, -3.0f, -9.0f, 2.0f, 0.0f},
    {"residual slope", 6.0f, -4.0f, 0.0f, -4.0f, -2.0f, 0.3f},
};

class Z30Knees : public HostTest, public ::testing::WithParamInterface<Z30Case> {};

TEST_P(Z30Knees, AreContinuousInValueAndSlope) {
  const Z30Case& c = GetParam();
  BlockHost_Block* z = place(kZ30);
  blockHost_setFloat(z, 1, c.driveDb);
  blockHost_setFloat(z, 2, c.ratioUpDb);
  blockHost_setFloat(z, 3, c.limitUpDb);
  blockHost_setFloat(z, 4, c.ratioDownDb);
  blockHost_setFloat(z, 5, c.limitDownDb);
  blockHost_setFloat(z, 11, c.slope);
  const float g = std::pow(10.0f, c.driveDb * 0.05f);
  for (int side : {1, -1}) {
    const float l = std::pow(10.0f, (side > 0 ? c.limitUpDb : c.limitDownDb) * 0.05f);
    const float r = std::pow(10.0f, (side > 0 ? c.ratioUpDb : c.ratioDownDb) * 0.05f);
    const float knee = side * (l - l * r) / g;  // the input at the knee
    const float e = 1e-3f / g;
    const std::vector<float> y = z30Curve(z, {knee - 2 * e, knee - e, knee + e, knee + 2 * e});
    // Below the knee the slope is the drive; beyond it the knee starts with
    // the same slope, plus the residual slope where one is set.
    const float below = (y[1] - y[0]) / e, across = (y[2] - y[1]) / (2 * e), above = (y[3] - y[2]) / e;
    const float inside = side > 0 ? below : above, beyond = side > 0 ? above : below;
    EXPECT_NEAR(inside, g, 0.02f * g) << side;
    EXPECT_NEAR(across, g + 0.5f * c.slope, 0.02f * g) << side;  // no step in value
    EXPECT_NEAR(beyond, g + c.slope, 0.02f * g) << side;
    // Far beyond the knee the stage approaches its limit plus the residual slope.
    const float far = side * 1000.0f;
    const std::vector<float> yf = z30Curve(z, {far});
    EXPECT_NEAR(yf[0], side * l + c.slope * far, 0.01f + 0.001f * std::fabs(c.slope * far)) << side;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Z30Knees, ::testing::ValuesIn(kZ30Cases), caseName<Z30Case>);

TEST_F(HostTest, Z30RectifierNeverGoesNegative) {
  for (int32_t type : {kZ30, kZ30Fb}) {
    BlockHost_Block* z = place(type);
    blockHost_setInt(z, 13, 1);
    blockHost_setFloat(z, 1, 9.0f);
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(z, 12, -0.4f);
    blockHost_setImmediate(&engine, false);
    if (type == kZ30Fb) blockHost_setFloat(z, 17, 0.0f);
    const std::vector<float> y = run(z, sine(4800, 1.5f, 220.0f));
    float peak = 0.0f;
    for (float v : y) {
      ASSERT_GE(v, 0.0f);
      peak = std::fmax(peak, v);
    }
    EXPECT_GT(peak, 0.5f);
  }
}

TEST_F(HostTest, Z30BiasGlidesOncePerBlockOrJumpsWhenImmediate) {
  BlockHost_Block* z = place(kZ30);
  blockHost_setFloat(z, 2, -60.0f);  // knees far out: the stage passes the bias
  blockHost_setFloat(z, 4, -60.0f);
  blockHost_setFloat(z, 12, 0.1f);
  std::vector<float> y = run(z, std::vector<float>(32, 0.0f));
  const float b1 = 0.0024f * 0.1f, b2 = 0.0024f * 0.1f + 0.9976f * b1;
  EXPECT_FLOAT_EQ(y[0], b1);
  EXPECT_FLOAT_EQ(y[15], b1);
  EXPECT_FLOAT_EQ(y[16], b2);
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(z, 12, 0.2f);
  blockHost_setImmediate(&engine, false);
  y = run(z, std::vector<float>(16, 0.0f));
  EXPECT_FLOAT_EQ(y[0], 0.2f);
}

// Requests 0 to 3 run at 6x. Index 4 names 8x, which has no run: it is
// taken as 6x. Indexes from 5 are refused.
TEST_F(HostTest, Z30OversamplingIndexes) {
  const std::vector<float> x = sine(960, 1.2f, 2500.0f);
  auto withRequest = [&](int32_t type, int32_t request) {
    BlockHost_Block* z = place(type);
    blockHost_setFloat(z, 1, 12.0f);
    blockHost_setInt(z, 13, 1);
    if (type == kZ30Fb) blockHost_setFloat(z, 17, -6.0f);
    if (request != kNoRequest) blockHost_setInt(z, 6, request);
    std::vector<float> y = run(z, x);
    blockHost_remove(z);
    --placedCount;
    return y;
  };
  for (int32_t type : {kZ30, kZ30Fb}) {
    const std::vector<float> six = withRequest(type, 3), base = withRequest(type, kNoRequest);
    EXPECT_NE(six, base);
    for (int32_t request : {-2, 0, 1, 2, 4}) EXPECT_EQ(withRequest(type, request), six) << request;
    for (int32_t request : {5, 9}) EXPECT_EQ(withRequest(type, request), base) << request;
  }
}

TEST_F(HostTest, Z30FeedbackPathStartsOnButSilentUntilItsGainArrives) {
  const std::vector<float> x = sine(480, 0.7f);
  BlockHost_Block* plain = place(kZ30);
  BlockHost_Block* fb = place(kZ30Fb);
  EXPECT_EQ(run(fb, x), run(plain, x));
  blockHost_setFloat(fb, 17, 0.0f);
  blockHost_setFloat(fb, 16, 2.0f);
  EXPECT_NE(run(fb, x), run(plain, x));
  // The plain stage has no feedback parameters.
  BlockHost_Block* plain2 = place(kZ30);
  blockHost_setFloat(plain2, 17, 0.0f);
  EXPECT_EQ(run(plain2, x), run(place(kZ30), x));
}

// The feedback stage's loop is regrouped for speed; it must still follow
// the transfer written the plain way, sample by sample, to float rounding.
// The reference reads the block's own coefficient words.
TEST_F(HostTest, Z30FeedbackFollowsThePlainTransfer) {
  BlockHost_Block* z = place(kZ30Fb);
  blockHost_setFloat(z, 1, 12.0f);
  blockHost_setFloat(z, 4, -3.0f);
  blockHost_setFloat(z, 11, 0.2f);
  blockHost_setFloat(z, 12, 0.05f);
  blockHost_setFloat(z, 15, 700.0f);
  blockHost_setFloat(z, 16, 2.0f);
  blockHost_setFloat(z, 17, -6.0f);
  const std::vector<float> x = sine(4800, 0.7f, 330.0f);
  const std::vector<float> y = run(z, x);

  const float* w = static_cast<const float*>(z->ctx.coef);
  const float drive = w[2], slope = w[3], target = w[4];
  const float k2Up = w[6], cUp = w[7], oUp = w[8], tUp = w[9];
  const float k2Down = w[12], cDown = w[13], oDown = w[14], tDown = w[15];
  const float f = w[27], damping = w[28], gain = w[29];
  const auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
  float bias = 0.0f, fb = 0.0f, bp = 0.0f, lp = 0.0f, peak = 0.0f, worst = 0.0f;
  for (size_t i = 0; i < x.size(); ++i) {
    if (i % BLOCKHOST_N == 0) bias = 0.0024f * target + 0.9976f * bias;
    const float b = bias + fb + x[i];
    float v = drive * b;
    if (v > tUp) v = slope * b + oUp - inv(v * k2Up + cUp);
    if (v < -tDown) v = slope * b - oDown - inv(v * k2Down - cDown);
    bp = bp + f * (v - damping * bp - lp);
    fb = bp * gain;
    lp = lp + f * bp;
    peak = std::fmax(peak, std::fabs(v));
    worst = std::fmax(worst, std::fabs(y[i] - v));
  }
  EXPECT_GT(peak, 0.5f);
  EXPECT_LT(worst, 1e-5f * peak);
}

TEST_F(HostTest, Z30OutputFilters) {
  BlockHost_Block* z = place(kZ30);
  blockHost_setInt(z, 9, 1);
  std::vector<float> y = run(z, std::vector<float>(24000, 0.3f));
  EXPECT_LT(std::fabs(y.back()), 1e-3f);  // DC blocked
  BlockHost_Block* lp = place(kZ30);
  blockHost_setInt(lp, 10, 1);
  blockHost_setFloat(lp, 8, 100.0f);
  std::vector<float> alt(960);
  for (size_t i = 0; i < alt.size(); ++i) alt[i] = (i & 1) ? 0.3f : -0.3f;
  y = run(lp, alt);
  EXPECT_LT(std::fabs(y.back()), 0.01f);  // Nyquist removed
}

}  // namespace

namespace {

// A negative frequency would put a one-pole coefficient above 1 and the
// filter would grow without bound; it is taken as 0 instead.
TEST_F(HostTest, NegativeFrequenciesKeepTheFiltersBounded) {
  BlockHost_Block* t = place(kTubeSim);
  blockHost_setFloat(t, 11, -200.0f);
  blockHost_setFloat(t, 4, -50.0f);
  blockHost_setFloat(t, 3, 0.5f);
  BlockHost_Block* z = place(kZ30);
  blockHost_setInt(z, 9, 1);
  blockHost_setInt(z, 10, 1);
  blockHost_setFloat(z, 7, -100.0f);
  blockHost_setFloat(z, 8, -100.0f);
  blockHost_setInt(z, 13, 1);
  blockHost_setFloat(z, 14, -100.0f);
  for (BlockHost_Block* b : {t, z})
    for (float v : run(b, sine(48000, 0.9f))) ASSERT_LT(std::fabs(v), 10.0f);
}

}  // namespace
