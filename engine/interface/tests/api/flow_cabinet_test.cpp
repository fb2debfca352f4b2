/*
 * Follows a cabinet block from its parameters to the response held in the instance. The first
 * group places one cabinet in slot 2, writes parameters by position or refreshes directly, and
 * compares cabResponse with an interpolation of its own or with numbers worked out from the
 * labelled grid. The second group creates instances itself to show how long the loaded grids live
 * and what happens when the host gives no package.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cabinet_world.h"
#include "engine/interface/flow/flow_cabinet.h"
#include "engine/interface/flow/flow_layer.h"

namespace {

struct CabinetBlocks : cabworld::Fixture {
  const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, 2};
  // Names the same place as slot above, so the two must change together.
  static constexpr int32_t kPosition = 3;  // slot 2
  TorsaCore_Model_Record cab{};

  // The base SetUp must run first, since it makes the instance with the package. Without the
  // cabinet's grid, placing the block would report an error.
  void SetUp() override {
    Fixture::SetUp();
    TorsaCore_Model_Ref ref{0, cabworld::kCabCatalogIndex, -1};
    ASSERT_EQ(flow_parseModelRef(&ref, &cab), TORSACORE_OK);
    ASSERT_EQ(flow_setModelAt(instance(), &slot, &cab, false), TORSACORE_OK);
  }
  // Runs the same interpolation as the package code, so a match proves that the right parameters
  // were used, not that the arithmetic is right. The checks on sample 0 cover the numbers.
  std::vector<float> expected(float distance, float position, float angle, int32_t mic) {
    std::vector<float> out(CABPKG_TAPS);
    EXPECT_EQ(cabpkg_interpolate(distance, position, angle, cabworld::kCabModel, mic, out.data()), TORSACORE_OK);
    return out;
  }
  // Returns a copy, so a response saved earlier can be compared after a later refresh. It takes
  // CABPKG_TAPS samples whatever count says.
  std::vector<float> response() {
    const TorsaCore_Cab_Response& r = instance()->cabResponse;
    return std::vector<float>(r.samples, r.samples + CABPKG_TAPS);
  }
  TorsaCore_Result set(int32_t index, const TorsaCore_Param_Value& v) {
    // The parameter hides the fixture's index, hence this->index for the instance in the call
    // below.
    TorsaCore_Param_Id id{-2, index, 0};
    return yq_setParameter(this->index, kPosition, &id, &v);
  }
  // Type 3 goes with value.f and type 2, in the helper below, with value.i; the two must match.
  static TorsaCore_Param_Value f(float x) {
    TorsaCore_Param_Value v{};
    v.type = 3;
    v.value.f = x;
    return v;
  }
  static TorsaCore_Param_Value i(int32_t x) {
    TorsaCore_Param_Value v{};
    v.type = 2;
    v.value.i = x;
    return v;
  }
};

TEST_F(CabinetBlocks, ParameterIndicesComeFromTheHalfsModel) {
  TorsaCore_Cab_Param_Indices at{};
  ASSERT_EQ(flow_readCabParamIndices(instance(), &slot, 0, &at), TORSACORE_OK);
  EXPECT_EQ(at.mic, 0);
  EXPECT_EQ(at.distance, 1);
  EXPECT_EQ(at.position, 2);
  EXPECT_EQ(at.angle, 3);
  EXPECT_EQ(at.target, 4);
  // A plain slot has no block; a single model has no second half.
  const TorsaCore_Location empty = {TORSACORE_LOC_SLOT, 5};
  EXPECT_LT(flow_readCabParamIndices(instance(), &empty, 0, &at), 0);
  EXPECT_LT(flow_readCabParamIndices(instance(), &slot, 1, &at), 0);
}

TEST_F(CabinetBlocks, RefreshSendsTheResponseOfTheBlocksParameters) {
  ASSERT_EQ(flow_refreshCabResponse(instance(), &cab, 0, &slot), TORSACORE_OK);
  EXPECT_EQ(instance()->cabResponse.count, CABPKG_TAPS);
  // The defaults: microphone 0, the first distance, position 1, angle 0.
  EXPECT_EQ(response(), expected(0.0f, 1.0f, 0.0f, 0));
  // Sample 0 of response r in the labelled grid is exactly r, so this value names the response in
  // use: number 0.
  EXPECT_FLOAT_EQ(response()[0], 0.0f);
}

TEST_F(CabinetBlocks, WritingAShapingParameterRefreshes) {
  ASSERT_EQ(set(1, f(1.0f)), TORSACORE_OK);  // the last distance
  EXPECT_EQ(response(), expected(1.0f, 1.0f, 0.0f, 0));
  // The last distance is step 6 and a distance step spans 24 responses, so sample 0 reads 6 * 24 =
  // 144.
  EXPECT_FLOAT_EQ(response()[0], 6 * 24.0f);
  ASSERT_EQ(set(0, i(3)), TORSACORE_OK);
  // A microphone spans 7 * 24 = 168 responses, so microphone 3 at the last distance gives 504 +
  // 144 = 648. An angle of 45 then moves on by one response, to 649.
  EXPECT_FLOAT_EQ(response()[0], 3 * 168 + 6 * 24.0f);
  ASSERT_EQ(set(3, f(45.0f)), TORSACORE_OK);
  EXPECT_FLOAT_EQ(response()[0], 3 * 168 + 6 * 24 + 1.0f);
  ASSERT_EQ(set(2, f(12.0f)), TORSACORE_OK);
  EXPECT_EQ(response(), expected(1.0f, 12.0f, 45.0f, 3));
}

TEST_F(CabinetBlocks, SuppressionAndMissingGridsKeepThePreviousResponse) {
  // Moves away from the default first, so that a kept response can be told from a reset one.
  ASSERT_EQ(set(1, f(0.5f)), TORSACORE_OK);
  std::vector<float> before = response();
  instance()->suppressCabRefresh = 1;
  // While refreshes are suppressed the write still succeeds; only the response is left as it was.
  ASSERT_EQ(set(1, f(1.0f)), TORSACORE_OK);
  EXPECT_EQ(response(), before);
  instance()->suppressCabRefresh = 0;

  // A cabinet the package lacks: the write stands, the response stays.
  cabpkg_free(cabworld::kCabinet);
  ASSERT_EQ(set(0, i(4)), TORSACORE_OK);
  EXPECT_EQ(response(), before);
  // The parameter write above returned OK although no response could be made; calling the refresh
  // directly is what brings the error out.
  EXPECT_EQ(flow_refreshCabResponse(instance(), &cab, 0, &slot), TORSACORE_E_UNSUPPORTED);
  EXPECT_EQ(response(), before);
  TorsaCore_Param_Id id{-2, 0, 0};
  TorsaCore_Param_Value back{};
  ASSERT_EQ(yq_getParameter(index, kPosition, &id, &back), TORSACORE_OK);
  EXPECT_EQ(back.value.i, 4);
}

TEST_F(CabinetBlocks, OtherModelsAreNotRefreshed) {
  TorsaCore_Model_Record plain{};
  TorsaCore_Model_Ref ref{0, 28, -1};  // model 413
  ASSERT_EQ(flow_parseModelRef(&ref, &plain), TORSACORE_OK);
  const TorsaCore_Location other = {TORSACORE_LOC_SLOT, 4};
  ASSERT_EQ(flow_setModelAt(instance(), &other, &plain, false), TORSACORE_OK);
  EXPECT_FALSE(flow_halfIsCabinet(&plain, 0));
  EXPECT_TRUE(flow_halfIsCabinet(&cab, 0));
  EXPECT_FALSE(flow_halfIsCabinet(&cab, 1));
  // A marker: a refresh would set count to CABPKG_TAPS, so finding 7 at the end shows that none
  // ran for the plain model.
  instance()->cabResponse.count = 7;
  EXPECT_LT(flow_refreshCabResponse(instance(), &plain, 0, &other), 0);
  TorsaCore_Param_Id id{-2, 1, 0};
  TorsaCore_Param_Value v = f(3.0f);
  ASSERT_EQ(yq_setParameter(index, 5, &id, &v), TORSACORE_OK);
  EXPECT_EQ(instance()->cabResponse.count, 7);
}

}  // namespace

namespace {

using CabinetGrids = enginerig::EngineFixture;

TEST_F(CabinetGrids, InstancesShareTheGridsTheFirstOneLoadedUntilTheEngineStops) {
  cabworld::Source first, second;
  int32_t a = -1, b = -1;
  ASSERT_EQ(yq_create(&first.source, &a), TORSACORE_OK);
  const float* grid = cabpkg_grid(cabworld::kCabinet);
  ASSERT_NE(grid, nullptr);
  // The package holds cabinet 0 only, so cabinet 1 has no grid.
  EXPECT_EQ(cabpkg_grid(1), nullptr);
  // Repeated creating and releasing must neither replace the shared grid nor free it while the
  // first instance still uses it.
  for (int32_t round = 0; round < 3; ++round) {
    ASSERT_EQ(yq_create(&second.source, &b), TORSACORE_OK);
    EXPECT_EQ(cabpkg_grid(cabworld::kCabinet), grid);
    ASSERT_EQ(yq_release(b), TORSACORE_OK);
  }
  ASSERT_EQ(yq_release(a), TORSACORE_OK);
  EXPECT_EQ(cabpkg_grid(cabworld::kCabinet), grid);  // the engine still runs
  // Stopping the engine is what frees the grids. TearDown then sees that it no longer runs and
  // skips its own exit.
  ASSERT_EQ(yq_exit(1), TORSACORE_OK);
  EXPECT_EQ(cabpkg_grid(cabworld::kCabinet), nullptr);
}

TEST_F(CabinetGrids, AnInstanceWithoutPackageOpensAndItsCabinetsKeepNoResponse) {
  cabworld::Source host;
  // Must be cleared before the create, since the source hands out the package according to this
  // flag.
  host.withPackage = false;
  int32_t index = -1;
  ASSERT_EQ(yq_create(&host.source, &index), TORSACORE_OK);
  EXPECT_EQ(cabpkg_grid(cabworld::kCabinet), nullptr);
  TorsaCore_Model_Record cab{};
  TorsaCore_Model_Ref ref{0, cabworld::kCabCatalogIndex, -1};
  ASSERT_EQ(flow_parseModelRef(&ref, &cab), TORSACORE_OK);
  const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, 0};
  // The block is placed; only its response cannot be made.
  EXPECT_EQ(flow_setModelAt(inst_at(index), &slot, &cab, false), TORSACORE_E_UNSUPPORTED);
  // A negative result from flow_setModelAt therefore does not mean that nothing changed: the slot
  // has its block.
  EXPECT_NE(inst_at(index)->slots[0].blockIndex, -1);
  EXPECT_EQ(flow_refreshCabResponse(inst_at(index), &cab, 0, &slot), TORSACORE_E_UNSUPPORTED);
  EXPECT_EQ(inst_at(index)->cabResponse.count, 0);
  // A preset holding the cabinet still loads.
  std::vector<uint8_t> image(TORSACORE_PRESET_IMAGE_BYTES);
  auto* preset = reinterpret_cast<TorsaCore_Preset_Image*>(image.data());
  // The image is written from this same instance, so it carries the cabinet in slot 0 that the
  // load has to bring back.
  ASSERT_EQ(yq_writePreset(index, preset, image.size()), TORSACORE_OK);
  EXPECT_EQ(yq_loadPreset(index, preset, image.size(), 1), TORSACORE_OK);
  EXPECT_EQ(inst_at(index)->slots[0].model.primaryIndex, cabworld::kCabCatalogIndex);
}

}  // namespace
