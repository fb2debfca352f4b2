/*
 * Drives the flow host through its dspflow calls and checks two views of the result: the host's
 * own records and tables, and the words the engine holds at the matching inlets. Each test builds
 * its own Rig and asserts that it started, so no test depends on another's blocks. Blocks are
 * usually placed by chain and entry, then addressed by their table index, which stays put when a
 * block moves to another record. Refused calls are checked for what they leave untouched as well
 * as for their result code.
 */
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/tests/flow_rig.h"

namespace {

using flowrig::engineFloat;
using flowrig::engineWord;
using flowrig::Rig;

// The kind matters as much as the number: a parameter write compares it with the parameter's own
// kind and refuses a mismatch. Clearing the value first leaves no field undefined.
TorsaCore_Value floatValue(float f) {
  TorsaCore_Value v = {};
  v.kind = TORSACORE_VALUE_KIND_FLOAT;
  v.f = f;
  return v;
}

TorsaCore_Value boolValue(bool b) {
  TorsaCore_Value v;
  dspflow_makeBoolValue(&v, b);
  return v;
}

// Uses EXPECT because the fatal ASSERT macros need a function returning void. A failed link
// therefore doesn't stop the test here, and block starts as null so that callers can check the
// returned pointer before they use it.
TorsaCore_Block_Record* place(Rig& rig, int32_t dsp, int32_t chain, int32_t entry, TorsaCore_Model_Key key) {
  TorsaCore_Block_Record* block = nullptr;
  EXPECT_EQ(dspflow_linkNewBlock(&rig.host, rig.dsp(dsp), chain, entry, &key, &block), TORSACORE_OK)
      << "model " << key.modelId << " at " << chain << "/" << entry;
  return block;
}

// Pointer subtraction gives the position in the DSP's records array, so the block must belong to
// the same DSP that is passed. Positions 0 to 12 are the ordinary records and 13 to 15 the spares.
int32_t recordNumber(Rig& rig, int32_t dsp, const TorsaCore_Block_Record* block) {
  return static_cast<int32_t>(block - rig.dsp(dsp)->records);
}

// The first number of a key is the block kind and the second the model id. The kind decides which
// record a block may occupy and what its bypass writes; the id decides which container and
// parameters it gets.
const TorsaCore_Model_Key kPass = {1, 413, -1};
const TorsaCore_Model_Key kScale = {1, 405, -1};
// A cabinet whose cabinet the instance has no package for passes its input
// unchanged (the Copper Boost's level stays well below its rails).
const TorsaCore_Model_Key kFlat = {1, 494, -1};
// The one model on the special list, so it loads into container 356 where the other models of kind
// 1 get 506.
const TorsaCore_Model_Key kSpecial = {1, 390, -1};
const TorsaCore_Model_Key kStereo = {8, 65, -1};
// Kind 17 can live only in a spare record. With three spares per DSP, three of these use them up,
// which several tests rely on to provoke a lack of room.
const TorsaCore_Model_Key kCabinet = {17, 517, -1};
const TorsaCore_Model_Key kSwitches = {1, 366, -1};

// Pins the state that the other tests take for granted: two DSPs with six fixed things apiece,
// registered first and in a fixed order, and no block placed.
TEST(FlowHost, StartUpBindsBothDspsAndTheirFixedThingsInTableOrder) {
  Rig rig;
  ASSERT_EQ(rig.created, TORSACORE_OK);
  ASSERT_EQ(rig.started, TORSACORE_OK);
  EXPECT_EQ(dspflow_getCurrentHost(), &rig.host);
  EXPECT_EQ(rig.host.data->dspCount, 2);
  for (int32_t d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    TorsaCore_Dsp_Flow* flow = rig.dsp(d);
    // The six fixed things of a DSP take consecutive table slots, so an index is 6 * d plus a
    // fixed offset. The split of DSP 1 is 6 * 1 + 4 = 10, the number used with getBlockModel
    // further down.
    EXPECT_EQ(flow->input[0].head.index, 6 * d + 0);
    EXPECT_EQ(flow->input[1].head.index, 6 * d + 1);
    EXPECT_EQ(flow->output[0].head.index, 6 * d + 2);
    EXPECT_EQ(flow->output[1].head.index, 6 * d + 3);
    EXPECT_EQ(flow->split.head.index, 6 * d + 4);
    EXPECT_EQ(flow->join.head.index, 6 * d + 5);
    EXPECT_EQ(flow->topology, 0u);
    EXPECT_EQ(flow->length0, 0);
    EXPECT_EQ(flow->length1, 8);
    EXPECT_EQ(flow->length3, 0);
    EXPECT_EQ(flow->muteCount, 0u);
    EXPECT_EQ(flow->usedCost, 1500u);
    EXPECT_EQ(dspflow_getUsedCost(&rig.host, d), 1500);
    // Only path A of DSP 0 starts with an input source; DSP 1 starts with none on either path.
    // Both DSPs send path A to sink 1.
    EXPECT_EQ(dspflow_getInputSource(flow, 0), d == 0 ? 1 : 0);
    EXPECT_EQ(dspflow_getInputSource(flow, 1), 0);
    EXPECT_EQ(dspflow_getOutputSink(flow, 0), 1);
    EXPECT_EQ(dspflow_getOutputSink(flow, 1), 0);
    EXPECT_EQ(flow->split.modelId, 685);
    EXPECT_EQ(flow->split.type, 0);
    EXPECT_EQ(flow->split.head.enabled & 1u, 1u);
    EXPECT_EQ(flow->splitActive, 0);
    EXPECT_EQ(flow->join.modelId, 629);
    EXPECT_EQ(flow->join.head.enabled & 1u, 1u);
    EXPECT_EQ(flow->joinActive, 0);
    EXPECT_EQ(flow->split.paramCount, 3u);
    EXPECT_EQ(flow->join.paramCount, 13u);
    EXPECT_EQ(flow->input[0].paramCount, 3u);
    EXPECT_EQ(flow->output[1].paramCount, 2u);
    for (int32_t k = 0; k < TORSACORE_FLOW_RECORDS; ++k) {
      const TorsaCore_Block_Record& block = flow->records[k];
      EXPECT_EQ(block.flags, 0u) << k;
      // Ordinary records already have container 506 and a bound half node while their flags are
      // still 0, so a bound node doesn't mean that a record is in use. Spares wait in container
      // 361.
      if (k < TORSACORE_FLOW_ORDINARY) {
        EXPECT_EQ(block.container, 506) << k;
        EXPECT_TRUE(res_isBound(block.half[0])) << k;
      } else {
        EXPECT_EQ(block.container, 361) << k;
      }
    }
    // What the engine was told: unmuted, and the four routes.
    EXPECT_EQ(engineWord(rig, flow->node, flow->inlets[TORSACORE_DSP_MUTE]), 0u);
    EXPECT_EQ(engineWord(rig, flow->node, flow->inlets[TORSACORE_DSP_INPUT_A]), d == 0 ? 1u : 0u);
    EXPECT_EQ(engineWord(rig, flow->node, flow->inlets[TORSACORE_DSP_OUTPUT_A]), 1u);
  }
  // Two DSPs with six fixed things fill slots 0 to 11, so the first placed block gets index 12.
  for (int32_t i = 12; i < TORSACORE_FLOW_TABLE; ++i) EXPECT_EQ(rig.host.edit->table[i], nullptr) << i;
  const TorsaCore_Special_Models* special = dspctx_specialModels();
  EXPECT_EQ(special->count, 1);
  EXPECT_TRUE(dspctx_isSpecialModel(390));
  EXPECT_FALSE(dspctx_isSpecialModel(413));

  // Index -1 is a valid question here and answers with class 1 and an empty key. Index 12 lies
  // inside the table but holds nothing, hence NOT_FOUND, while 76 is one past the last slot, hence
  // BAD_ARG.
  TorsaCore_Model_Class model;
  ASSERT_EQ(dspflow_getBlockModel(&rig.host, -1, &model), TORSACORE_OK);
  EXPECT_EQ(model.modelClass, 1);
  EXPECT_EQ(model.key.blockKind, 0);
  EXPECT_EQ(model.key.modelId, -1);
  ASSERT_EQ(dspflow_getBlockModel(&rig.host, 0, &model), TORSACORE_OK);
  EXPECT_EQ(model.modelClass, 4);
  EXPECT_EQ(model.key.modelId, 610);
  ASSERT_EQ(dspflow_getBlockModel(&rig.host, 10, &model), TORSACORE_OK);
  EXPECT_EQ(model.modelClass, 2);
  EXPECT_EQ(model.key.modelId, 685);
  EXPECT_EQ(dspflow_getBlockModel(&rig.host, 12, &model), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(dspflow_getBlockModel(&rig.host, 76, &model), TORSACORE_E_BAD_ARG);
}

TEST(FlowHost, RegistrationWrapsAroundAndAFullTableRefuses) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Placed_Block extra[TORSACORE_FLOW_TABLE] = {};
  // Fills the 64 slots left after the fixed things, 12 to 75. After the last one the search
  // position has wrapped to 0, although slot 0 is taken.
  for (int32_t i = 12; i < TORSACORE_FLOW_TABLE; ++i) ASSERT_EQ(dspflow_registerBlock(&rig.host, &extra[i]), 0);
  EXPECT_EQ(extra[75].index, 75);
  EXPECT_EQ(rig.host.edit->nextFree, 0);
  TorsaCore_Placed_Block one = {};
  EXPECT_EQ(dspflow_registerBlock(&rig.host, &one), TORSACORE_E_NO_ROOM);
  ASSERT_EQ(dspflow_unregisterBlock(&rig.host, &extra[40]), 0);
  // The block has already left the table, so a second removal is refused rather than repeated.
  EXPECT_EQ(dspflow_unregisterBlock(&rig.host, &extra[40]), TORSACORE_E_NOT_READY);
  // The search has to pass the occupied slots from 0 up to reach 40, the only gap, which shows
  // that it looks beyond its starting position.
  ASSERT_EQ(dspflow_registerBlock(&rig.host, &one), 0);
  EXPECT_EQ(one.index, 40);
}

// Spare records hold the kinds that need them (16..18); an ordinary block
// that overflowed into a spare moves out when such a block needs its room,
// and plays with the values it had.
TEST(FlowHost, SparesAndTheirMigration) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Block_Record* ordinary[TORSACORE_FLOW_ORDINARY];
  // Thirteen blocks fill the ordinary records in order: k = 0 to 7 go to chain 1, and k = 8 to 12
  // to chain 2, entries 0 to 4. That leaves entry 5 of chain 2 for the block that overflows.
  for (int32_t k = 0; k < TORSACORE_FLOW_ORDINARY; ++k) {
    ordinary[k] = place(rig, 0, k < 8 ? 1 : 2, k % 8, kPass);
    ASSERT_NE(ordinary[k], nullptr);
    EXPECT_EQ(recordNumber(rig, 0, ordinary[k]), k);
  }
  TorsaCore_Block_Record* overflow = place(rig, 0, 2, 5, kScale);
  ASSERT_NE(overflow, nullptr);
  EXPECT_EQ(recordNumber(rig, 0, overflow), 13);  // the first spare
  int32_t index = overflow->head.index;
  // The level and the bypass are moved off their defaults so that a migration which merely
  // reloaded the model would show.
  TorsaCore_Flow_Item gain = {0, 0, floatValue(-12.0f)};
  ASSERT_EQ(dspflow_setBlockParams(&rig.host, index, &gain, 1), TORSACORE_OK);
  ASSERT_EQ(dspflow_setBlockBypass(&rig.host, index, false), TORSACORE_OK);

  // Record 4 becomes the only free ordinary record. The next two cabinets still go to 14 and 15,
  // because their kind can't use it.
  ASSERT_EQ(dspflow_releaseBlock(&rig.host, ordinary[4]), TORSACORE_OK);
  TorsaCore_Block_Record* cab1 = place(rig, 0, 0, 0, kCabinet);
  TorsaCore_Block_Record* cab2 = place(rig, 0, 0, 1, kCabinet);
  EXPECT_EQ(recordNumber(rig, 0, cab1), 14);
  EXPECT_EQ(recordNumber(rig, 0, cab2), 15);
  // No spare left: the scaling block moves to the freed ordinary record.
  TorsaCore_Block_Record* cab3 = place(rig, 0, 0, 2, kCabinet);
  ASSERT_NE(cab3, nullptr);
  // The cabinet takes over record 13, so the older pointer named overflow now refers to the
  // cabinet's record. After a placement that may migrate blocks, fetch the record again by its
  // index.
  EXPECT_EQ(recordNumber(rig, 0, cab3), 13);
  TorsaCore_Block_Record* moved = nullptr;
  ASSERT_EQ(dspflow_getBlock(&rig.host, index, &moved), TORSACORE_OK);
  EXPECT_EQ(recordNumber(rig, 0, moved), 4);
  // The index survives the move, and both directions of the link must follow it: the record points
  // to its chain entry and the entry points back to the new record. If one were left behind, the
  // chain would lead to the cabinet now in record 13.
  EXPECT_EQ(moved->head.index, index);
  EXPECT_EQ(moved->link, &rig.dsp(0)->chains[2].entries[5]);
  EXPECT_EQ(rig.dsp(0)->chains[2].entries[5].block, moved);
  EXPECT_EQ(moved->info[0].modelId, 405);
  EXPECT_EQ(moved->head.enabled & 1u, 0u);
  EXPECT_EQ(moved->bypassValue, 3);
  EXPECT_EQ(moved->params[0][0].value.f, -12.0f);
  // ... and the engine has them too.
  EXPECT_EQ(engineFloat(rig, moved->half[0], moved->params[0][0].entry.inletId), -12.0f);
  EXPECT_EQ(engineWord(rig, moved->head.node, moved->bypassInlet), 3u);

  // All three spares hold cabinets now: a fourth finds no record.
  TorsaCore_Block_Record* none = nullptr;
  EXPECT_EQ(dspflow_linkNewBlock(&rig.host, rig.dsp(0), 0, 3, &kCabinet, &none), TORSACORE_E_NO_ROOM);
  EXPECT_EQ(dspflow_allocBlockRecord(&rig.host, rig.dsp(0), 17), nullptr);
  ASSERT_EQ(dspflow_recountDsp(rig.dsp(0)), TORSACORE_OK);
  // The cost equals the start-up figure although all sixteen records are in use, so the blocks
  // placed here add nothing to it.
  EXPECT_EQ(rig.dsp(0)->usedCost, 1500u);
  EXPECT_EQ(rig.dsp(0)->count17and18, 3);
}

TEST(FlowHost, RecountCountsKindsAndRefusesKindsAbove30) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Dsp_Flow* flow = rig.dsp(1);
  // The kinds are written straight into the records, without loading a model, because the recount
  // reads only flags and kinds. This also covers kinds such as 15 and 22 that a model load
  // refuses.
  const int32_t kinds[] = {3, 10, 15, 16, 17, 18, 19, 20, 22};
  for (int32_t k = 0; k < 9; ++k) {
    flow->records[k].flags = TORSACORE_RECORD_IN_USE;
    flow->records[k].blockKind = kinds[k];
  }
  flow->input[0].route = 9;
  ASSERT_EQ(dspflow_recountDsp(flow), TORSACORE_OK);
  // Kinds in these two ranges set a bit counted from the start of their range: kind 3 gives bit 3
  // - 2 = 1, and kind 10 gives bit 10 - 9 = 1.
  EXPECT_EQ(flow->returnBits2to7, 1u << 1);
  EXPECT_EQ(flow->returnBits9to14, 1u << 1);
  EXPECT_EQ(flow->count15to18, 1 + 2 + 1);
  EXPECT_EQ(flow->count17and18, 2);
  // Only kinds 19 and 20 fall in this range, yet the total is 3: the kinds carry weights, so this
  // isn't a plain count of records.
  EXPECT_EQ(flow->count19to21, 1 + 2);
  EXPECT_EQ(flow->loopers, 1);
  EXPECT_EQ(flow->inputBits, 1u << 2);
  // One record in use with a kind out of range fails the whole recount, even though the other nine
  // can be counted.
  flow->records[9].flags = TORSACORE_RECORD_IN_USE;
  flow->records[9].blockKind = 31;
  EXPECT_EQ(dspflow_recountDsp(flow), TORSACORE_E_BAD_ARG);
}

TEST(FlowHost, ContainersFollowTheModel) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  // The container is the block's head node and the model sits in a half node beneath it, so the
  // two are asked for their model ids separately: 356 outside, 390 inside.
  TorsaCore_Block_Record* block = place(rig, 0, 1, 0, kSpecial);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->container, 356);
  EXPECT_EQ(block->flags & TORSACORE_RECORD_SPECIAL, TORSACORE_RECORD_SPECIAL);
  int32_t modelId = -1;
  ASSERT_EQ(dspctx_getNodeModelId(rig.instance.get(), block->head.node, &modelId), 0);
  EXPECT_EQ(modelId, 356);
  ASSERT_EQ(dspctx_getNodeModelId(rig.instance.get(), block->half[0], &modelId), 0);
  EXPECT_EQ(modelId, 390);
  EXPECT_EQ(block->paramCount[0], 5u);

  // A model outside the list goes back to the plain container and finds
  // its half node again.
  ASSERT_EQ(dspflow_changeBlockModel(&rig.host, block->head.index, &kPass, true), TORSACORE_OK);
  EXPECT_EQ(block->container, 506);
  EXPECT_EQ(block->flags & TORSACORE_RECORD_SPECIAL, 0u);
  ASSERT_EQ(dspctx_getNodeModelId(rig.instance.get(), block->head.node, &modelId), 0);
  EXPECT_EQ(modelId, 506);
  ASSERT_TRUE(res_isBound(block->half[0]));
  // The change of container replaces the outer node, so the half must hang under the new one. A
  // half still bound to the old parent would pass the bound check and fail this one.
  EXPECT_EQ(block->half[0]->parent, block->head.node);
  ASSERT_EQ(dspctx_getNodeModelId(rig.instance.get(), block->half[0], &modelId), 0);
  EXPECT_EQ(modelId, 413);
  EXPECT_EQ(block->paramCount[0], 6u);
  // A model change must not leave its edit flag or a mute behind; a leftover mute count would keep
  // the DSP silent.
  EXPECT_EQ(rig.host.data->editFlags[0], 0);
  EXPECT_EQ(rig.dsp(0)->muteCount, 0u);

  TorsaCore_Block_Record* cabinet = place(rig, 0, 1, 1, kCabinet);
  ASSERT_NE(cabinet, nullptr);
  EXPECT_EQ(cabinet->container, 607);
  // The bypass inlet depends on the container: in 607 it is the inlet of entry 609. An inlet
  // remembered from another container can't be reused after a change.
  int32_t inlet = -1;
  ASSERT_EQ(dspctx_findNodeEntry(rig.instance.get(), cabinet->head.node, 609, &inlet), 0);
  EXPECT_EQ(cabinet->bypassInlet, inlet);
}

TEST(FlowHost, ModelLoadsRefuseKindsItCannotHold) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  // The record is allocated but not linked to a chain, so the load is tested by itself.
  TorsaCore_Block_Record* block = dspflow_allocBlockRecord(&rig.host, rig.dsp(0), 1);
  ASSERT_NE(block, nullptr);
  // Model 413 loads under kind 1 and 517 under kind 17, so it is the kind that is refused here.
  // The refusal comes before the container is touched, which is why 506 is checked after every
  // attempt.
  const TorsaCore_Model_Key refused[] = {
      {16, 413, 405}, {18, 517, 517}, {0, 413, -1}, {15, 413, -1}, {22, 413, -1}, {31, 413, -1}, {-1, 413, -1},
  };
  for (const TorsaCore_Model_Key& key : refused) {
    EXPECT_EQ(dspflow_loadBlockModel(&rig.host, block, &key), TORSACORE_E_UNSUPPORTED) << key.blockKind;
    EXPECT_EQ(block->container, 506) << key.blockKind;
  }
  TorsaCore_Block_Record* none = nullptr;
  EXPECT_EQ(dspflow_linkNewBlock(&rig.host, rig.dsp(0), 1, 0, &refused[0], &none), TORSACORE_E_UNSUPPORTED);
  // A failed link must leave the slot empty, or the chain would hold an entry without a playable
  // block.
  EXPECT_EQ(rig.dsp(0)->chains[1].entries[0].flags, 0u);
}

// The value a block's container gets by block kind, bypassed and enabled.
TEST(FlowHost, BypassValuesByBlockKind) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  struct Case {
    TorsaCore_Model_Key key;
    uint32_t bypassed;
  } cases[] = {
      {kPass, 3}, {{7, 413, -1}, 3}, {kStereo, 3}, {{24, 413, -1}, 0}, {{23, 413, -1}, 1}, {kCabinet, 1},
  };
  int32_t entry = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.blockKind);
    TorsaCore_Block_Record* block = place(rig, 0, 1, entry++, c.key);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(engineWord(rig, block->head.node, block->bypassInlet), 0u);
    // Despite the function's name, the last argument says whether the block is enabled: false
    // bypasses it and true brings it back.
    ASSERT_EQ(dspflow_setBlockBypass(&rig.host, block->head.index, false), TORSACORE_OK);
    EXPECT_EQ(engineWord(rig, block->head.node, block->bypassInlet), c.bypassed);
    EXPECT_EQ(block->bypassValue, static_cast<int32_t>(c.bypassed));
    bool enabled = true;
    // The enabled state is kept apart from the engine's value. For kind 24 both states write 0, so
    // this is the only check that tells them apart.
    ASSERT_EQ(dspflow_getBlockEnabled(&rig.host, block->head.index, &enabled), 0);
    EXPECT_FALSE(enabled);
    ASSERT_EQ(dspflow_setBlockBypass(&rig.host, block->head.index, true), TORSACORE_OK);
    EXPECT_EQ(engineWord(rig, block->head.node, block->bypassInlet), 0u);
  }

  // While everything is bypassed, changes are kept but not sent.
  TorsaCore_Block_Record* first = rig.dsp(0)->chains[1].entries[0].block;
  rig.host.data->allBypass = 1;
  ASSERT_EQ(dspflow_setBlockBypass(&rig.host, first->head.index, false), TORSACORE_OK);
  // The record takes the new state and the value 3 at once, while the engine keeps the 0 of the
  // enabled block.
  EXPECT_EQ(first->head.enabled & 1u, 0u);
  EXPECT_EQ(first->bypassValue, 3);
  EXPECT_EQ(engineWord(rig, first->head.node, first->bypassInlet), 0u);
  // The forced send writes without storing.
  ASSERT_EQ(dspflow_sendBlockBypass(&rig.host, first->head.index, true), TORSACORE_OK);
  EXPECT_EQ(first->bypassValue, 3);
  rig.host.data->allBypass = 0;

  // The split's own bypass; the join has none to write; inputs refuse.
  TorsaCore_Flow_Split* split = &rig.dsp(1)->split;
  ASSERT_EQ(dspflow_setBlockBypass(&rig.host, split->head.index, false), TORSACORE_OK);
  EXPECT_EQ(engineWord(rig, split->head.node, split->bypassInlet), 1u);
  // The join accepts the call although it has no bypass to write, while an input refuses it. Index
  // 40 is in range but empty, so it differs from 76, which is out of range.
  EXPECT_EQ(dspflow_setBlockBypass(&rig.host, rig.dsp(1)->join.head.index, false), TORSACORE_OK);
  EXPECT_EQ(dspflow_setBlockBypass(&rig.host, rig.dsp(1)->input[0].head.index, false), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_setBlockBypass(&rig.host, 76, false), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_setBlockBypass(&rig.host, 40, false), TORSACORE_E_NOT_FOUND);
}

TEST(FlowHost, StereoSettingRewritesTheBypassOfABypassedBlock) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Block_Record* block = place(rig, 0, 1, 0, kStereo);
  ASSERT_NE(block, nullptr);
  int32_t index = block->head.index;
  // The bypass value of a stereo model depends on its first setting: 1 when the setting is on, 3
  // when it is off.
  EXPECT_EQ(block->info[0].stereo, 1);
  // Enabled: the setting is only stored.
  TorsaCore_Flow_Item on = {0, 0, boolValue(true)};
  ASSERT_EQ(dspflow_setBlockSettings(&rig.host, index, &on, 1), TORSACORE_OK);
  EXPECT_EQ(engineWord(rig, block->head.node, block->bypassInlet), 0u);
  TorsaCore_Value read;
  // The fifth argument picks the list: false reads the settings, true the parameters.
  ASSERT_EQ(dspflow_getBlockParam(&rig.host, index, 0, 0, false, &read), TORSACORE_OK);
  EXPECT_EQ(read.word, 1u);
  ASSERT_EQ(dspflow_setBlockBypass(&rig.host, index, false), TORSACORE_OK);
  EXPECT_EQ(engineWord(rig, block->head.node, block->bypassInlet), 1u);
  // Bypassed: the setting re-writes the bypass value.
  TorsaCore_Flow_Item off = {0, 0, boolValue(false)};
  // No bypass call follows this one. The write of the setting must itself send the new value, or a
  // bypassed block would go on with the one for the old setting.
  ASSERT_EQ(dspflow_setBlockSettings(&rig.host, index, &off, 1), TORSACORE_OK);
  EXPECT_EQ(engineWord(rig, block->head.node, block->bypassInlet), 3u);
  EXPECT_EQ(block->bypassValue, 3);
  ASSERT_EQ(dspflow_setBlockSettings(&rig.host, index, &on, 1), TORSACORE_OK);
  EXPECT_EQ(engineWord(rig, block->head.node, block->bypassInlet), 1u);

  // A model without settings has none to write.
  TorsaCore_Block_Record* mono = place(rig, 0, 1, 1, kPass);
  EXPECT_EQ(dspflow_setBlockSettings(&rig.host, mono->head.index, &on, 1), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_setBlockSettings(&rig.host, rig.dsp(0)->split.head.index, &on, 1), TORSACORE_E_BAD_ARG);
}

TEST(FlowHost, ParameterBatchesReachEngineAndTableTogether) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Block_Record* block = place(rig, 0, 1, 0, kPass);
  ASSERT_NE(block, nullptr);
  int32_t index = block->head.index;
  // An item is half, index, value. The indices 0, 2 and 5 leave gaps, so a batch that ignored them
  // and wrote in sequence would fail.
  TorsaCore_Flow_Item batch[3] = {{0, 0, floatValue(-3.0f)}, {0, 2, floatValue(7.5f)}, {0, 5, floatValue(1.0f)}};
  ASSERT_EQ(dspflow_setBlockParams(&rig.host, index, batch, 3), TORSACORE_OK);
  for (const TorsaCore_Flow_Item& item : batch) {
    TorsaCore_Value read;
    ASSERT_EQ(dspflow_getBlockParam(&rig.host, index, 0, item.index, true, &read), TORSACORE_OK);
    EXPECT_EQ(read.f, item.value.f);
    const TorsaCore_Flow_Param& param = block->params[0][item.index];
    EXPECT_EQ(engineFloat(rig, block->half[0], param.entry.inletId), item.value.f);
  }

  // A value of the wrong kind stops the batch before anything is sent.
  TorsaCore_Value wrong;
  dspflow_makeIntValue(&wrong, 4);
  // The first item is valid and comes first on purpose: if items were sent as they were checked,
  // -9 would reach the engine before the second was refused. Both sides still hold -3.
  TorsaCore_Flow_Item mixed[2] = {{0, 0, floatValue(-9.0f)}, {0, 2, wrong}};
  EXPECT_EQ(dspflow_setBlockParams(&rig.host, index, mixed, 2), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(block->params[0][0].value.f, -3.0f);
  EXPECT_EQ(engineFloat(rig, block->half[0], block->params[0][0].entry.inletId), -3.0f);
  EXPECT_EQ(block->params[0][2].value.f, 7.5f);

  struct Refusal {
    int32_t index, half, param;
    TorsaCore_Result rc;
  } refusals[] = {
      {index, 0, 6, TORSACORE_E_BAD_ARG}, {index, 1, 0, TORSACORE_E_BAD_ARG}, {index, 0, -1, TORSACORE_E_BAD_ARG},
      {76, 0, 0, TORSACORE_E_BAD_ARG},    {50, 0, 0, TORSACORE_E_NOT_FOUND},
  };
  for (const Refusal& r : refusals) {
    TorsaCore_Flow_Item item = {r.half, r.param, floatValue(1.0f)};
    EXPECT_EQ(dspflow_setBlockParams(&rig.host, r.index, &item, 1), r.rc) << r.index << "/" << r.param;
  }
  TorsaCore_Flow_Item many[28] = {};
  EXPECT_EQ(dspflow_setBlockParams(&rig.host, index, many, 28), TORSACORE_E_BAD_ARG);

  // The fixed things take batches too.
  TorsaCore_Flow_Join* join = &rig.dsp(1)->join;
  TorsaCore_Flow_Item mix = {0, 12, floatValue(0.25f)};
  // This call takes half and index as arguments of its own, so only the value of the item is used.
  // Index 12 is the last of the join's 13 parameters.
  ASSERT_EQ(dspflow_writeOneParamLocked(&rig.host, join->head.index, 0, 12, true, &mix.value), TORSACORE_OK);
  EXPECT_EQ(join->params[12].value.f, 0.25f);
  EXPECT_EQ(engineFloat(rig, join->head.node, join->params[12].entry.inletId), 0.25f);
  TorsaCore_Value read;
  EXPECT_EQ(dspflow_getBlockParam(&rig.host, join->head.index, 0, 12, false, &read), TORSACORE_E_BAD_ARG);

  int32_t found = -1;
  // Translates a parameter's id into its position in the half's list: id 4 sits at position 3. The
  // two numbers aren't interchangeable, and the batch calls want the position.
  ASSERT_EQ(dspflow_findHalfParamIndex(&rig.host, index, 0, 4, &found), TORSACORE_OK);
  EXPECT_EQ(found, 3);
  EXPECT_EQ(dspflow_findHalfParamIndex(&rig.host, index, 0, 999, &found), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(dspflow_findHalfParamIndex(&rig.host, join->head.index, 0, 630, &found), TORSACORE_E_UNSUPPORTED);
}

// Switch and setting parameters are mirrored at block level and given back
// to the next model the block loads.
TEST(FlowHost, SwitchAndSettingValuesSurviveAModelLoad) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Block_Record* block = place(rig, 0, 1, 0, kSwitches);
  ASSERT_NE(block, nullptr);
  int32_t index = block->head.index;
  // Position 4 is the switch and position 6 the setting. Loading the model fills the block-level
  // mirrors from its defaults, here 0 and 6.
  EXPECT_EQ(block->switchFlag[0], 0);
  EXPECT_EQ(block->mirrored[0].settingValue.i, 6);

  // Loading the same model again still resets its parameters, so what is found afterwards came
  // from the mirrors or the defaults.
  ASSERT_EQ(dspflow_changeBlockModel(&rig.host, index, &kSwitches, true), TORSACORE_OK);
  // A clear switch leaves parameter 209 at its default; a typed setting
  // record goes to 171.
  EXPECT_EQ(block->params[0][4].value.word, 0u);
  EXPECT_EQ(block->params[0][6].value.i, 6);
  EXPECT_EQ(engineWord(rig, block->half[0], block->params[0][6].entry.inletId), 6u);

  // An ordinary parameter write must update the mirror too; otherwise the next load would bring
  // back the old switch.
  TorsaCore_Flow_Item on = {0, 4, boolValue(true)};
  ASSERT_EQ(dspflow_setBlockParams(&rig.host, index, &on, 1), TORSACORE_OK);
  EXPECT_EQ(block->switchFlag[0], 1);
  TorsaCore_Value nine;
  dspflow_makeIntValue(&nine, 9);
  TorsaCore_Flow_Item setting = {0, 6, nine};
  ASSERT_EQ(dspflow_setBlockParams(&rig.host, index, &setting, 1), TORSACORE_OK);
  EXPECT_EQ(block->mirrored[0].settingValue.i, 9);
  // The compressor carries one setting; the second mirror holds its value
  // all the same.
  TorsaCore_Value four;
  dspflow_makeIntValue(&four, 4);
  ASSERT_EQ(dspflow_storeSetting(&rig.host, index, 1, &four), TORSACORE_OK);
  EXPECT_EQ(block->mirrored[1].settingValue.i, 4);

  ASSERT_EQ(dspflow_changeBlockModel(&rig.host, index, &kSwitches, true), TORSACORE_OK);
  // With the mirrors now at 1 and 9, the reload gives those instead of the defaults 0 and 6, and
  // the engine must agree with the record.
  EXPECT_EQ(block->params[0][4].value.word, 1u);
  EXPECT_EQ(engineWord(rig, block->half[0], block->params[0][4].entry.inletId), 1u);
  EXPECT_EQ(block->params[0][6].value.i, 9);
  EXPECT_EQ(engineWord(rig, block->half[0], block->params[0][6].entry.inletId), 9u);
  EXPECT_EQ(block->mirrored[1].settingValue.i, 4);

  TorsaCore_Value wrongKind = floatValue(1.0f);
  // Three different refusals: a float offered for a switch, a switch number beyond the two mirrors
  // 0 and 1, and a split, which has no mirrors at all.
  EXPECT_EQ(dspflow_storeSwitch(&rig.host, index, 0, &wrongKind), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_storeSwitch(&rig.host, index, 2, &on.value), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_storeSwitch(&rig.host, rig.dsp(0)->split.head.index, 0, &on.value), TORSACORE_E_UNSUPPORTED);
}

// A model change that cannot load leaves the block with the model it had,
// its slot on, and the engine's immediate-parameter flag lowered.
TEST(FlowHost, AFailedModelChangeLeavesTheBlockAsItWas) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Block_Record* block = place(rig, 0, 1, 0, kPass);
  ASSERT_NE(block, nullptr);
  int32_t index = block->head.index;
  const TorsaCore_Model_Key unknown = {1, 999, -1};
  EXPECT_EQ(dspflow_changeBlockModel(&rig.host, index, &unknown, true), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(rig.host.data->editFlags[0], 0);
  EXPECT_EQ(rig.dsp(0)->muteCount, 0u);
  TorsaCore_Chain_Entry& entry = rig.dsp(0)->chains[1].entries[0];
  // The entry must be on again after the failure. Left off, the chain would skip a block that
  // still has a valid model.
  EXPECT_EQ(entry.flags & TORSACORE_ENTRY_ON, TORSACORE_ENTRY_ON);
  EXPECT_EQ(entry.block, block);
  TorsaCore_Model_Class model;
  ASSERT_EQ(dspflow_getBlockModel(&rig.host, index, &model), TORSACORE_OK);
  EXPECT_EQ(model.key.blockKind, 1);
  EXPECT_EQ(model.key.modelId, 413);
  // A change to a kind that needs another record, with none to give.
  for (int32_t e = 1; e < 4; ++e) place(rig, 0, 1, e, kCabinet);
  EXPECT_EQ(dspflow_changeBlockModel(&rig.host, index, &kCabinet, true), TORSACORE_E_NO_ROOM);
  TorsaCore_Block_Record* still = nullptr;
  ASSERT_EQ(dspflow_getBlock(&rig.host, index, &still), TORSACORE_OK);
  EXPECT_EQ(still, block);
  EXPECT_EQ(entry.block, block);
  EXPECT_EQ(block->flags & TORSACORE_RECORD_IN_USE, TORSACORE_RECORD_IN_USE);
  EXPECT_EQ(rig.dsp(0)->muteCount, 0u);

  TorsaCore_Model_Record record;
  ASSERT_EQ(model_recordOfBlock(&rig.host, index, &record), TORSACORE_OK);
  EXPECT_EQ(record.primaryId, 413);
  EXPECT_EQ(record.primaryIndex, 28);
  EXPECT_EQ(record.primaryPos.group, 2);
  // As with getBlockModel, index -1 is answered rather than refused, here with the record of model
  // 361.
  ASSERT_EQ(model_recordOfBlock(&rig.host, -1, &record), TORSACORE_OK);
  EXPECT_EQ(record.primaryId, 361);
}

TEST(FlowHost, SplitAndJoinModels) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Flow_Split* split = &rig.dsp(0)->split;
  TorsaCore_Flow_Model model = {1, 665};
  ASSERT_EQ(dspflow_setSplitModel(&rig.host, split->head.index, &model), TORSACORE_OK);
  EXPECT_EQ(split->modelId, 665);
  EXPECT_EQ(split->type, 1);
  EXPECT_EQ(split->paramCount, 2u);
  TorsaCore_Flow_Model read;
  ASSERT_EQ(dspflow_getSplitModel(&rig.host, split->head.index, &read), TORSACORE_OK);
  EXPECT_EQ(read.modelId, 665);
  // 629 is a model of the join, so the split doesn't find it among its own. The next call is the
  // reverse: a valid split model aimed at the join's index, refused for the kind of thing it
  // names.
  TorsaCore_Flow_Model bad = {0, 629};
  EXPECT_EQ(dspflow_setSplitModel(&rig.host, split->head.index, &bad), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(dspflow_setSplitModel(&rig.host, rig.dsp(0)->join.head.index, &model), TORSACORE_E_BAD_KIND);

  TorsaCore_Flow_Join* join = &rig.dsp(0)->join;
  // Kind 0 is refused for an ordinary block but accepted for the join, which is changed through
  // the general model call. The parameter count follows the model, 13 down to 10.
  TorsaCore_Model_Key other = {0, 657, -1};
  ASSERT_EQ(dspflow_setBlockModel(&rig.host, join->head.index, &other, true), TORSACORE_OK);
  EXPECT_EQ(join->modelId, 657);
  EXPECT_EQ(join->paramCount, 10u);
  EXPECT_EQ(dspflow_setBlockModel(&rig.host, rig.dsp(0)->input[0].head.index, &other, true),
            TORSACORE_E_UNSUPPORTED);
  EXPECT_EQ(dspflow_setBlockModel(&rig.host, -1, &other, true), TORSACORE_E_BAD_ARG);

  // The reset goes back to the start-up models 685 and 629, and their parameter lists return with
  // them.
  ASSERT_EQ(dspflow_resetPlacedDefaults(&rig.host, rig.dsp(0)), TORSACORE_OK);
  EXPECT_EQ(split->modelId, 685);
  EXPECT_EQ(join->modelId, 629);
  EXPECT_EQ(join->paramCount, 13u);
}

TEST(FlowHost, RebindingADspForgetsItsBlocksAndKeepsTheTableStraight) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  // This block takes index 12. The rebind must drop it and register the six fixed things of DSP 1
  // again without leaving their old slots behind.
  place(rig, 1, 1, 0, kPass);
  ASSERT_EQ(dspflow_rebindDsp(&rig.host, 1), TORSACORE_OK);
  std::set<TorsaCore_Placed_Block*> seen;
  int32_t used = 0;
  for (int32_t i = 0; i < TORSACORE_FLOW_TABLE; ++i) {
    TorsaCore_Placed_Block* block = rig.host.edit->table[i];
    if (block == nullptr) continue;
    ++used;
    // Three things can go wrong in the table: a block listed twice, a block whose own index
    // disagrees with its slot, and a stale entry, which would raise the total above 12.
    EXPECT_TRUE(seen.insert(block).second) << i;
    EXPECT_EQ(block->index, i);
  }
  EXPECT_EQ(used, 12);
  EXPECT_EQ(rig.dsp(1)->records[0].flags, 0u);
}

// The starter bundle carries path A of each DSP through chain 1: an empty
// slot passes the signal on, a placed block plays in its slot.
TEST(FlowHost, PlacedBlocksPlayInTheirSlot) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  auto settled = [&rig]() {
    // Renders 16 * 600 = 9600 samples of constant input and keeps only the last, long after the
    // start-up latency and any gain ramp. The output starts at -1, so a buffer that was never
    // written can't pass for silence or for the input.
    std::vector<float> input(16 * 600, 1.0f);
    std::vector<float> output(input.size(), -1.0f);
    const float* ins[1] = {input.data()};
    float* outs[1] = {output.data()};
    dsp_render(&rig.instance->engines[0], ins, 1, outs, 1, static_cast<uint32_t>(input.size()));
    return output.back();
  };
  EXPECT_NEAR(settled(), 1.0f, 1e-4f);
  TorsaCore_Block_Record* block = place(rig, 0, 1, 3, kScale);
  ASSERT_NE(block, nullptr);
  // The default level gives 10^(-6/20) = 0.50119; the -20 dB set next gives 10^(-20/20) = 0.1.
  EXPECT_NEAR(settled(), 0.50119f, 1e-3f);  // -6 dB
  // The first parameter, the level, drives the gain.
  TorsaCore_Flow_Item gain = {0, 0, floatValue(-20.0f)};
  ASSERT_EQ(dspflow_setBlockParams(&rig.host, block->head.index, &gain, 1), TORSACORE_OK);
  EXPECT_NEAR(settled(), 0.1f, 1e-3f);
  ASSERT_EQ(dspflow_changeBlockModel(&rig.host, block->head.index, &kFlat, true), TORSACORE_OK);
  // The output is back at the input's level, so the -20 dB of the previous model wasn't carried
  // into the new one.
  EXPECT_NEAR(settled(), 1.0f, 1e-3f);
}

TEST(FlowHost, IndicesOfPlacedThingsByLocation) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Block_Record* block = place(rig, 1, 2, 6, kPass);
  ASSERT_NE(block, nullptr);
  // A location is DSP, chain, entry. For kind 1, the result is 1 when a block is found and 0 with
  // index -1 when the slot is empty or outside the chains. Kinds 2 to 5 return 0 and give the
  // fixed indices: the split of DSP 1 is 6 + 4 = 10, its second input 6 + 1 = 7.
  struct Case {
    int32_t kind;
    TorsaCore_Slot_Location at;
    TorsaCore_Result rc;
    int32_t index;
  } cases[] = {
      {1, {1, 2, 6}, 1, block->head.index}, {1, {1, 2, 5}, 0, -1},  {1, {1, 4, 0}, 0, -1},
      {1, {1, 2, 8}, 0, -1},                {1, {2, 0, 0}, -3, -1}, {2, {1, 0, 0}, 0, 10},
      {3, {0, 0, 0}, 0, 5},                 {4, {1, 1, 0}, 0, 7},   {5, {0, 0, 0}, 0, 2},
      {5, {0, 2, 0}, -3, 99},               {6, {0, 0, 0}, -45, 99}, {0, {0, 0, 0}, -45, 99},
  };
  for (const Case& c : cases) {
    // Starting from 99 shows whether the call wrote the index at all. A block lookup on DSP 2
    // fails but still sets -1, while the bad output number and the unknown kinds 0 and 6 leave 99
    // in place.
    int32_t index = 99;
    EXPECT_EQ(dspflow_blockIndexAt(&rig.host, c.kind, &c.at, &index), c.rc) << c.kind << " " << c.at.chain;
    EXPECT_EQ(index, c.index) << c.kind << " " << c.at.chain;
  }
}

}  // namespace
