/*
 * Checks the flow layer's read functions, and a few instance queries, on a freshly created
 * instance. Tests often write a field of the instance directly and then see what the accessor
 * makes of it, so they depend on the instance's starting state and on the order of their own
 * steps. A DSP spans 20 positions and 16 slots, which is why slot and position numbers drift apart
 * on DSP 1.
 */
#include <gtest/gtest.h>

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine_rig.h"

namespace {

struct FlowAccessors : enginerig::EngineFixture {
  int32_t index = -1;
  void SetUp() override {
    EngineFixture::SetUp();
    index = create();
  }
  TorsaCore_Instance* instance() { return inst_at(index); }
};

TEST_F(FlowAccessors, SplitAndJoinPositions) {
  TorsaCore_Instance* in = instance();
  // With no slot set, the split counts as standing at its path B input, 20 + 10 = 30 on DSP 1, and
  // the join at its path B output, 19 on DSP 0.
  EXPECT_EQ(flow_splitPosition(in, 1), 30);
  EXPECT_EQ(flow_joinPosition(in, 0), 19);
  in->splitSlot[1] = 19;
  in->joinSlot[0] = 5;
  // Slot 19 is number 3 of DSP 1, as 19 - 16 = 3, and slots begin one position after the input: 20
  // + 1 + 3 = 24.
  EXPECT_EQ(flow_splitPosition(in, 1), 24);
  EXPECT_EQ(flow_joinPosition(in, 0), 6);
  TorsaCore_Location at;
  TorsaCore_Model_Record model;
  ASSERT_EQ(flow_readSplit(in, 1, &at, &model), TORSACORE_OK);
  EXPECT_EQ(at.kind, TORSACORE_LOC_SLOT);
  EXPECT_EQ(at.index, 19);
  // DSP 0 still has no split slot. That is no error: the call succeeds and gives a location of
  // kind none with index -1.
  ASSERT_EQ(flow_readSplit(in, 0, &at, &model), TORSACORE_OK);
  EXPECT_EQ(at.kind, TORSACORE_LOC_NONE);
  EXPECT_EQ(at.index, -1);
  EXPECT_EQ(flow_readJoin(in, 2, &at, &model), TORSACORE_E_BAD_ARG);
}

TEST_F(FlowAccessors, RecordsAndReferences) {
  TorsaCore_Instance* in = instance();
  TorsaCore_Model_Record model;
  const TorsaCore_Location bad = {9, 0};
  EXPECT_EQ(flow_readModelRecord(in, &bad, &model), TORSACORE_E_BAD_KIND);
  const TorsaCore_Location inputB = {TORSACORE_LOC_INPUT, 1};
  ASSERT_EQ(flow_readModelRecord(in, &inputB, &model), TORSACORE_OK);
  TorsaCore_Model_Ref ref{};
  flow_modelRefFromRecord(&model, &ref);
  int32_t primary = ref.primary;
  EXPECT_EQ(primary, in->inputs[1].model.primaryIndex);
  // Starts at a value no catalog entry has, so a call that wrote nothing would be noticed.
  int32_t catalogIndex = -9;
  ASSERT_EQ(flow_readCatalogIndex(in, &inputB, true, &catalogIndex), TORSACORE_OK);
  EXPECT_EQ(catalogIndex, primary);
  TorsaCore_Location location;
  EXPECT_EQ(flow_decodeModelRef(40, &ref, &location, &model), TORSACORE_E_BAD_POSITION);
  EXPECT_EQ(flow_decodeModelRef(3, &ref, nullptr, &model), TORSACORE_E_BAD_ARG);
  TorsaCore_Location looper{3, 3};
  // With no looper placed the result is 0 and the kind is reset, but the index keeps the caller's
  // 3, so only the kind tells whether the location can be used.
  EXPECT_EQ(flow_looperLocation(in, &looper), 0);
  EXPECT_EQ(looper.kind, TORSACORE_LOC_NONE);
  EXPECT_EQ(looper.index, 3);
}

TEST_F(FlowAccessors, TempoRecordsAndEngineReads) {
  TorsaCore_Instance* in = instance();
  in->globalValues.globalTempo.value.f = 90.0f;
  // Pointers are compared, not values: the accessor must return the instance's own record. A new
  // instance follows the global tempo until the flag is cleared.
  EXPECT_EQ(flow_activeTempo(in), &in->globalValues.globalTempo);
  in->globalValues.useGlobalTempo = 0;
  EXPECT_EQ(flow_activeTempo(in), flow_presetTempo(in));
  // The copy works while the global tempo is switched off, and it overwrites the preset's tempo
  // with 90.
  ASSERT_EQ(flow_copyGlobalTempo(in), TORSACORE_OK);
  EXPECT_FLOAT_EQ(flow_presetTempo(in)->value.f, 90.0f);
  int32_t length = 0;
  ASSERT_EQ(flow_engineBlockLength(in, &length), TORSACORE_OK);
  EXPECT_EQ(length, 16);
  int32_t code = 9;
  // The cost is the return value and the error goes through code, so a cost of 0 needs code to be
  // understood. Starting code at 9 shows that success writes it too.
  EXPECT_GE(flow_dspCost(in, 0, &code), 1500);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(flow_dspCost(in, 2, &code), 0);
  EXPECT_EQ(code, TORSACORE_E_BAD_ARG);
  EXPECT_TRUE(inst_isCreated(index));
  EXPECT_FALSE(inst_isBusy(index));
  EXPECT_FALSE(inst_isBusy(200));
  EXPECT_FALSE(inst_isCreated(-1));
  EXPECT_FALSE(inst_isCreated(index + 1));
}

}  // namespace
