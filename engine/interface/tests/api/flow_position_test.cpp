/*
 * Checks the flat numbering of flow positions, 0 to 39, against kind/index locations, and then the
 * calls that use such locations on an instance: record lookup, block indices, branch state, slot
 * segments, fitting model kinds and the looper slot. The pure conversions run over tables of
 * literals. The stateful cases build their own InstanceBox, change it directly or through
 * flow_applyBranchState, and read the result back. Branch state has to be applied before an
 * address is taken, because positions 10 and 19 resolve differently once a split or join exists.
 * The last case works on the paths in g_engine rather than on an instance.
 */
#include "engine/interface/flow/flow_position.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/interface/api/instance.h"
#include "engine/interface/api/lifecycle.h"

namespace {

// Owns one instance on the heap, with its flow records emptied before a test sees it. Tests rely
// on that start: position 10 resolves to a plain input only because no split is present yet.
// Record pointers taken from the instance are valid only as long as the box lives.
struct InstanceBox {
  std::unique_ptr<TorsaCore_Instance> instance = std::make_unique<TorsaCore_Instance>();
  InstanceBox() { inst_emptyFlowRecords(instance.get()); }
  TorsaCore_Instance* get() { return instance.get(); }
};

// For slots, index runs on across the paths: 8 * path + position % 10 - 1. Position 23 is path 2,
// place 3, so slot 16 + 2 = 18. For inputs and outputs, index is the path itself, and odd paths
// use kinds 2 and 3 where even paths use 0 and 1.
struct PositionCase {
  int32_t position;
  int32_t kind;
  int32_t index;
};

// Every position of the flow, written out from the numbering: path p = position
// / 10; its input, its eight slots, its output.
const PositionCase kPositions[40] = {
    {0, 0, 0},   {1, 6, 0},   {2, 6, 1},   {3, 6, 2},   {4, 6, 3},   {5, 6, 4},   {6, 6, 5},   {7, 6, 6},
    {8, 6, 7},   {9, 1, 0},   {10, 2, 1},  {11, 6, 8},  {12, 6, 9},  {13, 6, 10}, {14, 6, 11}, {15, 6, 12},
    {16, 6, 13}, {17, 6, 14}, {18, 6, 15}, {19, 3, 1},  {20, 0, 2},  {21, 6, 16}, {22, 6, 17}, {23, 6, 18},
    {24, 6, 19}, {25, 6, 20}, {26, 6, 21}, {27, 6, 22}, {28, 6, 23}, {29, 1, 2},  {30, 2, 3},  {31, 6, 24},
    {32, 6, 25}, {33, 6, 26}, {34, 6, 27}, {35, 6, 28}, {36, 6, 29}, {37, 6, 30}, {38, 6, 31}, {39, 3, 3},
};

TEST(FlowPosition, EveryPositionDecodesAndEncodesBack) {
  for (const PositionCase& c : kPositions) {
    // The -5 values match no row, so a decode that reports success without writing both fields
    // fails below.
    TorsaCore_Location location{-5, -5};
    EXPECT_EQ(flow_decodePosition(c.position, &location), TORSACORE_OK);
    EXPECT_EQ(location.kind, c.kind) << "position " << c.position;
    EXPECT_EQ(location.index, c.index) << "position " << c.position;
    EXPECT_EQ(flow_encodePosition(&location), c.position) << "position " << c.position;
    // A DSP holds two paths of ten places, hence position / 20: 19 is still DSP 0 and 20 is the
    // first of DSP 1.
    EXPECT_EQ(flow_locationDsp(&location), c.position / 20) << "position " << c.position;
  }
}

TEST(FlowPosition, EncodesSplitJoinLooperAndNothing) {
  // Several locations share one position. Split 0 encodes to 10, where path 1 has its input, and
  // join 1 to 39, where path 3 has its output; their index is the DSP, 20 * dsp + 10 or + 19. Kind
  // 7 encodes like the slot of the same index. Anything without a position gives 40, one past the
  // last, so callers must test for 40 and not for a negative number.
  struct {
    TorsaCore_Location location;
    int32_t position;
  } cases[] = {
      {{4, 0}, 10}, {{4, 1}, 30}, {{5, 0}, 19}, {{5, 1}, 39}, {{7, 0}, 1},  {{7, 31}, 38},
      {{8, 0}, 40}, {{9, 0}, 40}, {{6, 32}, 40}, {{0, 4}, 40}, {{6, -1}, 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(flow_encodePosition(&c.location), c.position) << c.location.kind << "," << c.location.index;
  }
}

TEST(FlowPosition, CheckedDecodeRefusesNullOut) {
  EXPECT_EQ(flow_decodePositionChecked(3, nullptr), TORSACORE_E_BAD_ARG);
  TorsaCore_Location l;
  // Position 18 is the last slot of path 1: 8 + 8 - 1 = 15.
  EXPECT_EQ(flow_decodePositionChecked(18, &l), TORSACORE_OK);
  EXPECT_EQ(l.index, 15);
}

TEST(FlowPosition, PathBInputAddressesTheSplitOnlyWhileThereIsOne) {
  InstanceBox box;
  TorsaCore_Location l;
  ASSERT_EQ(flow_addressPosition(box.get(), 10, &l), TORSACORE_OK);
  EXPECT_EQ(l.kind, TORSACORE_LOC_INPUT);
  EXPECT_EQ(l.index, 1);
  TorsaCore_Position_Record* record = nullptr;
  ASSERT_EQ(flow_positionRecord(box.get(), &l, &record), TORSACORE_OK);
  // The lookup hands out a pointer into the instance, not a copy, so writes through it change the
  // instance.
  EXPECT_EQ(record, &box.get()->inputs[1]);

  // The arguments after the DSP are topology, split count and join count. Topology 2 makes a split
  // without a join, here on DSP 0.
  ASSERT_EQ(flow_applyBranchState(box.get(), 0, 2, 3, 0), TORSACORE_OK);
  ASSERT_EQ(flow_addressPosition(box.get(), 10, &l), TORSACORE_OK);
  EXPECT_EQ(l.kind, TORSACORE_LOC_SPLIT);
  EXPECT_EQ(l.index, 0);
  ASSERT_EQ(flow_positionRecord(box.get(), &l, &record), TORSACORE_OK);
  EXPECT_EQ(record, &box.get()->splits[0]);
  // DSP 1 is untouched.
  ASSERT_EQ(flow_addressPosition(box.get(), 30, &l), TORSACORE_OK);
  EXPECT_EQ(l.kind, TORSACORE_LOC_INPUT);
  EXPECT_EQ(l.index, 3);
}

TEST(FlowPosition, PathBOutputKeepsItsRecordWithOrWithoutJoin) {
  InstanceBox box;
  TorsaCore_Location l;
  TorsaCore_Position_Record* record = nullptr;
  ASSERT_EQ(flow_addressPosition(box.get(), 19, &l), TORSACORE_OK);
  EXPECT_EQ(l.kind, TORSACORE_LOC_OUTPUT);
  ASSERT_EQ(flow_positionRecord(box.get(), &l, &record), TORSACORE_OK);
  EXPECT_EQ(record, &box.get()->outputs[1]);
  // Topology 3 makes a join without a split. The address changes its kind from then on, but it
  // still leads to outputs[1] and not to the join's record.
  ASSERT_EQ(flow_applyBranchState(box.get(), 0, 3, 0, 2), TORSACORE_OK);
  ASSERT_EQ(flow_addressPosition(box.get(), 19, &l), TORSACORE_OK);
  EXPECT_EQ(l.kind, TORSACORE_LOC_OUTPUT_B);
  ASSERT_EQ(flow_positionRecord(box.get(), &l, &record), TORSACORE_OK);
  EXPECT_EQ(record, &box.get()->outputs[1]);
  EXPECT_EQ(flow_addressPosition(box.get(), 40, &l), TORSACORE_E_BAD_POSITION);
}

TEST(FlowPosition, BlockIndexAcrossKindsAndRanges) {
  InstanceBox box;
  TorsaCore_Instance* in = box.get();
  in->slots[5].blockIndex = 12;
  in->inputs[3].blockIndex = 4;
  in->joins[1].blockIndex = 9;
  // Kinds 6 and 7 read the same slot record, and kinds 0 and 2 the same input record. An index out
  // of range reads as -1, just like an empty location; only the unknown kind 9 gives an error
  // code.
  struct {
    TorsaCore_Location location;
    int32_t block;
  } cases[] = {
      {{6, 5}, 12}, {{7, 5}, 12}, {{0, 3}, 4}, {{2, 3}, 4}, {{5, 1}, 9}, {{6, 32}, -1},
      {{0, 4}, -1}, {{4, 2}, -1}, {{8, 0}, -1}, {{9, 0}, TORSACORE_E_BAD_KIND},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(flow_getBlockIndex(in, &c.location), c.block) << c.location.kind << "," << c.location.index;
  }
  TorsaCore_Location none{8, 0};
  TorsaCore_Position_Record* record = nullptr;
  // The empty location has a block index to report, -1, but no record to point at, so this lookup
  // fails where the one above succeeds.
  EXPECT_EQ(flow_positionRecord(in, &none, &record), TORSACORE_E_BAD_POSITION);
}

TEST(FlowPosition, SetBlockIndexTracksTheLooperSlot) {
  InstanceBox box;
  TorsaCore_Instance* in = box.get();
  TorsaCore_Location looper{7, 20};
  // Writing through a looper location fills the ordinary slot record and also notes the slot in
  // looperSlot. Writing -1 clears the note again, which keeps the two in step.
  EXPECT_EQ(flow_setBlockIndex(in, &looper, 33), TORSACORE_OK);
  EXPECT_EQ(in->slots[20].blockIndex, 33);
  EXPECT_EQ(in->looperSlot, 20);
  EXPECT_EQ(flow_setBlockIndex(in, &looper, -1), TORSACORE_OK);
  EXPECT_EQ(in->looperSlot, -1);
  TorsaCore_Location bad{9, 0};
  EXPECT_EQ(flow_setBlockIndex(in, &bad, 1), TORSACORE_E_BAD_KIND);
  TorsaCore_Location none{8, 0};
  // Writing to the empty location is accepted although it has no record, unlike the unknown kind
  // before it.
  EXPECT_EQ(flow_setBlockIndex(in, &none, 1), TORSACORE_OK);
  TorsaCore_Location split{4, 1};
  EXPECT_EQ(flow_setBlockIndex(in, &split, 7), TORSACORE_OK);
  EXPECT_EQ(in->splits[1].blockIndex, 7);
}

TEST(FlowPosition, BranchStateByTopology) {
  InstanceBox box;
  TorsaCore_Instance* in = box.get();
  ASSERT_EQ(flow_applyBranchState(in, 1, 1, 3, 2), TORSACORE_OK);
  // The split count is measured from the front of the DSP's first path and the join count from its
  // end. DSP 1 has slots 16 to 23 there, so split 3 gives 16 + 3 = 19 and join 2 gives 24 - 2 =
  // 22.
  EXPECT_EQ(in->splitSlot[1], 19);
  EXPECT_EQ(in->joinSlot[1], 22);
  EXPECT_TRUE(flow_splitPresent(in, 1));
  EXPECT_TRUE(flow_joinPresent(in, 1));
  EXPECT_FALSE(flow_splitPresent(in, 0));
  // Topology 4 leaves everything as it was.
  ASSERT_EQ(flow_applyBranchState(in, 1, 4, 0, 0), TORSACORE_OK);
  EXPECT_EQ(in->splitSlot[1], 19);
  // Split only: the join goes back to the path B output.
  ASSERT_EQ(flow_applyBranchState(in, 1, 2, 1, 5), TORSACORE_OK);
  EXPECT_EQ(in->splitSlot[1], 17);
  // The join count of 5 is ignored, since topology 2 has no join; -1 stands for an absent split or
  // join.
  EXPECT_EQ(in->joinSlot[1], -1);
  EXPECT_EQ(in->outputLocation[3].kind, TORSACORE_LOC_OUTPUT);
  EXPECT_EQ(in->outputLocation[3].index, 3);
  // Join only.
  ASSERT_EQ(flow_applyBranchState(in, 1, 3, 0, 8), TORSACORE_OK);
  EXPECT_EQ(in->splitSlot[1], -1);
  // A join count of 8 reaches back over the whole path: 24 - 8 = 16.
  EXPECT_EQ(in->joinSlot[1], 16);
  EXPECT_EQ(in->inputLocation[3].kind, TORSACORE_LOC_INPUT);
  // Neither.
  ASSERT_EQ(flow_applyBranchState(in, 1, 0, 0, 0), TORSACORE_OK);
  EXPECT_FALSE(flow_joinPresent(in, 1));
  EXPECT_EQ(flow_applyBranchState(in, 1, 5, 0, 0), TORSACORE_E_BAD_KIND);
}

TEST(FlowPosition, SlotSegmentsAgainstSplitAndJoin) {
  InstanceBox box;
  TorsaCore_Instance* in = box.get();
  int32_t dsp, segment, offset;
  TorsaCore_Location slot{6, 3};
  ASSERT_EQ(flow_slotSegment(in, &slot, &dsp, &segment, &offset), TORSACORE_OK);
  // Without a split or join the whole first path is segment 1, so the offset equals the slot's
  // place on the path.
  EXPECT_EQ(segment, 1);
  EXPECT_EQ(offset, 3);
  // DSP 1 with the split after two slots and the join before the last two.
  ASSERT_EQ(flow_applyBranchState(in, 1, 1, 2, 2), TORSACORE_OK);
  // Segment 0 lies before the split, 1 between split and join, 3 after the join, and 2 is the
  // second path. Offsets restart in each: slot 22 is the first after the join, so segment 3,
  // offset 0. Slot 9 shows that DSP 0 keeps its own layout.
  struct {
    int32_t slot, dsp, segment, offset;
  } cases[] = {
      {16, 1, 0, 0}, {17, 1, 0, 1}, {18, 1, 1, 0}, {21, 1, 1, 3}, {22, 1, 3, 0}, {23, 1, 3, 1}, {24, 1, 2, 0},
      {31, 1, 2, 7}, {9, 0, 2, 1},
  };
  for (const auto& c : cases) {
    TorsaCore_Location l{6, c.slot};
    ASSERT_EQ(flow_slotSegment(in, &l, &dsp, &segment, &offset), TORSACORE_OK);
    EXPECT_EQ(dsp, c.dsp) << c.slot;
    EXPECT_EQ(segment, c.segment) << c.slot;
    EXPECT_EQ(offset, c.offset) << c.slot;
  }
  TorsaCore_Location input{0, 0};
  EXPECT_EQ(flow_slotSegment(in, &input, &dsp, &segment, &offset), TORSACORE_E_BAD_POSITION);
}

TEST(FlowPosition, WhichCatalogKindsFitWhere) {
  // Allowed location kinds per catalog kind, as bit sets over kinds 0..8.
  struct {
    int32_t catalogKind;
    uint32_t allowed;
  } cases[] = {
      {0, 1u << 0}, {1, 1u << 1}, {2, 1u << 4}, {3, 1u << 5}, {19, 0}, {21, (1u << 1) | (1u << 3) | (1u << 6)},
      {22, (1u << 0) | (1u << 2) | (1u << 6)}, {4, (1u << 6) | (1u << 7)}, {18, (1u << 6) | (1u << 7)},
      {20, (1u << 6) | (1u << 7)}, {23, (1u << 6) | (1u << 7)}, {24, (1u << 6) | (1u << 7)}, {25, 0}, {-1, 0},
  };
  for (const auto& c : cases) {
    for (int32_t kind = 0; kind <= 8; ++kind) {
      TorsaCore_Location l{kind, 0};
      int32_t code = 99;
      bool fits = flow_kindFitsLocation(&l, c.catalogKind, &code);
      // Bit n of the mask stands for location kind n. Catalog kind 22 has bits 0, 2 and 6, so it
      // fits at kind 2 but not at kind 1.
      bool expected = (c.allowed >> kind) & 1u;
      EXPECT_EQ(fits, expected) << "catalog kind " << c.catalogKind << " at location kind " << kind;
      EXPECT_EQ(code, expected ? TORSACORE_OK : TORSACORE_E_WRONG_KIND);
    }
  }
}

TEST(FlowPosition, SidesOfInputsAndOutputs) {
  int32_t side = -1;
  TorsaCore_Location outB{3, 3};
  EXPECT_EQ(flow_outputSide(&outB, &side), TORSACORE_OK);
  EXPECT_EQ(side, 1);
  TorsaCore_Location outA{1, 2};
  EXPECT_EQ(flow_outputSide(&outA, &side), TORSACORE_OK);
  EXPECT_EQ(side, 0);
  TorsaCore_Location slot{6, 1};
  EXPECT_EQ(flow_outputSide(&slot, &side), TORSACORE_E_BAD_POSITION);
  TorsaCore_Location inB{2, 1};
  // The result is the third argument handed back, 7 here; the side itself arrives through the
  // pointer.
  EXPECT_EQ(flow_inputSide(&inB, &side, 7), 7);
  EXPECT_EQ(side, 1);
  TorsaCore_Location inA{0, 0};
  EXPECT_EQ(flow_inputSide(&inA, &side, 0), TORSACORE_E_BAD_KIND);
  EXPECT_EQ(flow_inputSide(&outA, &side, 0), TORSACORE_E_BAD_POSITION);
}

TEST(FlowPosition, LooperTrackingAndImageLookup) {
  InstanceBox box;
  TorsaCore_Instance* in = box.get();
  TorsaCore_Location slot{6, 4};
  in->slots[4].model.resolved.key.blockKind = TORSACORE_CATALOG_KIND_LOOPER;
  flow_trackLooper(in, &slot);
  // Tracking goes by the block kind in the slot's model; no block index was set here. When the
  // tracked slot turns out to hold another kind, the note is cleared.
  EXPECT_EQ(in->looperSlot, 4);
  in->slots[4].model.resolved.key.blockKind = 5;
  flow_trackLooper(in, &slot);
  EXPECT_EQ(in->looperSlot, -1);

  auto image = std::make_unique<TorsaCore_Dsp_Image>();
  std::memset(image.get(), 0, sizeof *image);
  int32_t at = 0;
  EXPECT_FALSE(flow_looperRecordIndex(image.get(), &at));
  // A failed search still writes its output, -1, over the 0 set before.
  EXPECT_EQ(at, -1);
  // The byte tested for record n lies at 4 + n * TORSACORE_MODEL_PARAMS_BYTES. Records 13 and 15
  // both match, and the lower one is reported.
  image->bytes[4 + 13 * TORSACORE_MODEL_PARAMS_BYTES] = 7;
  image->bytes[4 + 15 * TORSACORE_MODEL_PARAMS_BYTES] = 7;
  EXPECT_TRUE(flow_looperRecordIndex(image.get(), &at));
  EXPECT_EQ(at, 13);
}

TEST(FlowPosition, IrBlockTest) {
  InstanceBox box;
  TorsaCore_Instance* in = box.get();
  in->slots[15].blockIndex = 3;
  in->slots[15].model.resolved.key.blockKind = 20;
  // The argument is a flat position, not a slot index: 18 leads to slot 15. Positions that are no
  // slot, such as 0 and 40, answer false rather than an error.
  EXPECT_TRUE(flow_slotHoldsIrBlock(in, 18));
  in->slots[15].model.resolved.key.blockKind = 22;
  EXPECT_FALSE(flow_slotHoldsIrBlock(in, 18));
  EXPECT_FALSE(flow_slotHoldsIrBlock(in, 0));
  EXPECT_FALSE(flow_slotHoldsIrBlock(in, 40));
}

TEST(FlowPosition, ResourcePathsRefuse256Bytes) {
  std::string path(200, 'a');
  ASSERT_EQ(engine_setDatabasePath(path.c_str(), path.size()), TORSACORE_OK);
  std::string tooLong(256, 'b');
  EXPECT_EQ(engine_setDatabasePath(tooLong.c_str(), tooLong.size()), TORSACORE_E_TOO_LONG);
  // The refused call leaves the earlier path whole, so a caller may go on using it.
  EXPECT_EQ(std::string(g_engine.firstPath), path);
  // 255 characters is the longest path accepted; reading it back as a C string shows that it is
  // stored complete and terminated.
  std::string longest(255, 'c');
  EXPECT_EQ(engine_setImagePath(longest.c_str(), longest.size()), TORSACORE_OK);
  EXPECT_EQ(std::string(g_engine.secondPath), longest);
}

}  // namespace
