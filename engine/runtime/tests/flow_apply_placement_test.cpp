// Placements applied by the flow host, one class at a time, on the shipped
// bundle: where the thing lands, which index it reports, and what reaches
// the engine.
#include <cstring>

#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/tests/flow_rig.h"

namespace {

using flowrig::engineFloat;
using flowrig::engineWord;
using flowrig::Rig;

// The class picks what is placed: 1 a block, 2 the split, 3 the join, 4 a path input, 5 a path
// output, 0 nothing. For a block, segment and offset are the chain and entry; for an input or
// output, segment is the path and kind carries the route.
TorsaCore_Placement placement(int32_t modelClass, int32_t dsp, int32_t segment, int32_t offset, int32_t kind,
                              int32_t id) {
  TorsaCore_Placement p;
  std::memset(&p, 0, sizeof p);
  // Starting at -1 lets a test see whether applying the placement filled in an index.
  p.blockIndex = -1;
  p.modelClass = modelClass;
  p.dsp = dsp;
  p.segment = segment;
  p.offset = offset;
  p.enabled = 1;
  p.blockKind = kind;
  p.modelId = id;
  p.secondId = -1;
  return p;
}

// Values and settings share one array, so the next free entry lies at the sum of both counts. The
// caller keeps that sum below TORSACORE_PLACEMENT_ENTRIES.
void addValue(TorsaCore_Placement* p, int32_t half, int32_t index, float f) {
  TorsaCore_Placement_Entry& e = p->entries[p->valueCount + p->settingCount];
  e.half = half;
  e.index = index;
  e.value.type = TORSACORE_VALUE_KIND_FLOAT;
  e.value.value.f = f;
  p->valueCount += 1;
}

TEST(FlowPlacement, ABlockLandsInItsSlotWithItsValuesAndBypass) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Placement p = placement(1, 0, 1, 2, 1, 413);
  addValue(&p, 0, 0, -12.0f);
  addValue(&p, 0, 3, 7.0f);
  p.enabled = 0;
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &p, true), TORSACORE_OK);
  ASSERT_GE(p.blockIndex, 0);
  TorsaCore_Block_Record* block = nullptr;
  ASSERT_EQ(dspflow_getBlock(&rig.host, p.blockIndex, &block), TORSACORE_OK);
  EXPECT_EQ(rig.dsp(0)->chains[1].entries[2].block, block);
  EXPECT_EQ(block->info[0].modelId, 413);
  // One value is checked in the block's record and the other in the engine, so both places are
  // covered.
  EXPECT_EQ(block->params[0][0].value.f, -12.0f);
  EXPECT_EQ(engineFloat(rig, block->half[0], block->params[0][3].entry.inletId), 7.0f);
  EXPECT_EQ(block->head.enabled & 1u, 0u);
  // Placing with enabled at 0 clears bit 0 of the flags and sets the bypass value to 3, which the
  // engine must hold too. The enabled placement further down brings it back to 0.
  EXPECT_EQ(block->bypassValue, 3);
  EXPECT_EQ(engineWord(rig, block->head.node, block->bypassInlet), 3u);

  // The same slot again: the block there takes the new model under its index,
  // and without sendParams the model's defaults stand.
  const int32_t index = p.blockIndex;
  TorsaCore_Placement again = placement(1, 0, 1, 2, 1, 405);
  addValue(&again, 0, 0, -30.0f);
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &again, false), TORSACORE_OK);
  // The second placement began with index -1, so a match means it was filled in from the block
  // already in the slot.
  EXPECT_EQ(again.blockIndex, index);
  ASSERT_EQ(dspflow_getBlock(&rig.host, index, &block), TORSACORE_OK);
  EXPECT_EQ(block->info[0].modelId, 405);
  // The -30 was dropped because sendParams is false; -6 is the default of model 405.
  EXPECT_EQ(block->params[0][0].value.f, -6.0f);
  EXPECT_EQ(block->head.enabled & 1u, 1u);
  EXPECT_EQ(block->bypassValue, 0);
}

// More values than one batch carries go in several.
TEST(FlowPlacement, ValuesBeyondOneBatchAreSentInBatches) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Placement p = placement(1, 1, 1, 0, 1, 413);
  // The 30 values go round indexes 0 to 5 five times. Index 2 gets 2, 8, 14, 20 and then 26, so
  // the batches must arrive in order for 26 to stand.
  for (int32_t k = 0; k < 30; ++k) addValue(&p, 0, k % 6, static_cast<float>(k));
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &p, true), TORSACORE_OK);
  TorsaCore_Block_Record* block = nullptr;
  ASSERT_EQ(dspflow_getBlock(&rig.host, p.blockIndex, &block), TORSACORE_OK);
  // The last value for each index wins: 24..29.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(block->params[0][i].value.f, static_cast<float>(24 + i)) << i;
}

TEST(FlowPlacement, SplitJoinAndPathPlacements) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Dsp_Flow* flow = rig.dsp(1);

  TorsaCore_Placement split = placement(2, 1, 1, 0, 1, 665);
  split.enabled = 0;
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &split, true), TORSACORE_OK);
  EXPECT_EQ(split.blockIndex, flow->split.head.index);
  EXPECT_EQ(flow->split.modelId, 665);
  // Active and enabled are separate states: a nonzero kind makes the split active, although
  // enabled at 0 clears its enabled bit.
  EXPECT_EQ(flow->splitActive, 1);
  EXPECT_EQ(flow->split.head.enabled & 1u, 0u);
  // No model: the split goes inactive and keeps its model.
  TorsaCore_Placement noSplit = placement(2, 1, 1, 0, 0, -1);
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &noSplit, true), TORSACORE_OK);
  EXPECT_EQ(flow->splitActive, 0);
  EXPECT_EQ(flow->split.modelId, 665);

  // Kind 0 leaves the join inactive, but because a model is named, the model, its value and the
  // enabled bit are still stored.
  TorsaCore_Placement join = placement(3, 1, 0, 0, 0, 657);
  addValue(&join, 0, 2, 0.75f);
  join.enabled = 0;
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &join, true), TORSACORE_OK);
  EXPECT_EQ(join.blockIndex, flow->join.head.index);
  EXPECT_EQ(flow->join.modelId, 657);
  EXPECT_EQ(flow->joinActive, 0);
  EXPECT_EQ(flow->join.params[2].value.f, 0.75f);
  EXPECT_EQ(flow->join.head.enabled & 1u, 0u);

  // Segment 1 and kind 5 set input[1] to route 5; in the same way the output below sets output[0]
  // to route 12.
  TorsaCore_Placement input = placement(4, 1, 1, 0, 5, 610);
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &input, true), TORSACORE_OK);
  EXPECT_EQ(input.blockIndex, flow->input[1].head.index);
  EXPECT_EQ(flow->input[1].route, 5);
  TorsaCore_Placement output = placement(5, 1, 0, 0, 12, 660);
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &output, true), TORSACORE_OK);
  EXPECT_EQ(output.blockIndex, flow->output[0].head.index);
  EXPECT_EQ(flow->output[0].route, 12);

  // The cases are a source above the range, a sink above it, a negative source, an unknown class,
  // and DSP 2 for a split and for a block. The unknown class has its own error code. The placement
  // stays writable because applying it can fill in the index.
  struct Refusal {
    TorsaCore_Placement p;
    TorsaCore_Result rc;
  } refusals[] = {
      {placement(4, 1, 1, 0, 17, 610), TORSACORE_E_BAD_ARG},
      {placement(5, 1, 1, 0, 13, 660), TORSACORE_E_BAD_ARG},
      {placement(4, 1, 1, 0, -1, 610), TORSACORE_E_BAD_ARG},
      {placement(6, 1, 1, 0, 1, 413), TORSACORE_E_BAD_KIND},
      {placement(2, 2, 1, 0, 1, 665), TORSACORE_E_BAD_ARG},
      {placement(1, 2, 1, 0, 1, 413), TORSACORE_E_BAD_ARG},
  };
  for (Refusal& r : refusals) {
    EXPECT_EQ(dspflow_applyPlacement(&rig.host, &r.p, true), r.rc) << r.p.modelClass << "/" << r.p.blockKind;
  }
  // Two of the refusals aimed at this input and one at output 1, so the earlier 5 and the
  // untouched 0 show that nothing was written.
  EXPECT_EQ(flow->input[1].route, 5);
  EXPECT_EQ(flow->output[1].route, 0);

  // Class 0 places nothing; a list longer than the record is refused.
  TorsaCore_Placement none = placement(0, 0, 1, 0, 0, -1);
  EXPECT_EQ(dspflow_applyPlacement(&rig.host, &none, true), TORSACORE_OK);
  EXPECT_EQ(none.blockIndex, -1);
  TorsaCore_Placement overlong = placement(1, 0, 1, 0, 1, 413);
  // The value count fits by itself; the one setting makes the total too long, so the two counts
  // must be checked together.
  overlong.valueCount = TORSACORE_PLACEMENT_ENTRIES;
  overlong.settingCount = 1;
  EXPECT_EQ(dspflow_applyPlacement(&rig.host, &overlong, true), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(rig.dsp(0)->chains[1].entries[0].block, nullptr);
}

// A block that reads a return back takes it from the other DSP.
TEST(FlowPlacement, AReturnBlockTakesItsReturnFromTheOtherDsp) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Placement there = placement(1, 1, 1, 4, 2, 413);
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &there, true), TORSACORE_OK);
  // The mask starts at return 2, so kind 2 is bit 0.
  EXPECT_EQ(rig.dsp(1)->returnBits2to7, 1u);
  TorsaCore_Placement here = placement(1, 0, 1, 1, 2, 413);
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &here, true), TORSACORE_OK);
  // The other DSP loses the whole block, not just its return, and the bit moves across with it.
  EXPECT_EQ(rig.dsp(1)->chains[1].entries[4].block, nullptr);
  EXPECT_EQ(rig.dsp(1)->returnBits2to7, 0u);
  EXPECT_EQ(rig.dsp(0)->returnBits2to7, 1u);

  // No block of that kind there, but a path input on the return: the input
  // goes back to its default source.
  ASSERT_EQ(dspflow_removeBlock(&rig.host, here.blockIndex, false), TORSACORE_OK);
  // Input source 7 and block kind 9 stand for the same return in two numberings, which is why
  // placing the block below displaces this input.
  ASSERT_EQ(dspflow_setInputSource(&rig.host, rig.dsp(0), 0, 7), TORSACORE_OK);
  TorsaCore_Placement back = placement(1, 1, 1, 0, 9, 413);
  ASSERT_EQ(dspflow_applyPlacement(&rig.host, &back, true), TORSACORE_OK);
  // The input falls back to source 1, not to 0.
  EXPECT_EQ(rig.dsp(0)->input[0].route, 1);
}

}  // namespace
