/*
 * Drives the calls that set, move, clear and query models on an open instance, and checks both the
 * resulting layout and the events the host hears. A test usually places blocks, makes one call and
 * compares the event log, either entry by entry through events() or as a whole through taken(),
 * which also empties it. Leftover events would break the next comparison, so the log has to be
 * emptied between steps. Positions 0 to 19 belong to DSP 0 and 20 to 39 to DSP 1, with path A's
 * input at the start of each DSP and path B's input ten further on.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/interface/flow/flow_layer.h"
#include "model_rig.h"

namespace {

using modelrig::Reports;
using modelrig::events;
using modelrig::ref;
using modelrig::settles;
using namespace modelrig;

using ModelEntries = ModelFixture;

TEST_F(ModelEntries, SetModelRequestsThenReportsAndResetsTheFavourite) {
  TorsaCore_Model_Ref r = ref(MODEL_A);
  ASSERT_EQ(yq_setModel(index, 3, &r), TORSACORE_OK);
  // The request is reported before the result, so a host can show the wanted model ahead of the
  // placement.
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[0].code, TORSACORE_EV_MODEL_REQUESTED);
  EXPECT_EQ(events()[0].word(0), 3);
  EXPECT_EQ(events()[0].word(8), MODEL_A);
  EXPECT_EQ(events()[0].word(12), -1);
  EXPECT_EQ(events()[1].code, TORSACORE_EV_MODEL_SET);
  EXPECT_EQ(events()[1].word(0), 3);
  EXPECT_EQ(events()[1].byte(4), 255);
  events().clear();
  EXPECT_EQ(modelAt(3), MODEL_A);

  ASSERT_EQ(yq_setModelFavoriteIdx(index, 3, 7), TORSACORE_OK);
  int32_t favourite = 0;
  ASSERT_EQ(yq_getModelFavoriteIdx(index, 3, &favourite), TORSACORE_OK);
  EXPECT_EQ(favourite, 7);
  // The same model again, without reload: reported, but the block stays.
  int32_t block = instance()->slots[2].blockIndex;
  settles() = 0;
  ASSERT_EQ(yq_setModel(index, 3, &r), TORSACORE_OK);
  EXPECT_EQ(taken(), (Reports{{5, 47, 3}, {5, 10, 3}}));
  EXPECT_EQ(instance()->slots[2].blockIndex, block);
  // No settle took place, which together with the unchanged block index shows that nothing was
  // rebuilt.
  EXPECT_EQ(settles(), 0);
  ASSERT_EQ(yq_getModelFavoriteIdx(index, 3, &favourite), TORSACORE_OK);
  // Setting a model drops the favourite 7 to -1 even when the model is the one already there. A
  // host that wants to keep it must set it again afterwards.
  EXPECT_EQ(favourite, -1);
  ASSERT_EQ(yq_setModelAllowReload(index, 3, &r), TORSACORE_OK);
  EXPECT_EQ(taken(), (Reports{{5, 47, 3}, {5, 10, 3}}));
  EXPECT_EQ(modelAt(3), MODEL_A);

  // The input position holds no favourite but is a valid question, answered with -1; position 45
  // lies outside the flow and is refused.
  ASSERT_EQ(yq_getModelFavoriteIdx(index, 0, &favourite), TORSACORE_OK);
  EXPECT_EQ(favourite, -1);
  EXPECT_EQ(yq_getModelFavoriteIdx(index, 45, &favourite), TORSACORE_E_BAD_POSITION);
  EXPECT_EQ(yq_setModelFavoriteIdx(index, 45, 1), TORSACORE_E_BAD_POSITION);
}

TEST_F(ModelEntries, RefusedPlacementsReportNothing) {
  struct {
    int32_t position;
    TorsaCore_Model_Ref model;
    int32_t result;
  } cases[] = {
      {45, ref(MODEL_A), TORSACORE_E_BAD_POSITION},
      {-1, ref(MODEL_A), TORSACORE_E_BAD_POSITION},
      {3, ref(73), TORSACORE_E_BAD_MODEL},
      {0, ref(INPUT_MODEL), TORSACORE_E_WRONG_KIND},  // inputs come with the routing entries
      {3, ref(SPLIT_MODEL), TORSACORE_E_WRONG_KIND},  // a split model is no block
      {9, ref(MODEL_A), TORSACORE_E_WRONG_KIND},      // nor is a block an output
  };
  for (const auto& c : cases) {
    // The log stays empty, without even the request event, so the arguments are checked before
    // anything is reported.
    EXPECT_EQ(yq_setModel(index, c.position, &c.model), c.result) << c.position;
    EXPECT_TRUE(events().empty()) << c.position;
  }
  EXPECT_EQ(yq_setModel(index, 3, nullptr), TORSACORE_E_BAD_ARG);
}

TEST_F(ModelEntries, SplitModelAtThePathBInputChangesTheSplitType) {
  // The path B input accepts a split model as a change of split type: model 5 reads back as type
  // 5, and one branch event replaces the usual request and set pair.
  TorsaCore_Model_Ref r = ref(5);
  ASSERT_EQ(yq_setModel(index, 10, &r), TORSACORE_OK);
  EXPECT_EQ(taken(), (Reports{{4, 7, 10}}));
  int32_t type = 0;
  ASSERT_EQ(yq_getSplitType(index, 0, &type), TORSACORE_OK);
  EXPECT_EQ(type, 5);
}

TEST_F(ModelEntries, ChecksAnswerTrueWithACodeForBadArguments) {
  place(3, MODEL_A);
  struct {
    int32_t position;
    TorsaCore_Model_Ref model;
    bool loadable;
    int32_t code;
  } cases[] = {
      {45, ref(MODEL_A), true, TORSACORE_E_BAD_POSITION},  // the argument quirk hosts rely on
      {3, ref(73), true, TORSACORE_E_BAD_MODEL},
      {0, ref(MODEL_B), true, TORSACORE_E_WRONG_KIND},
      {4, ref(MODEL_B), true, TORSACORE_OK},
      {3, ref(-1), true, TORSACORE_E_WRONG_KIND},  // no model has no kind
  };
  for (const auto& c : cases) {
    // Starting from 99, which no case expects, shows that the call writes the code on success as
    // well as on refusal.
    int32_t code = 99;
    // The answer is true in all these cases, so a caller must read the code to tell a loadable
    // model from a refused argument.
    EXPECT_EQ(yq_isLoadable(index, c.position, &c.model, &code), c.loadable) << c.position;
    EXPECT_EQ(code, c.code) << c.position;
  }
  int32_t code = 99;
  TorsaCore_Model_Ref a = ref(MODEL_A);
  // This check answers false for a bad position, unlike the loadable and moveable checks, which
  // answer true with the same code.
  EXPECT_FALSE(yq_isCompatible(index, 45, &a, &code));
  EXPECT_EQ(code, TORSACORE_E_BAD_POSITION);
  EXPECT_TRUE(yq_isCompatible(index, 13, &a, &code));
  EXPECT_EQ(code, TORSACORE_OK);
  EXPECT_FALSE(yq_isCompatible(index, 0, &a, &code));
  EXPECT_EQ(code, TORSACORE_E_WRONG_KIND);

  EXPECT_TRUE(yq_isMoveable(index, 3, 45, &code));
  EXPECT_EQ(code, TORSACORE_E_BAD_POSITION);
  EXPECT_TRUE(yq_isMoveable(index, 3, 7, &code));
  EXPECT_EQ(code, TORSACORE_OK);
  EXPECT_FALSE(yq_isMoveable(index, 3, 0, &code));  // the input holds its block
  EXPECT_EQ(code, TORSACORE_E_WRONG_KIND);
  EXPECT_TRUE(events().empty());
}

TEST_F(ModelEntries, OneStepMovesAndTheirEnds) {
  // Position 0 has nothing to its left and 39 nothing to its right, so the steps are refused
  // without a report.
  EXPECT_EQ(yq_moveModelLeft(index, 0), TORSACORE_E_BAD_POSITION);
  EXPECT_EQ(yq_moveModelRight(index, 39), TORSACORE_E_BAD_POSITION);
  EXPECT_TRUE(events().empty());
  // Slot 2 to slot 5 is three steps, each between a mute and an unmute.
  place(3, MODEL_A);
  settles() = 0;
  // The block is at 3, 4 and then 5 when each step starts, and the event's first word gives that
  // starting position.
  for (int32_t p = 3; p < 6; ++p) ASSERT_EQ(yq_moveModelRight(index, p), TORSACORE_OK);
  EXPECT_EQ(settles(), 3);
  EXPECT_EQ(taken(), (Reports{{5, 13, 3}, {5, 13, 4}, {5, 13, 5}}));
  EXPECT_EQ(modelAt(6), MODEL_A);
  EXPECT_EQ(modelAt(3), -1);
  EXPECT_EQ(yq_moveModelLeft(index, 6), TORSACORE_OK);
  // The second word gives the destination: the step left from 6 ends at 5.
  EXPECT_EQ(events()[0].word(4), 5);
  EXPECT_EQ(modelAt(5), MODEL_A);
  events().clear();
  // An empty slot moves nothing and says so.
  EXPECT_EQ(yq_moveModelRight(index, 2), TORSACORE_OK);
  EXPECT_EQ(taken(), (Reports{{5, 13, 2}}));
}

TEST_F(ModelEntries, TheSameMoveWithinAPathTakesThreeSteps) {
  place(3, MODEL_A);
  const TorsaCore_Location s2 = {TORSACORE_LOC_SLOT, 2};
  const TorsaCore_Location s5 = {TORSACORE_LOC_SLOT, 5};
  settles() = 0;
  // The internal move takes slots, not positions: slots 2 and 5 are positions 3 and 6. Three
  // settles show that it goes through the same single steps as three calls to the right.
  ASSERT_EQ(flow_moveWithinDsp(instance(), &s2, &s5), TORSACORE_OK);
  EXPECT_EQ(settles(), 3);
  EXPECT_EQ(modelAt(6), MODEL_A);
}

// DSP 0 with path B holding MODEL_A at slot 10: the split after slot 1, the
// join at the path A output.
struct ModelBranches : ModelFixture {
  void SetUp() override {
    ModelFixture::SetUp();
    place(3, MODEL_A);
    // Position 13 is slot 10 on path B. Placing the first block there opens the branch, so the
    // move is followed by events for the split at 3, the join at 9 and the changed topology.
    ASSERT_EQ(yq_moveModel(index, 3, 13), TORSACORE_OK);
    // Besides checking the setup, this empties the log for the test that follows.
    ASSERT_EQ(taken(), (Reports{{5, 13, 3}, {4, 7, 3}, {4, 8, 9}, {4, 9, 0}}));
  }
};

TEST_F(ModelBranches, AMoveToPathBGivesTheDspItsSplitAndJoin) {
  EXPECT_EQ(modelAt(13), MODEL_A);
  EXPECT_EQ(modelAt(3), -1);
  int32_t topology = -1;
  ASSERT_EQ(yq_getFlowTopology(index, 0, &topology), TORSACORE_OK);
  EXPECT_EQ(topology, 1);
  EXPECT_EQ(yq_getFlowTopology(index, 2, &topology), TORSACORE_E_UNSUPPORTED);
  TorsaCore_Flow_Pos split = -1;
  TorsaCore_Model_Ref model{};
  ASSERT_EQ(yq_getSplit(index, 0, &split, &model), TORSACORE_OK);
  EXPECT_EQ(split, 3);
}

TEST_F(ModelBranches, ARefusedStepMovesTheSplitInstead) {
  place(2, MODEL_B);  // slot 1, before the split
  place(3, MODEL_C);  // slot 2, just after it
  // The split lies between positions 2 and 3, so this step would carry the block across it. The
  // call returns OK and reports a move, yet the block stays; a caller has to use the split event
  // or read the model back.
  ASSERT_EQ(yq_moveModelRight(index, 2), TORSACORE_OK);
  // The block keeps its slot; the split goes before it.
  EXPECT_EQ(taken(), (Reports{{5, 13, 2}, {4, 7, 2}}));
  EXPECT_EQ(events().size(), 0u);
  EXPECT_EQ(modelAt(2), MODEL_B);
  EXPECT_EQ(modelAt(3), MODEL_C);
  // Split slot 1 is position 2. Both blocks now lie behind the split, so the repeated step can
  // exchange them.
  EXPECT_EQ(instance()->splitSlot[0], 1);
  // Now the step goes through.
  ASSERT_EQ(yq_moveModelRight(index, 2), TORSACORE_OK);
  EXPECT_EQ(taken(), (Reports{{5, 13, 2}}));
  EXPECT_EQ(modelAt(3), MODEL_B);
  EXPECT_EQ(modelAt(2), MODEL_C);
}

TEST_F(ModelBranches, AnExchangeBetweenPathsReportsWhereEveryPositionWent) {
  place(3, MODEL_C);
  ASSERT_EQ(yq_moveModel(index, 3, 13), TORSACORE_OK);
  ASSERT_EQ(events().size(), 1u);
  const Event& e = events()[0];
  EXPECT_EQ(e.code, TORSACORE_EV_MODELS_MOVED);
  for (int32_t j = 0; j < TORSACORE_FLOW_POSITIONS; ++j) {
    // The event holds one word for each old position, giving the new one: 3 goes to 13, and the
    // block found there is pushed to 14. The empty 14 still maps to itself, so two entries name 14
    // and none names 3; the table cannot be inverted.
    int32_t expected = j == 3 ? 13 : j == 13 ? 14 : j;
    EXPECT_EQ(e.word(4 * j), expected) << j;
  }
  EXPECT_EQ(modelAt(13), MODEL_C);
  EXPECT_EQ(modelAt(14), MODEL_A);
  EXPECT_EQ(modelAt(3), -1);
}

TEST_F(ModelBranches, AnExchangeThatEmptiesPathBReportsTheCollapse) {
  place(3, MODEL_C);
  ASSERT_EQ(yq_moveModel(index, 13, 3), TORSACORE_OK);
  ASSERT_EQ(events().size(), 4u);
  EXPECT_EQ(events()[0].code, TORSACORE_EV_MODELS_MOVED);
  EXPECT_EQ(events()[0].word(4 * 13), 3);
  EXPECT_EQ(modelAt(3), MODEL_A);
  // Where the displaced block lands is taken from the event and not fixed here; it must differ
  // from 3, which the moved block now holds.
  EXPECT_EQ(modelAt(events()[0].word(4 * 3)), MODEL_C);
  EXPECT_NE(events()[0].word(4 * 3), 3);
  // The exchange event is checked already. Without it, the log holds just the collapse: split back
  // at 10, join back at 19, and the topology change.
  events().erase(events().begin());
  EXPECT_EQ(taken(), (Reports{{4, 7, 10}, {4, 8, 19}, {4, 9, 0}}));
}

TEST_F(ModelBranches, ClearingReportsOnlyTheBranchChangesThatHappened) {
  place(5, MODEL_B);
  ASSERT_EQ(yq_clearModel(index, 5), TORSACORE_OK);
  // Path B still has its block at 13, so the branch is unchanged and the clear is reported alone.
  EXPECT_EQ(taken(), (Reports{{5, 14, 5}}));
  // The last block of path B takes the path with it.
  ASSERT_EQ(yq_clearModel(index, 13), TORSACORE_OK);
  ASSERT_EQ(events().size(), 4u);
  // The third word names the removed model, which can no longer be read from the position. This
  // has to come before taken() empties the log.
  EXPECT_EQ(events()[0].word(8), MODEL_A);
  EXPECT_EQ(taken(), (Reports{{5, 14, 13}, {4, 7, 10}, {4, 8, 19}, {4, 9, 0}}));
  EXPECT_EQ(modelAt(13), -1);
  int32_t topology = -1;
  ASSERT_EQ(yq_getFlowTopology(index, 0, &topology), TORSACORE_OK);
  EXPECT_EQ(topology, 0);
  EXPECT_EQ(yq_clearModel(index, 40), TORSACORE_E_BAD_POSITION);
}

TEST_F(ModelBranches, AMoveToTheOtherDspRebuildsTheBlockThere) {
  TorsaCore_Param_Id id{0, 0, 0};
  TorsaCore_Param_Value v{};
  ASSERT_EQ(yq_getParameter(index, 13, &id, &v), TORSACORE_OK);
  // A value that differs from the one the block had, so a block rebuilt with its initial settings
  // would not pass the comparison at position 24.
  v.value.f += 0.125f;
  ASSERT_EQ(yq_setParameter(index, 13, &id, &v), TORSACORE_OK);
  ASSERT_EQ(yq_setBypass(index, 13, 1), TORSACORE_OK);
  // Drops whatever the parameter and bypass calls reported, so the comparison below sees the move
  // alone.
  events().clear();
  ASSERT_EQ(yq_moveModel(index, 13, 24), TORSACORE_OK);
  // Path B of DSP 0 went with its only block.
  EXPECT_EQ(taken(), (Reports{{5, 13, 13}, {4, 7, 10}, {4, 8, 19}, {4, 9, 0}}));
  EXPECT_EQ(modelAt(24), MODEL_A);
  TorsaCore_Param_Value moved{};
  ASSERT_EQ(yq_getParameter(index, 24, &id, &moved), TORSACORE_OK);
  EXPECT_FLOAT_EQ(moved.value.f, v.value.f);
  uint8_t bypassed = 0;
  ASSERT_EQ(yq_getBypass(index, 24, &bypassed), TORSACORE_OK);
  EXPECT_EQ(bypassed, 1);
  int32_t code = 99;
  EXPECT_GE(yq_getDspFlowUsage(index, 1, &code), 0);
  EXPECT_EQ(code, TORSACORE_OK);
  // An error also returns 0, which a valid usage may be too; the code tells the two apart.
  EXPECT_EQ(yq_getDspFlowUsage(index, 2, &code), 0);
  EXPECT_EQ(code, TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_getDspFlowUsage(120, 0, &code), 0);
  EXPECT_EQ(code, TORSACORE_E_NOT_CREATED);
}

TEST_F(ModelEntries, AGeneralMoveCarriesTheStoredSettings) {
  place(3, MODEL_STEREO);
  TorsaCore_Param_Id setting{0, 0, 1};
  TorsaCore_Param_Value v{};
  ASSERT_EQ(yq_getParameter(index, 3, &setting, &v), TORSACORE_OK);
  TorsaCore_Param_Value changed = v;
  // The setting may be a flag or an integer. Either way it is changed from what the placed block
  // had, so a match after the move shows it was carried over.
  if (changed.type == 1) {
    changed.value.b = changed.value.b ? 0 : 1;
  } else {
    changed.value.i += 1;
  }
  ASSERT_EQ(yq_setParameter(index, 3, &setting, &changed), TORSACORE_OK);
  ASSERT_EQ(yq_moveModel(index, 3, 27), TORSACORE_OK);
  TorsaCore_Param_Value moved{};
  ASSERT_EQ(yq_getParameter(index, 27, &setting, &moved), TORSACORE_OK);
  EXPECT_EQ(moved.type, changed.type);
  // Comparing the four raw bytes of the value works for both types without a second branch.
  EXPECT_EQ(std::memcmp(moved.value.bytes, changed.value.bytes, 4), 0);
}

TEST_F(ModelBranches, ResetsCopyTheTempoAndReportOnce) {
  TorsaCore_Param_Value tempo{};
  tempo.type = 3;
  tempo.value.f = 133.0f;
  ASSERT_EQ(yq_setGlobalParameter(index, 15, &tempo), TORSACORE_OK);
  events().clear();
  // Both DSPs are reset by this call, but the host hears one event.
  ASSERT_EQ(yq_resetSignalFlows(index), TORSACORE_OK);
  EXPECT_EQ(taken(), (Reports{{1, 3, 0}}));
  TorsaCore_Param_Value preset{};
  ASSERT_EQ(yq_getGlobalParameter(index, 16, &preset), TORSACORE_OK);
  // The reset copies global parameter 15 into 16, so the 133 set above shows up there.
  EXPECT_FLOAT_EQ(preset.value.f, 133.0f);
  EXPECT_EQ(modelAt(13), -1);
  int32_t topology = -1;
  ASSERT_EQ(yq_getFlowTopology(index, 0, &topology), TORSACORE_OK);
  EXPECT_EQ(topology, 0);

  place(25, MODEL_B);
  // Removes the block on DSP 1 as a reset does but leaves the log empty, so the host has to
  // refresh its own view.
  ASSERT_EQ(yq_resetSignalFlowDontNotify(index, 1), TORSACORE_OK);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(modelAt(25), -1);
  ASSERT_EQ(yq_resetSignalFlow(index, 0), TORSACORE_OK);
  EXPECT_EQ(taken(), (Reports{{1, 3, 0}}));
  // DSP numbers are 0 and 1; 2 is refused before anything is reported.
  EXPECT_EQ(yq_resetSignalFlow(index, 2), TORSACORE_E_BAD_ARG);
  EXPECT_TRUE(events().empty());
}

}  // namespace
