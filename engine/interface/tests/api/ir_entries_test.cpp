/*
 * Checks the impulse response entries of the engine: loading and unloading, the selection records
 * kept per slot, the index map, and the tests for model and block kinds. The fixture supplies one
 * created instance with a listener, whose events arrive in the rig's shared store. Some tests go
 * only through the public entries, while others write records or slots directly on the instance
 * and then ask the public entries what they see. Instance 127 serves throughout as an index within
 * the pool that has not been created.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/interface/flow/flow_ir_records.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine_rig.h"

namespace {

// A reference, so clearing it here empties the very store that the rig's listener fills.
std::vector<std::vector<uint8_t>>& g_events = enginerig::rawEvents();
using enginerig::eventWord;

struct IrEntries : enginerig::ListenedFixture {
};

// The accepted loads pair type 1 with 1024 or 2048 samples and type 2 with 1024, at four bytes per
// sample and channel: 1024 * 4 * 2 = 8192. Type 2 with 2048 samples and 16384 bytes adds up too
// but is refused, so consistent sizes are not enough. Type 0 with zero count, null data and zero
// bytes is the unload form. IR numbers end at 127.
TEST_F(IrEntries, LoadRefusesEveryCombinationTheTableDoesNotName) {
  // 4096 floats are 16384 bytes, which covers the largest byte count in the table.
  std::vector<float> samples(4096, 0.25f);
  const void* d = samples.data();
  struct Case {
    uint8_t ir, type;
    int32_t count;
    const void* data;
    size_t bytes;
    TorsaCore_Result result;
  } cases[] = {
      {0, 1, 1024, d, 4096, TORSACORE_OK},         {1, 1, 2048, d, 8192, TORSACORE_OK},
      {2, 2, 1024, d, 8192, TORSACORE_OK},         {3, 1, 1024, d, 8192, TORSACORE_E_BAD_ARG},
      {3, 2, 2048, d, 16384, TORSACORE_E_BAD_ARG}, {3, 1, 1024, nullptr, 4096, TORSACORE_E_BAD_ARG},
      {3, 1, 512, d, 2048, TORSACORE_E_BAD_ARG},   {3, 3, 1024, d, 4096, TORSACORE_E_BAD_ARG},
      {3, 0, 0, d, 0, TORSACORE_E_BAD_ARG},        {3, 0, 0, nullptr, 4, TORSACORE_E_BAD_ARG},
      {3, 0, 1024, nullptr, 0, TORSACORE_E_BAD_ARG}, {128, 1, 1024, d, 4096, TORSACORE_E_BAD_ARG},
      {255, 0, 0, nullptr, 0, TORSACORE_E_BAD_ARG}, {127, 0, 0, nullptr, 0, TORSACORE_OK},
  };
  for (const Case& c : cases) {
    g_events.clear();
    EXPECT_EQ(yq_loadIR(index, c.ir, c.type, c.count, c.data, c.bytes), c.result)
        << "ir " << int(c.ir) << " type " << int(c.type) << " samples " << c.count << " bytes " << c.bytes;
    // A refused load must report nothing, so the event checks below are for accepted rows only.
    if (c.result < 0) {
      EXPECT_TRUE(g_events.empty());
      continue;
    }
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(eventWord(g_events[0], 4), 3);
    EXPECT_EQ(eventWord(g_events[0], 8), c.data ? TORSACORE_EV_IR_LOADED : TORSACORE_EV_IR_UNLOADED);
    // The IR number is a single byte in the event, unlike the words before it.
    EXPECT_EQ(g_events[0][16], c.ir);
  }
}

TEST_F(IrEntries, UnloadingAnIrNeverLoadedSucceedsAndReports) {
  EXPECT_EQ(yq_unloadIR(index, 9), TORSACORE_OK);
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(eventWord(g_events[0], 8), TORSACORE_EV_IR_UNLOADED);
  EXPECT_EQ(g_events[0][16], 9);
  EXPECT_EQ(yq_unloadIR(index, 128), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_unloadIR(127, 0), TORSACORE_E_NOT_CREATED);
}

// The last argument is a DSP, 0 or 1, and 2 asks about either. Slot 3 counts for DSP 0 and slot 17
// for DSP 1, so clearing DSP 0 leaves the answer for 2 true.
TEST_F(IrEntries, HasIrLooksAtTheRecordsOfTheDsp) {
  EXPECT_FALSE(yq_hasIR(index, 2));
  ASSERT_EQ(ir_storeSelection(instance(), 3, 2, "room"), TORSACORE_OK);
  EXPECT_TRUE(yq_hasIR(index, 0));
  EXPECT_FALSE(yq_hasIR(index, 1));
  EXPECT_TRUE(yq_hasIR(index, 2));
  ASSERT_EQ(ir_storeSelection(instance(), 17, 0, nullptr), TORSACORE_OK);
  EXPECT_TRUE(yq_hasIR(index, 1));
  // Slot 17 was stored with selection 0, and this field is raised to 1 for it.
  EXPECT_EQ(instance()->irRecords[1].selectedAtLeast1, 1);
  ASSERT_EQ(ir_clearDsp(instance(), 0), TORSACORE_OK);
  EXPECT_FALSE(yq_hasIR(index, 0));
  EXPECT_TRUE(yq_hasIR(index, 2));
  EXPECT_FALSE(yq_hasIR(127, 2));
}

// The instance holds four records. Slot 30 finds none free and must leave no trace, while slot 9
// is stored again in the full table because it already owns a record.
TEST_F(IrEntries, RecordsFillFreeEntriesAndRefuseAFifth) {
  for (int32_t slot : {1, 5, 9, 20}) ASSERT_EQ(ir_storeSelection(instance(), slot, slot, nullptr), TORSACORE_OK);
  EXPECT_EQ(ir_storeSelection(instance(), 30, 1, nullptr), TORSACORE_E_NO_ROOM);
  EXPECT_EQ(ir_findBySlot(instance(), 30), nullptr);
  // A slot with a record reuses it.
  ASSERT_EQ(ir_storeSelection(instance(), 9, 4, "hall"), TORSACORE_OK);
  ASSERT_NE(ir_findBySlot(instance(), 9), nullptr);
  EXPECT_EQ(ir_findBySlot(instance(), 9)->selected, 4);
  EXPECT_STREQ(ir_findBySlot(instance(), 9)->name, "hall");
  // Slot 5 is position 6; slot 12 is position 15.
  ir_followMove(instance(), 6, 15);
  // The record follows its block: it is now found under the slot it moved to and no longer under
  // the old one.
  EXPECT_EQ(ir_findBySlot(instance(), 5), nullptr);
  EXPECT_NE(ir_findBySlot(instance(), 12), nullptr);
}

TEST_F(IrEntries, TheMapIsZeroUntilReset) {
  EXPECT_EQ(yq_resolveMatchingIR(index, 5), 0);
  // The result is the number of entries, 0 to 128. That is why 128 still resolves below and 129 is
  // refused.
  EXPECT_EQ(yq_resetIRMap(index), 129);
  EXPECT_EQ(yq_resolveMatchingIR(index, 5), 5);
  EXPECT_EQ(yq_DIRTtoPIRT(index, 5), 5);
  EXPECT_EQ(yq_DIRTtoPIRT(index, 128), 128);
  EXPECT_EQ(yq_resolveMatchingIR(index, 129), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_DIRTtoPIRT(index, -1), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_resetIRMap(127), TORSACORE_E_NOT_CREATED);
}

TEST_F(IrEntries, KindTestsReadTheGroupRows) {
  EXPECT_TRUE(yq_isAmp(21));   // model 517
  EXPECT_FALSE(yq_isAmp(28));  // model 413
  // No index in this range counts as a cabinet, not even one that passes as an amp, such as 21.
  for (uint32_t i = 0; i < 80; ++i) EXPECT_FALSE(yq_isCab(i)) << i;
  EXPECT_FALSE(yq_isAmp(73));
  EXPECT_FALSE(yq_isAmp(0xFFFFFFFFu));
}

// This entry answers plain yes or no, so an empty position, one beyond the flow and a negative one
// all give false instead of an error code.
TEST_F(IrEntries, IsIrAnswersForPlacedIrBlocksOnly) {
  EXPECT_FALSE(yq_yqgpIsIR(index, 3));
  EXPECT_FALSE(yq_yqgpIsIR(index, 40));
  EXPECT_FALSE(yq_yqgpIsIR(index, -1));
  TorsaCore_Model_Record model{};
  TorsaCore_Model_Ref ref{0, 28, -1};
  ASSERT_EQ(flow_parseModelRef(&ref, &model), TORSACORE_OK);
  // Slot 2 is the place that the entry addresses as position 3.
  const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, 2};
  ASSERT_EQ(flow_setModelAt(instance(), &slot, &model, false), TORSACORE_OK);
  EXPECT_FALSE(yq_yqgpIsIR(index, 3));
  // The record as an IR block would leave it.
  instance()->slots[2].model.resolved.key.blockKind = 20;
  // Only the block kind differs from the check before, so the answer rests on that field and not
  // on the slot being filled.
  EXPECT_TRUE(yq_yqgpIsIR(index, 3));
  instance()->slots[2].model.resolved.key.blockKind = 1;
}

TEST_F(IrEntries, SmallEntriesGuardAndAnswerZero) {
  // An id of -1 returns before the instance is looked up, so it succeeds even for 127. Any change
  // in that order shows here.
  EXPECT_EQ(yq_updateIRBlockInfoUID(127, 3, -1), TORSACORE_OK);
  EXPECT_EQ(yq_updateIRBlockInfoUID(127, 3, 4), TORSACORE_E_NOT_CREATED);
  EXPECT_EQ(yq_updateIRBlockInfoUID(index, 3, 4), TORSACORE_OK);
  // Position 45 lies beyond the flow and is passed over with success.
  EXPECT_EQ(yq_updateIRBlockInfoUID(index, 45, 4), TORSACORE_OK);
  EXPECT_EQ(yq_syncAllIRBlocks(index), TORSACORE_OK);
  EXPECT_EQ(yq_syncAllIRBlocks(127), TORSACORE_E_NOT_CREATED);
}

}  // namespace
