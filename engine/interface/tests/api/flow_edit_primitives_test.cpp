/*
 * Exercises the flow layer's edits on one instance: placing, bypassing, moving and removing
 * blocks, plus small setters and checks. Most tests first search the catalog for a suitable block
 * model and then follow it by its block index, which tells a block that was kept from one that was
 * rebuilt. Edits go in by location, while the parameter and bypass entries use positions, one
 * higher than the slot on path A of DSP 0. The event log is cleared before the calls whose events
 * are counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/flow/flow_edits.h"
#include "engine_rig.h"

namespace {

std::vector<std::vector<uint8_t>>& g_events = enginerig::rawEvents();
using enginerig::eventWord;

struct FlowEdits : enginerig::ListenedFixture {
  // The first single block model of the catalog whose first parameter is a
  // float that a plain slot takes.
  bool blockModel(TorsaCore_Model_Record* out) {
    // Candidates are tried in slot 2, which is position 3, so that slot must be empty when this is
    // called; a successful trial is removed again. On true, out holds the model found; on false,
    // it is just what the last attempt left there.
    const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, 2};
    for (int32_t i = 0; i < TORSACORE_CATALOG_INDICES; ++i) {
      TorsaCore_Model_Ref ref{0, i, -1};
      // Parsing fills out, so it has to come before the class is read from it; || keeps that
      // order.
      if (flow_parseModelRef(&ref, out) < 0 || out->resolved.modelClass != TORSACORE_CLASS_BLOCK) continue;
      int32_t kind = out->resolved.key.blockKind;
      if (kind == 16 || kind == 18 || kind == TORSACORE_CATALOG_KIND_LOOPER || (kind >= 19 && kind <= 21)) continue;
      int32_t code = 0;
      // Asked before placing, so a model the slot cannot take is passed over without touching the
      // flow.
      if (!flow_checkCompatible(&slot, out, &code)) continue;
      if (flow_setModelAt(instance(), &slot, out, false) < 0) continue;
      TorsaCore_Param_Id id{0, 0, 0};
      TorsaCore_Param_Value v{};
      bool fits = yq_getParameter(index, 3, &id, &v) == TORSACORE_OK && v.type == 3;
      // Removed before fits is looked at, so the slot is empty again on both outcomes.
      flow_removeAt(instance(), &slot);
      if (fits) return true;
    }
    return false;
  }
};

TEST_F(FlowEdits, PlaceWriteBypassAndRemoveABlock) {
  TorsaCore_Model_Record model;
  ASSERT_TRUE(blockModel(&model));
  const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, 2};
  ASSERT_EQ(flow_setModelAt(instance(), &slot, &model, false), TORSACORE_OK);
  int32_t block = instance()->slots[2].blockIndex;
  ASSERT_GE(block, 0);
  // The same model again, without reload, changes nothing.
  ASSERT_EQ(flow_setModelAt(instance(), &slot, &model, false), TORSACORE_OK);
  EXPECT_EQ(instance()->slots[2].blockIndex, block);

  // Position 3 is slot 2: its parameters and bypass now reach the block.
  TorsaCore_Param_Id id{0, 0, 0};
  TorsaCore_Param_Value v{};
  ASSERT_EQ(yq_getParameter(index, 3, &id, &v), TORSACORE_OK);
  v.value.f += 0.25f;
  // Drops the events of the placement, so that the parameter write alone is counted.
  g_events.clear();
  ASSERT_EQ(yq_setParameter(index, 3, &id, &v), TORSACORE_OK);
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(eventWord(g_events[0], 8), TORSACORE_EV_SLOT_PARAMETER);
  EXPECT_EQ(eventWord(g_events[0], 16), 3);

  // Starts at neither 0 nor 1, so the check below shows that the call really wrote the state.
  uint8_t bypassed = 7;
  ASSERT_EQ(flow_bypassOf(instance(), &slot, &bypassed), TORSACORE_OK);
  EXPECT_EQ(bypassed, 0);
  TorsaCore_Placed_Block* placed = nullptr;
  ASSERT_EQ(dspflow_getPlacedBlock(&instance()->flow, block, &placed), TORSACORE_OK);
  // All-bypass sends the bypassed state but keeps the block's own bit.
  ASSERT_EQ(yq_setAllBypass(index, 1), TORSACORE_OK);
  EXPECT_EQ(placed->enabled & 1u, 1u);
  ASSERT_EQ(yq_setAllBypass(index, 0), TORSACORE_OK);
  EXPECT_EQ(placed->enabled & 1u, 1u);
  g_events.clear();
  ASSERT_EQ(yq_setBypass(index, 3, 1), TORSACORE_OK);
  ASSERT_EQ(yq_setBypass(index, 3, 1), TORSACORE_OK);
  // Two calls, one event: setting the bypass state the block already has reports nothing.
  EXPECT_EQ(g_events.size(), 1u);
  ASSERT_EQ(flow_bypassOf(instance(), &slot, &bypassed), TORSACORE_OK);
  EXPECT_EQ(bypassed, 1);

  ASSERT_EQ(flow_removeAt(instance(), &slot), TORSACORE_OK);
  EXPECT_EQ(instance()->slots[2].blockIndex, -1);
  // Removing from an empty slot succeeds, but reading a parameter there is a bad argument.
  EXPECT_EQ(flow_removeAt(instance(), &slot), TORSACORE_OK);
  EXPECT_EQ(yq_getParameter(index, 3, &id, &v), TORSACORE_E_BAD_ARG);
}

TEST_F(FlowEdits, ModelsThatAreNotBlocksAreRefused) {
  const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, 2};
  TorsaCore_Model_Record split = instance()->splits[0].model;
  // The codes tell the two refusals apart: a split's model in a slot is the wrong kind, while a
  // block model sent to a path input is a bad position.
  EXPECT_EQ(flow_setModelAt(instance(), &slot, &split, false), TORSACORE_E_WRONG_KIND);
  TorsaCore_Model_Record model;
  ASSERT_TRUE(blockModel(&model));
  const TorsaCore_Location input = {TORSACORE_LOC_INPUT, 0};
  EXPECT_EQ(flow_setModelAt(instance(), &input, &model, false), TORSACORE_E_BAD_POSITION);
}

TEST_F(FlowEdits, BranchParameterLocations) {
  struct {
    // Side 2 leads to the input or split and side 3 to the output or join; selector -3 picks the
    // path end and -2 the branch. Path B's ends have odd indices: DSP 1's output is 2 * 1 + 1 = 3.
    int32_t side, dsp, selector, result, kind, index;
  } cases[] = {
      {3, 1, -3, TORSACORE_OK, TORSACORE_LOC_OUTPUT, 3},   {2, 0, -3, TORSACORE_OK, TORSACORE_LOC_INPUT, 1},
      {2, 1, -2, TORSACORE_OK, TORSACORE_LOC_SPLIT, 1},    {3, 0, -2, TORSACORE_OK, TORSACORE_LOC_JOIN, 0},
      {2, 0, 70, TORSACORE_E_BAD_MODEL, TORSACORE_LOC_NONE, 0}, {4, 0, -2, TORSACORE_E_BAD_ARG, -1, -1},
  };
  for (const auto& c : cases) {
    // The -1 values show whether the call wrote at all: an unknown model gives kind none with
    // index 0, while a bad side leaves both fields untouched.
    TorsaCore_Location out{-1, -1};
    ASSERT_EQ(flow_branchParamLocation(instance(), c.side, c.dsp, c.selector, &out), c.result) << c.side;
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.index, c.index);
  }
  TorsaCore_Location out{};
  // The selector can also be the catalog index of the model itself; the one at path B's input
  // leads to the same place as -3.
  ASSERT_EQ(flow_branchParamLocation(instance(), 2, 0, instance()->inputs[1].model.primaryIndex, &out), TORSACORE_OK);
  EXPECT_EQ(out.kind, TORSACORE_LOC_INPUT);
}

TEST_F(FlowEdits, SmallSetters) {
  int32_t free = -1;
  ASSERT_EQ(inst_findFree(&free), TORSACORE_OK);
  // The fixture made the only instance, so the next index is the first free one.
  EXPECT_EQ(free, index + 1);
  EXPECT_EQ(inst_state(index), TORSACORE_STATE_CREATED);
  EXPECT_EQ(inst_state(500), 0);
  EXPECT_EQ(model_halfCount(0), 0);
  EXPECT_EQ(model_halfCount(16), 2);
  EXPECT_EQ(model_halfCount(5), 1);
  EXPECT_EQ(flow_pathBOccupied(instance(), 0), 0);
  const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, 4};
  // Slot 4 holds no block; the favourite number belongs to the slot's record and can be set all
  // the same.
  flow_setFavourite(instance(), &slot, 12);
  EXPECT_EQ(instance()->slots[4].model.favourite, 12);
  ASSERT_EQ(flow_setLimitsDisabled(instance(), true), TORSACORE_OK);
  EXPECT_EQ(instance()->flow.data->limitsOff, 1);
  // Succeeds although no looper has been placed.
  EXPECT_EQ(flow_restartLooper(instance()), TORSACORE_OK);
}

TEST_F(FlowEdits, MoveWithinAPath) {
  TorsaCore_Model_Record model;
  ASSERT_TRUE(blockModel(&model));
  const TorsaCore_Location s2 = {TORSACORE_LOC_SLOT, 2};
  const TorsaCore_Location s5 = {TORSACORE_LOC_SLOT, 5};
  const TorsaCore_Location s0 = {TORSACORE_LOC_SLOT, 0};
  // Slots 16 and up belong to DSP 1, so this target is outside the path the other three share.
  const TorsaCore_Location other = {TORSACORE_LOC_SLOT, 18};
  ASSERT_EQ(flow_setModelAt(instance(), &s2, &model, false), TORSACORE_OK);
  int32_t block = instance()->slots[2].blockIndex;
  struct {
    const TorsaCore_Location* from;
    const TorsaCore_Location* to;
    int32_t entry;
  } steps[] = {{&s2, &s5, 5}, {&s5, &s0, 0}, {&s0, &s0, 0}};
  for (const auto& step : steps) {
    ASSERT_EQ(flow_moveWithinDsp(instance(), step.from, step.to), TORSACORE_OK);
    EXPECT_EQ(instance()->slots[step.to->index].blockIndex, block);
    // The last step moves slot 0 onto itself, so its source must stay filled and is not tested for
    // being empty.
    if (step.from != step.to) {
      EXPECT_EQ(instance()->slots[step.from->index].blockIndex, -1);
    }
    TorsaCore_Slot_Location at{};
    ASSERT_EQ(dspflow_blockLocation(&instance()->flow, block, &at), TORSACORE_OK);
    EXPECT_EQ(at.chain, 1);
    EXPECT_EQ(at.entry, step.entry);
  }
  // An empty slot moves nothing; to another DSP the block is rebuilt there.
  EXPECT_EQ(flow_moveWithinDsp(instance(), &s5, &s2), TORSACORE_OK);
  EXPECT_EQ(flow_moveWithinDsp(instance(), &s0, &other), TORSACORE_OK);
  EXPECT_EQ(instance()->slots[0].blockIndex, -1);
  // The block index is not compared with the old one, since a move to another DSP makes a new
  // block; the model is what must carry over.
  EXPECT_NE(instance()->slots[18].blockIndex, -1);
  EXPECT_EQ(instance()->slots[18].model.primaryIndex, model.primaryIndex);
}

TEST_F(FlowEdits, MoveChecksAndClearingASlot) {
  TorsaCore_Model_Record model;
  ASSERT_TRUE(blockModel(&model));
  const TorsaCore_Location s1 = {TORSACORE_LOC_SLOT, 1};
  const TorsaCore_Location s4 = {TORSACORE_LOC_SLOT, 4};
  const TorsaCore_Location s6 = {TORSACORE_LOC_SLOT, 6};
  const TorsaCore_Location inputB = {TORSACORE_LOC_INPUT, 1};
  const TorsaCore_Location bad = {9, 0};
  // Slots 1 and 4 are filled and slot 6 stays empty, which gives the table below its free target
  // and its empty source.
  ASSERT_EQ(flow_setModelAt(instance(), &s1, &model, false), TORSACORE_OK);
  ASSERT_EQ(flow_setModelAt(instance(), &s4, &model, false), TORSACORE_OK);
  struct {
    const TorsaCore_Location* from;
    const TorsaCore_Location* to;
    bool ok;
    int32_t code;
  } cases[] = {
      {&s1, &s6, true, TORSACORE_OK},               // nothing stands at the target
      {&s6, &s4, true, TORSACORE_OK},               // nothing to move
      {&s1, &s4, true, TORSACORE_OK},               // a block model fits a slot
      {&s4, &inputB, false, TORSACORE_E_WRONG_KIND},  // but not a path input
      {&bad, &s4, false, TORSACORE_E_BAD_KIND},
  };
  for (const auto& c : cases) {
    int32_t code = 99;
    // This only asks and moves nothing, so all cases see the same slots. The code is written on
    // success as well, replacing the 99.
    EXPECT_EQ(flow_checkMove(instance(), c.from, c.to, &code), c.ok);
    EXPECT_EQ(code, c.code);
  }
  ASSERT_EQ(flow_clearSlot(instance(), &s1), TORSACORE_OK);
  EXPECT_EQ(instance()->slots[1].blockIndex, -1);
  // Clearing resets the slot's favourite along with removing the block, and a second clear of the
  // now empty slot still succeeds.
  EXPECT_EQ(instance()->slots[1].model.favourite, -1);
  EXPECT_EQ(flow_clearSlot(instance(), &s1), TORSACORE_OK);
  // The path B input is not a plain block: clearing it leaves it.
  ASSERT_EQ(flow_clearSlot(instance(), &inputB), TORSACORE_OK);
  // OK from flow_clearSlot is thus no proof that the place is empty; check blockIndex for that.
  EXPECT_NE(instance()->inputs[1].blockIndex, -1);
}

}  // namespace
