// Setting models at places through placement records: what a placement
// holds, what flow_placeAt writes back into the position records, the
// parameter lists collected from placed blocks, and the decisions of
// flow_setModelAt (same model, dual carry-over, cabinets).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cabinet_world.h"
#include "engine/interface/flow/flow_cabinet.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/flow/flow_edits.h"
#include "engine_rig.h"

namespace {

// Catalog indices of starter bundle models.
constexpr int32_t kPass = 28;     // 413, six floats, gain first
// Its default gain is -6 where kPass has 0, so the gain alone tells which of the two was loaded.
constexpr int32_t kScale = 27;    // 405
// Has nineteen live parameters besides its one setting, which the list tests count on.
constexpr int32_t kStereo = 34;   // 65, block kind 8: a setting record
constexpr int32_t kSplitB = 4;    // 665
constexpr int32_t kJoinB = 3;     // 657

// Parses a catalog reference into a record. Leaving out second gives a single model; a second
// index sets the leading flag to 1 and asks for a dual one. The check is an EXPECT because a fatal
// assertion cannot be used in a function that returns a value, so after a failed parse the record
// is still returned.
TorsaCore_Model_Record modelOf(int32_t index, int32_t second = -1) {
  TorsaCore_Model_Ref ref{static_cast<uint8_t>(second >= 0 ? 1 : 0), index, second};
  TorsaCore_Model_Record record;
  EXPECT_EQ(flow_parseModelRef(&ref, &record), TORSACORE_OK) << index << "/" << second;
  return record;
}

// Gives each test a new instance, kept by index and looked up again on each use instead of being
// held as a pointer. The base class has to set up before create() is called.
struct SetModel : enginerig::EngineFixture {
  int32_t index = -1;
  void SetUp() override {
    EngineFixture::SetUp();
    index = create();
  }
  TorsaCore_Instance* instance() { return inst_at(index); }
  TorsaCore_Flow_Host* host() { return &instance()->flow; }
  static TorsaCore_Location slot(int32_t s) { return {TORSACORE_LOC_SLOT, s}; }
  // Reads the gain from the running flow, not from the position record, so it shows what was
  // really loaded. A failed read returns 0, which is also kPass's default; the EXPECT is what
  // tells the two apart.
  float gainAt(int32_t s) {
    TorsaCore_Value v{};
    EXPECT_EQ(dspflow_getBlockParam(host(), instance()->slots[s].blockIndex, 0, 0, true, &v), TORSACORE_OK);
    return v.f;
  }
  // The type tag must agree with the union member that is filled. A failed ASSERT leaves only this
  // helper, and the calling test runs on.
  void setGain(int32_t s, float f) {
    TorsaCore_Param_Id id{0, 0, 0};
    TorsaCore_Param_Value v{};
    v.type = TORSACORE_VALUE_KIND_FLOAT;
    v.value.f = f;
    ASSERT_EQ(flow_writeBlockParam(instance(), instance()->slots[s].blockIndex, 0, &id, &v), TORSACORE_OK);
  }
};

TEST_F(SetModel, TheSameModelWithoutReloadOrFavouriteChangesNothing) {
  const TorsaCore_Location at = slot(2);
  TorsaCore_Model_Record pass = modelOf(kPass);
  ASSERT_EQ(flow_setModelAt(instance(), &at, &pass, false), TORSACORE_OK);
  const int32_t block = instance()->slots[2].blockIndex;
  ASSERT_GE(block, 0);
  // A marker that is neither model's default: it survives only if the model is not loaded again.
  setGain(2, -20.0f);

  // A reload would bring the model's default gain (0) back.
  ASSERT_EQ(flow_setModelAt(instance(), &at, &pass, false), TORSACORE_OK);
  EXPECT_EQ(gainAt(2), -20.0f);
  EXPECT_EQ(instance()->slots[2].blockIndex, block);
  // No mute is left on the DSP after the call that had nothing to do.
  EXPECT_EQ(host()->data->dsps[0].muteCount, 0u);

  // A favourite, or a reload, places the model again.
  TorsaCore_Model_Record favourite = pass;
  // The model is otherwise identical, so this shows that the favourite takes part in the decision
  // whether anything changed.
  favourite.favourite = 5;
  ASSERT_EQ(flow_setModelAt(instance(), &at, &favourite, false), TORSACORE_OK);
  EXPECT_EQ(gainAt(2), 0.0f);
  EXPECT_EQ(instance()->slots[2].model.favourite, 5);
  setGain(2, -20.0f);
  ASSERT_EQ(flow_setModelAtReload(instance(), &at, &pass), TORSACORE_OK);
  EXPECT_EQ(gainAt(2), 0.0f);
  // The whole model record is replaced, so the favourite set before falls back to -1, none.
  EXPECT_EQ(instance()->slots[2].model.favourite, -1);
  EXPECT_EQ(instance()->slots[2].blockIndex, block);

  // Another model takes the block's place under the same index.
  TorsaCore_Model_Record scale = modelOf(kScale);
  ASSERT_EQ(flow_setModelAt(instance(), &at, &scale, false), TORSACORE_OK);
  EXPECT_EQ(instance()->slots[2].blockIndex, block);
  EXPECT_EQ(instance()->slots[2].model.primaryId, 405);
  // The new model starts from its own default; the old block's gain is not carried over.
  EXPECT_EQ(gainAt(2), -6.0f);

  // Not a block model, and not a block slot.
  TorsaCore_Model_Record split = modelOf(kSplitB);
  EXPECT_EQ(flow_setModelAt(instance(), &at, &split, false), TORSACORE_E_WRONG_KIND);
  const TorsaCore_Location join = {TORSACORE_LOC_JOIN, 0};
  EXPECT_EQ(flow_setModelAt(instance(), &join, &pass, false), TORSACORE_E_BAD_POSITION);
  // The suppression count must be back at 0 after refused calls too, or later cabinet refreshes
  // would stay held back.
  EXPECT_EQ(instance()->suppressCabRefresh, 0);
}

TEST_F(SetModel, PlacementsNameWhereAndWhat) {
  // The expected place follows from the index. Slot 20 is DSP 1, and 20 - 16 = 4 on its first
  // path, segment 1. Slot 11 is 11 - 8 = 3 on the second path, segment 2. Looper 31 is placed like
  // slot 31: 31 - 16 - 8 = 7. For inputs and outputs, segment holds the path within the DSP
  // instead: input 3 gives DSP 1, segment 1, and output 2 gives DSP 1, segment 0.
  struct Case {
    TorsaCore_Location at;
    int32_t model;
    TorsaCore_Result rc;
    int32_t modelClass, dsp, segment, offset, kind, id;
  } cases[] = {
      {{TORSACORE_LOC_SLOT, 2}, kPass, 0, 1, 0, 1, 2, 1, 413},
      {{TORSACORE_LOC_SLOT, 20}, kPass, 0, 1, 1, 1, 4, 1, 413},
      {{TORSACORE_LOC_SLOT, 11}, kPass, 0, 1, 0, 2, 3, 1, 413},
      {{TORSACORE_LOC_LOOPER, 31}, kPass, 0, 1, 1, 2, 7, 1, 413},
      {{TORSACORE_LOC_SPLIT, 0}, kPass, TORSACORE_E_BAD_POSITION, 1, 0, 0, 0, 0, 0},
      {{TORSACORE_LOC_SLOT, 32}, kPass, TORSACORE_E_BAD_POSITION, 1, 0, 0, 0, 0, 0},
      {{TORSACORE_LOC_SPLIT, 1}, kSplitB, 0, 2, 1, 0, 0, 1, 665},
      {{TORSACORE_LOC_JOIN, 0}, kJoinB, 0, 3, 0, 0, 0, 0, 657},
      {{TORSACORE_LOC_INPUT, 3}, 10, 0, 4, 1, 1, 0, 1, -1},
      {{TORSACORE_LOC_OUTPUT, 2}, 11, 0, 5, 1, 0, 0, 1, -1},
      {{TORSACORE_LOC_NONE, 0}, kSplitB, TORSACORE_E_BAD_POSITION, 2, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TorsaCore_Model_Record model = modelOf(c.model);
    TorsaCore_Placement p;
    TorsaCore_Result rc = flow_buildPlacement(instance(), &c.at, &model, &p);
    EXPECT_EQ(rc, c.rc) << c.at.kind << "/" << c.at.index;
    // In rows that expect an error only the result counts; their other columns are fillers and are
    // not compared.
    if (rc < 0) continue;
    // Building a placement puts nothing into the flow yet, so there is no block index until
    // flow_placeAt fills it in.
    EXPECT_EQ(p.blockIndex, -1);
    EXPECT_EQ(p.modelClass, c.modelClass) << c.at.kind << "/" << c.at.index;
    EXPECT_EQ(p.dsp, c.dsp) << c.at.kind << "/" << c.at.index;
    EXPECT_EQ(p.segment, c.segment) << c.at.kind << "/" << c.at.index;
    EXPECT_EQ(p.offset, c.offset) << c.at.kind << "/" << c.at.index;
    EXPECT_EQ(p.enabled, 1);
    EXPECT_EQ(p.blockKind, c.kind) << c.at.kind << "/" << c.at.index;
    EXPECT_EQ(p.modelId, c.id) << c.at.kind << "/" << c.at.index;
    EXPECT_EQ(p.valueCount + p.settingCount, 0);
  }
}

TEST_F(SetModel, PlaceAtKeepsThePositionRecordsInStep) {
  const TorsaCore_Location at = slot(5);
  TorsaCore_Model_Record pass = modelOf(kPass);
  TorsaCore_Placement p;
  ASSERT_EQ(flow_buildPlacement(instance(), &at, &pass, &p), TORSACORE_OK);
  // One entry for half 0, parameter 0. It counts only once valueCount is raised, and the float is
  // stored separately because the braces leave the union empty.
  p.entries[0] = {0, 0, {TORSACORE_VALUE_KIND_FLOAT, {}}};
  p.entries[0].value.value.f = -9.0f;
  p.valueCount = 1;
  ASSERT_EQ(flow_placeAt(instance(), &at, &pass, &p, true), TORSACORE_OK);
  ASSERT_GE(p.blockIndex, 0);
  EXPECT_EQ(instance()->slots[5].blockIndex, p.blockIndex);
  EXPECT_EQ(instance()->slots[5].model.primaryId, 413);
  // The entry wins over the model's default gain of 0.
  EXPECT_EQ(gainAt(5), -9.0f);

  // A split model at the DSP's split: the split record names the split.
  const TorsaCore_Location split = {TORSACORE_LOC_SPLIT, 1};
  TorsaCore_Model_Record y = modelOf(kSplitB);
  ASSERT_EQ(flow_buildPlacement(instance(), &split, &y, &p), TORSACORE_OK);
  ASSERT_EQ(flow_placeAt(instance(), &split, &y, &p, false), TORSACORE_OK);
  // A split is not given a slot block: its record, indexed by DSP, takes the index of the split
  // block that belongs to that DSP.
  EXPECT_EQ(instance()->splits[1].blockIndex, host()->data->dsps[1].split.head.index);
  EXPECT_EQ(instance()->splits[1].model.primaryId, 665);
  EXPECT_EQ(host()->data->dsps[1].split.modelId, 665);

  const TorsaCore_Location bad = {9, 0};
  // The placement is built for a valid slot, so the refusal that follows can only come from the
  // location's kind.
  ASSERT_EQ(flow_buildPlacement(instance(), &at, &pass, &p), TORSACORE_OK);
  EXPECT_EQ(flow_placeAt(instance(), &bad, &pass, &p, false), TORSACORE_E_BAD_KIND);
}

TEST_F(SetModel, CollectedListsHoldLiveValuesThenSettings) {
  const TorsaCore_Location at = slot(3);
  TorsaCore_Model_Record stereo = modelOf(kStereo);
  ASSERT_EQ(flow_setModelAt(instance(), &at, &stereo, false), TORSACORE_OK);
  // Written after the placement, so the collected list has to be read from the running block to
  // show it.
  setGain(3, 2.5f);
  const int32_t block = instance()->slots[3].blockIndex;

  TorsaCore_Block_Param_Info info;
  ASSERT_EQ(flow_readBlockParamInfo(instance(), block, &info), TORSACORE_OK);
  EXPECT_EQ(info.halfCount, 1);
  EXPECT_EQ(info.model.key.modelId, 65);
  EXPECT_EQ(info.paramCount[0], 19);

  TorsaCore_Placement p;
  // The collecting calls append to whatever the counts say, so both must start at 0. Clearing the
  // entries as well makes the byte comparison further down meaningful.
  std::memset(&p, 0, sizeof p);
  // Settings first, values after: the list still keeps values in front.
  ASSERT_EQ(flow_appendHalfSettings(instance(), info.block, 0, &p), TORSACORE_OK);
  ASSERT_EQ(p.settingCount, 1);
  // The setting already sits in entry 0 and has to move back behind the nineteen values, to entry
  // 19.
  ASSERT_EQ(flow_collectLiveParams(instance(), info.block, 0, &p), TORSACORE_OK);
  ASSERT_EQ(p.valueCount, 19);
  EXPECT_EQ(p.entries[0].index, 0);
  EXPECT_EQ(p.entries[0].value.type, TORSACORE_VALUE_KIND_FLOAT);
  EXPECT_EQ(p.entries[0].value.value.f, 2.5f);
  EXPECT_EQ(p.entries[18].index, 18);
  const TorsaCore_Placement_Entry& setting = p.entries[19];
  EXPECT_EQ(setting.half, 0);
  // Settings are numbered from 0 again, as the parameters are. Only the place in the list, before
  // or after valueCount, tells them apart.
  EXPECT_EQ(setting.index, 0);
  EXPECT_EQ(setting.value.type, TORSACORE_VALUE_KIND_BOOL);

  // The same through the location; a half the block lacks adds nothing.
  TorsaCore_Placement q;
  std::memset(&q, 0, sizeof q);
  ASSERT_EQ(flow_collectHalfParams(instance(), &at, 0, &q), TORSACORE_OK);
  EXPECT_EQ(q.valueCount, 19);
  EXPECT_EQ(q.settingCount, 1);
  EXPECT_EQ(std::memcmp(q.entries, p.entries, sizeof(TorsaCore_Placement_Entry) * 20), 0);
  // The counts stay at 19 + 1 = 20, because a missing half is no error.
  ASSERT_EQ(flow_collectHalfParams(instance(), &at, 1, &q), TORSACORE_OK);
  EXPECT_EQ(q.valueCount + q.settingCount, 20);

  // A full list refuses more.
  TorsaCore_Placement crowded;
  std::memset(&crowded, 0, sizeof crowded);
  // Leaves room for five of the nineteen values. The call fills those five and then reports the
  // lack of room, so after this error the list is full and not restored to its former length.
  crowded.valueCount = TORSACORE_PLACEMENT_ENTRIES - 5;
  EXPECT_EQ(flow_collectLiveParams(instance(), info.block, 0, &crowded), TORSACORE_E_NO_ROOM);
  EXPECT_EQ(crowded.valueCount, TORSACORE_PLACEMENT_ENTRIES);

  // Splits, joins and path ends have one half and no settings.
  TorsaCore_Dsp_Flow* flow = &host()->data->dsps[0];
  // These blocks are already there in a new instance and are reached by block index. The expected
  // counts come from the flow itself, so the test does not depend on which models are loaded
  // there.
  const int32_t fixed[] = {flow->split.head.index, flow->join.head.index, flow->input[0].head.index};
  const int32_t counts[] = {static_cast<int32_t>(flow->split.paramCount), static_cast<int32_t>(flow->join.paramCount),
                            static_cast<int32_t>(flow->input[0].paramCount)};
  for (int32_t k = 0; k < 3; ++k) {
    ASSERT_EQ(flow_readBlockParamInfo(instance(), fixed[k], &info), TORSACORE_OK);
    EXPECT_EQ(info.halfCount, 1);
    EXPECT_EQ(info.paramCount[0], counts[k]);
    TorsaCore_Placement r;
    std::memset(&r, 0, sizeof r);
    ASSERT_EQ(flow_collectLiveParams(instance(), info.block, 0, &r), TORSACORE_OK);
    ASSERT_EQ(flow_appendHalfSettings(instance(), info.block, 0, &r), TORSACORE_OK);
    EXPECT_EQ(r.valueCount, counts[k]);
    EXPECT_EQ(r.settingCount, 0);
  }

  struct Refusal {
    int32_t block;
    // 76 and -1 lie outside the range of block indices, while 40 lies inside it but has no block;
    // the two cases give different codes.
    TorsaCore_Result rc;
  } refusals[] = {{76, TORSACORE_E_BAD_ARG}, {-1, TORSACORE_E_BAD_ARG}, {40, TORSACORE_E_NOT_FOUND}};
  for (const Refusal& r : refusals) EXPECT_EQ(flow_readBlockParamInfo(instance(), r.block, &info), r.rc) << r.block;
  TorsaCore_Placement none;
  std::memset(&none, 0, sizeof none);
  const TorsaCore_Location empty = slot(4);
  EXPECT_EQ(flow_collectHalfParams(instance(), &empty, 0, &none), TORSACORE_E_NOT_FOUND);
  const TorsaCore_Location splitAt = {TORSACORE_LOC_SPLIT, 0};
  // By location the split is not found, although its block could be read by index just above.
  EXPECT_EQ(flow_collectHalfParams(instance(), &splitAt, 0, &none), TORSACORE_E_NOT_FOUND);
}

// The model loads refuse dual blocks (kinds 16 and 18), so a carry-over
// cannot run end to end: the decision is shown here, and a dual model at a
// slot fails cleanly.
TEST_F(SetModel, DualCarryOverKeepsTheHalfWhoseModelStays) {
  // Builds the class record of a placed block directly, since no dual block can really be placed.
  auto placed = [](int32_t kind, int32_t first, int32_t second) {
    TorsaCore_Model_Class c{TORSACORE_CLASS_BLOCK, {kind, first, second}};
    return c;
  };
  // Catalog 48: 500, 62: 502 (block kind 1), 52: 341, 58: 343 (kind 8).
  const TorsaCore_Model_Record dual = modelOf(48, 52);
  // The table below is written for exactly these ids, so a changed catalog stops the test here
  // instead of giving misleading rows.
  ASSERT_EQ(dual.resolved.key.blockKind, 16);
  ASSERT_EQ(dual.resolved.key.modelId, 500);
  ASSERT_EQ(dual.resolved.key.secondId, 341);
  struct Case {
    TorsaCore_Model_Class placed;
    // 2 means the first half's model stays, 1 the second's, and 0 that nothing is carried. With
    // 500/343 placed and 500/341 coming, the first half stays, so 2. If both halves match the
    // answer is also 2. A single block carries nothing even when its model is the new first half,
    // and neither does a record without a class.
    int32_t carried;
  } cases[] = {
      {placed(16, 500, 343), 2}, {placed(18, 500, 341), 2}, {placed(16, 502, 341), 1},
      {placed(16, 502, 343), 0}, {placed(1, 500, -1), 0},   {{TORSACORE_CLASS_NONE, {16, 500, 341}}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flow_dualCarryOver(&c.placed, &dual), c.carried) << c.placed.key.blockKind << " " << c.placed.key.modelId
                                                              << "/" << c.placed.key.secondId;
  }
  const TorsaCore_Model_Record single = modelOf(48);
  // Carrying over needs a dual model on the incoming side too, even though 500 is already placed
  // as a first half.
  EXPECT_EQ(flow_dualCarryOver(&cases[0].placed, &single), 0);

  // The dual model over a plain block: refused by the load, the slot keeps
  // its block and model, and the cabinet suppression is down again.
  const TorsaCore_Location at = slot(6);
  TorsaCore_Model_Record pass = modelOf(kPass);
  ASSERT_EQ(flow_setModelAt(instance(), &at, &pass, false), TORSACORE_OK);
  const int32_t block = instance()->slots[6].blockIndex;
  EXPECT_EQ(flow_setModelAt(instance(), &at, &dual, false), TORSACORE_E_UNSUPPORTED);
  EXPECT_EQ(instance()->suppressCabRefresh, 0);
  EXPECT_EQ(instance()->slots[6].blockIndex, block);
  EXPECT_EQ(instance()->slots[6].model.primaryId, 413);
  EXPECT_EQ(gainAt(6), 0.0f);
}

TEST_F(SetModel, RemovingAtAnEmptyPlaceChangesNothing) {
  const TorsaCore_Location at = slot(4);
  TorsaCore_Model_Record pass = modelOf(kPass);
  ASSERT_EQ(flow_setModelAt(instance(), &at, &pass, false), TORSACORE_OK);
  // A byte copy of all slot records, so that a change to any field shows up, not just to the block
  // index.
  std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(instance()->slots),
                              reinterpret_cast<uint8_t*>(instance()->slots + TORSACORE_FLOW_SLOT_COUNT));
  const uint32_t cost = host()->data->dsps[0].usedCost;
  // Two empty slots, the empty location and a slot index out of range all count as nothing to
  // remove, which is a success. Only the unknown kind at the end is an error.
  const TorsaCore_Location empties[] = {slot(7), slot(20), {TORSACORE_LOC_NONE, 0}, {TORSACORE_LOC_SLOT, 40}};
  for (const TorsaCore_Location& e : empties) EXPECT_EQ(flow_removeAt(instance(), &e), TORSACORE_OK) << e.index;
  std::vector<uint8_t> after(reinterpret_cast<uint8_t*>(instance()->slots),
                             reinterpret_cast<uint8_t*>(instance()->slots + TORSACORE_FLOW_SLOT_COUNT));
  EXPECT_EQ(before, after);
  EXPECT_EQ(host()->data->dsps[0].usedCost, cost);
  // Slot 4 is entry 4 of chain 1 on DSP 0; the flow must still hold the same block that the slot
  // record names.
  EXPECT_EQ(host()->data->dsps[0].chains[1].entries[4].block->head.index, instance()->slots[4].blockIndex);
  const TorsaCore_Location bad = {9, 0};
  EXPECT_EQ(flow_removeAt(instance(), &bad), TORSACORE_E_BAD_KIND);
}

TEST_F(SetModel, ModelRecordsReadBackFromPlacedBlocks) {
  const TorsaCore_Location at = slot(1);
  TorsaCore_Model_Record pass = modelOf(kPass);
  ASSERT_EQ(flow_setModelAt(instance(), &at, &pass, false), TORSACORE_OK);
  TorsaCore_Position_Record read;
  // Starts from the block index alone: the catalog index and the catalog position have to be found
  // again from the model id.
  ASSERT_EQ(model_readFromBlock(instance(), instance()->slots[1].blockIndex, &read), TORSACORE_OK);
  EXPECT_EQ(read.blockIndex, instance()->slots[1].blockIndex);
  EXPECT_EQ(read.model.primaryId, 413);
  EXPECT_EQ(read.model.primaryIndex, kPass);
  EXPECT_EQ(read.model.resolved.modelClass, TORSACORE_CLASS_BLOCK);
  EXPECT_EQ(read.model.primaryPos.group, pass.primaryPos.group);
  // The record read back must equal the parsed one, since the same comparison could otherwise take
  // an unchanged model for a new one.
  EXPECT_EQ(model_equals(&read.model, &pass), 1);

  ASSERT_EQ(model_readFromBlock(instance(), host()->data->dsps[0].split.head.index, &read), TORSACORE_OK);
  EXPECT_EQ(read.model.resolved.modelClass, TORSACORE_CLASS_SPLIT);
  // No split model was set in this test: a new instance already has a split block, with model 685
  // at catalog index 6.
  EXPECT_EQ(read.model.primaryId, 685);
  EXPECT_EQ(read.model.primaryIndex, 6);

  // -1 is a valid question meaning no block and gives an empty record; 76 is out of range and
  // refused.
  ASSERT_EQ(model_readFromBlock(instance(), -1, &read), TORSACORE_OK);
  EXPECT_EQ(read.blockIndex, -1);
  EXPECT_EQ(read.model.primaryId, TORSACORE_MODEL_NONE);
  EXPECT_EQ(read.model.primaryIndex, -1);
  EXPECT_EQ(model_readFromBlock(instance(), 76, &read), TORSACORE_E_BAD_ARG);
}

// A cabinet placed gets its response once, from its own parameters, after
// the placement: not while its values arrive.
struct CabinetPlacement : cabworld::Fixture {};

TEST_F(CabinetPlacement, ACabinetGetsItsResponseAfterThePlacement) {
  TorsaCore_Model_Record cab;
  TorsaCore_Model_Ref ref{0, cabworld::kCabCatalogIndex, -1};
  ASSERT_EQ(flow_parseModelRef(&ref, &cab), TORSACORE_OK);
  // Guards the rest of the test: a model that is no cabinet would get no response to compare.
  ASSERT_TRUE(flow_halfIsCabinet(&cab, 0));
  // Cleared first, so a response left from earlier cannot pass for the one this placement has to
  // produce.
  std::memset(&instance()->cabResponse, 0, sizeof instance()->cabResponse);
  const TorsaCore_Location at = {TORSACORE_LOC_SLOT, 2};
  ASSERT_EQ(flow_setModelAt(instance(), &at, &cab, false), TORSACORE_OK);
  EXPECT_EQ(instance()->suppressCabRefresh, 0);
  // The defaults: microphone 0, distance 0, position 1, angle 0.
  std::vector<float> expected(CABPKG_TAPS);
  // The expected samples come from a direct call with the same defaults, so the comparison can be
  // exact, without a tolerance.
  ASSERT_EQ(cabpkg_interpolate(0.0f, 1.0f, 0.0f, cabworld::kCabModel, 0, expected.data()), TORSACORE_OK);
  const TorsaCore_Cab_Response& r = instance()->cabResponse;
  EXPECT_EQ(std::vector<float>(r.samples, r.samples + CABPKG_TAPS), expected);
}

}  // namespace
