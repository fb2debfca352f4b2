// The catalogue holds no looper model (kind 22), so no entry can place one;
// where a test needs a looper it marks a placed block's slot as the
// looper's, as a preset or the clipboard would leave it.
#include <gtest/gtest.h>

#include "engine/interface/flow/flow_layer.h"
#include "model_rig.h"

namespace {

using namespace modelrig;

using LooperEntries = ModelFixture;

// Both out values start at numbers the calls would not give, so the checks can tell a write from
// no write: yq_getLooper succeeds and overwrites them with position 40 and an empty model, while
// yq_hasLooper returns false and leaves the 5 alone.
TEST_F(LooperEntries, WithoutALooper) {
  TorsaCore_Flow_Pos position = 5;
  TorsaCore_Model_Ref model{9, 9, 9};
  ASSERT_EQ(yq_getLooper(index, &position, &model), TORSACORE_OK);
  EXPECT_EQ(position, 40);
  EXPECT_EQ(+model.dual, 0);
  EXPECT_EQ(+model.primary, -1);
  EXPECT_EQ(+model.secondary, -1);
  position = 5;
  EXPECT_FALSE(yq_hasLooper(index, &position));
  EXPECT_EQ(position, 5);
  EXPECT_EQ(yq_getLooper(index, nullptr, &model), TORSACORE_E_BAD_ARG);
  EXPECT_TRUE(events().empty());
}

// Each refused call must leave no event and slot 3 empty. A model index of -1 takes the clearing
// path instead, where the position does not count: 45 is refused with MODEL_A but accepted here,
// and the report comes even though no looper stood.
TEST_F(LooperEntries, SetLooperPlacesNothingAndClearsWithoutAModel) {
  struct {
    int32_t position;
    TorsaCore_Model_Ref model;
    int32_t result;
  } cases[] = {
      {3, ref(MODEL_A), TORSACORE_E_WRONG_KIND},  // no position decodes to the looper's place
      {3, TorsaCore_Model_Ref{1, MODEL_A, MODEL_B}, TORSACORE_E_WRONG_KIND},
      {45, ref(MODEL_A), TORSACORE_E_BAD_POSITION},
      {3, ref(73), TORSACORE_E_BAD_MODEL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(yq_setLooper(index, c.position, &c.model), c.result) << c.position;
    EXPECT_TRUE(events().empty());
  }
  EXPECT_EQ(modelAt(3), -1);
  EXPECT_EQ(yq_setLooper(index, 3, nullptr), TORSACORE_E_BAD_ARG);
  TorsaCore_Model_Ref none = ref(-1);
  ASSERT_EQ(yq_setLooper(index, 45, &none), TORSACORE_OK);
  EXPECT_EQ(taken(), (Reports{{5, 16, 0}}));
}

// The quiet variant differs only in the missing event: the block leaves its slot and looperSlot
// goes back to -1 as well.
TEST_F(LooperEntries, ClearingWithoutReportKeepsQuiet) {
  place(3, MODEL_A);
  // Slots count from 0 and positions from 1, so slot 2 is position 3.
  instance()->looperSlot = 2;
  TorsaCore_Flow_Pos position = -1;
  ASSERT_TRUE(yq_hasLooper(index, &position));
  EXPECT_EQ(position, 3);
  TorsaCore_Model_Ref model{};
  ASSERT_EQ(yq_getLooper(index, &position, &model), TORSACORE_OK);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(+model.primary, MODEL_A);
  ASSERT_EQ(yq_clearLooperDontNotify(index), TORSACORE_OK);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(instance()->looperSlot, -1);
  EXPECT_EQ(modelAt(3), -1);
  EXPECT_FALSE(yq_hasLooper(index, &position));
}

TEST_F(LooperEntries, ClearingTheOnlyPathBBlockReportsTheBranchPoints) {
  place(3, MODEL_A);
  ASSERT_EQ(yq_moveModel(index, 3, 13), TORSACORE_OK);
  // Drops the reports of the move, so that taken() holds only those of the clearing.
  events().clear();
  // Two positions lie between the paths' slots: 10 + 2 * (10 / 8) + 1 = 13, the place just moved
  // to.
  instance()->looperSlot = 10;
  ASSERT_EQ(yq_clearLooper(index), TORSACORE_OK);
  EXPECT_EQ(taken(), (Reports{{5, 16, 0}, {4, 7, 10}, {4, 8, 19}}));
  EXPECT_EQ(instance()->looperSlot, -1);
}

TEST_F(LooperEntries, PlacingMovesTheLooperThatStandsElsewhere) {
  place(3, MODEL_A);
  instance()->looperSlot = 2;
  // A copy, since placing empties slot 2; it is used again for the last placement.
  TorsaCore_Model_Record model = instance()->slots[2].model;
  const TorsaCore_Location target = {TORSACORE_LOC_SLOT, 6};
  ASSERT_EQ(flow_placeLooper(instance(), &target, &model), TORSACORE_OK);
  EXPECT_EQ(instance()->looperSlot, 6);
  EXPECT_EQ(modelAt(7), MODEL_A);
  EXPECT_EQ(modelAt(3), -1);
  // A model without catalog index takes it out.
  TorsaCore_Model_Record none;
  model_clearRecord(&none);
  ASSERT_EQ(flow_placeLooper(instance(), &target, &none), TORSACORE_OK);
  EXPECT_EQ(instance()->looperSlot, -1);
  EXPECT_EQ(modelAt(7), -1);
  // A first placement starts switched off.
  ASSERT_EQ(flow_placeLooper(instance(), &target, &model), TORSACORE_OK);
  uint8_t bypassed = 0;
  ASSERT_EQ(yq_getBypass(index, 7, &bypassed), TORSACORE_OK);
  EXPECT_EQ(bypassed, 1);
}

}  // namespace
