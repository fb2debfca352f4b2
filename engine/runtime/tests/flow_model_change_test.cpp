// Model changes of placed blocks against the counts the DSP really holds,
// and what a released block leaves in its half node.
#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/tests/flow_rig.h"

namespace {

using flowrig::Rig;

int32_t placeAt(Rig& rig, int32_t dsp, int32_t entry, TorsaCore_Model_Key key) {
  const TorsaCore_Slot_Location at = {dsp, 1, entry};
  int32_t index = -1;
  EXPECT_EQ(dspflow_placeBlock(&rig.host, &at, &key, &index), TORSACORE_OK) << key.blockKind << " at " << entry;
  return index;
}

int32_t halfModel(Rig& rig, int32_t index) {
  TorsaCore_Block_Record* block = nullptr;
  EXPECT_EQ(dspflow_getBlock(&rig.host, index, &block), TORSACORE_OK);
  int32_t id = -1;
  EXPECT_EQ(dspctx_getNodeModelId(rig.instance.get(), block->half[0], &id), TORSACORE_OK);
  return id;
}

// Kinds 19..21 may weigh 2 per DSP: kind 19 weighs 1, kinds 20 and 21 weigh 2.
TEST(FlowModelChange, ModelChangesKeepToTheCountLimits) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Dsp_Flow* f = rig.dsp(0);
  const TorsaCore_Model_Key k19 = {19, 413, -1};
  const TorsaCore_Model_Key k19b = {19, 405, -1};
  const TorsaCore_Model_Key k20 = {20, 405, -1};
  const TorsaCore_Model_Key plain = {1, 413, -1};
  const int32_t a = placeAt(rig, 0, 0, k19);
  const int32_t b = placeAt(rig, 0, 1, plain);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_EQ(f->count19to21, 1);

  struct Case {
    const char* what;
    int32_t index;
    TorsaCore_Model_Key model;
    TorsaCore_Result rc;
    int32_t count;
  } cases[] = {
      {"a second kind 19 fits", b, k19, TORSACORE_OK, 2},
      {"b takes another kind-19 model", b, k19b, TORSACORE_OK, 2},  // its own weight is given back
      {"kind 20 over two kind 19", a, k20, TORSACORE_E_NO_ROOM, 2},
      {"b back to plain", b, plain, TORSACORE_OK, 1},
      {"kind 20 in place of the one kind 19", a, k20, TORSACORE_OK, 2},
      {"no kind 19 beside kind 20", b, k19, TORSACORE_E_NO_ROOM, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dspflow_changeBlockModel(&rig.host, c.index, &c.model, true), c.rc) << c.what;
    EXPECT_EQ(f->count19to21, c.count) << c.what;
    EXPECT_EQ(f->muteCount, 0u) << c.what;
    EXPECT_EQ(rig.host.data->editFlags[0], 0) << c.what;
  }
  // A refused change leaves the block's model as it was.
  EXPECT_EQ(halfModel(rig, b), 413);
  // With the limits off the counts do not hold it back.
  rig.host.data->limitsOff = 1;
  EXPECT_EQ(dspflow_changeBlockModel(&rig.host, b, &k19, true), TORSACORE_OK);
  EXPECT_EQ(f->count19to21, 3);
}

TEST(FlowModelChange, ReleasedKind19And20BlocksLeaveTheDefaultModelInTheirHalfNode) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  struct Case {
    int32_t kind;
    int32_t after;  // the half node's model once the block is gone
  } cases[] = {{19, 413}, {20, 413}, {1, 405}, {8, 405}};
  for (const Case& c : cases) {
    const int32_t index = placeAt(rig, 1, 3, {c.kind, 405, -1});
    ASSERT_GE(index, 0);
    TorsaCore_Block_Record* block = nullptr;
    ASSERT_EQ(dspflow_getBlock(&rig.host, index, &block), TORSACORE_OK);
    TorsaCore_Program_Record* half = block->half[0];
    ASSERT_EQ(halfModel(rig, index), 405);
    ASSERT_EQ(dspflow_removeBlock(&rig.host, index, false), TORSACORE_OK);
    int32_t id = -1;
    ASSERT_EQ(dspctx_getNodeModelId(rig.instance.get(), half, &id), TORSACORE_OK);
    EXPECT_EQ(id, c.after) << "kind " << c.kind;
    EXPECT_EQ(block->flags & TORSACORE_RECORD_IN_USE, 0u);
  }
}

}  // namespace
