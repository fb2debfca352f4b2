// Pentode and TubeJawn at worked points of their curves, their control
// division and oversampling mapping, and the grid-bias blocks.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kPentode = 2049, kJawn = 2048, kGrid = 2062, kGridRel = 2096;
constexpr int32_t kNoRequest = INT32_MIN;

float lin(float db) { return std::pow(10.0f, db * 0.05f); }

// The square law with A = -1 and curvature 0.001: (A X v + A) v above the
// vertex at -500.
float law(float v) { return (-0.001f * v - 1.0f) * v; }
// Reciprocal knee above t towards l, and its mirror below -t towards -l.
float up(float v, float t, float l) { return v > t ? l - 1.0f / ((v - t) / ((l - t) * (l - t)) + 1.0f / (l - t)) : v; }
float down(float v, float t, float l) { return -up(-v, t, l); }

// Runs one block with constant inputs (signal, control, modulation) for a
// number of blocks; returns the last output sample.
float settle(BlockHost_Block* b, int32_t inputs, float x1, float x2, float x3, int32_t blocks) {
  const float xs[3] = {x1, x2, x3};
  for (int32_t c = 0; c < inputs; ++c)
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(b, c)[i] = xs[c];
  for (int32_t k = 0; k < blocks; ++k) blockHost_process(b);
  return blockHost_out(b, 0)[BLOCKHOST_N - 1];
}

TEST_F(HostTest, PentodeAtItsDefaultPoints) {
  const float xs[] = {-3.0f, -1.2f, -0.5f, 0.0f, 0.25f, 0.5f, 2.0f};
  for (float x : xs) {
    BlockHost_Block* p = place(kPentode);
    EXPECT_NEAR(settle(p, 3, x, 0.0f, 0.0f, 1), down(up(law(x), 0.0f, 1.0f), 0.0f, 1.0f), 1e-6f) << x;
    blockHost_remove(p);
    --placedCount;
  }
}

// The positive knee's threshold is the limit minus the knee value, not a
// fraction of the limit: with the limit at +6 dB and the knee at 6 dB it
// sits at 1.995 - 0.501 = 1.494, so 1.2 passes unchanged (a relative rule
// would put it at 0.995 and bend 1.2).
TEST_F(HostTest, PentodeKneeParameterIsMeasuredDownFromTheLimit) {
  BlockHost_Block* p = place(kPentode);
  blockHost_setFloat(p, 3, 6.0f);
  blockHost_setFloat(p, 2, 6.0f);
  const float v = -1.2f;  // the square law turns it into +1.19856
  EXPECT_FLOAT_EQ(settle(p, 3, v, 0.0f, 0.0f, 1), law(v));
  const float t = lin(6.0f) - lin(-6.0f);
  const float big = -1.8f;
  EXPECT_NEAR(settle(p, 3, big, 0.0f, 0.0f, 1), up(law(big), t, lin(6.0f)), 1e-5f);
  EXPECT_LT(settle(p, 3, big, 0.0f, 0.0f, 1), law(big));
}

TEST_F(HostTest, PentodeControlDividesBeforeAndMultipliesAfter) {
  BlockHost_Block* p = place(kPentode);
  blockHost_setFloat(p, 15, 0.5f);
  blockHost_setFloat(p, 11, 0.1f);
  blockHost_setFloat(p, 14, 0.3f);
  const float x1 = 0.4f, x2 = 0.5f;
  const float w = x1 / (1.0f - 0.5f * x2);
  const float c = (1.0f - x2) * 0.1f + x2 * 0.3f;
  const float expected = down(up(c + law(w), 0.0f, 1.0f), 0.0f, 1.0f) * (1.0f - 0.5f * x2);
  EXPECT_NEAR(settle(p, 3, x1, x2, 0.0f, 2), expected, 1e-6f);
  // D x2 = 1: the division is guarded and the sample is 0, not a NaN.
  EXPECT_EQ(settle(p, 3, x1, 2.0f, 0.0f, 1), 0.0f);
}

TEST_F(HostTest, PentodeOffsetGlidesAcrossTheRunningSamples) {
  BlockHost_Block* p = place(kPentode);
  blockHost_setFloat(p, 14, 0.5f);  // offset 0.5 at full control, 0 at none
  fill(blockHost_in(p, 0), 0.0f);
  fill(blockHost_in(p, 1), 0.0f);
  fill(blockHost_in(p, 2), 0.0f);
  blockHost_in(p, 1)[3] = 1.0f;
  blockHost_process(p);
  // At the base rate the offset is the sample's own: only sample 3 moves.
  const float* y = blockHost_out(p, 0);
  EXPECT_EQ(y[2], 0.0f);
  EXPECT_NEAR(y[3], up(0.5f, 0.0f, 1.0f), 1e-6f);
  EXPECT_EQ(y[5], 0.0f);
}

TEST_F(HostTest, PentodeModulationMapsTheStageOntoItsValues) {
  BlockHost_Block* plain = place(kPentode);
  BlockHost_Block* mod = place(kPentode);
  for (BlockHost_Block* b : {plain, mod}) {
    blockHost_setFloat(b, 1, 3.0f);
    blockHost_setFloat(b, 17, 0.2f);
    blockHost_setFloat(b, 18, 0.8f);
  }
  blockHost_setInt(mod, 16, 1);
  const float w = settle(plain, 3, 0.3f, 0.0f, 0.6f, 1);
  const float s = (0.8f - 0.2f) / 2.0f;
  const float expected = w + -lin(3.0f) * (0.25f * 0.6f) * ((w + 1.0f) * s + 0.2f);
  EXPECT_NEAR(settle(mod, 3, 0.3f, 0.0f, 0.6f, 1), expected, 1e-6f);
}

struct StageCase {
  const char* what;
  int32_t type;
  int32_t inputs;
  int32_t requestIndex;
};

const StageCase kStages[] = {{"pentode", kPentode, 3, 6}, {"tube jawn", kJawn, 2, 6}};

class ValveOversampling : public HostTest, public ::testing::WithParamInterface<StageCase> {};

// Any request up to 6 runs at 6x, whatever it names; above 6 nothing changes.
TEST_P(ValveOversampling, RequestsUpToSixAllMeanSixTimes) {
  const StageCase& k = GetParam();
  auto withRequest = [&](int32_t request) {
    BlockHost_Block* b = place(k.type);
    blockHost_setFloat(b, 1, 12.0f);
    blockHost_setFloat(b, 12, 0.3f);
    if (request != kNoRequest) blockHost_setInt(b, k.requestIndex, request);
    std::vector<float> y;
    for (int32_t blk = 0; blk < 40; ++blk) {
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
        blockHost_in(b, 0)[i] = 0.8f * std::sin(0.37f * static_cast<float>(blk * BLOCKHOST_N + i));
        blockHost_in(b, 1)[i] = 0.1f;
        if (k.inputs > 2) blockHost_in(b, 2)[i] = 0.0f;
      }
      blockHost_process(b);
      y.insert(y.end(), blockHost_out(b, 0), blockHost_out(b, 0) + BLOCKHOST_N);
    }
    blockHost_remove(b);
    --placedCount;
    return y;
  };
  const std::vector<float> six = withRequest(6), base = withRequest(kNoRequest);
  EXPECT_NE(six, base);
  for (int32_t request : {-1, 0, 1, 2, 4}) EXPECT_EQ(withRequest(request), six) << request;
  EXPECT_EQ(withRequest(7), base);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValveOversampling, ::testing::ValuesIn(kStages), caseName<StageCase>);

// TubeJawn runs at 2x from the start; a constant input settles to the curve.
TEST_F(HostTest, TubeJawnAtItsDefaultPoints) {
  for (float x : {-1.5f, -0.6f, 0.3f, 0.5f, 1.0f}) {
    BlockHost_Block* j = place(kJawn);
    EXPECT_NEAR(settle(j, 2, x, 0.0f, 0.0f, 200), down(up(law(x), 0.0f, 1.0f), 0.0f, 1.0f), 2e-5f) << x;
    blockHost_remove(j);
    --placedCount;
  }
}

// The knee stage (start 0.5, slope 2) bends the slope from 1 to 2 between
// 0.5 and 0.75: y = 2 (v - 0.25)^2 + 0.375 there, (v - 0.75) 2 + 0.875 above.
float kneeStage(float v) {
  if (v >= 0.75f) return (v - 0.75f) * 2.0f + 0.875f;
  if (v >= 0.5f) return 2.0f * (v - 0.25f) * (v - 0.25f) + 0.375f;
  return v;
}

TEST_F(HostTest, TubeJawnKneeStageAndPositiveOnlyKernel) {
  for (float x : {-1.0f, -0.7f, -0.55f, -0.3f, 0.3f, 0.6f, 0.9f}) {
    BlockHost_Block* j = place(kJawn);
    blockHost_setInt(j, 17, 1);
    const float z = law(x);
    const float staged = -kneeStage(-kneeStage(z));
    EXPECT_NEAR(settle(j, 2, x, 0.0f, 0.0f, 200), down(up(staged, 0.0f, 1.0f), 0.0f, 1.0f), 2e-5f) << x;
    // Positive-only: no knee stage, no negative knee.
    BlockHost_Block* p = place(kJawn);
    blockHost_setInt(p, 17, 1);
    blockHost_setInt(p, 16, 1);
    EXPECT_NEAR(settle(p, 2, x, 0.0f, 0.0f, 200), up(z, 0.0f, 1.0f), 2e-5f) << x;
    blockHost_remove(p);
    blockHost_remove(j);
    placedCount -= 2;
  }
}

TEST_F(HostTest, TubeJawnGuardsTheControlDivisionAndResets) {
  BlockHost_Block* j = place(kJawn);
  blockHost_setFloat(j, 15, 0.25f);
  fill(blockHost_in(j, 0), 0.5f);
  fill(blockHost_in(j, 1), 4.0f);  // D x2 = 1 on every sample
  for (int32_t k = 0; k < 4; ++k) blockHost_process(j);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(j, 0)[i], 0.0f);
  // Reset clears the oversampler and the offset memory: the next run is as
  // from a freshly placed block.
  BlockHost_Block* fresh = place(kJawn);
  blockHost_setFloat(fresh, 15, 0.25f);
  fill(blockHost_in(j, 1), 0.5f);
  fill(blockHost_in(fresh, 0), 0.5f);
  fill(blockHost_in(fresh, 1), 0.5f);
  blockHost_setFloat(j, 11, 0.0f);
  blockHost_reset(j);
  blockHost_process(j);
  blockHost_process(fresh);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(j, 0)[i], blockHost_out(fresh, 0)[i]);
}

// ---- grid bias ----

TEST_F(HostTest, GridBiasAttackTimeZeroFreezesTheExcursion) {
  BlockHost_Block* g = place(kGrid);
  blockHost_setFloat(g, 1, 0.5f);
  blockHost_setFloat(g, 4, -20.0f);  // threshold 0.1
  blockHost_setFloat(g, 2, 0.002f);
  const float built = settle(g, 2, 0.0f, 0.9f, 0.0f, 60);
  EXPECT_NEAR(built, -(0.9f - 0.1f) * 0.5f, 1e-3f);
  blockHost_setFloat(g, 2, 0.0f);
  for (float drive : {0.3f, 2.0f, 0.11f}) EXPECT_EQ(settle(g, 2, 0.0f, drive, 0.0f, 5), built) << drive;
  // Below the threshold the release lets it go.
  blockHost_setFloat(g, 3, 0.001f);
  EXPECT_NEAR(settle(g, 2, 0.25f, 0.0f, 0.0f, 60), 0.25f, 1e-4f);
}

TEST_F(HostTest, GridBiasFollowsTheDriveWithItsCoefficients) {
  BlockHost_Block* g = place(kGrid);
  blockHost_setFloat(g, 1, 1.0f);
  blockHost_setFloat(g, 4, -6.0f);
  const float t = lin(-6.0f);
  fill(blockHost_in(g, 0), 1.0f);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(g, 1)[i] = i < 8 ? 0.9f : 0.0f;
  blockHost_process(g);
  float exc = 0.0f;
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    // Both coefficients start at 0.974.
    exc = i < 8 ? (1.0f - 0.974f) * (0.9f - t) + 0.974f * exc : 0.974f * exc;
    EXPECT_NEAR(blockHost_out(g, 0)[i], 1.0f - exc, 1e-6f) << i;
  }
  blockHost_reset(g);
  EXPECT_EQ(settle(g, 2, 0.5f, 0.0f, 0.0f, 1), 0.5f);
}

// Above the second threshold the second slope applies to the distance from
// the first threshold, not from the second.
TEST_F(HostTest, GridBiasRelMeasuresTheSecondSlopeFromTheFirstThreshold) {
  BlockHost_Block* g = place(kGridRel);
  blockHost_setFloat(g, 1, 1.0f);
  blockHost_setFloat(g, 5, 2.0f);
  blockHost_setFloat(g, 4, -20.0f);  // 0.1
  blockHost_setFloat(g, 6, -6.0f);   // 0.501
  blockHost_setFloat(g, 2, 1e-7f);   // attack coefficient ~0: follows at once
  EXPECT_NEAR(settle(g, 2, 0.0f, 0.3f, 0.0f, 1), -(0.3f - 0.1f) * 1.0f, 1e-5f);
  EXPECT_NEAR(settle(g, 2, 0.0f, 0.8f, 0.0f, 1), -(0.8f - 0.1f) * 2.0f, 1e-5f);
  // The plain block has no second slope.
  BlockHost_Block* plain = place(kGrid);
  blockHost_setFloat(plain, 1, 1.0f);
  blockHost_setFloat(plain, 5, 2.0f);
  blockHost_setFloat(plain, 4, -20.0f);
  blockHost_setFloat(plain, 6, -6.0f);
  blockHost_setFloat(plain, 2, 1e-7f);
  EXPECT_NEAR(settle(plain, 2, 0.0f, 0.8f, 0.0f, 1), -(0.8f - 0.1f), 1e-5f);
}

}  // namespace

namespace {

TEST_F(HostTest, GridBiasNegativeTimeHoldsLikeZero) {
  BlockHost_Block* g = place(kGrid);
  blockHost_setFloat(g, 1, 1.0f);
  blockHost_setFloat(g, 4, -20.0f);
  const float built = settle(g, 2, 0.0f, 0.6f, 0.0f, 10);
  blockHost_setFloat(g, 2, -0.5f);
  blockHost_setFloat(g, 3, -0.5f);
  EXPECT_EQ(settle(g, 2, 0.0f, 0.9f, 0.0f, 100), built);
  EXPECT_EQ(settle(g, 2, 0.0f, 0.0f, 0.0f, 100), built);
}

}  // namespace
