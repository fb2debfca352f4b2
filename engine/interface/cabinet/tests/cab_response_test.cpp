/*
 * Checks how a distance, position, angle, model id and microphone become one response of 2048
 * samples. The axis helpers are tested alone first, then cabpkg_interpolate is compared with
 * responses read straight from grids whose samples encode their own index. Later tests cover
 * cabpkg_fillResponse, its record played through the cabinet block, and the synthetic grids.
 * Comparisons are exact where the weights are 0, 1 or one half, and use a tolerance elsewhere.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "cab_test_grids.h"
#include "engine/blocks/tests/host/block_host.h"

namespace {

constexpr int32_t kCab0Model = 347;   // cabinet 0, distances 0, 1.1, 2.2, 3.1, 4.0, 4.8, 5.7
constexpr int32_t kCab3Model = 495;   // cabinet 3, distances 0, 0.9, 1.8, 2.8, 3.8, 4.7, 5.7
constexpr int32_t kUnloadedModel = 353;  // cabinet 5, not in the package

// Loads cabinets 0 and 3 before each test; the TearDown inherited from CabinetTest frees them.
// Other cabinets stay empty, which the tests of unloaded models depend on.
class CabinetResponse : public CabinetTest {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> pkg = packageOf({{cabpkg_cabKeys[0], namedGrid()}, {cabpkg_cabKeys[3], namedGrid()}});
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against missing
    // grids.
    ASSERT_EQ(cabpkg_parse(pkg.data(), size(pkg)), TORSACORE_OK);
  }

  std::vector<float> interpolate(float distance, float position, float angle, int32_t model = kCab0Model,
                                 int32_t mic = 2) {
    // The named samples are never negative, so any -1 left over is a sample the call did not
    // write.
    std::vector<float> out(CABPKG_TAPS, -1.0f);
    EXPECT_EQ(cabpkg_interpolate(distance, position, angle, model, mic, out.data()), TORSACORE_OK);
    return out;
  }

  // Takes indices, not axis values: position 7 at 45 degrees is p = 6, a = 1. A missing response
  // gives an empty vector, so the comparison fails instead of reading through null.
  static std::vector<float> stored(int32_t cab, int32_t mic, int32_t d, int32_t p, int32_t a) {
    const float* r = cabpkg_response(cab, mic, d, p, a);
    EXPECT_NE(r, nullptr);
    return r == nullptr ? std::vector<float>() : std::vector<float>(r, r + CABPKG_TAPS);
  }
};

TEST(CabinetAxes, SegmentsFractionsAndClamps) {
  // The repeated 2 makes a segment of zero length, the case in which a fraction would divide by
  // zero.
  const float axis[] = {0.0f, 1.0f, 2.0f, 2.0f, 4.0f};
  struct {
    float x;
    int32_t segment;
    float fraction;
  } cases[] = {{-1.0f, 0, -1.0f}, {0.0f, 0, 0.0f}, {0.25f, 0, 0.25f}, {1.0f, 0, 1.0f},
               {1.5f, 1, 0.5f},   {2.0f, 1, 1.0f}, {3.0f, 3, 0.5f},   {4.0f, 3, 1.0f},
               {9.0f, 4, 0.0f}};  // past the end: the last index, weight 0
  // A value on a grid point belongs to the segment that ends there: 2.0 gives segment 1 with
  // fraction 1. Below the axis the fraction is not limited, -1.0 giving -1, so values have to be
  // clamped before these helpers are used.
  for (const auto& c : cases) {
    const int32_t i = cabpkg_segment(c.x, axis, 5);
    EXPECT_EQ(i, c.segment) << c.x;
    EXPECT_FLOAT_EQ(cabpkg_fraction(c.x, i, axis, 5), c.fraction) << c.x;
  }
  EXPECT_EQ(cabpkg_fraction(2.0f, 2, axis, 5), 0.0f);  // equal neighbours
  EXPECT_EQ(cabpkg_clamp(5.0f, 1.0f, 4.0f), 4.0f);
  EXPECT_EQ(cabpkg_clamp(-5.0f, 1.0f, 4.0f), 1.0f);
  EXPECT_EQ(cabpkg_clamp(2.5f, 1.0f, 4.0f), 2.5f);
  // Not-a-number becomes the lower bound, which keeps it from ever reaching an index.
  EXPECT_EQ(cabpkg_clamp(std::numeric_limits<float>::quiet_NaN(), 1.0f, 4.0f), 1.0f);
}

TEST(CabinetAxes, DistanceAxesByCabinetAndSharedPositionAndAngleAxes) {
  const float far[] = {0.0f, 1.1f, 2.2f, 3.1f, 4.0f, 4.8f, 5.7f};
  const float mid[] = {0.0f, 0.9f, 1.8f, 2.8f, 3.8f, 4.7f, 5.7f};
  const float near[] = {0.0f, 0.6f, 1.3f, 2.4f, 3.5f, 4.6f, 5.7f};
  for (int32_t cab = 0; cab < CABPKG_CABINETS; ++cab) {
    const TorsaCore_Cab_Desc* d = cabpkg_descriptor(cab);
    ASSERT_NE(d, nullptr);
    // Three distance sets cover the twelve cabinets: 0 and 11 share the first, 3 and 8 the second,
    // and the rest use the third.
    const float* want = cab == 0 || cab == 11 ? far : (cab == 3 || cab == 8 ? mid : near);
    EXPECT_EQ(d->distanceCount, 7);
    EXPECT_EQ(std::memcmp(d->distance, want, sizeof far), 0) << cab;
    ASSERT_EQ(d->positionCount, 12);
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(d->position[i], 1.0f + i);
    ASSERT_EQ(d->angleCount, 2);
    EXPECT_EQ(d->angle[0], 0.0f);
    EXPECT_EQ(d->angle[1], 45.0f);
  }
  EXPECT_EQ(cabpkg_descriptor(12), nullptr);
  EXPECT_EQ(cabpkg_descriptor(-1), nullptr);
}

// Distance is given as a share of the axis, 0 to 1, and stretched to its last value 5.7. Both ends
// have weights 0 or 1, so the result must equal the stored response exactly.
TEST_F(CabinetResponse, DistanceZeroIsTheFirstDistanceExactlyAndOneTheLast) {
  EXPECT_EQ(interpolate(0.0f, 1.0f, 0.0f), stored(0, 2, 0, 0, 0));
  EXPECT_EQ(interpolate(0.0f, 7.0f, 45.0f, kCab3Model, 9), stored(3, 9, 0, 6, 1));
  EXPECT_EQ(interpolate(1.0f, 1.0f, 0.0f), stored(0, 2, 6, 0, 0));
  EXPECT_EQ(interpolate(-3.0f, 1.0f, 0.0f), stored(0, 2, 0, 0, 0));  // clamped
  EXPECT_EQ(interpolate(3.0f, 1.0f, 0.0f), stored(0, 2, 6, 0, 0));
}

// Angles are not blended: the nearer of 0 and 45 degrees is taken, and the midpoint 22.5 goes to
// 45.
TEST_F(CabinetResponse, AnglesPickTheNearestWithTiesUpward) {
  const struct {
    float angle;
    int32_t index;
  } cases[] = {{22.5f, 1}, {22.4f, 0}, {0.0f, 0}, {45.0f, 1}, {30.0f, 1}, {-20.0f, 0}, {90.0f, 1}};
  for (const auto& c : cases) EXPECT_EQ(interpolate(0.0f, 3.0f, c.angle), stored(0, 2, 0, 2, c.index)) << c.angle;
}

TEST_F(CabinetResponse, PositionsClampToOneAndTwelveAndTwelveWeightsIndicesTenAndEleven) {
  const TorsaCore_Cab_Desc* d = cabpkg_descriptor(0);
  // The last position is the end of segment 10 with weight 1, not the start of a segment 11, which
  // would need a neighbour at index 12.
  EXPECT_EQ(cabpkg_segment(12.0f, d->position, 12), 10);
  EXPECT_EQ(cabpkg_fraction(12.0f, 10, d->position, 12), 1.0f);
  EXPECT_EQ(interpolate(0.0f, 12.0f, 0.0f), stored(0, 2, 0, 11, 0));
  EXPECT_EQ(interpolate(0.0f, 40.0f, 0.0f), stored(0, 2, 0, 11, 0));
  EXPECT_EQ(interpolate(0.0f, 0.0f, 0.0f), stored(0, 2, 0, 0, 0));
  // Halfway between positions 11 and 12: indices 10 and 11 by halves.
  const std::vector<float> half = interpolate(0.0f, 11.5f, 0.0f);
  const std::vector<float> a = stored(0, 2, 0, 10, 0), b = stored(0, 2, 0, 11, 0);
  // Neighbouring positions lie two responses apart, so sample 0 is halfway between 729088 and
  // 733184, which is 731136. All these are whole numbers a float holds exactly, so equality is
  // safe to ask for.
  for (int32_t k = 0; k < CABPKG_TAPS; ++k) ASSERT_EQ(half[k], (a[k] + b[k]) / 2) << k;
}

TEST_F(CabinetResponse, DistanceAndPositionBlendTheFourNeighbours) {
  // distance 0.3 of cabinet 3: 1.71 on its axis, between 0.9 and 1.8.
  const std::vector<float> got = interpolate(0.3f, 4.25f, 10.0f, kCab3Model, 4);
  // f0 is (1.71 - 0.9) / 0.9 = 0.9 between distance indices 1 and 2; f1 is 0.25 between positions
  // 4 and 5, indices 3 and 4.
  const double v = 0.3 * 5.7, f0 = (v - 0.9) / (1.8 - 0.9), f1 = 0.25;
  const std::vector<float> w = stored(3, 4, 1, 3, 0), x = stored(3, 4, 1, 4, 0), y = stored(3, 4, 2, 3, 0),
                           z = stored(3, 4, 2, 4, 0);
  for (int32_t k = 0; k < CABPKG_TAPS; ++k) {
    // Distance is blended first, position second. For k = 0 the four responses are 702, 704, 726
    // and 728, giving 702 + 0.9 * 24 + 0.25 * 2 = 724.1, times 2048.
    const double a = w[k] + (y[k] - w[k]) * f0, b = x[k] + (z[k] - x[k]) * f0;
    ASSERT_NEAR(got[k], a + (b - a) * f1, 1e-6 * std::fabs(a)) << k;
  }
}

TEST_F(CabinetResponse, MicrophonesClampToTheirRange) {
  EXPECT_EQ(interpolate(0.0f, 1.0f, 0.0f, kCab0Model, -4), stored(0, 0, 0, 0, 0));
  EXPECT_EQ(interpolate(0.0f, 1.0f, 0.0f, kCab0Model, 10), stored(0, 9, 0, 0, 0));
  // Multiplying this number by the responses per microphone would overflow 32 bits, so the clamp
  // has to come before the index is computed.
  EXPECT_EQ(interpolate(0.0f, 1.0f, 0.0f, kCab0Model, 1 << 30), stored(0, 9, 0, 0, 0));
}

TEST_F(CabinetResponse, NotANumberStaysInsideTheGrid) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each argument falls to its lower bound: distance 0, position 1 and angle 0.
  EXPECT_EQ(interpolate(nan, nan, nan), stored(0, 2, 0, 0, 0));
}

TEST_F(CabinetResponse, AModelThatIsNoLoadedCabinetGives45AndKeepsThePreviousResponse) {
  TorsaCore_Cab_Response record;
  ASSERT_EQ(cabpkg_fillResponse(&record, 0.0f, 2.0f, 45.0f, kCab3Model, 1), TORSACORE_OK);
  EXPECT_EQ(record.count, 2048);
  const std::vector<float> want = stored(3, 1, 0, 1, 1);
  EXPECT_EQ(std::memcmp(record.samples, want.data(), sizeof record.samples), 0);
  // Model 353 belongs to a cabinet that is not loaded, 361 and 0 to no cabinet; all must fail
  // before the record is touched, leaving count and samples as they were.
  for (int32_t model : {kUnloadedModel, 361, 0}) {
    EXPECT_EQ(cabpkg_fillResponse(&record, 0.5f, 5.0f, 0.0f, model, 0), TORSACORE_E_UNSUPPORTED) << model;
    EXPECT_EQ(record.count, 2048);
    EXPECT_EQ(std::memcmp(record.samples, want.data(), sizeof record.samples), 0) << model;
  }
  TorsaCore_Cab_Response fresh{};
  EXPECT_EQ(cabpkg_fillResponse(&fresh, 0.0f, 1.0f, 0.0f, kUnloadedModel, 0), TORSACORE_E_UNSUPPORTED);
  EXPECT_EQ(fresh.count, 0);  // a block given this record still plays nothing
  EXPECT_EQ(cabpkg_fillResponse(nullptr, 0.0f, 1.0f, 0.0f, kCab0Model, 0), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(cabpkg_interpolate(0.0f, 1.0f, 0.0f, kCab0Model, 0, nullptr), TORSACORE_E_BAD_ARG);
}

// The record goes to the cabinet block as it is: once its fade has settled,
// the block's impulse response is the synthetic response in time order.
TEST(CabinetSynthetic, ARefreshedRecordPlaysItsResponseThroughTheCabinetBlock) {
  const std::vector<float> grid = iw::bundle::syntheticCabinetGrid(8);
  ASSERT_EQ(grid.size(), CABPKG_GRID_FLOATS);
  std::string error;
  const std::vector<uint8_t> pkg = iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[8], grid}}, error);
  ASSERT_EQ(cabpkg_parse(pkg.data(), static_cast<int32_t>(pkg.size())), TORSACORE_OK);
  TorsaCore_Cab_Response record{};
  const TorsaCore_Result filled = cabpkg_fillResponse(&record, 0.5f, 3.0f, 0.0f, 335, 6);
  // The record holds its own samples, so the grid can go now. Freeing before the assertion keeps a
  // failure from leaving the grid behind for other tests.
  cabpkg_free(8);
  ASSERT_EQ(filled, TORSACORE_OK);

  BlockHost_Engine engine{};
  ASSERT_EQ(blockHost_start(&engine), TORSACORE_OK);
  BlockHost_Block block{};
  ASSERT_EQ(blockHost_place(&engine, &block, 10025), TORSACORE_OK);
  block.ctx.paramIndex = 1;
  block.ctx.value = &record;
  // The parameter is a pointer to the whole record, passed through ctx.value and cleared once the
  // call is over.
  block.desc->setParam(&block.ctx);
  block.ctx.value = nullptr;
  // Settle the fade (15 hops and one more) on silence, then an impulse.
  constexpr int32_t kSettle = 16 * 256, kLength = kSettle + CABPKG_TAPS;
  std::vector<float> out;
  for (int32_t at = 0; at < kLength; at += BLOCKHOST_N) {
    float* in = blockHost_in(&block, 0);
    // at + i counts samples over the whole run, so out[kSettle + k] is the answer k samples after
    // the impulse.
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = at + i == kSettle ? 1.0f : 0.0f;
    blockHost_process(&block);
    out.insert(out.end(), blockHost_out(&block, 0), blockHost_out(&block, 0) + BLOCKHOST_N);
  }
  blockHost_remove(&block);
  blockHost_stop(&engine);
  // The record stores the response reversed: output 0 after the impulse is samples[2047].
  for (int32_t k = 0; k < CABPKG_TAPS; ++k)
    ASSERT_NEAR(out[kSettle + k], record.samples[CABPKG_TAPS - 1 - k], 1e-5f) << k;
}

TEST(CabinetSynthetic, ResponsesStartWhenTheSoundArrivesAndStayBelowFullScale) {
  const std::vector<float> grid = iw::bundle::syntheticCabinetGrid(0);
  const TorsaCore_Cab_Desc* desc = cabpkg_descriptor(0);
  // 37 shares no factor with the 168 responses of a microphone, so the steps wander through
  // distances, positions and angles instead of repeating a few.
  for (int32_t r = 0; r < CABPKG_RESPONSES; r += 37) {
    const float* s = grid.data() + static_cast<size_t>(r) * CABPKG_TAPS;
    // The sound travels d / 343 s; what comes before it is the faint
    // ringing of a fractional delay. Stored reversed: tap k at float 2047 - k.
    const double arrival = desc->distance[r / 24 % 7] * 48000.0 / 343.0;
    double before = 0.0, total = 0.0;
    float peak = 0.0f;
    for (int32_t k = 0; k < CABPKG_TAPS; ++k) {
      const double x = s[CABPKG_TAPS - 1 - k];
      total += x * x;
      // Eight samples of early ringing are allowed, so with arrival at 153.9 the taps 0 to 145
      // count. At distance 0 none do, and the check then only asks for a response that is not
      // silent.
      if (k < arrival - 8.0) before += x * x;
      peak = std::max(peak, std::fabs(s[k]));
    }
    EXPECT_LT(before, 1e-6 * total) << r;
    EXPECT_GT(peak, 0.02f) << r;
    EXPECT_LT(peak, 1.0f) << r;
  }
  EXPECT_EQ(grid, iw::bundle::syntheticCabinetGrid(0));  // the recipe is deterministic
  // Twelve is one past the last cabinet; an index out of range gives an empty grid.
  EXPECT_TRUE(iw::bundle::syntheticCabinetGrid(12).empty());
}

}  // namespace
